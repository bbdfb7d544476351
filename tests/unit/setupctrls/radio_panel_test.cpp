/*
 * Checks how a radio panel keeps at most one of its two-pin jumpers closed, how it is laid out and
 * read from form descriptions, and how it handles the keyboard for the jumper drawings on it. The
 * selection tests work on a bare panel with a recorder hooked to its change event, so both the
 * resulting jumper states and the number and sender of reports are compared. The keyboard tests
 * put a panel on a shown form and send keys straight to the panel. The focus mark is then judged
 * by comparing painted bitmaps, and at the end by grabbing the window. The switch that shows focus
 * marks is shared by the whole program, so the keyboard fixture turns it off before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/qt/qt_peers.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setupctrls.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace {

// A descendant has a class name of its own, so the radio operation leaves it alone.
class TOtherJumper : public TTwoJumper {
  T_CLASS(TOtherJumper)
public:
  using TTwoJumper::TTwoJumper;
};

// The panel has no owner, so the fixture holds it and a test may replace it halfway. A replacement
// starts without the recorder and needs OnRadioChange set again.
struct RadioPanelFixture : testing::Test {
  std::unique_ptr<TRadioPanel> panel = std::make_unique<TRadioPanel>(nullptr);
  std::vector<TObject*> changes; // senders of OnRadioChange

  RadioPanelFixture() {
    panel->OnRadioChange = [this](TObject* sender) { changes.push_back(sender); };
  }
  // The panel is passed twice: as owner, which frees the jumper along with the panel, and as
  // parent, which places the jumper on it. The returned pointer is good only while that panel
  // lives.
  template <class J> J* Add() {
    auto* j = new J(panel.get());
    j->SetParent(panel.get());
    return j;
  }
};

} // namespace

TEST_F(RadioPanelFixture, ConstructionGivesAHiddenCaptionlessPanelWithTheStoredDefaults) {
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(panel->BevelOuter(), bvNone);
  EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 194, 100));
  EXPECT_EQ(panel->Anchors(), TAnchors(akLeft | akTop));
  EXPECT_EQ(panel->FinalAnchors(), TAnchors(akLeft | akTop));
  EXPECT_EQ(panel->MemoHeight(), 58);
  EXPECT_EQ(panel->Lines().Count(), 0);
  EXPECT_FALSE(panel->RadioEnabled() || panel->InPopup());
  EXPECT_EQ(panel->StatusMemo(), nullptr);
  EXPECT_FALSE(panel->HasStyle(csSetCaption));
  EXPECT_EQ(panel->Color(), clBtnFace);
  // Without csSetCaption a control's caption does not follow its name, so naming the panel must
  // leave the caption empty.
  panel->SetName("TermoutPanel");
  EXPECT_EQ(panel->Caption(), "");
}

// Each row gives the states of A, B and C before and after the call. With A and B closed and
// target 0, B opens, A stays closed and one report arrives; with only A closed already, nothing
// moves and nothing is reported.
TEST_F(RadioPanelFixture, SelectJumperClosesOnlyTheGivenTwoPinJumper) {
  struct Case {
    const char* what;
    std::vector<bool> before; // A, B, C
    int target;               // index of A, B or C; -1: null; 3: a jumper of another panel
    std::vector<bool> after;
    bool fires;
  } cases[] = {
      {"already the only closed one", {true, false, false}, 0, {true, false, false}, false},
      {"two closed, select one", {true, true, false}, 0, {true, false, false}, true},
      {"all open", {false, false, false}, 2, {false, false, true}, true},
      {"null opens all", {true, false, true}, -1, {false, false, false}, true},
      {"null with all open", {false, false, false}, -1, {false, false, false}, false},
      {"a stranger opens all", {false, true, false}, 3, {false, false, false}, true},
  };
  // Lives outside the loop, so the stranger outlasts the panels that are replaced in each pass.
  TRadioPanel elsewhere(nullptr);
  auto* stranger = new TTwoJumper(&elsewhere);
  stranger->SetParent(&elsewhere);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Destroys the panel of the previous case together with its jumpers, which is why the list of
    // jumper pointers is also started anew in each pass.
    panel = std::make_unique<TRadioPanel>(nullptr);
    panel->OnRadioChange = [this](TObject* sender) { changes.push_back(sender); };
    changes.clear();
    std::vector<TTwoJumper*> jumpers;
    auto* three = Add<TThreeJumper>();
    three->SetJumperState(jsRight);
    // Closed in every case, including those that open the whole group, so a panel that wrongly
    // counted it as a member would be caught.
    auto* other = Add<TOtherJumper>();
    other->SetClosed(true);
    for (bool closed : c.before) {
      jumpers.push_back(Add<TTwoJumper>());
      jumpers.back()->SetClosed(closed);
    }
    TTwoJumper* target = c.target < 0 ? nullptr : c.target < 3 ? jumpers[c.target] : stranger;
    panel->SelectJumper(target);
    std::vector<bool> after;
    for (auto* j : jumpers)
      after.push_back(j->Closed());
    EXPECT_EQ(after, c.after);
    // When null is selected and something opens, the expected list holds one null sender, which is
    // not the same as an empty list.
    EXPECT_EQ(changes, c.fires ? std::vector<TObject*>{target} : std::vector<TObject*>{})
        << "once, with the jumper as sender";
    EXPECT_TRUE(other->Closed()) << "descendant classes are not part of the group";
    EXPECT_EQ(three->JumperState(), jsRight);
  }
  // The last case passed this jumper as the target, yet a panel closes only its own: it must still
  // be open.
  EXPECT_FALSE(stranger->Closed());
}

// A click first toggles the jumper, and then the panel enforces its rule. A closed jumper is
// opened by the click and closed again by the panel, giving one report; an open one with an open
// sibling is already right after the toggle, giving none.
TEST_F(RadioPanelFixture, ClickedJumperReportsAChangeOnlyWhenSomethingMoved) {
  struct Case {
    bool clickedClosed, siblingClosed;
    int changes;
  } cases[] = {
      {true, false, 1},  // opened by the click, closed again: a change though nothing shows it
      {false, false, 0}, // closed by the click itself; the panel finds nothing to do
      {false, true, 1},
  };
  panel->SetRadioEnabled(true);
  auto* clicked = Add<TTwoJumper>();
  auto* sibling = Add<TTwoJumper>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clickedClosed << c.siblingClosed);
    clicked->SetClosed(c.clickedClosed);
    sibling->SetClosed(c.siblingClosed);
    // Cleared after the starting states are set, so that only reports caused by the click are
    // counted.
    changes.clear();
    clicked->Click();
    EXPECT_TRUE(clicked->Closed());
    EXPECT_FALSE(sibling->Closed());
    // Parentheses select the constructor that makes a number of copies: 0 gives an empty list, 1 a
    // list holding the clicked jumper.
    EXPECT_EQ(changes, std::vector<TObject*>(size_t(c.changes), clicked));
  }
}

TEST_F(RadioPanelFixture, FinalAnchorsWaitForThePopupThenApplyAtOnce) {
  panel->SetFinalAnchors(akLeft | akRight | akBottom);
  EXPECT_EQ(panel->Anchors(), TAnchors(akLeft | akTop));
  EXPECT_EQ(panel->FinalAnchors(), TAnchors(akLeft | akRight | akBottom));

  TForm popup(nullptr);
  panel->MoveIntoPopup(popup);
  EXPECT_TRUE(panel->InPopup());
  EXPECT_EQ(panel->Parent(), &popup);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Anchors(), TAnchors(akLeft | akRight | akBottom));

  // Once the panel is in the popup there is nothing left to wait for, so both values change
  // together.
  panel->SetFinalAnchors(akTop | akRight);
  EXPECT_EQ(panel->Anchors(), TAnchors(akTop | akRight));
  EXPECT_EQ(panel->FinalAnchors(), TAnchors(akTop | akRight));
  // The popup is a local that ends before the fixture's panel does, so the panel is taken off it
  // first and remains the fixture's to free.
  panel->SetParent(nullptr);
}

TEST_F(RadioPanelFixture, OnlyADesignersFirstPaintHidesThePanel) {
  struct Case {
    bool designing;
    bool visibleAfterFirst;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designing);
    panel = std::make_unique<TRadioPanel>(nullptr);
    panel->SetBounds(0, 0, 20, 10);
    panel->SetColor(clAqua);
    panel->SetDesigning(c.designing);
    panel->SetVisible(true);
    TBitmap surface(20, 10);
    panel->PaintWindow(surface.Surface(), Rect(0, 0, 20, 10));
    EXPECT_EQ(panel->Visible(), c.visibleAfterFirst);
    // The first paint hides a designed panel but must still fill the surface; two opposite corners
    // of the 20 by 10 bitmap stand for the whole.
    EXPECT_EQ(surface.Canvas().Pixels(0, 0), clAqua) << "painted all the same, without a bevel";
    EXPECT_EQ(surface.Canvas().Pixels(19, 9), clAqua);
    panel->SetVisible(true);
    panel->PaintWindow(surface.Surface(), Rect(0, 0, 20, 10));
    EXPECT_TRUE(panel->Visible()) << "a later change stays";
  }
}

TEST_F(RadioPanelFixture, LinesAreCopiedAndDescriptionsCarryTheConstructorsBevel) {
  TStringList source;
  source.SetItems({"first", "", "NOTE: last"});
  panel->SetLines(source);
  // Emptying the source shows that the panel holds its own copy: a shared list would now be empty
  // too.
  source.Clear();
  EXPECT_EQ(panel->Lines().Items(), (std::vector<std::string>{"first", "", "NOTE: last"}));

  // The reader creates objects from the class names in the text, so the classes have to be
  // registered before it runs.
  RegisterSetupCtrls();
  TForm form(nullptr);
  ReadComponent(&form, R"(object Form1: TForm
  object TermoutPanel: TRadioPanel
    Left = 248
    Top = 24
    Width = 225
    Height = 65
    RadioEnabled = True
    Lines.Strings = (
      'one'
      'two')
    MemoHeight = 40
    FinalAnchors = [akLeft, akBottom]
    BevelOuter = bvNone
    TabOrder = 3
  end
  object Quiet: TRadioPanel
  end
end)");
  auto* read = dynamic_cast<TRadioPanel*>(form.FindComponent("TermoutPanel"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->RadioEnabled());
  EXPECT_EQ(read->Lines().Items(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(read->MemoHeight(), 40);
  EXPECT_EQ(read->FinalAnchors(), TAnchors(akLeft | akBottom));
  EXPECT_EQ(read->Anchors(), TAnchors(akLeft | akTop)) << "not in a popup yet";
  EXPECT_FALSE(read->Visible());

  const std::string text = WriteComponent(&form);
  // The searches below run from here to the end of the text. That works because Quiet is written
  // last; the panel before it does store several of these properties.
  const size_t quiet = text.find("object Quiet: TRadioPanel");
  ASSERT_NE(quiet, std::string::npos) << text;
  // The description of Quiet named no bevel, yet the constructor's value is written out, while the
  // properties left at their defaults are not.
  EXPECT_NE(text.find("BevelOuter = bvNone", quiet), std::string::npos) << text;
  for (const char* name :
       {"RadioEnabled", "Lines", "MemoHeight", "FinalAnchors", "Visible", "Color"})
    EXPECT_EQ(text.find(name, quiet), std::string::npos) << name << ":\n" << text;
  // Reading the written text into a second form and writing that again must give identical text,
  // so nothing is lost or added on the way.
  TForm again(nullptr);
  ReadComponent(&again, text);
  EXPECT_EQ(WriteComponent(&again), text);
}

namespace {

// A shown panel on a form: a list, a two-pin and a three-pin drawing, and labels, one of them
// where the focus mark around the first drawing passes.
struct PanelKeyboardFixture : testing::Test {
  // Declared before the controls because they take it as their owner when they are initialised.
  // Deleting the form frees them all.
  TForm* form = new TForm(nullptr);
  TRadioPanel* panel = new TRadioPanel(form);
  TComboBox* list = new TComboBox(form);
  TTwoJumper* two = new TTwoJumper(form);
  TThreeJumper* three = new TThreeJumper(form);
  TLabel* beside = new TLabel(form);
  TLabel* above = new TLabel(form);

  PanelKeyboardFixture() {
    SetFocusMarksShown(false);
    form->SetBounds(0, 0, 300, 200);
    panel->SetBounds(0, 0, 228, 68);
    panel->SetColor(clAqua);
    panel->SetParent(form);
    list->SetBounds(15, 20, 96, 21);
    list->SetTabOrder(0);
    list->SetParent(panel);
    two->SetBounds(120, 23, 34, 18);
    two->SetParent(panel);
    three->SetBounds(170, 23, 43, 18);
    three->SetJumperState(jsLeft);
    three->SetParent(panel);
    // The first drawing ends at x = 154 and its mark at 157, so this label covers the mark's
    // columns 155 and 156. It also reaches x = 167, the first column of the second drawing's mark.
    beside->SetBounds(155, 26, 13, 13); // 1 pixel right of the first drawing: in its mark's band
    beside->SetCaption("B");
    beside->SetParent(panel);
    above->SetBounds(170, 6, 20, 13);
    above->SetCaption("X1");
    above->SetParent(panel);
    panel->SetVisible(true);
    form->Show();
  }
  ~PanelKeyboardFixture() override {
    delete form;
    SetFocusMarksShown(false);
  }
  // Hands the key to the panel directly, whichever control has the focus, and returns whether the
  // panel used it.
  bool Press(unsigned key, TShiftState shift = 0) { return panel->WindowKeyDown(key, shift); }
  // Paints into a bitmap of the panel's size, so images from different moments can be compared
  // pixel by pixel.
  std::unique_ptr<TBitmap> Paint() {
    auto surface = std::make_unique<TBitmap>(panel->Width(), panel->Height());
    panel->PaintWindow(surface->Surface(), Rect(0, 0, panel->Width(), panel->Height()));
    return surface;
  }
};

} // namespace

TEST_F(PanelKeyboardFixture, TabReachesTheDrawingsAfterTheListAndSpaceOrEnterClicksThem) {
  EXPECT_TRUE(panel->TakesTab());
  EXPECT_TRUE(panel->ChildrenTabFirst());
  EXPECT_FALSE(panel->TabStop()) << "its stored TabStop stays as described";
  EXPECT_EQ(panel->FirstTabStop(), list);
  EXPECT_TRUE(panel->ChildTakesFocus(*two) && panel->ChildTakesFocus(*three));
  EXPECT_FALSE(panel->ChildTakesFocus(*beside) || panel->ChildTakesFocus(*list));
  EXPECT_EQ(panel->FocusedChild(), two);
  // Keys the list leaves to its parent pass the drawings by.
  list->SetFocus();
  EXPECT_FALSE(Press(VK_SPACE));
  EXPECT_FALSE(two->Closed());

  panel->SetFocus();
  struct Step {
    unsigned key;
    TShiftState shift;
    bool used;
    TControl* focused;
    bool closed;
    TJumperState state;
  } steps[] = {
      {VK_SPACE, 0, true, two, true, jsLeft},
      {VK_RETURN, 0, true, two, false, jsLeft},
      {VK_TAB, 0, true, three, false, jsLeft},
      {VK_SPACE, 0, true, three, false, jsRight},
      {VK_TAB, 0, false, three, false, jsRight}, // past the last: on to the popup's next control
      {VK_TAB, ssShift, true, two, false, jsRight},
      {VK_TAB, ssShift, false, two, false, jsRight}, // past the first: back to the list
      {VK_SPACE, ssCtrl, false, two, false, jsRight},
      {'A', 0, false, two, false, jsRight},
  };
  // The rows build on each other: Space closes the first drawing, Enter opens it again, Tab moves
  // on, and Space then shifts the three-pin jumper from left to right. Inserting or reordering
  // rows changes what the later ones must expect.
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "key " << s.key << " shift " << s.shift);
    EXPECT_EQ(Press(s.key, s.shift), s.used);
    EXPECT_EQ(panel->FocusedChild(), s.focused);
    EXPECT_EQ(two->Closed(), s.closed);
    EXPECT_EQ(three->JumperState(), s.state);
  }
  // A disabled drawing keeps the keyboard, and Space moves it no more than a click does.
  two->SetEnabled(false);
  EXPECT_TRUE(panel->ChildTakesFocus(*two));
  EXPECT_TRUE(Press(VK_SPACE));
  EXPECT_FALSE(two->Closed());
  // A hidden one is passed by.
  two->SetVisible(false);
  EXPECT_FALSE(panel->ChildTakesFocus(*two));
  EXPECT_EQ(panel->FocusedChild(), three);
  // With the first drawing hidden, the second is also the first in line, so Shift+Tab has nowhere
  // to go within the panel and is left unused.
  EXPECT_FALSE(Press(VK_TAB, ssShift));
}

TEST_F(PanelKeyboardFixture, APanelTakesTabOnlyForDrawingsOrByItsOwnTabStop) {
  // It has no drawings, so its own TabStop alone decides.
  TRadioPanel plain(nullptr);
  EXPECT_FALSE(plain.TakesTab());
  plain.SetTabStop(true);
  EXPECT_TRUE(plain.TakesTab());
  panel->SetDesigning(true); // a designer's keyboard is the designer's
  EXPECT_FALSE(panel->TakesTab());
}

TEST_F(PanelKeyboardFixture, TheFocusMarkLiesOutsideTheDrawingAndLeavesEveryDrawnPixelAsItWas) {
  // Taken while marks are switched off; every later image is compared with this one, so any
  // difference comes from the mark.
  const std::unique_ptr<TBitmap> plainImage = Paint();
  const TBitmap& plain = *plainImage;
  auto changedPixels = [&](const TBitmap& image) {
    std::vector<TPoint> changed;
    for (int y = 0; y < panel->Height(); ++y)
      for (int x = 0; x < panel->Width(); ++x)
        if (image.Canvas().Pixels(x, y) != plain.Canvas().Pixels(x, y)) changed.push_back({x, y});
    return changed;
  };
  panel->SetFocus();
  // Before the first key press, and while the list has the focus, no mark.
  EXPECT_TRUE(changedPixels(*Paint()).empty());
  SetFocusMarksShown(true);
  list->SetFocus();
  EXPECT_TRUE(changedPixels(*Paint()).empty());

  panel->SetFocus();
  for (TControl* focused : {static_cast<TControl*>(two), static_cast<TControl*>(three)}) {
    SCOPED_TRACE(focused->Left());
    // Needs no key for the first drawing and one Tab for the second. Past the last drawing Tab is
    // refused, so the assertion ends the test instead of looping forever.
    while (panel->FocusedChild() != focused)
      ASSERT_TRUE(Press(VK_TAB));
    const std::unique_ptr<TBitmap> markedImage = Paint();
    const TBitmap& marked = *markedImage;
    const TRect mark = TWinControl::FocusMarkRect(*focused);
    EXPECT_EQ(mark, Bounds(focused->Left() - 3, focused->Top() - 3, focused->Width() + 6,
                           focused->Height() + 6));
    // The mark is a band two pixels wide with one clear pixel between it and the drawing. For the
    // first drawing, at 120, 23 and 34 by 18, the mark starts at 117, 20 and measures 40 by 24,
    // and the inner rectangle starts at 119, 22.
    const TRect inner = Rect(mark.Left + 2, mark.Top + 2, mark.Right - 2, mark.Bottom - 2);
    const std::vector<TPoint> changed = changedPixels(marked);
    for (const TPoint& p : changed) {
      const TColor c = marked.Canvas().Pixels(p.X, p.Y);
      ASSERT_TRUE(c == clBlack || c == clWhite) << p.X << ", " << p.Y;
      ASSERT_TRUE(mark.Contains(p) && !inner.Contains(p)) << p.X << ", " << p.Y;
      for (TControl* drawn : {static_cast<TControl*>(two), static_cast<TControl*>(three),
                              static_cast<TControl*>(beside), static_cast<TControl*>(above)})
        ASSERT_FALSE(drawn->BoundsRect().Contains(p)) << "over " << drawn->Left();
    }
    // Guards against a mark that passes the checks above by drawing little or nothing: the first
    // drawing's must change more than 40 + 24 = 64 pixels.
    EXPECT_GT(static_cast<int>(changed.size()), mark.Width() + mark.Height());
    EXPECT_EQ(marked.Canvas().Pixels(mark.Left, mark.Top), clBlack);
    EXPECT_EQ(marked.Canvas().Pixels(mark.Left + 2, mark.Top), clWhite);
  }
}

TEST_F(PanelKeyboardFixture, TheMarkOnTheScreenComesWithTheFocusAndGoesWithIt) {
  SetFocusMarksShown(true);
  const TRect mark = TWinControl::FocusMarkRect(*two);
  auto cornerShown = [&] {
    // Gives the window time to repaint after the focus change; otherwise the grab could show the
    // earlier state.
    RunLoopFor(30);
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(qtpeers::WindowOf(*form)->winId()).toImage();
    // The mark's corner is in panel coordinates and the grabbed image in window coordinates, so
    // the point goes through screen coordinates.
    const QPoint corner = qtpeers::WindowOf(*form)->mapFromGlobal(
        QPoint(panel->ClientToScreen({mark.Left, mark.Top}).X,
               panel->ClientToScreen({mark.Left, mark.Top}).Y));
    return QColor(shown.pixel(corner)) == QColor(Qt::black);
  };
  list->SetFocus();
  EXPECT_FALSE(cornerShown());
  panel->SetFocus();
  EXPECT_TRUE(cornerShown());
  // Losing the focus must itself cause a repaint, as nothing else here would remove the mark from
  // the screen.
  list->SetFocus();
  EXPECT_FALSE(cornerShown());
}

} // namespace jumpersetup
