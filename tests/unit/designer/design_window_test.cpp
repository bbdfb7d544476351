#include "designer/design_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/messages.h"
#include "platform/stdctrls.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/radio_panel.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

class DesignWindow : public testing::Test {
protected:
  TFolder folder;
  std::string path = CopyEightPort(folder);
  std::string original = Read(path);
};

std::vector<std::string> SelectedNames(const TDesignSession& s) {
  std::vector<std::string> names;
  for (TComponent* c : s.Selection())
    names.push_back(c->Name());
  return names;
}

TPoint Centre(const TControl& c) {
  return {c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
}

// A pane that writes down what it saw of the window each time it was told.
struct TRecordingView : IDesignView {
  TDesignWindow* Window = nullptr;
  std::vector<std::string> Seen;
  void SessionChanged() override { Seen.push_back(Window->Caption()); }
};

TEST_F(DesignWindow, PanesAreToldOfEveryChangeAfterTheWindowShowsIt) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TRecordingView first, second;
  first.Window = second.Window = &window;
  window.AddView(first);
  window.AddView(second);
  window.AddView(first); // once only
  window.Session().Select(Find(window.Session(), "ClockHighlight1"));
  window.Session().MoveSelection(3, 0);
  window.RemoveView(second);
  window.Session().Undo();
  const std::vector<std::string> expected = {
      "card.desc \u2014 Card Designer", "card.desc \u2014 Card Designer",
      "*card.desc \u2014 Card Designer", "card.desc \u2014 Card Designer"};
  EXPECT_EQ(first.Seen, expected);
  EXPECT_EQ(second.Seen, std::vector<std::string>(expected.begin(), expected.end() - 1));
}

TEST_F(DesignWindow, TheDocksStandEitherSideOfTheBoard) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  EXPECT_EQ(window.StructureDock().Align(), alLeft);
  EXPECT_EQ(window.InspectorDock().Align(), alRight);
  EXPECT_LT(window.StructureDock().Left() + window.StructureDock().Width(),
            window.InspectorDock().Left());
}

// What the pointer and the keys do on the board, through the messages the board hears.
TEST_F(DesignWindow, ThePointerAndTheKeysEditTheBoard) {
  struct TAct {
    enum { Down, Move, Up, Key } Kind;
    std::string On; // a circle whose centre the point is taken from; empty: the point itself
    int X = 0, Y = 0;
    TShiftState Shift = 0;
    unsigned KeyCode = 0;
  };
  // The change of each circle's Left, Top, Width and Height.
  using TBounds = std::map<std::string, TRect>;
  const std::string c1 = "ClockHighlight1", t1 = "TxModeHighlight1", led = "StatusLedHighlight1";
  const TPoint corner{502, 88}; // ClockHighlight1's bottom right, where its handle is
  const struct Row {
    const char* What;
    std::vector<std::string> Before;
    std::vector<TAct> Acts;
    std::vector<std::string> After;
    TBounds Changed; // an empty map: nothing changed
  } rows[] = {
      {"a click selects a circle alone", {t1}, {{TAct::Down, c1}, {TAct::Up, c1}}, {c1}, {}},
      {"Shift+click adds",
       {c1},
       {{TAct::Down, t1, 0, 0, ssShift}, {TAct::Up, t1, 0, 0, ssShift}},
       {c1, t1},
       {}},
      {"Shift+click takes out",
       {c1, t1},
       {{TAct::Down, c1, 0, 0, ssShift}, {TAct::Up, c1}},
       {t1},
       {}},
      {"a drag moves the selection",
       {c1, t1},
       {{TAct::Down, c1}, {TAct::Move, c1, 5, 2}, {TAct::Move, c1, 15, 7}, {TAct::Up, c1, 15, 7}},
       {c1, t1},
       {{c1, {15, 7, 0, 0}}, {t1, {15, 7, 0, 0}}}},
      {"a drag of an unselected circle selects and moves it alone",
       {t1},
       {{TAct::Down, c1}, {TAct::Move, c1, -4, 0}, {TAct::Up, c1, -4, 0}},
       {c1},
       {{c1, {-4, 0, 0, 0}}}},
      {"a press that moves less than a drag is a click",
       {},
       {{TAct::Down, c1}, {TAct::Move, c1, 2, 1}, {TAct::Up, c1, 2, 1}},
       {c1},
       {}},
      {"a handle resizes",
       {c1},
       {{TAct::Down, "", corner.X, corner.Y},
        {TAct::Move, "", corner.X + 6, corner.Y + 4},
        {TAct::Up, "", corner.X + 6, corner.Y + 4}},
       {c1},
       {{c1, {0, 0, 6, 4}}}},
      {"a drag on empty photograph selects what it meets",
       {led},
       {{TAct::Down, "", 465, 65}, {TAct::Move, "", 480, 100}, {TAct::Up, "", 505, 200}},
       {c1, t1},
       {}},
      {"with Shift it adds to the selection",
       {led},
       {{TAct::Down, "", 465, 65, ssShift}, {TAct::Up, "", 505, 100, ssShift}},
       {led, c1},
       {}},
      {"a click on empty photograph selects nothing",
       {c1},
       {{TAct::Down, "", 300, 150}, {TAct::Up, "", 300, 150}},
       {},
       {}},
      {"Esc puts a drag back",
       {c1},
       {{TAct::Down, c1},
        {TAct::Move, c1, 30, 30},
        {TAct::Key, "", 0, 0, 0, VK_ESCAPE},
        {TAct::Up, c1, 30, 30}},
       {c1},
       {}},
      {"an arrow moves by a pixel",
       {c1},
       {{TAct::Key, "", 0, 0, 0, VK_LEFT}},
       {c1},
       {{c1, {-1, 0, 0, 0}}}},
      {"Shift+arrow by ten",
       {c1, t1},
       {{TAct::Key, "", 0, 0, ssShift, VK_DOWN}},
       {c1, t1},
       {{c1, {0, 10, 0, 0}}, {t1, {0, 10, 0, 0}}}},
      {"Ctrl+Right widens",
       {c1},
       {{TAct::Key, "", 0, 0, ssCtrl, VK_RIGHT}},
       {c1},
       {{c1, {0, 0, 1, 0}}}},
      {"Ctrl+Up lowers", {c1}, {{TAct::Key, "", 0, 0, ssCtrl, VK_UP}}, {c1}, {{c1, {0, 0, 0, -1}}}},
      {"an arrow with nothing selected changes nothing",
       {},
       {{TAct::Key, "", 0, 0, 0, VK_RIGHT}},
       {},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    TDialogs dialogs; // a refusal would show here
    TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
    TDesignSession& s = window.Session();
    TBoardImage& board = *s.Board();
    std::vector<TComponent*> before;
    for (const std::string& name : row.Before)
      before.push_back(Find(s, name));
    s.SelectAll(before);
    std::map<std::string, TRect> was;
    for (const std::string& name : {c1, t1, led})
      was[name] = Find<TControl>(s, name)->BoundsRect();
    // The centres of the circles as they were: a drag's points stay where the press began.
    auto at = [&](const TAct& act) {
      if (act.On.empty()) return TPoint{act.X, act.Y};
      const TRect r = was.at(act.On);
      return TPoint{(r.Left + r.Right) / 2 + act.X, (r.Top + r.Bottom) / 2 + act.Y};
    };
    for (const TAct& act : row.Acts) {
      switch (act.Kind) {
      case TAct::Down:
        board.WindowMouseDown(mbLeft, at(act), act.Shift);
        break;
      case TAct::Move:
        board.WindowMouseMove(at(act), act.Shift | ssLeft);
        break;
      case TAct::Up:
        board.WindowMouseUp(mbLeft, at(act), act.Shift);
        break;
      case TAct::Key:
        EXPECT_TRUE(board.WindowKeyDown(act.KeyCode, act.Shift));
        break;
      }
    }
    EXPECT_EQ(SelectedNames(s), row.After);
    EXPECT_TRUE(dialogs.Boxes.empty());
    for (const auto& [name, r] : was) {
      const TRect now = Find<TControl>(s, name)->BoundsRect();
      const auto change = row.Changed.find(name);
      const TRect d = change == row.Changed.end() ? TRect{} : change->second;
      EXPECT_EQ(now,
                Bounds(r.Left + d.Left, r.Top + d.Top, r.Width() + d.Right, r.Height() + d.Bottom))
          << name;
    }
    // Each gesture is one step of undo at most, and undoing it gives the file's text back.
    EXPECT_EQ(s.Modified(), !row.Changed.empty());
    if (s.CanUndo()) s.Undo();
    EXPECT_FALSE(s.CanUndo());
    EXPECT_EQ(s.Document().Text(), original);
  }
}

TEST_F(DesignWindow, ADragIsShownAsItGoesAndWrittenOnlyWhenItEnds) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  auto* clock = Find<TControl>(s, "ClockHighlight1");
  const TPoint c = Centre(*clock);
  s.Board()->WindowMouseDown(mbLeft, c);
  s.Board()->WindowMouseMove({c.X + 20, c.Y + 10}, ssLeft);
  EXPECT_EQ(clock->Left(), 490);
  EXPECT_EQ(window.SelectionText(), "ClockHighlight1  at 490, 80  size 32 \u00d7 18");
  EXPECT_EQ(window.PointerText(), std::to_string(c.X + 20) + ", " + std::to_string(c.Y + 10));
  EXPECT_EQ(s.Document().Text(), original);
  s.Board()->WindowMouseUp(mbLeft, {c.X + 20, c.Y + 10});
  EXPECT_EQ(s.UndoName(), "Move");
  EXPECT_EQ(window.Caption(), "*card.desc \u2014 Card Designer");
}

TEST_F(DesignWindow, ACircleToolMakesACircleFromTheRectangleDrawnAndGoesBackToSelecting) {
  const struct {
    TDesignTool Tool;
    THighlightType Kind;
  } rows[] = {{TDesignTool::SettingsCircle, htSettings},
              {TDesignTool::OptionsCircle, htOptions},
              {TDesignTool::CalibrationCircle, htCalibration}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.Tool));
    TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
    TDesignSession& s = window.Session();
    window.SetTool(row.Tool);
    // Drawn from its bottom right, over a circle: the tool draws, it does not select.
    s.Board()->WindowMouseDown(mbLeft, {520, 100});
    s.Board()->WindowMouseMove({480, 80}, ssLeft);
    s.Board()->WindowMouseUp(mbLeft, {480, 80});
    ASSERT_EQ(s.Selection().size(), 1u);
    auto* circle = dynamic_cast<TBoardHighlight*>(s.Selection().front());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->BoundsRect(), Rect(480, 80, 520, 100));
    EXPECT_EQ(circle->HighlightType(), row.Kind);
    EXPECT_EQ(window.BoardSurface()->Tool(), TDesignTool::Select);
  }
}

// The board painted as the window shows it, into a bitmap.
std::unique_ptr<TBitmap> Painted(TBoardImage& board) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(board.Width(), board.Height());
  board.PaintWindow(bitmap->Surface(), board.ClientRect());
  return bitmap;
}

TEST_F(DesignWindow, TheOverlaysMarkGroupsAlikeAndTheSelectionWithHandlesAndItsPopupsPlace) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  TBoardImage& board = *s.Board();
  auto* clock1 = Find<TBoardHighlight>(s, "ClockHighlight1");
  auto* clock2 = Find<TBoardHighlight>(s, "ClockHighlight2");
  auto* tx1 = Find<TBoardHighlight>(s, "TxModeHighlight1");
  // A point of a circle's outline, just outside its top edge, clear of the handles.
  auto outline = [](const TControl& c) { return TPoint{c.Left() + c.Width() / 4, c.Top() - 1}; };
  {
    const auto shown = Painted(board);
    const auto pixel = [&](TPoint p) { return shown->Canvas().Pixels(p.X, p.Y); };
    EXPECT_EQ(pixel(outline(*clock1)), pixel(outline(*clock2)));
    EXPECT_NE(pixel(outline(*clock1)), pixel(outline(*tx1)));
  }
  s.Select(clock1);
  const auto painted = Painted(board);
  TCanvas& shown = painted->Canvas();
  const TRect handle = HandleRects(*clock1)[hdBottomRight];
  EXPECT_EQ(shown.Pixels(handle.Left, handle.Top), clBlack);
  EXPECT_EQ(shown.Pixels(handle.Left + HandleSize / 2, handle.Top + HandleSize / 2), clWhite);
  EXPECT_NE(shown.Pixels(HandleRects(*clock2)[hdBottomRight].Left + 3,
                         HandleRects(*clock2)[hdBottomRight].Top + 3),
            clWhite);
  // The popup's place, dashed, where it lies: on the board, or beyond it on what the board
  // stands on (this one opens below the board).
  TWinControl& host = window.BoardHost();
  TRect popup = PopupOutline(*clock1).Rect;
  popup = Rect(popup.Left + board.Left(), popup.Top + board.Top(), popup.Right + board.Left(),
               popup.Bottom + board.Top());
  ASSERT_GE(host.Width(), popup.Right);
  ASSERT_GE(host.Height(), popup.Bottom);
  auto paintedHost = std::make_unique<TBitmap>();
  paintedHost->SetSize(host.Width(), host.Height());
  host.PaintWindow(paintedHost->Surface(), host.ClientRect());
  const auto navyOnEdges = [&](const TCanvas& canvas) {
    int navy = 0;
    for (int x = popup.Left; x < popup.Right; ++x)
      navy +=
          (canvas.Pixels(x, popup.Top) == clNavy) + (canvas.Pixels(x, popup.Bottom - 1) == clNavy);
    return navy;
  };
  EXPECT_GT(navyOnEdges(paintedHost->Canvas()), popup.Width() / 2);
  s.Select(nullptr);
  Application->ProcessMessages();
  host.PaintWindow(paintedHost->Surface(), host.ClientRect());
  EXPECT_EQ(navyOnEdges(paintedHost->Canvas()), 0);
}

TEST_F(DesignWindow, ARefusedCommandIsShownAndLosesNothing) {
  TDialogs dialogs;
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  s.Select(Find(s, "ClockHighlight1"));
  s.MoveSelection(1, 0);
  const std::string edited = s.Document().Text();
  SetFileDialogFunc([&](const TFileDialogRequest&) {
    return std::optional<TFileDialogAnswer>(
        TFileDialogAnswer{(folder / "no/such/folder/card.desc"), 1});
  });
  window.SaveAs();
  SetFileDialogFunc({});
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_NE(dialogs.Boxes[0].Text.find("no/such/folder"), std::string::npos)
      << dialogs.Boxes[0].Text;
  EXPECT_EQ(s.Path(), path);
  EXPECT_EQ(s.Document().Text(), edited);
  EXPECT_TRUE(s.Modified());
}

TEST_F(DesignWindow, ClosingWithUnsavedChangesAsks) {
  const struct {
    bool Edited;
    int Answer;
    bool Asked, Closed, Saved;
  } rows[] = {
      {false, mrCancel, false, true, false},
      {true, mrYes, true, true, true},
      {true, mrNo, true, true, false},
      {true, mrCancel, true, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.Edited) + " " + std::to_string(row.Answer));
    Write(path, original);
    TDialogs dialogs;
    dialogs.Answer = row.Answer;
    TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
    window.Show();
    if (row.Edited) {
      window.Session().Select(Find(window.Session(), "ClockHighlight1"));
      window.Session().MoveSelection(0, 2);
    }
    window.Close();
    EXPECT_EQ(dialogs.Texts(), row.Asked ? std::vector<std::string>{"Save changes to card.desc?"}
                                         : std::vector<std::string>{});
    EXPECT_EQ(window.Visible(), !row.Closed);
    EXPECT_EQ(Read(path) != original, row.Saved);
  }
}

TEST_F(DesignWindow, AFileChangedOnDiskIsReadAgainOrAskedAbout) {
  const std::string changed =
      Replaced(original, {{"Left = 470\n      Top = 70", "Left = 470\n      Top = 71"}});
  const struct {
    const char* What;
    bool Edited;
    std::string OnDisk;
    int Answer;
    std::vector<std::string> Shown; // the beginnings of the messages shown
    bool ReadAgain;
  } rows[] = {
      {"nothing unsaved: read again unasked", false, changed, mrYes, {}, true},
      {"unsaved, and the answer is to read it again",
       true,
       changed,
       mrYes,
       {"card.desc changed on disk."},
       true},
      {"unsaved, and the answer is to keep mine",
       true,
       changed,
       mrNo,
       {"card.desc changed on disk."},
       false},
      {"a text that does not read is shown",
       false,
       "object CardForm: TCardForm\n",
       mrYes,
       {""},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.What);
    Write(path, original);
    TDialogs dialogs;
    dialogs.Answer = row.Answer;
    TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
    if (row.Edited) {
      window.Session().Select(Find(window.Session(), "TxModeHighlight1"));
      window.Session().MoveSelection(5, 0);
    }
    Write(path, row.OnDisk);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(2));
    window.CheckDisk();
    ASSERT_EQ(dialogs.Boxes.size(), row.Shown.size());
    for (size_t i = 0; i < row.Shown.size(); ++i)
      EXPECT_EQ(dialogs.Boxes[i].Text.rfind(row.Shown[i], 0), 0u) << dialogs.Boxes[i].Text;
    EXPECT_EQ(window.Session().Document().Text() == row.OnDisk, row.ReadAgain);
    // The board shown is the page's, after a reload too, and takes the pointer.
    ASSERT_TRUE(window.BoardSurface());
    EXPECT_EQ(&window.BoardSurface()->Container(), window.Session().Board());
  }
}

TEST_F(DesignWindow, TryItShowsTheUnsavedPageAsItRunsUntilItsWindowCloses) {
  TDialogs dialogs; // a fault shows here rather than waiting for an answer
  // The program's main window, as --design makes it: the tried page's supporter builds on it.
  ASSERT_EQ(Application->MainForm(), nullptr);
  TDesignWindow* made = nullptr;
  Application->CreateForm(made, std::make_unique<TDesignSession>(path));
  std::unique_ptr<TDesignWindow> owner(made);
  TDesignWindow& window = *made;
  TDesignSession& s = window.Session();
  s.Select(Find(s, "ClockHighlight1"));
  s.MoveSelection(7, 0);
  const int owned = window.ComponentCount(), children = window.ControlCount(),
            forms = Screen->FormCount();
  window.TryIt();
  TCardForm* trial = window.Trial();
  ASSERT_TRUE(trial);
  // Its supporter builds at the first idle moment, on the main window: the title goes onto the
  // tried page, and its windows are there until the page closes.
  Application->Idle();
  EXPECT_GT(Screen->FormCount(), forms + 1);
  EXPECT_EQ(window.ControlCount(), children);
  EXPECT_TRUE(trial->FindComponent("HeaderLabel") == nullptr);
  bool titled = false;
  for (int i = 0; i < trial->ControlCount(); ++i)
    titled = titled || trial->Controls(i)->Name() == "HeaderLabel";
  EXPECT_TRUE(titled);
  EXPECT_FALSE(trial->IsDesigning());
  EXPECT_TRUE(trial->Visible());
  auto* clock = dynamic_cast<TControl*>(trial->FindComponent("ClockHighlight1"));
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->Left(), 477);
  window.TryIt(); // again: the same window
  EXPECT_EQ(window.Trial(), trial);
  trial->Close();
  Application->ProcessMessages();
  EXPECT_EQ(window.Trial(), nullptr);
  EXPECT_EQ(window.ComponentCount(), owned);
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(Read(path), original);
  EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes.front().Text;
}

} // namespace

namespace {

TEST_F(DesignWindow, APanelSelectedIsShownAsItsPopupAndEditedThere) {
  TDialogs dialogs;
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  auto* panel = Find<TRadioPanel>(s, "TermoutPanel");
  auto* jumper = Find<TControl>(s, "TermoutJumper");
  EXPECT_FALSE(window.PanelPopup().Visible());
  // Its jumper selected, the panel shows in the popup, at its own Left and Top.
  s.Select(jumper);
  ASSERT_EQ(window.ShownPanel(), panel);
  EXPECT_TRUE(window.PanelPopup().Visible());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->GetParentForm(), &window.PanelPopup());
  EXPECT_EQ(panel->BoundsRect(), Bounds(560, 400, 225, 65));
  EXPECT_EQ(panel->ClientToScreen({0, 0}), window.PanelPopup().ClientToScreen({0, 0}));
  EXPECT_EQ(window.PanelPopup().ClientHeight(), 65 + panel->MemoHeight() + 51);
  EXPECT_EQ(window.PanelPopup().Caption(), "Output Termination");
  EXPECT_EQ(window.PanelPopup().BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(window.PanelPopup().FormStyle(), fsStayOnTop);
  // The pointer on the panel: a click on its label selects it, a drag of the jumper moves it.
  auto* label = Find<TControl>(s, "TermoutLabel");
  panel->WindowMouseDown(mbLeft, Centre(*label));
  panel->WindowMouseUp(mbLeft, Centre(*label));
  EXPECT_EQ(SelectedNames(s), std::vector<std::string>{"TermoutLabel"});
  const TPoint at = Centre(*jumper);
  panel->WindowMouseDown(mbLeft, at);
  panel->WindowMouseMove({at.X - 10, at.Y + 4}, ssLeft);
  panel->WindowMouseUp(mbLeft, {at.X - 10, at.Y + 4});
  EXPECT_EQ(SelectedNames(s), std::vector<std::string>{"TermoutJumper"});
  EXPECT_EQ(jumper->BoundsRect(), Bounds(167, 26, 18, 34));
  EXPECT_EQ(s.Document().Text(),
            Replaced(original, {{"Left = 177\n      Top = 22", "Left = 167\n      Top = 26"}}));
  // The list's window takes the pointer for the designer too.
  auto* list = Find<TWinControl>(s, "TermoutBox");
  list->WindowMouseDown(mbLeft, {3, 3});
  list->WindowMouseUp(mbLeft, {3, 3});
  EXPECT_EQ(SelectedNames(s), std::vector<std::string>{"TermoutBox"});
  EXPECT_TRUE(dialogs.Boxes.empty());
  // Its buttons lead nowhere while designed.
  for (const char* name : {"PreviousButton", "NextButton", "DoneButton"}) {
    auto* button = dynamic_cast<TButton*>(window.PanelPopup().FindComponent(name));
    ASSERT_TRUE(button) << name;
    button->Click();
    EXPECT_EQ(SelectedNames(s), std::vector<std::string>{"TermoutBox"}) << name;
    EXPECT_TRUE(window.PanelPopup().Visible()) << name;
  }
  // A circle whose panel it is shows that panel; one with another panel, that one.
  s.Select(Find(s, "TermoutHighlight3"));
  EXPECT_EQ(window.ShownPanel(), panel);
  s.Select(Find(s, "ClockHighlight1"));
  EXPECT_EQ(window.ShownPanel(), Find<TRadioPanel>(s, "ClockPanel"));
  EXPECT_EQ(window.PanelPopup().Caption(), "Clock Rate");
  // Something off the panels selected: the panel goes back to its page, hidden.
  s.Select(Find(s, "StatusLedHighlight1"));
  EXPECT_EQ(window.ShownPanel(), nullptr);
  EXPECT_FALSE(window.PanelPopup().Visible());
  EXPECT_EQ(panel->Parent(), &s.Page());
  EXPECT_FALSE(panel->Visible());
  // A panel taken away while shown, and brought back by undo.
  s.Select(panel);
  s.DeleteSelection();
  EXPECT_EQ(window.ShownPanel(), nullptr);
  EXPECT_FALSE(window.PanelPopup().Visible());
  s.Undo();
  s.Select(Find(s, "TermoutPanel"));
  EXPECT_TRUE(window.PanelPopup().Visible());
  // A panel added from the palette is shown at once, its kind's jumper and list on it.
  window.AddPanel(1);
  ASSERT_TRUE(window.ShownPanel());
  EXPECT_EQ(window.ShownPanel(), s.Selection().front());
  EXPECT_EQ(window.PanelPopup().Caption(), window.ShownPanel()->Name());
  EXPECT_TRUE(window.PanelPopup().Visible());
  EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes.front().Text;
}

// The designer's popup of a panel is the popup its circle opens on the page as it runs: the same
// client area, the panel at its top left, the same controls where the popup has them, and the
// same place beside the board, that of the outline the board draws.
TEST_F(DesignWindow, APanelsPopupIsLaidOutAndPlacedAsItsCirclesPopupOpensOnThePage) {
  TDialogs dialogs;
  Screen->SetSizeOverride(3000, 2000); // room for every place as it is, none kept on the screen
  TDesignWindow* made = nullptr;
  Application->CreateForm(made, std::make_unique<TDesignSession>(path));
  std::unique_ptr<TDesignWindow> owner(made);
  TDesignWindow& window = *made;
  TDesignSession& s = window.Session();
  window.Show();
  const struct {
    const char* Selected;
    const char* Circle; // whose popup it is
  } cases[] = {
      {"TermoutHighlight1", "TermoutHighlight1"},
      {"TermoutHighlight3", "TermoutHighlight3"},
      // A memo of its own height, and a list taller than its panel's other controls.
      {"TxModeHighlight2", "TxModeHighlight2"},
      // A control on a panel, and the panel: the popup of the panel's first circle.
      {"ClockJumper", "ClockHighlight1"},
      {"TerminPanel", "TerminHighlight1"},
  };
  // The page as it runs, with the designer's popup shown: its circles make their own popups.
  s.Select(Find(s, "TermoutPanel"));
  window.TryIt();
  TCardForm* trial = window.Trial();
  ASSERT_TRUE(trial);
  auto* trialBoard = dynamic_cast<TBoardImage*>(trial->FindComponent("BoardImage1"));
  ASSERT_TRUE(trialBoard);
  TBitmap surface(trialBoard->Width(), trialBoard->Height());
  trialBoard->PaintWindow(surface.Surface(), trialBoard->ClientRect());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Selected);
    s.Select(Find(s, c.Selected));
    ASSERT_TRUE(window.ShownPanel());
    TForm& designed = window.PanelPopup();
    auto* circle = dynamic_cast<TBoardHighlight*>(trial->FindComponent(c.Circle));
    ASSERT_TRUE(circle);
    circle->Perform(CM_MOUSEENTER, 0, 0);
    TForm* real = circle->Popup();
    if (!real) // another member of the group made it
      for (TBoardHighlight* member : circle->Group())
        if (member->Popup()) real = member->Popup();
    ASSERT_TRUE(real);
    EXPECT_EQ(designed.Caption(), real->Caption());
    EXPECT_EQ(designed.ClientWidth(), real->ClientWidth());
    EXPECT_EQ(designed.ClientHeight(), real->ClientHeight());
    EXPECT_EQ(designed.Constraints().MinWidth(), real->Constraints().MinWidth());
    EXPECT_EQ(designed.Constraints().MinHeight(), real->Constraints().MinHeight());
    EXPECT_EQ(window.ShownPanel()->ClientToScreen({0, 0}), designed.ClientToScreen({0, 0}));
    for (const char* name :
         {"PopupStatus", "PreviousButton", "NextButton", "DoneButton", "StatusMemo"}) {
      SCOPED_TRACE(name);
      auto* mine = dynamic_cast<TControl*>(designed.FindComponent(name));
      auto* theirs = dynamic_cast<TControl*>(real->FindComponent(name));
      ASSERT_TRUE(mine && theirs);
      EXPECT_EQ(mine->BoundsRect(), theirs->BoundsRect());
      EXPECT_EQ(mine->Caption(), theirs->Caption());
      EXPECT_EQ(mine->Parent(), &designed);
    }
    auto* memo = dynamic_cast<TMemo*>(designed.FindComponent("StatusMemo"));
    EXPECT_EQ(memo->Lines().Items(), window.ShownPanel()->Lines().Items());
    // Beside the board as on the page, and at the outline the board draws for the circle.
    const TBoardImage& board = *s.Board();
    const TPoint host = window.BoardHost().ClientToScreen({board.Left(), board.Top()});
    EXPECT_EQ(designed.Left() - host.X, real->Left() - trialBoard->Left());
    EXPECT_EQ(designed.Top() - host.Y, real->Top() - trialBoard->Top());
    const TRect outline = PopupOutline(*Find<TBoardHighlight>(s, c.Circle)).Rect;
    EXPECT_EQ(designed.Left() - host.X, outline.Left);
    EXPECT_EQ(designed.Top() - host.Y, outline.Top);
  }
  delete trial;
  Screen->SetSizeOverride(0, 0);
  EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Boxes.front().Text;
}

} // namespace

namespace {

// The Edit menu's item whose caption begins with `caption`.
TMenuItem* EditItem(TDesignWindow& window, const std::string& caption) {
  TMenuItem* edit = window.Menu()->Items()->Items(1);
  for (int i = 0; i < edit->Count(); ++i)
    if (edit->Items(i)->Caption().rfind(caption, 0) == 0) return edit->Items(i);
  ADD_FAILURE() << "no " << caption;
  return nullptr;
}

TEST_F(DesignWindow, TheEditMenuRunsTheCommandsAndNamesWhatUndoAndRedoWouldDo) {
  TDialogs dialogs;
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  ASSERT_EQ(window.Menu()->Items()->Items(1)->Caption(), "&Edit");
  EXPECT_FALSE(EditItem(window, "&Undo")->Enabled());
  EXPECT_EQ(EditItem(window, "&Undo")->ShortCut(), ShortCut('Z', ssCtrl));
  EXPECT_EQ(EditItem(window, "&Redo")->ShortCut(), ShortCut('Z', ssCtrl | ssShift));
  EXPECT_EQ(EditItem(window, "D&uplicate")->ShortCut(), ShortCut('D', ssCtrl));
  EXPECT_EQ(EditItem(window, "&Delete")->ShortCut(), ShortCut(VK_DELETE, 0));
  s.Select(Find(s, "ClockHighlight1"));
  EditItem(window, "D&uplicate")->Click();
  ASSERT_EQ(s.Selection().size(), 1u);
  EXPECT_NE(s.Selection().front()->Name(), "ClockHighlight1");
  EXPECT_EQ(EditItem(window, "&Undo")->Caption(), "&Undo " + s.UndoName());
  EXPECT_TRUE(EditItem(window, "&Undo")->Enabled());
  EditItem(window, "&Undo")->Click();
  EXPECT_EQ(s.Document().Text(), original);
  EXPECT_EQ(EditItem(window, "&Redo")->Caption(), "&Redo " + s.RedoName());
  EditItem(window, "&Redo")->Click();
  EXPECT_TRUE(s.Modified());
  EditItem(window, "&Undo")->Click();
  s.Select(Find(s, "ClockHighlight1"));
  EditItem(window, "&Delete")->Click();
  EXPECT_EQ(s.Page().FindComponent("ClockHighlight1"), nullptr);
  EditItem(window, "&Undo")->Click();
  // Select All takes every circle of the board.
  EditItem(window, "Select &All")->Click();
  EXPECT_EQ(int(s.Selection().size()), s.Board()->ControlCount());
  EXPECT_EQ(s.Selection().size(), 16u);
  EXPECT_EQ(s.Document().Text(), original);
  EXPECT_TRUE(dialogs.Boxes.empty());
}

} // namespace

namespace {

TEST_F(DesignWindow, ThePointersShapeSaysWhatAPressThereWouldDo) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  auto* clock = Find<TControl>(s, "ClockHighlight1");
  s.Select(clock);
  const auto handles = HandleRects(*clock);
  const auto middle = [](const TRect& r) {
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  const struct {
    const char* What;
    TDesignTool Tool;
    TPoint At;
    TCursor Shape;
  } rows[] = {
      {"top left handle", TDesignTool::Select, middle(handles[hdTopLeft]), crSizeNWSE},
      {"bottom right handle", TDesignTool::Select, middle(handles[hdBottomRight]), crSizeNWSE},
      {"top right handle", TDesignTool::Select, middle(handles[hdTopRight]), crSizeNESW},
      {"bottom left handle", TDesignTool::Select, middle(handles[hdBottomLeft]), crSizeNESW},
      {"top handle", TDesignTool::Select, middle(handles[hdTop]), crSizeNS},
      {"bottom handle", TDesignTool::Select, middle(handles[hdBottom]), crSizeNS},
      {"left handle", TDesignTool::Select, middle(handles[hdLeft]), crSizeWE},
      {"right handle", TDesignTool::Select, middle(handles[hdRight]), crSizeWE},
      {"the circle itself", TDesignTool::Select, Centre(*clock), crDefault},
      {"a circle tool over a handle", TDesignTool::OptionsCircle, middle(handles[hdTop]), crCross},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.What);
    window.SetTool(row.Tool);
    s.Board()->WindowMouseMove(row.At);
    EXPECT_EQ(window.BoardHost().Cursor(), row.Shape);
  }
}

} // namespace

// A designed board is framed, dashed, so that its edges show where the photograph leaves it bare.
TEST_F(DesignWindow, ABoardLargerThanItsPhotographShowsItsDashedFrame) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TDesignSession& s = window.Session();
  TBoardImage& board = *s.Board();
  s.SetProperty(&board, "Stretch", "False");
  s.SetProperty(&board, "Width", "900");
  s.SetProperty(&board, "Height", "340");
  // On white, so that the gaps between the dashes show.
  auto painted = std::make_unique<TBitmap>();
  painted->SetSize(board.Width(), board.Height());
  painted->Canvas().Brush().SetColor(clWhite);
  painted->Canvas().FillRect(board.ClientRect());
  board.PaintWindow(painted->Surface(), board.ClientRect());
  // Along the right edge, beyond the 800 x 300 photograph: dashes and the gaps between them.
  int dark = 0;
  for (int y = 0; y < board.Height(); ++y)
    dark += painted->Canvas().Pixels(board.Width() - 1, y) == clBlack;
  EXPECT_GT(dark, board.Height() / 4);
  EXPECT_LT(dark, board.Height());
}

} // namespace jumpersetup
