#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"

namespace jumpersetup {

namespace {

using Probe = TBoardHighlightProbe;

// A board with circles in a child order unlike the menu's: a calibration circle first (so its
// menu comes first but stands after "&Settings"), two settings groups taking turns, a hidden and
// a disabled member, and a circle without a title, which the menu does not list.
struct KeyboardFixture : testing::Test {
  TForm* form = new TForm(Application);
  TBoardImage* board = new TBoardImage(form);
  TMainMenu* menu = new TMainMenu(form);
  TBoardHighlight *cal, *clockA, *outA, *outB, *clockB, *hidden, *disabled, *untitled;

  KeyboardFixture() {
    SetFocusMarksShown(false);
    SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
    form->SetBounds(0, 0, 900, 700);
    board->SetAutoSize(false);
    board->SetCenterOnForm(false);
    board->SetBounds(150, 184, 600, 206);
    board->SetParent(form);
    board->SetMenu(menu);
    for (const char* caption : {"&File", "&Help"}) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
    cal = Add("&Calibrate", 300, htCalibration);
    clockA = Add("Clock &Rate", 40);
    outA = Add("&Output Termination", 100);
    outB = Add("&Output Termination", 140);
    clockB = Add("Clock &Rate", 56); // 2 pixels right of clockA: inside its focus mark's band
    hidden = Add("Clock &Rate", 200);
    hidden->SetVisible(false);
    disabled = Add("&Output Termination", 230);
    disabled->SetEnabled(false);
    untitled = Add("", 400);
    Paint();
    form->Show();
  }
  ~KeyboardFixture() override {
    delete form;
    SetFocusMarksShown(false);
    SetCursorPosProvider({});
  }
  TBoardHighlight* Add(const std::string& title, int left, THighlightType type = htSettings) {
    auto* h = new TBoardHighlight(form);
    h->SetBounds(left, 20, 14, 22);
    h->SetParent(board);
    h->SetTitle(title);
    h->SetHighlightType(type);
    return h;
  }
  std::unique_ptr<TBitmap> Paint() {
    auto surface = std::make_unique<TBitmap>(board->Width(), board->Height());
    board->PaintWindow(surface->Surface(), Rect(0, 0, board->Width(), board->Height()));
    return surface;
  }
  bool Press(unsigned key, TShiftState shift = 0) { return board->WindowKeyDown(key, shift); }
};

} // namespace

TEST_F(KeyboardFixture, TabAndTheArrowsStepThroughTheCirclesInTheMenusOrder) {
  const std::vector<TBoardHighlight*> order{clockA, clockB, outA, outB, cal, untitled};
  EXPECT_EQ(board->KeyboardOrder(), order);
  EXPECT_TRUE(board->TabStop());
  EXPECT_EQ(board->FocusedHighlight(), nullptr);
  // Given the focus before any key was pressed, the board waits for the keyboard's first step.
  board->SetFocus();
  EXPECT_EQ(board->FocusedHighlight(), nullptr);
  EXPECT_FALSE(Press(VK_RETURN));
  struct Step {
    unsigned key;
    TShiftState shift;
    TBoardHighlight* to;
  } steps[] = {
      {VK_LEFT, 0, untitled}, // from none: back to the last
      {VK_RIGHT, 0, clockA},       {VK_TAB, 0, clockB},     {VK_RIGHT, 0, outA},
      {VK_DOWN, 0, outB},          {VK_TAB, 0, cal},        {VK_TAB, 0, untitled},
      {VK_TAB, 0, clockA}, // the only tab stop: round
      {VK_LEFT, 0, untitled},      {VK_UP, 0, cal},         {VK_TAB, ssShift, outB},
      {VK_RIGHT, 0, cal},          {VK_RIGHT, 0, untitled}, {VK_RIGHT, 0, clockA},
      {VK_TAB, ssShift, untitled},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "key " << step.key << " shift " << step.shift << " to "
                                    << step.to->Title() << " at " << step.to->Left());
    EXPECT_TRUE(Press(step.key, step.shift));
    EXPECT_EQ(board->FocusedHighlight(), step.to);
  }
  // Keys the board does not answer, or with Ctrl or Alt, are left to the form.
  for (auto [key, shift] :
       {std::pair{VK_ESCAPE, 0u}, {VK_TAB, ssCtrl}, {VK_RIGHT, ssAlt}, {'A', 0u}}) {
    EXPECT_FALSE(Press(key, shift)) << key;
    EXPECT_EQ(board->FocusedHighlight(), untitled);
  }
  // With another tab stop on the form, Tab past either end goes on to it; the arrows stay.
  auto* button = new TButton(form);
  button->SetParent(form);
  EXPECT_FALSE(Press(VK_TAB));
  EXPECT_EQ(board->FocusedHighlight(), untitled);
  EXPECT_TRUE(Press(VK_RIGHT));
  EXPECT_FALSE(Press(VK_TAB, ssShift));
  EXPECT_EQ(board->FocusedHighlight(), clockA);
  // Back on the board, the keyboard is where it was.
  button->SetFocus();
  board->SetFocus();
  EXPECT_EQ(board->FocusedHighlight(), clockA);
}

TEST_F(KeyboardFixture, EnteredByTheKeyboardTheBoardStartsAtItsFirstCircle) {
  SetFocusMarksShown(true);
  board->SetFocus();
  EXPECT_EQ(board->FocusedHighlight(), clockA);
}

TEST_F(KeyboardFixture, EnterAndSpaceDoWhatAClickDoes) {
  board->SetFocus();
  for (unsigned key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    int clicks = 0;
    outB->OnClick = [&](TObject*) { ++clicks; };
    while (board->FocusedHighlight() != outB)
      ASSERT_TRUE(Press(VK_TAB));
    EXPECT_TRUE(Press(key));
    EXPECT_EQ(clicks, 1);
    // Its group opened, pinned, with its menu item checked, as a click on the circle does.
    TPopupForm* popup = Probe::Popup(*outB);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(Probe::Pinned(*outB));
    EXPECT_TRUE(Probe::Lit(*outA) && Probe::Lit(*outB));
    EXPECT_FALSE(Probe::Lit(*clockA));
    EXPECT_TRUE(menu->Items()->Items(2)->Items(1)->Checked()); // File, View, Settings
    popup->WindowKey(VK_ESCAPE);
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(menu->Items()->Items(2)->Items(1)->Checked());
  }
}

TEST_F(KeyboardFixture, TheFocusMarkLiesOutsideTheRingAndOnlyOnceTheKeyboardIsUsed) {
  auto same = [](const TBitmap& a, const TBitmap& b, const TRect& area) {
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (a.Canvas().Pixels(x, y) != b.Canvas().Pixels(x, y)) return false;
    return true;
  };
  auto* button = new TButton(form);
  button->SetParent(form);
  // At actual size and zoomed, where the circles and their rings are larger or smaller.
  for (const double zoom : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(zoom);
    board->SetZoom(zoom);
    SetFocusMarksShown(false);
    const std::unique_ptr<TBitmap> unfocusedImage = Paint();
    const TBitmap& unfocused = *unfocusedImage;
    const TRect whole = Rect(0, 0, board->Width(), board->Height());
    board->SetFocus();
    while (board->FocusedHighlight() != clockA)
      ASSERT_TRUE(Press(VK_RIGHT));
    // Until a key was pressed in a window (as the window system tells), the board shows no mark:
    // a pointer's user sees it as before.
    EXPECT_TRUE(same(*Paint(), unfocused, whole));

    SetFocusMarksShown(true);
    for (TBoardHighlight* focused : {clockA, clockB}) {
      SCOPED_TRACE(focused->Left());
      while (board->FocusedHighlight() != focused)
        ASSERT_TRUE(Press(VK_RIGHT));
      const std::unique_ptr<TBitmap> markedImage = Paint();
      const TBitmap& marked = *markedImage;
      // Every circle, the focused one and its neighbour in the mark's band too, shows exactly the
      // plain image it rendered.
      for (TBoardHighlight* circle : board->KeyboardOrder()) {
        const TRect r = circle->BoundsRect();
        ASSERT_EQ(Probe::Plain(*circle).Width(), r.Width());
        for (int y = 0; y < r.Height(); ++y)
          for (int x = 0; x < r.Width(); ++x)
            ASSERT_EQ(marked.Canvas().Pixels(r.Left + x, r.Top + y),
                      Probe::Plain(*circle).Canvas().Pixels(x, y))
                << circle->Left() << ": " << x << ", " << y;
      }
      // The mark: a frame two pixels wide, three pixels out from the focused circle, in black
      // and white; nothing changes elsewhere.
      const TRect mark = TBoardImage::FocusMarkRect(*focused);
      EXPECT_EQ(mark, Bounds(focused->Left() - 3, focused->Top() - 3, focused->Width() + 6,
                             focused->Height() + 6));
      int changed = 0;
      for (int y = 0; y < board->Height(); ++y)
        for (int x = 0; x < board->Width(); ++x) {
          if (marked.Canvas().Pixels(x, y) == unfocused.Canvas().Pixels(x, y)) continue;
          ++changed;
          const TColor c = marked.Canvas().Pixels(x, y);
          ASSERT_TRUE(c == clBlack || c == clWhite) << x << ", " << y;
          const bool inBand =
              mark.Contains({x, y}) &&
              !Rect(mark.Left + 2, mark.Top + 2, mark.Right - 2, mark.Bottom - 2).Contains({x, y});
          ASSERT_TRUE(inBand) << x << ", " << y;
        }
      EXPECT_GT(changed, mark.Width() + mark.Height());
      EXPECT_EQ(marked.Canvas().Pixels(mark.Left, mark.Bottom - 1), clBlack);
      EXPECT_EQ(marked.Canvas().Pixels(mark.Left + 2, mark.Bottom - 1), clWhite);
    }
    // Once the focus is elsewhere, the mark goes.
    button->SetFocus();
    EXPECT_TRUE(same(*Paint(), unfocused, whole));
  }
}

TEST_F(KeyboardFixture, AGroupKeepsItsOrderAndItsNamesWhenItComesToTheFront) {
  const std::vector<TBoardHighlight*> order{clockA, clockB, outA, outB, cal, untitled};
  // A screen reader reads every circle, hidden and disabled ones too, in the keyboard's order;
  // the hidden one, never painted, has not found its menu, and follows with those it lists not.
  const std::vector<TControl*> read{clockA, clockB, outA, outB, disabled, cal, hidden, untitled};
  const std::vector<std::pair<TBoardHighlight*, std::string>> names{
      {clockA, "Clock Rate setting, 1 of 2"},
      {clockB, "Clock Rate setting, 2 of 2"},
      {hidden, "Clock Rate setting"}, // the keyboard passes it by: no place to tell
      {outA, "Output Termination setting, 1 of 2"},
      {outB, "Output Termination setting, 2 of 2"},
      {disabled, "Output Termination setting"},
      {cal, "Calibrate calibration"}, // alone in its group
      {untitled, "setting"},
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(board->KeyboardOrder(), order);
    EXPECT_EQ(board->AccessibleOrder(), read);
    for (const auto& [circle, name] : names) {
      EXPECT_EQ(circle->AccessibleName(), name);
      EXPECT_EQ(board->ChildTakesFocus(*circle), circle != hidden && circle != disabled) << name;
    }
  };
  check("as made");
  // Opening a group's popup brings its circles to the front, the one entered first.
  for (TBoardHighlight* c : {clockB, clockA, outB, outA})
    c->BringToFront();
  check("after coming to the front");
}

TEST_F(KeyboardFixture, TheBoardHoldsTheFocusForTheCircleTheKeyboardIsOn) {
  EXPECT_EQ(board->FocusedChild(), nullptr);
  board->SetFocus();
  ASSERT_TRUE(Press(VK_TAB));
  EXPECT_EQ(board->FocusedChild(), clockA);
  ASSERT_TRUE(Press(VK_RIGHT));
  EXPECT_EQ(board->FocusedChild(), clockB);
  // A circle that is hidden while the keyboard is on it leaves the focus to the board.
  clockB->SetVisible(false);
  EXPECT_EQ(board->FocusedHighlight(), clockB);
  EXPECT_EQ(board->FocusedChild(), nullptr);
}

} // namespace jumpersetup
