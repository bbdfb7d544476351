// The scroll box and the splitter: what the box shows of children larger than itself, with and
// without its window, and how a drag on a splitter shares the room.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/custom_panel.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/widget_of.h"

namespace jumpersetup {

namespace {

struct ScrollFixture : testing::Test {
  TForm* form = new TForm(Application);
  TScrollBox* box = new TScrollBox(form);
  TPanel* big = new TPanel(form);
  ScrollFixture() {
    form->SetBounds(40, 40, 400, 300);
    box->SetBounds(10, 10, 200, 100);
    box->SetParent(form);
    big->SetBounds(0, 0, 600, 400);
    big->SetParent(box);
  }
  ~ScrollFixture() override { delete form; }
  QScrollArea* Area() const { return WidgetOf<QScrollArea>(box); }
};

} // namespace

TEST_F(ScrollFixture, APositionIsHeldWithinWhatTheChildrenReachWithOrWithoutAWindow) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "no window yet");
    if (shown) {
      form->Show();
      // Both bars are needed: the part shown is inside the border and beside them.
      ASSERT_TRUE(RunLoopUntil([&] { return Area() && Area()->verticalScrollBar()->isVisible(); }));
      EXPECT_TRUE(Area()->horizontalScrollBar()->isVisible());
      EXPECT_LT(box->ClientWidth(), 196);
      EXPECT_LT(box->ClientHeight(), 96);
    } else {
      EXPECT_EQ(box->ClientWidth(), 196) << "inside a two-pixel border";
      EXPECT_EQ(box->ClientHeight(), 96);
    }
    TControlScrollBar& h = box->HorzScrollBar();
    TControlScrollBar& v = box->VertScrollBar();
    EXPECT_EQ(h.Range(), 600);
    EXPECT_EQ(v.Range(), 400);
    EXPECT_TRUE(h.IsScrollBarVisible());
    const int farthest = 600 - box->ClientWidth();
    const struct {
      int asked, held;
    } moves[] = {{150, 150}, {100000, farthest}, {-5, 0}, {farthest - 1, farthest - 1}};
    for (const auto& m : moves) {
      h.SetPosition(m.asked);
      EXPECT_EQ(h.Position(), m.held) << m.asked;
      if (shown) {
        EXPECT_EQ(Area()->horizontalScrollBar()->value(), m.held) << m.asked;
      }
    }
    v.SetPosition(70);
    // The children keep their place; the part shown moves over them.
    EXPECT_EQ(big->Left(), 0);
    EXPECT_EQ(big->ClientOrigin().X, box->ClientToScreen({0, 0}).X);
    if (shown) {
      const QPoint onScreen = WidgetOf(big)->mapToGlobal(QPoint(0, 0));
      EXPECT_EQ((TPoint{onScreen.x(), onScreen.y()}), big->ClientOrigin())
          << "where the window system has it";
    }
    // What the children reach shrinks: the position comes back within it.
    big->SetBounds(0, 0, 250, 80);
    EXPECT_EQ(h.Position(), std::max(0, 250 - box->ClientWidth()));
    EXPECT_EQ(v.Position(), 0);
    if (shown) {
      EXPECT_EQ(Area()->horizontalScrollBar()->value(), h.Position());
    }
    big->SetBounds(0, 0, 600, 400);
    h.SetPosition(0);
  }
}

TEST_F(ScrollFixture, TheWheelScrollsAndTheUserScrollingIsHeard) {
  box->VertScrollBar().SetIncrement(10);
  form->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return Area() && Area()->verticalScrollBar()->isVisible(); }));
  // Where the window system brings a turn of the wheel over the children, which take none.
  QWidget* viewport = Area()->viewport();
  QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_GT(box->VertScrollBar().Position(), 0);
  EXPECT_EQ(box->VertScrollBar().Position(), Area()->verticalScrollBar()->value());
  Area()->horizontalScrollBar()->setValue(33); // as by dragging the bar
  EXPECT_EQ(box->HorzScrollBar().Position(), 33);
  EXPECT_THROW(box->HorzScrollBar().SetIncrement(0), EComponentError);
}

TEST_F(ScrollFixture, ScrollInViewBringsAControlDeepInsideIntoSightByTheLeastScroll) {
  auto* spot = new TLabel(form);
  spot->SetAutoSize(false);
  spot->SetBounds(450, 250, 30, 20); // on the big panel, itself at (20, 10) in the box
  spot->SetParent(big);
  big->SetLeft(20);
  big->SetTop(10);
  const struct { bool shown; } states[] = {{false}, {true}};
  for (const auto& state : states) {
    if (state.shown) {
      form->Show();
      ASSERT_TRUE(RunLoopUntil([&] { return Area() && Area()->verticalScrollBar()->isVisible(); }));
    }
    box->HorzScrollBar().SetPosition(0);
    box->VertScrollBar().SetPosition(0);
    box->ScrollInView(spot);
    EXPECT_EQ(box->HorzScrollBar().Position(), 500 - box->ClientWidth()) << state.shown;
    EXPECT_EQ(box->VertScrollBar().Position(), 280 - box->ClientHeight()) << state.shown;
    box->ScrollInView(big); // larger than the box: its top left corner
    EXPECT_EQ(box->HorzScrollBar().Position(), 20);
    EXPECT_EQ(box->VertScrollBar().Position(), 10);
    TPanel outside(nullptr);
    box->ScrollInView(&outside); // not in the box: nothing moves
    EXPECT_EQ(box->HorzScrollBar().Position(), 20);
  }
}

TEST_F(ScrollFixture, AlignedChildrenShareThePartShownAndAStackOfThemScrolls) {
  delete big;
  std::vector<TPanel*> rows;
  for (int i = 0; i < 6; ++i) {
    auto* row = new TPanel(form);
    row->SetHeight(30);
    row->SetParent(box);
    row->SetAlign(alTop);
    rows.push_back(row);
  }
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(box->VertScrollBar().Range(), 180);
    EXPECT_TRUE(box->VertScrollBar().IsScrollBarVisible());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->Top(), int(i) * 30);
      EXPECT_EQ(rows[i]->Width(), box->ClientWidth()) << "beside the vertical bar";
    }
    EXPECT_FALSE(box->HorzScrollBar().IsScrollBarVisible());
  };
  check("no window yet");
  form->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return Area() && Area()->verticalScrollBar()->isVisible(); }));
  RunLoopFor(10);
  check("shown");
  EXPECT_EQ(box->ClientWidth(), Area()->viewport()->width());
}

namespace {

// A parent 300 wide with a control aligned to each side of a splitter, and one filling the rest.
struct SplitFixture {
  TPanel parent{nullptr};
  TPanel* sideways;
  TSplitter* splitter;
  TPanel* rest;
  std::vector<std::string> moved;
  explicit SplitFixture(TAlign side) {
    parent.SetBevelOuter(bvNone);
    parent.SetBounds(0, 0, 300, 200);
    sideways = new TPanel(&parent);
    sideways->SetBounds(0, 0, 100, 100);
    sideways->SetAlign(side);
    sideways->SetParent(&parent);
    splitter = new TSplitter(&parent);
    splitter->SetParent(&parent);
    splitter->SetAlign(side);
    rest = new TPanel(&parent);
    rest->SetParent(&parent);
    rest->SetAlign(alClient);
    splitter->OnMoved = [this](TObject*) { moved.push_back("moved"); };
  }
  int Size() const {
    return sideways->Align() == alLeft || sideways->Align() == alRight ? sideways->Width()
                                                                       : sideways->Height();
  }
  // A point in the middle of the splitter, moved along the drag's axis.
  TPoint On(int along) const {
    const TRect r = splitter->BoundsRect();
    const bool vertical = splitter->Align() == alLeft || splitter->Align() == alRight;
    return vertical ? TPoint{r.Left + 1 + along, r.Top + r.Height() / 2}
                    : TPoint{r.Left + r.Width() / 2, r.Top + 1 + along};
  }
};

} // namespace

TEST(Splitter, ADragResizesTheControlBesideItLiveWithinItsLeastSizes) {
  const struct {
    TAlign side;
    TCursor cursor;
    std::vector<int> drags; // along the axis from where the button went down, one after another
    std::vector<int> sizes;
    int room; // the parent's extent along the axis
  } cases[] = {
      {alLeft, crHSplit, {50, 300, -300, 10}, {150, 300 - 3 - 30, 30, 110}, 300},
      {alRight, crHSplit, {-50, 300}, {150, 30}, 300},
      {alTop, crVSplit, {20, 500}, {120, 200 - 3 - 30}, 200},
      {alBottom, crVSplit, {-40, -500}, {140, 200 - 3 - 30}, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    SplitFixture f(c.side);
    EXPECT_EQ(f.splitter->Cursor(), c.cursor);
    EXPECT_EQ(f.splitter->ResizedControl(), f.sideways);
    const TPoint down = f.On(0);
    f.parent.WindowMouseDown(mbLeft, down);
    for (size_t i = 0; i < c.drags.size(); ++i) {
      const bool vertical = c.side == alLeft || c.side == alRight;
      f.parent.WindowMouseMove(vertical ? TPoint{down.X + c.drags[i], down.Y}
                                        : TPoint{down.X, down.Y + c.drags[i]},
                               ssLeft);
      EXPECT_EQ(f.Size(), c.sizes[i]) << "drag " << i;
      // The splitter and the rest follow at once.
      const TRect r = f.splitter->BoundsRect();
      const int left = vertical ? f.rest->Width() : f.rest->Height();
      EXPECT_EQ(left, c.room - f.Size() - (vertical ? r.Width() : r.Height()));
    }
    EXPECT_TRUE(f.moved.empty()) << "told once, when the button comes up";
    f.parent.WindowMouseUp(mbLeft, f.On(0));
    EXPECT_EQ(f.moved, std::vector<std::string>{"moved"}) << "the size changed from the first";
  }
}

TEST(Splitter, ADragThatChangesNothingOrFindsNoControlTellsNothing) {
  SplitFixture f(alLeft);
  const TPoint at = f.On(0), right{at.X + 40, at.Y};
  f.parent.WindowMouseDown(mbLeft, at);
  f.parent.WindowMouseMove(right, ssLeft);
  f.parent.WindowMouseMove(at, ssLeft); // and back
  f.parent.WindowMouseUp(mbLeft, at);
  EXPECT_EQ(f.Size(), 100);
  EXPECT_TRUE(f.moved.empty());
  f.sideways->Hide(); // nothing beside it now
  EXPECT_EQ(f.splitter->ResizedControl(), nullptr);
  const TPoint alone = f.On(0);
  f.parent.WindowMouseDown(mbLeft, alone);
  f.parent.WindowMouseMove({alone.X + 40, alone.Y}, ssLeft);
  f.parent.WindowMouseUp(mbLeft, {alone.X + 40, alone.Y});
  EXPECT_TRUE(f.moved.empty());
  // Freed during a drag, the control is let go.
  f.sideways->Show();
  f.parent.WindowMouseDown(mbLeft, at);
  delete f.sideways;
  f.parent.WindowMouseMove(right, ssLeft);
  f.parent.WindowMouseUp(mbLeft, right);
  EXPECT_TRUE(f.moved.empty());
  EXPECT_THROW(f.splitter->SetMinSize(-1), EComponentError);
}

} // namespace jumpersetup
