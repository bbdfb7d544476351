#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/application.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/pointer_corridor.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"

namespace jumpersetup {

namespace {

using Probe = TBoardHighlightProbe;
using TVerdict = TPointerCorridor::TVerdict;

// The main window's Output Termination circle and its popup, above and to the right of it.
const TRect kCircle = Bounds(392, 509, 14, 22);
const TRect kPopup = Bounds(438, 249, 227, 199);

TEST(PointerCorridor, OnlyThePlacesBetweenTheCircleAndThePopupAreOnTheWay) {
  struct Case {
    TRect circle, popup;
    TPoint p;
    bool onTheWay;
  } cases[] = {
      {kCircle, kPopup, {406, 508}, true},  // off the top right corner, towards the popup
      {kCircle, kPopup, {420, 470}, true},  // half way
      {kCircle, kPopup, {398, 532}, false}, // off the bottom edge
      {kCircle, kPopup, {391, 520}, false}, // off the left edge
      {kCircle, kPopup, {700, 450}, false}, // right of the popup
      {kCircle, kPopup, {399, 520}, false}, // still on the circle
      {kCircle, kPopup, {500, 300}, false}, // in the popup already
      // A popup below the circle, and one to its left.
      {Bounds(100, 100, 14, 22), Bounds(80, 200, 200, 150), {107, 123}, true},
      {Bounds(100, 100, 14, 22), Bounds(80, 200, 200, 150), {107, 99}, false},
      {Bounds(600, 300, 14, 22), Bounds(100, 250, 200, 150), {598, 310}, true},
      {Bounds(600, 300, 14, 22), Bounds(100, 250, 200, 150), {615, 310}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPointerCorridor(c.circle, c.popup).Contains(c.p), c.onTheWay)
        << c.p.X << "," << c.p.Y;
}

// Pointer paths from just off the circle, each a list of (milliseconds after leaving, place).
TEST(PointerCorridor, ThePopupWaitsForAPointerOnItsWayAndNoLonger) {
  using Step = std::pair<unsigned, TPoint>;
  // From the circle's corner to inside the popup in so many steps, this far apart, with a pause
  // after one of them.
  auto glide = [](int steps, unsigned apart, int pauseAfter = 0, unsigned pause = 0) {
    std::vector<Step> path;
    for (int k = 1; k <= steps; ++k)
      path.push_back({apart * k + (pauseAfter && k > pauseAfter ? pause : 0),
                      {406 + 44 * k / steps, 508 - 68 * k / steps}});
    return path;
  };
  // Nearer by a pixel or two, every fifth of a second, never inside.
  std::vector<Step> crawl;
  for (int k = 1; k <= 16; ++k)
    crawl.push_back({200u * k, {406 + k, 508 - 2 * k}});
  struct Path {
    const char* name;
    std::vector<Step> steps;
    TVerdict verdict;
    size_t decidedAt; // the step that decides
  } paths[] = {
      {"glides straight in", glide(12, 30), TPointerCorridor::pvArrived, 10},
      {"a slow hand: 30 steps 50 ms apart", glide(30, 50), TPointerCorridor::pvArrived, 26},
      {"pauses for 100 ms on the way", glide(12, 30, 5, 100), TPointerCorridor::pvArrived, 10},
      {"pauses for 200 ms on the way", glide(12, 30, 5, 200), TPointerCorridor::pvArrived, 10},
      {"stops on the way",
       {{30, {410, 500}}, {60, {414, 494}}, {90, {414, 494}}, {300, {414, 494}}, {310, {414, 494}}},
       TPointerCorridor::pvGiveUp,
       4},
      {"moves along the popup's edge, no nearer",
       {{30, {420, 470}},
        {60, {440, 460}},
        {120, {450, 460}},
        {200, {460, 460}},
        {300, {470, 460}},
        {320, {480, 460}}},
       TPointerCorridor::pvGiveUp,
       5},
      {"turns back",
       {{30, {410, 500}}, {60, {414, 494}}, {90, {411, 499}}},
       TPointerCorridor::pvGiveUp,
       2},
      {"turns aside out of the corridor",
       {{30, {410, 500}}, {60, {394, 480}}},
       TPointerCorridor::pvGiveUp,
       1},
      {"keeps coming, too slowly to arrive in time", crawl, TPointerCorridor::pvGiveUp, 14},
      {"looked at late, already inside", {{450, {450, 440}}}, TPointerCorridor::pvArrived, 0},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    TPointerCorridor corridor(kCircle, kPopup);
    const unsigned start = 5000;
    corridor.Start({406, 508}, start);
    for (size_t i = 0; i < path.steps.size(); ++i) {
      const TVerdict verdict = corridor.Step(path.steps[i].second, start + path.steps[i].first);
      if (i < path.decidedAt) {
        ASSERT_EQ(verdict, TPointerCorridor::pvWait) << "step " << i;
      } else {
        EXPECT_EQ(verdict, path.verdict) << "step " << i;
        break;
      }
    }
  }
}

// A board with one circle whose popup (it has no panel) opens below the board; the pointer and
// the clock are the test's, the popup's timer the real one.
struct AwaitFixture : testing::Test {
  TForm* form = new TForm(Application);
  TBoardImage* board = new TBoardImage(form);
  TBoardHighlight* circle = new TBoardHighlight(form);
  TPoint pointer{-1000, -1000};
  unsigned now = 10000;

  AwaitFixture() {
    form->SetBounds(0, 0, 900, 700);
    board->SetAutoSize(false);
    board->SetBounds(150, 184, 600, 206);
    board->SetParent(form);
    circle->SetBounds(10, 10, 14, 22);
    circle->SetParent(board);
    circle->SetTitle("&Output Termination");
    SetCursorPosProvider([this] { return pointer; });
    SetTickCountProvider([this] { return now; });
    Screen->SetSizeOverride(1280, 800);
  }
  ~AwaitFixture() override {
    delete form;
    SetCursorPosProvider({});
    SetTickCountProvider({});
    Screen->SetSizeOverride(0, 0);
  }
  TPopupForm* Hover() {
    circle->Perform(CM_MOUSEENTER, 0, 0);
    return Probe::Popup(*circle);
  }
  // Just off the circle's bottom edge, towards the popup below the board.
  void LeaveTowardsThePopup() {
    const TPoint origin = circle->ClientToScreen({0, 0});
    pointer = {origin.X + 7, origin.Y + 23};
    circle->Perform(CM_MOUSELEAVE, 0, 0);
  }
  bool Held(TPopupForm* popup) {
    return popup->Visible() && Probe::Pinned(*circle) && Probe::CloseOnLeave(*popup);
  }
};

TEST_F(AwaitFixture, APointerOnItsWayIntoThePopupHoldsItAsIfItHadGoneStraightIn) {
  TPopupForm* popup = Hover();
  ASSERT_TRUE(popup && popup->Visible());
  ASSERT_GT(popup->Top(), circle->ClientToScreen({0, 22}).Y) << "the popup stands apart, below";
  LeaveTowardsThePopup();
  RunLoopFor(60);
  EXPECT_TRUE(popup->Visible()) << "it waits";
  EXPECT_TRUE(Probe::Lit(*circle));
  EXPECT_FALSE(Probe::Pinned(*circle)) << "still only hovered";
  now += 30;
  pointer = {popup->Left() + 10, popup->Top() + 2};
  EXPECT_TRUE(RunLoopUntil([&] { return Held(popup); }));
}

TEST_F(AwaitFixture, ThePopupClosesWhenThePointerStopsOrTimeRunsOut) {
  for (unsigned wait : {TPointerCorridor::StallTime, TPointerCorridor::GraceTime}) {
    TPopupForm* popup = Hover();
    LeaveTowardsThePopup();
    now += wait;
    EXPECT_TRUE(RunLoopUntil([&] { return !popup->Visible(); })) << wait;
    EXPECT_FALSE(Probe::Lit(*circle)) << wait;
  }
}

TEST_F(AwaitFixture, BackOnTheCircleItIsHoveredAsBeforeAndLeavingElsewhereClosesAtOnce) {
  TPopupForm* popup = Hover();
  LeaveTowardsThePopup();
  circle->Perform(CM_MOUSEENTER, 0, 0);
  now += TPointerCorridor::GraceTime;
  RunLoopFor(60);
  EXPECT_TRUE(popup->Visible()) << "no longer waiting, nothing to give up";
  EXPECT_FALSE(Probe::Pinned(*circle));
  // Off the circle's top edge, away from the popup below.
  const TPoint origin = circle->ClientToScreen({0, 0});
  pointer = {origin.X + 7, origin.Y - 1};
  circle->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(popup->Visible());
}

} // namespace

} // namespace jumpersetup
