/*
 * Drives controls through the entry points a window would call, such as WindowMouseMove,
 * WindowKeyDown and PaintWindow, mostly without showing a window, and compares what they log,
 * paint or measure with expected results. Panels host windowless spots that record enter and leave
 * messages in a shared log; other events go to logs local to a test. The entered control, mouse
 * capture and bounds carry over from one table row to the next in several tests, so those rows
 * depend on their order. In coordinates, Bounds takes left, top, width and height, while Rect
 * takes left, top, right and bottom.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/custom_panel.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/qt/qt_peers.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

std::vector<std::string> gLog;

// A windowless control that logs the pointer messages it receives and paints itself in one colour.
class TSpot : public TGraphicControl {
  T_CLASS(TSpot)
public:
  // The parent is also the owner, so tests can drop the pointer that new returns. Name and bounds
  // are set before the parent, so the spot joins the parent's list already in place.
  TSpot(TWinControl* parent, const std::string& name, TRect bounds, TColor color = clRed)
      : TGraphicControl(parent), FPaint(color) {
    SetName(name);
    SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    SetParent(parent);
  }
  // Enter and leave messages are logged and end here, while other messages go on to the inherited
  // handling that fires events such as OnMouseDown.
  void WndProc(TMessage& m) override {
    if (m.Msg == CM_MOUSEENTER) gLog.push_back("enter " + Name() + " " + std::to_string(m.WParam));
    if (m.Msg == CM_MOUSELEAVE) gLog.push_back("leave " + Name() + " " + std::to_string(m.WParam));
    if (m.Msg != CM_MOUSEENTER && m.Msg != CM_MOUSELEAVE) TGraphicControl::WndProc(m);
  }
  void Paint() override {
    Canvas().Brush().SetColor(FPaint);
    Canvas().FillRect(Rect(-5, -5, Width() + 5, Height() + 5)); // the clip keeps it inside
    Canvas().SetPixel(0, 0, clBlack);
  }

private:
  TColor FPaint;
};

class TTestPanel : public TCustomPanel {
public:
  using TCustomPanel::TCustomPanel;
};

} // namespace

TEST(Controls, BringToFrontMovesAControlToTheEndOfItsParentsList) {
  TTestPanel panel(nullptr);
  auto* a = new TSpot(&panel, "A", Bounds(0, 0, 5, 5));
  auto* b = new TSpot(&panel, "B", Bounds(0, 0, 5, 5));
  auto* c = new TSpot(&panel, "C", Bounds(0, 0, 5, 5));
  // The end of the list is the front: A, B, C becomes B, C, A.
  a->BringToFront();
  ASSERT_EQ(panel.ControlCount(), 3);
  EXPECT_EQ(panel.Controls(0), b);
  EXPECT_EQ(panel.Controls(1), c);
  EXPECT_EQ(panel.Controls(2), a);
  // Deleting must also take the control off its parent's list, or the panel would be left with a
  // dead pointer.
  delete c;
  EXPECT_EQ(panel.ControlCount(), 2);
}

TEST(Controls, PointerEnterAndLeaveGoToTheTopmostGraphicChild) {
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 100);
  auto* low = new TSpot(&panel, "Low", Bounds(10, 10, 30, 30));
  new TSpot(&panel, "High", Bounds(30, 30, 30, 30));
  gLog.clear();
  struct Step {
    TPoint at;
    std::vector<std::string> expected;
  } steps[] = {
      {{5, 5}, {}},                                // the panel itself
      {{15, 15}, {"enter Low 0"}},                 // onto the lower one only
      {{35, 35}, {"leave Low 0", "enter High 0"}}, // the overlap belongs to the later child
      {{36, 36}, {}},                              // moving within it says nothing
      {{65, 65}, {"leave High 0"}},                // past both, back on the panel
  };
  // Low covers 10 to 39 and High 30 to 59 on both axes, so (35, 35) lies in both and (65, 65) in
  // neither. The panel remembers the entered control between steps, so a row's expectation rests
  // on where the row before it left the pointer.
  for (const Step& step : steps) {
    gLog.clear();
    panel.WindowMouseMove(step.at);
    EXPECT_EQ(gLog, step.expected) << "at " << step.at.X << "," << step.at.Y;
  }
  low->BringToFront(); // now the overlap is the other one's
  gLog.clear();
  panel.WindowMouseMove({35, 35});
  panel.WindowMouseLeave();
  EXPECT_EQ(gLog, (std::vector<std::string>{"enter Low 0", "leave Low 0"}));
}

TEST(Controls, ThePointerComingInOverAChildWindowEntersOnlyTheControlUnderIt) {
  TForm form(Application);
  form.SetCaption("Crossings");
  form.SetBounds(0, 0, 200, 150);
  auto* panel = new TTestPanel(&form);
  panel->SetBounds(50, 40, 100, 80);
  panel->SetParent(&form);
  new TSpot(panel, "Spot", Bounds(10, 10, 30, 30));
  form.Show();
  QWidget *client = nullptr, *panelWidget = nullptr;
  for (QWidget* w : QApplication::allWidgets()) {
    // The form's window and its client area can both lead back to the form, so the top-level one
    // is ruled out.
    if (qtpeers::TaggedControl(w) == &form && !w->isWindow()) client = w;
    if (qtpeers::TaggedControl(w) == panel) panelWidget = w;
  }
  ASSERT_TRUE(client && panelWidget);
  // From another window of ours straight onto the spot: Qt enters the window's client area, then
  // the panel under the pointer. The spot may already be entered, by the look at what is under
  // the pointer as it left the other window.
  for (bool enteredBefore : {false, true}) {
    // Forgets what the round before entered, so that both rounds start with nothing entered.
    panel->WindowMouseLeave();
    if (enteredBefore) panel->WindowMouseMove({20, 20});
    gLog.clear();
    // (20, 20) on the panel lies inside the spot, which covers 10 to 39 on both axes.
    const QPointF global = panelWidget->mapToGlobal(QPointF(20, 20));
    for (QWidget* w : {client, panelWidget}) {
      const QPointF local = w->mapFromGlobal(global);
      QEnterEvent enter(local, local, global);
      QApplication::sendEvent(w, &enter);
    }
    EXPECT_EQ(gLog,
              enteredBefore ? std::vector<std::string>{} : std::vector<std::string>{"enter Spot 0"})
        << (enteredBefore ? "entered before" : "entered now");
  }
}

TEST(Controls, ClicksOnAGraphicChildFireItsClickOnlyWhenReleasedOverIt) {
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 100);
  auto* spot = new TSpot(&panel, "Spot", Bounds(10, 10, 20, 20));
  int clicks = 0;
  spot->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, spot);
    ++clicks;
  };
  // The spot covers 10 to 29. The first pair goes down and up inside it and clicks once; the
  // second comes up at 60 and adds nothing.
  panel.WindowMouseDown(mbLeft, {15, 15});
  panel.WindowMouseUp(mbLeft, {16, 16});
  panel.WindowMouseDown(mbLeft, {15, 15});
  panel.WindowMouseUp(mbLeft, {60, 60}); // dragged off before release
  EXPECT_EQ(clicks, 1);
}

TEST(Controls, AHandlerThatReplacesItsOwnEventStillHasItsCapturesUntilItReturns) {
  // Long enough to live on the heap: a handler destroyed while it runs reads freed memory.
  const std::string word(64, 'w');
  std::vector<std::string> log;
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 100);
  auto* spot = new TSpot(&panel, "Spot", Bounds(10, 10, 20, 20));
  TMenuItem item(nullptr);
  TForm form(nullptr);
  // Each handler clears the event that runs it, then uses what it captured.
  auto replacing = [&](auto& event) {
    // The generic parameter pack fits handlers of differing signatures. word has to be captured by
    // copy: a reference would stay good even if the closure were destroyed, and the test would
    // prove nothing. After the event is set to null, the running closure lives on only if the
    // caller holds it through the call.
    event = [&event, &log, word](auto&&...) {
      event = nullptr;
      log.push_back(word);
    };
  };
  auto press = [&] { panel.WindowMouseDown(mbRight, {15, 15}); };
  auto release = [&] { panel.WindowMouseUp(mbRight, {15, 15}); };
  auto move = [&] { panel.WindowMouseMove({16, 16}); };
  const struct {
    const char* what;
    std::function<void()> arm, fire;
  } cases[] = {
      {"a click", [&] { replacing(spot->OnClick); }, [&] { spot->Click(); }},
      {"a press", [&] { replacing(spot->OnMouseDown); }, press},
      {"a release", [&] { replacing(spot->OnMouseUp); }, release},
      {"a move", [&] { replacing(spot->OnMouseMove); }, move},
      {"a resize asked", [&] { replacing(panel.OnCanResize); },
       [&] { panel.SetBounds(0, 0, 90, 90); }},
      {"a resize limited", [&] { replacing(panel.OnConstrainedResize); },
       [&] { panel.SetBounds(0, 0, 80, 80); }},
      {"a menu command", [&] { replacing(item.OnClick); }, [&] { item.Click(); }},
      {"a window closing", [&] { replacing(form.OnClose); }, [&] { form.Close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    c.arm();
    c.fire();
    c.fire(); // the event is unassigned now
    // One word and not two: the first fire runs the handler to its end, the second finds the event
    // empty.
    EXPECT_EQ(log, std::vector<std::string>{word});
  }
}

TEST(Controls, GraphicChildrenPaintOnTheParentsSurfaceWithTheirOwnOriginAndClip) {
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 40, 30);
  panel.SetBevelOuter(bvNone);
  panel.SetColor(clWhite);
  new TSpot(&panel, "Under", Bounds(5, 5, 10, 10), clBlue);
  new TSpot(&panel, "Over", Bounds(10, 10, 10, 10), clRed);
  TBitmap surface;
  surface.SetSize(40, 30);
  // Under covers 5 to 14 and Over 10 to 19, so (10, 10) is where Over's black corner pixel
  // replaces Under's blue, and (19, 19) and (20, 20) straddle Over's edge.
  panel.PaintWindow(surface.Surface(), Rect(0, 0, 40, 30));
  TCanvas& c = surface.Canvas();
  EXPECT_EQ(c.Pixels(4, 4), clWhite); // outside both: the panel's colour
  EXPECT_EQ(c.Pixels(5, 5), clBlack); // each child's (0, 0) is its own corner
  EXPECT_EQ(c.Pixels(7, 7), clBlue);
  EXPECT_EQ(c.Pixels(10, 10), clBlack); // the later child paints over the earlier one
  EXPECT_EQ(c.Pixels(12, 12), clRed);
  EXPECT_EQ(c.Pixels(19, 19), clRed);
  EXPECT_EQ(c.Pixels(20, 20), clWhite); // the overdraw in Paint stays inside the child
  EXPECT_EQ(c.Pixels(4, 12), clWhite);
}

TEST(Controls, AnchorsFollowTheParentsSize) {
  TTestPanel parent(nullptr);
  parent.SetBounds(0, 0, 200, 100);
  // The parent grows by 50 each way from 200 x 100. Right and bottom anchors shift the spot from
  // (20, 10) to (70, 60); all four keep its place and stretch 50 x 20 to 100 x 70; with neither
  // side anchored it moves by half the growth, 20 + 25 = 45.
  struct Case {
    TAnchors anchors;
    TRect expected;
  } cases[] = {
      {akLeft | akTop, Bounds(20, 10, 50, 20)},
      {akRight | akBottom, Bounds(70, 60, 50, 20)},
      {akLeft | akTop | akRight | akBottom, Bounds(20, 10, 100, 70)},
      {akBottom, Bounds(45, 60, 50, 20)}, // neither side: stays centred
  };
  std::vector<TSpot*> spots;
  for (const Case& c : cases) {
    auto* spot =
        new TSpot(&parent, std::string(1, char('A' + spots.size())), Bounds(20, 10, 50, 20));
    spot->SetAnchors(c.anchors);
    spots.push_back(spot);
  }
  parent.SetBounds(0, 0, 250, 150);
  for (size_t i = 0; i < spots.size(); ++i)
    EXPECT_EQ(spots[i]->BoundsRect(), cases[i].expected) << i;
  parent.SetBounds(0, 0, 200, 100); // and back, without drift
  for (TSpot* spot : spots)
    EXPECT_EQ(spot->BoundsRect(), Bounds(20, 10, 50, 20));
}

TEST(Controls, AlignedChildrenShareTheClientArea) {
  TTestPanel parent(nullptr);
  parent.SetBevelOuter(bvNone); // no frame to keep clear of
  parent.SetBounds(0, 0, 200, 100);
  auto* top = new TSpot(&parent, "Top", Bounds(50, 50, 10, 20));
  auto* client = new TSpot(&parent, "Client", Bounds(0, 0, 1, 1));
  auto* bottom = new TSpot(&parent, "Bottom", Bounds(0, 0, 10, 15));
  // Top takes 20 of the height and bottom 15, leaving 100 - 20 - 15 = 65 for the client, which is
  // aligned before bottom and has to shrink when bottom arrives.
  top->SetAlign(alTop);
  client->SetAlign(alClient);
  bottom->SetAlign(alBottom);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 20));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 85, 200, 15));
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 20, 200, 65));
  parent.SetWidth(300);
  EXPECT_EQ(top->Width(), 300);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 20, 300, 65));
}

TEST(Controls, AControlHearsEachLayoutOfItsParent) {
  // One that sizes itself to the room the aligned ones leave: it looks again when the parent
  // changes size and when an aligned sibling comes, changes or goes, and only then.
  struct TRoomWatcher : TSpot {
    using TSpot::TSpot;
    std::vector<int> roomTops;
    // Records the lowest bottom edge among the visible top-aligned siblings, 0 when there are
    // none, so an entry tells both that a layout took place and what it found.
    void ParentRealigned() override {
      int top = 0;
      for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (Parent()->Controls(i)->Align() == alTop && Parent()->Controls(i)->Visible())
          top = std::max(top, Parent()->Controls(i)->BoundsRect().Bottom);
      roomTops.push_back(top);
    }
  };
  TTestPanel parent(nullptr);
  parent.SetBevelOuter(bvNone);
  parent.SetBounds(0, 0, 200, 100);
  auto* watcher = new TRoomWatcher(&parent, "Watcher", Bounds(10, 40, 20, 20));
  watcher->roomTops.clear();
  parent.SetWidth(300);
  auto* title = new TSpot(&parent, "Title", Bounds(0, 0, 10, 25));
  title->SetAlign(alTop);
  title->SetHeight(30);
  watcher->SetLeft(12); // a control without Align moving: no new layout
  title->SetVisible(false);
  // The entries come from the parent's new width, the title's alTop at height 25, its height of
  // 30, and its hiding. Adding the title before it had an Align left none.
  EXPECT_EQ(watcher->roomTops, (std::vector<int>{0, 25, 30, 0}));
}

TEST(Controls, ConstraintsBoundTheSize) {
  TTestPanel panel(nullptr);
  panel.Constraints().SetMinWidth(50);
  panel.Constraints().SetMaxHeight(40);
  panel.SetBounds(0, 0, 10, 100);
  EXPECT_EQ(panel.Width(), 50);
  EXPECT_EQ(panel.Height(), 40);
}

TEST(Controls, AControlFollowsItsParentsColourUntilGivenAnotherOfItsOwn) {
  TTestPanel panel(nullptr);
  panel.SetColor(clTeal);
  auto* label = new TLabel(&panel);
  label->SetParent(&panel);
  auto* list = new TComboBox(&panel);
  list->SetParent(&panel);
  ASSERT_EQ(label->Color(), clTeal);
  label->SetColor(clTeal); // the colour it already has
  EXPECT_TRUE(label->ParentColor());
  // Setting the colour it already had did not count as a choice of its own, so the label still
  // follows; clRed below does count and ends that.
  panel.SetColor(clNavy);
  EXPECT_EQ(label->Color(), clNavy);
  EXPECT_EQ(list->Color(), clWindow) << "a list keeps its own colour";
  label->SetColor(clRed);
  EXPECT_FALSE(label->ParentColor());
  panel.SetColor(clOlive);
  EXPECT_EQ(label->Color(), clRed);
}

TEST(Controls, BoundsFarBeyondAnyScreenAreRefusedAndChangeNothing) {
  // The limit holds for edges as well as sizes: left 32767 fits with width 0 but not with 1, and
  // -32767 with a width of -1 would put the right edge at -32768. The row with left 2147483647
  // checks that adding the width cannot wrap round into a value that looks small enough.
  struct Case {
    int left, top, width, height;
    bool fits;
  } cases[] = {
      {32767, 32767, 0, 0, true},   {-32767, -32767, 32767, 32767, true},
      {0, 0, 32767, 32767, true},   {32767, 0, 1, 0, false},
      {0, 32767, 0, 1, false},      {-32768, 0, 0, 0, false},
      {0, -32768, 0, 0, false},     {0, 0, 32768, 0, false},
      {0, 0, 0, 32768, false},      {-32767, 0, -1, 0, false},
      {2147483647, 0, 1, 0, false}, {0, 0, -2147483647 - 1, 0, false},
  };
  for (const Case& c : cases) {
    TPanel panel(nullptr);
    panel.SetBounds(1, 2, 3, 4);
    if (c.fits) {
      panel.SetBounds(c.left, c.top, c.width, c.height);
      EXPECT_EQ(panel.BoundsRect(), Bounds(c.left, c.top, c.width, c.height));
    } else {
      EXPECT_THROW(panel.SetBounds(c.left, c.top, c.width, c.height), EComponentError)
          << c.left << " " << c.top << " " << c.width << " " << c.height;
      EXPECT_EQ(panel.BoundsRect(), Bounds(1, 2, 3, 4));
    }
  }
}

namespace {

// What the label's caption measures in its font.
TRect TextBox(const TLabel& label, int left, int top) {
  // Measured with the label's font at run time, so the expected sizes hold whatever font the
  // machine supplies.
  TCanvas canvas;
  canvas.Font().Assign(label.Font());
  return Bounds(left, top, canvas.TextWidth(label.Caption()), canvas.TextHeight(label.Caption()));
}

} // namespace

TEST(Labels, ALabelFitsItsTextOnceItStandsOnAWindow) {
  TForm form(nullptr);
  auto* onForm = new TLabel(&form);
  onForm->SetBounds(10, 20, 65, 17);
  onForm->SetParent(&form);
  onForm->SetCaption("A caption wider than the label");
  onForm->Font().SetHeight(-20);
  auto* panel = new TTestPanel(&form);
  panel->SetBounds(0, 100, 300, 100);
  // Hidden before it gets its parent, so that making the form's window does not make one for the
  // panel.
  panel->SetVisible(false);
  panel->SetParent(&form);
  auto* right = new TLabel(&form);
  right->SetBounds(100, 5, 13, 13);
  right->SetAlignment(taRightJustify);
  right->SetCaption("Right-justified");
  right->SetParent(panel);

  // No window to stand on yet: the stored sizes stay.
  EXPECT_EQ(onForm->BoundsRect(), Bounds(10, 20, 65, 17));
  EXPECT_EQ(right->BoundsRect(), Bounds(100, 5, 13, 13));

  // The form's window is made: its label fits; the hidden panel's waits for its own window.
  form.HandleNeeded();
  EXPECT_EQ(onForm->BoundsRect(), TextBox(*onForm, 10, 20));
  EXPECT_EQ(right->BoundsRect(), Bounds(100, 5, 13, 13));
  panel->Show();
  // The label's right edge was at 100 + 13 = 113; being right-justified it keeps that edge, and
  // left becomes 113 less the measured width.
  const TRect measured = TextBox(*right, 0, 5);
  EXPECT_EQ(right->BoundsRect(),
            Bounds(113 - measured.Width(), 5, measured.Width(), measured.Height()))
      << "the right edge stays where it was";

  // On a window, every change fits at once, and so does a label moved onto one.
  onForm->SetCaption("Short");
  EXPECT_EQ(onForm->BoundsRect(), TextBox(*onForm, 10, 20));
  auto* moved = new TLabel(&form);
  moved->SetCaption("Moved onto a window");
  moved->SetParent(panel);
  EXPECT_EQ(moved->BoundsRect(), TextBox(*moved, 0, 0));
}

TEST(Controls, APanelsFrameBevelsAndBorderBandAreDrawnAndKeptClearByAlignedChildren) {
  const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight),
               shadow = ColorToRGB(clBtnShadow);
  // From the edge inwards come the frame (1 pixel flat, 2 sunken), the outer bevel, the border
  // band and the inner bevel, and inset is their sum: two bevels around a band of 3 give 1 + 3 + 1
  // = 5. diagonal lists the same layers pixel by pixel.
  struct Case {
    const char* what;
    TBorderStyle border;
    bool ctl3D;
    TBevelCut outer, inner;
    int borderWidth;
    std::vector<TColor> diagonal; // pixels (0, 0), (1, 1) ... from the top left corner
    TColor bottomRight;           // the last pixel
    int inset;                    // of an aligned child on every side
  } cases[] = {
      {"nothing", bsNone, true, bvNone, bvNone, 0, {face}, face, 0},
      {"a flat frame",
       bsSingle,
       false,
       bvNone,
       bvNone,
       0,
       {ColorToRGB(clWindowFrame), face},
       ColorToRGB(clWindowFrame),
       1},
      {"a sunken frame",
       bsSingle,
       true,
       bvNone,
       bvNone,
       0,
       {shadow, ColorToRGB(cl3DDkShadow), face},
       light,
       2},
      {"bevels apart by the border band",
       bsNone,
       true,
       bvRaised,
       bvLowered,
       3,
       {light, face, face, face, shadow, face},
       shadow,
       5},
      {"frame, bevel and band",
       bsSingle,
       false,
       bvRaised,
       bvNone,
       2,
       {ColorToRGB(clWindowFrame), light, face, face},
       ColorToRGB(clWindowFrame),
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestPanel panel(nullptr);
    panel.SetBounds(0, 0, 40, 30);
    panel.SetCtl3D(c.ctl3D);
    panel.SetBorderStyle(c.border);
    panel.SetBevelOuter(c.outer);
    panel.SetBevelInner(c.inner);
    panel.SetBorderWidth(c.borderWidth);
    auto* child = new TTestPanel(&panel);
    child->SetParent(&panel);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(c.inset, c.inset, 40 - c.inset, 30 - c.inset));
    TBitmap surface(40, 30);
    panel.PaintWindow(surface.Surface(), Rect(0, 0, 40, 30));
    for (size_t i = 0; i < c.diagonal.size(); ++i)
      EXPECT_EQ(surface.Canvas().Pixels(int(i), int(i)), c.diagonal[i]) << i;
    // Light falls from the top left, so a raised edge is light there and shadow at the bottom
    // right, and a sunken one the reverse.
    EXPECT_EQ(surface.Canvas().Pixels(39, 29), c.bottomRight);
  }
}

TEST(Controls, APanelsChildrenFollowItsFrameAndNeverLieOutsideIt) {
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 40, 30);
  panel.SetBevelOuter(bvNone);
  auto* child = new TTestPanel(&panel);
  child->SetParent(&panel);
  child->SetAlign(alClient);
  // The changes pile up. Outer and inner bevels of 3 make 3 + 3 = 6; once the frame is thicker
  // than half the panel, the child's rectangle shrinks to the empty one at (20, 15), the centre of
  // 40 x 30.
  struct Case {
    const char* what;
    std::function<void()> change;
    TRect expected;
  } cases[] = {
      {"no frame", [] {}, Rect(0, 0, 40, 30)},
      {"an outer bevel", [&] { panel.SetBevelOuter(bvRaised); }, Rect(1, 1, 39, 29)},
      {"a wider bevel", [&] { panel.SetBevelWidth(3); }, Rect(3, 3, 37, 27)},
      {"an inner bevel too", [&] { panel.SetBevelInner(bvLowered); }, Rect(6, 6, 34, 24)},
      // Wider than the panel: the frame fills it, and the children keep its centre.
      {"a band wider than the panel", [&] { panel.SetBorderWidth(6666661); }, Rect(20, 15, 20, 15)},
      {"widths past int together", [&] { panel.SetBevelWidth(INT_MAX); }, Rect(20, 15, 20, 15)},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(child->BoundsRect(), c.expected) << c.what;
  }
  EXPECT_THROW(panel.SetBevelWidth(-1), EComponentError);
}

TEST(Controls, TheHintShownIsTheNearestOneThatShows) {
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 100, 20);
  // The part before the bar is the hint that HintAt gives back; the rest does not show in the
  // results below.
  panel.SetHint("Panel|what the panel is for");
  panel.SetShowHint(true);
  auto* named = new TSpot(&panel, "Named", Bounds(0, 0, 10, 10));
  named->SetHint("Named");
  new TSpot(&panel, "Silent", Bounds(10, 0, 10, 10)); // no hint of its own
  auto* hidden = new TSpot(&panel, "Hidden", Bounds(20, 0, 10, 10));
  hidden->SetHint("Hidden");
  // Differs from the panel's value, so Hidden stops following it and the search moves on to the
  // panel's hint.
  hidden->SetShowHint(false);
  auto* loud = new TSpot(&panel, "Loud", Bounds(30, 0, 10, 10));
  loud->SetHint("Loud");
  const TPoint namedAt{5, 5}, silentAt{15, 5}, hiddenAt{25, 5}, loudAt{35, 5}, bareAt{50, 5};
  struct Case {
    bool panelShows;
    TPoint at;
    std::string hint;
  } cases[] = {
      {true, namedAt, "Named"},
      {true, silentAt, "Panel"},
      {true, hiddenAt, "Panel"},
      {true, loudAt, "Loud"},
      {true, bareAt, "Panel"},
      // The children that follow the panel stop with it; one that said otherwise does not.
      {false, namedAt, ""},
      {false, loudAt, ""},
      {false, bareAt, ""},
  };
  loud->SetShowHint(true); // its parent's value: it keeps following it
  EXPECT_TRUE(loud->ParentShowHint());
  // The rows end with the panel's hints switched off, which the lines after the loop rely on: Loud
  // then stops following with false as its own value, so turning the panel back on leaves Loud
  // silent and its place answers with the panel's hint.
  for (const Case& c : cases) {
    panel.SetShowHint(c.panelShows);
    EXPECT_EQ(panel.HintAt(c.at), c.hint) << c.panelShows << " at " << c.at.X;
  }
  loud->SetParentShowHint(false); // keeps what it shows now: no hint
  panel.SetShowHint(true);
  EXPECT_EQ(panel.HintAt(loudAt), "Panel");
}

TEST(Controls, AResizeCanBeRefusedOrLimitedByTheControlsHandlers) {
  TTestPanel panel(nullptr);
  panel.SetBounds(0, 0, 40, 30);
  std::vector<std::string> log;
  panel.OnResize = [&](TObject*) {
    log.push_back(std::to_string(panel.Width()) + "x" + std::to_string(panel.Height()));
  };
  bool allow = true;
  panel.OnCanResize = [&](TObject*, int& width, int&, bool& resize) {
    resize = allow;
    width += 1; // taken only when the resize is allowed
  };
  panel.OnConstrainedResize = [](TObject*, int&, int&, int& maxWidth, int&) { maxWidth = 60; };
  // Asked for 50, the handler makes it 51, which is under the limit of 60. The next call asks for
  // 100 and ends at 60, so the limit wins over the added pixel.
  panel.SetBounds(5, 5, 50, 30);
  EXPECT_EQ(panel.BoundsRect(), Bounds(5, 5, 51, 30));
  panel.SetBounds(5, 5, 100, 80);
  EXPECT_EQ(panel.BoundsRect(), Bounds(5, 5, 60, 80)) << "the handler's limit";
  allow = false;
  panel.SetBounds(7, 7, 20, 20);
  EXPECT_EQ(panel.BoundsRect(), Bounds(7, 7, 60, 80)) << "moved, not resized";
  // The refused resize moved the panel but leaves no third entry, so OnResize runs for size
  // changes and not for moves.
  EXPECT_EQ(log, (std::vector<std::string>{"51x30", "60x80"}));
}

TEST(Controls, APopupMenuThatGoesIsForgotten) {
  TTestPanel panel(nullptr);
  auto* menu = new TPopupMenu(nullptr);
  panel.SetPopupMenu(menu);
  EXPECT_EQ(panel.PopupMenu(), menu);
  delete menu;
  EXPECT_EQ(panel.PopupMenu(), nullptr);
}

namespace {

// Every pointer event a control hears, with the keys and buttons held and where.
void LogPointer(TControl* control, std::vector<std::string>& log) {
  // Captured by copy in the handlers, because it ends when this function returns.
  auto at = [](TShiftState shift, int x, int y) {
    return " " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y);
  };
  control->OnMouseDown = [&log, control, at](TObject*, TMouseButton, TShiftState shift, int x,
                                             int y) {
    log.push_back(control->Name() + " down" + at(shift, x, y));
  };
  control->OnMouseMove = [&log, control, at](TObject*, TShiftState shift, int x, int y) {
    log.push_back(control->Name() + " move" + at(shift, x, y));
  };
  control->OnMouseUp = [&log, control, at](TObject*, TMouseButton, TShiftState shift, int x,
                                           int y) {
    log.push_back(control->Name() + " up" + at(shift, x, y));
  };
  control->OnClick = [&log, control](TObject*) { log.push_back(control->Name() + " click"); };
}

} // namespace

TEST(Controls, ADragStaysWithTheControlThatTookTheButtonAndTellsTheKeysHeld) {
  TTestPanel panel(nullptr);
  panel.SetName("Panel");
  panel.SetBounds(0, 0, 100, 100);
  auto* spot = new TSpot(&panel, "Spot", Bounds(10, 10, 20, 20));
  std::vector<std::string> log;
  LogPointer(&panel, log);
  LogPointer(spot, log);
  const std::string shiftLeft = std::to_string(ssShift | ssLeft), shift = std::to_string(ssShift);
  const std::string ctrlLeft = std::to_string(ssCtrl | ssLeft), ctrl = std::to_string(ssCtrl);
  // One running sequence: capture carries over from step to step. Positions go in relative to the
  // panel and come out relative to the control, so (150, -20) is heard by the spot at (10, 10) as
  // 140,-30. captured is the control that holds the button once the step is over.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> heard;
    TControl* captured;
  } steps[] = {
      {"Shift and the button down on the spot",
       [&] {
         // Passed with Shift alone, yet heard with the left button too: the panel adds the button
         // on the way down and takes it off on the way up, so the release is heard with Shift
         // alone.
         panel.WindowMouseDown(mbLeft, {15, 15}, ssShift);
       },
       {"Spot down " + shiftLeft + " 5,5"},
       spot},
      {"dragged far outside it",
       [&] {
         panel.WindowMouseMove({150, -20}, ssShift | ssLeft);
       },
       {"Spot move " + shiftLeft + " 140,-30"},
       spot},
      {"released outside: no click",
       [&] {
         panel.WindowMouseUp(mbLeft, {90, 90}, ssShift | ssLeft);
       },
       {"Spot up " + shift + " 80,80"},
       nullptr},
      {"a move with no button",
       [&] {
         panel.WindowMouseMove({15, 15});
       },
       {"Spot move 0 5,5"},
       nullptr},
      // Taken down on the panel itself: the drag over the spot stays the panel's.
      {"Ctrl and the button down on the panel",
       [&] {
         panel.WindowMouseDown(mbLeft, {50, 50}, ssCtrl);
       },
       {"Panel down " + ctrlLeft + " 50,50"},
       &panel},
      {"dragged over the spot",
       [&] {
         panel.WindowMouseMove({15, 15}, ssCtrl | ssLeft);
       },
       {"Panel move " + ctrlLeft + " 15,15"},
       &panel},
      {"released over the spot",
       [&] {
         // Over the spot but also inside the panel, and the panel took the press, so the click is
         // the panel's and the spot hears nothing.
         panel.WindowMouseUp(mbLeft, {15, 15}, ssCtrl | ssLeft);
       },
       {"Panel up " + ctrl + " 15,15", "Panel click"},
       nullptr},
      {"the right button takes nothing",
       [&] {
         panel.WindowMouseDown(mbRight, {15, 15});
       },
       {"Spot down " + std::to_string(ssRight) + " 5,5"},
       nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    log.clear();
    step.act();
    EXPECT_EQ(log, step.heard);
    EXPECT_EQ(CaptureControl(), step.captured);
    EXPECT_EQ(spot->MouseCapture(), step.captured == spot);
  }
}

namespace {

// A designer that logs every message it is offered and takes those of the kinds it is told.
class TLogDesigner : public IDesignerHook {
public:
  std::vector<std::string> Log;
  std::vector<unsigned> Takes;
  // Returning true takes the message, so the control does not get it. Each offer is logged,
  // whatever the answer, which lets a test compare what was offered with what was heard.
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    // The mouse messages in this range have consecutive numbers, and carry the keys held in WParam
    // and the packed point in LParam; a key press carries the key and the keys held instead.
    const bool pointer = Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MBUTTONUP;
    std::string entry =
        static_cast<TComponent*>(Sender)->Name() + " " + std::to_string(Message.Msg);
    if (pointer) {
      const TPoint p = LParamToPoint(Message.LParam);
      entry += " " + std::to_string(Message.WParam) + " " + std::to_string(p.X) + "," +
               std::to_string(p.Y);
    } else if (Message.Msg == WM_KEYDOWN) {
      entry += " " + std::to_string(Message.WParam) + " " + std::to_string(Message.LParam);
    }
    Log.push_back(entry);
    return std::find(Takes.begin(), Takes.end(), Message.Msg) != Takes.end();
  }
};

} // namespace

TEST(Controls, InTheDesignStateTheFormsDesignerHearsEachMessageFirstAndKeepsWhatItTakes) {
  TForm form(nullptr);
  auto* panel = new TTestPanel(&form);
  panel->SetName("Panel");
  panel->SetBounds(0, 0, 100, 100);
  panel->SetParent(&form);
  auto* spot = new TSpot(panel, "Spot", Bounds(10, 10, 20, 20));
  std::vector<std::string> heard;
  LogPointer(spot, heard);
  panel->OnKeyDown = [&](TObject*, unsigned& key, TShiftState) {
    heard.push_back("Panel key " + std::to_string(key));
  };
  form.SetName("Form");
  panel->WindowMouseMove({50, 50}); // the pointer rests on the panel before the drags
  TLogDesigner designer;
  // The form keeps a pointer to a designer that was declared after it and so dies first; the
  // pointer must be cleared before the test ends.
  form.SetDesigner(&designer);
  const std::string down = std::to_string(WM_LBUTTONDOWN), move = std::to_string(WM_MOUSEMOVE),
                    up = std::to_string(WM_LBUTTONUP), left = std::to_string(ssLeft),
                    shiftLeft = std::to_string(ssShift | ssLeft);
  // What the designer is offered and what the control's handlers hear are compared apart: a taken
  // message appears in the first alone, a press or key let through in both, and with designing off
  // in the second alone.
  struct Row {
    const char* what;
    bool designing;
    std::vector<unsigned> takes;
    std::function<void()> act;
    std::vector<std::string> offered, heard;
  } rows[] = {
      {"not designing: the designer is never asked",
       false,
       {WM_LBUTTONDOWN},
       [&] {
         panel->WindowMouseDown(mbLeft, {15, 15});
       },
       {},
       {"Spot down " + left + " 5,5"}},
      {"a press taken",
       true,
       {WM_LBUTTONDOWN},
       [&] {
         panel->WindowMouseDown(mbLeft, {15, 16}, ssShift);
       },
       {"Spot " + down + " " + shiftLeft + " 5,6"},
       {}},
      {"the drag goes on to the control it began on",
       true,
       {WM_MOUSEMOVE},
       [&] {
         panel->WindowMouseMove({-7, 95}, ssLeft);
       },
       {"Spot " + move + " " + left + " -17,85"},
       {}},
      {"a release taken: no click",
       true,
       {WM_LBUTTONUP},
       [&] {
         panel->WindowMouseUp(mbLeft, {15, 15});
       },
       {"Spot " + up + " 0 5,5"},
       {}},
      {"a press left to the control",
       true,
       {},
       [&] {
         panel->WindowMouseDown(mbLeft, {12, 12});
       },
       {"Spot " + down + " " + left + " 2,2"},
       {"Spot down " + left + " 2,2"}},
      {"an entry taken",
       true,
       {CM_MOUSEENTER},
       [&] { spot->Perform(CM_MOUSEENTER); },
       {"Spot " + std::to_string(CM_MOUSEENTER)},
       {}},
      {"a key taken",
       true,
       {WM_KEYDOWN},
       [&] { panel->WindowKeyDown(VK_DELETE, ssCtrl); },
       {"Panel " + std::to_string(WM_KEYDOWN) + " " + std::to_string(VK_DELETE) + " " +
        std::to_string(ssCtrl)},
       {}},
      {"a key left to the control",
       true,
       {},
       [&] { panel->WindowKeyDown(VK_LEFT, 0); },
       {"Panel " + std::to_string(WM_KEYDOWN) + " " + std::to_string(VK_LEFT) + " 0"},
       {"Panel key " + std::to_string(VK_LEFT)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set on the form, it reaches the panel and the spot because the form owns the panel, which
    // owns the spot.
    form.SetDesigning(row.designing);
    designer.Takes = row.takes;
    designer.Log.clear();
    heard.clear();
    row.act();
    EXPECT_EQ(designer.Log, row.offered);
    EXPECT_EQ(heard, row.heard);
  }
  // The press left to the spot in a row above was not followed by a release, so the button is let
  // go here before the panel changes forms.
  panel->WindowMouseUp(mbLeft, {12, 12});
  // A control in the design state moved onto a form that has a designer is that designer's.
  TForm host(nullptr);
  form.SetDesigner(nullptr);
  // host is declared after the designer and so ends before it, which is why it can keep the
  // pointer to the end.
  host.SetDesigner(&designer);
  panel->SetParent(&host);
  designer.Takes = {CM_MOUSELEAVE};
  designer.Log.clear();
  spot->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(designer.Log, std::vector<std::string>{"Spot " + std::to_string(CM_MOUSELEAVE)});
  // Back under the form that owns it before host, its parent meanwhile, is destroyed.
  panel->SetParent(&form);
}

namespace {

// A designer that marks a pixel of each control it is asked to paint over.
class TMarkingDesigner : public IDesignerHook {
public:
  std::vector<std::string> Painted;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void PaintOver(TWinControl* Sender, TCanvas& Canvas) override {
    Painted.push_back(Sender->Name());
    // (12, 12) lies inside the red spot, so lime shows there only if the designer paints after the
    // graphic children.
    Canvas.SetPixel(12, 12, clLime);
  }
};

} // namespace

TEST(Controls, ADesignedControlsDesignerPaintsOverItsGraphicChildren) {
  TForm form(nullptr);
  TMarkingDesigner designer;
  form.SetDesigner(&designer);
  auto* panel = new TTestPanel(&form);
  panel->SetName("Panel");
  panel->SetBounds(0, 0, 40, 30);
  panel->SetParent(&form);
  new TSpot(panel, "Spot", Bounds(10, 10, 10, 10), clRed);
  TBitmap surface;
  surface.SetSize(40, 30);
  for (const bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    form.SetDesigning(designing);
    designer.Painted.clear();
    panel->PaintWindow(surface.Surface(), Rect(0, 0, 40, 30));
    EXPECT_EQ(designer.Painted,
              designing ? std::vector<std::string>{"Panel"} : std::vector<std::string>{});
    EXPECT_EQ(surface.Canvas().Pixels(12, 12), designing ? clLime : clRed);
  }
  // The designer ends before the form does, so the form must let go of it.
  form.SetDesigner(nullptr);
}

TEST(Messages, APointTravelsInAnLParamWithItsSignAndIsHeldAtTheLimit) {
  const struct {
    // given goes in, read is what comes back. Coordinates past the range are held at 32767 and
    // -32767, not wrapped: 40000 cut to 16 signed bits would come back as -25536.
    TPoint given, read;
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{5, -6}, {5, -6}},
      {{-1, 32767}, {-1, 32767}},
      {{-32767, -1}, {-32767, -1}},
      {{40000, -40000}, {32767, -32767}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LParamToPoint(PointToLParam(c.given)), c.read) << c.given.X << "," << c.given.Y;
}

} // namespace jumpersetup
