/*
 * Checks the geometry the designer draws and clicks by: the handles round a control, the rectangle
 * a dragged handle gives, what lies under a point, which circles form a group and where a popup
 * opens. The first two tests work on bare rectangles. The others run on a session with a copied
 * card, because hits, groups and popups depend on real circles, titles and panels.
 */
#include "designer/design_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/design_session.h"
#include "designer_fixture.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

TEST(DesignGeometry, TheEightHandlesSitOnTheCornersAndTheMiddlesOfTheEdges) {
  TPanel panel(nullptr);
  panel.SetBounds(10, 20, 30, 41);
  // The handles go clockwise from the top left. The odd height of 41 fixes the rounding of a
  // middle: 20 + 41 / 2 is 40 in whole numbers, while the bottom edge is at 61.
  const std::array<TRect, 8> handles = HandleRects(panel);
  const TPoint centres[8] = {{10, 20}, {25, 20}, {40, 20}, {40, 40},
                             {40, 61}, {25, 61}, {10, 61}, {10, 40}};
  for (int h = 0; h < 8; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(handles[size_t(h)],
              Bounds(centres[h].X - 3, centres[h].Y - 3, HandleSize, HandleSize));
  }
}

TEST(DesignGeometry, AHandleMovesTheEdgesItHolds) {
  // A handle on an edge ignores movement along that edge, so hdTop with 5, -3 changes the top
  // alone. Past the opposite edge it stops one pixel short: the left edge at 10 moved by 50 gives
  // 39, not 60.
  const TRect r = Rect(10, 20, 40, 60);
  const struct {
    THandle Handle;
    int Dx, Dy;
    TRect Expected;
  } cases[] = {
      {hdTopLeft, -2, -3, Rect(8, 17, 40, 60)},
      {hdTop, 5, -3, Rect(10, 17, 40, 60)},
      {hdTopRight, 4, 4, Rect(10, 24, 44, 60)},
      {hdRight, -5, 9, Rect(10, 20, 35, 60)},
      {hdBottomRight, 1, 2, Rect(10, 20, 41, 62)},
      {hdBottom, 7, -10, Rect(10, 20, 40, 50)},
      {hdBottomLeft, 3, 3, Rect(13, 20, 40, 63)},
      {hdLeft, 2, 2, Rect(12, 20, 40, 60)},
      // Past the opposite edge: one pixel is left, the far edge stays.
      {hdLeft, 50, 0, Rect(39, 20, 40, 60)},
      {hdTopRight, -50, 80, Rect(10, 59, 11, 60)},
      {hdBottom, 0, -100, Rect(10, 20, 40, 21)},
      {hdNone, 5, 5, r},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Handle << " by " << c.Dx << "," << c.Dy);
    EXPECT_EQ(ResizedRect(r, c.Handle, c.Dx, c.Dy), c.Expected);
  }
}

class DesignGeometryOnACard : public testing::Test {
protected:
  // Declared ahead of the session, whose initialiser copies the card into it; members are made in
  // this order and destroyed in reverse.
  TFolder folder;
  TDesignSession s{CopyEightPort(folder)};
};

TEST_F(DesignGeometryOnACard, WhatLiesUnderAPointIsAHandleOfTheSelectionThenTheTopmostCircle) {
  TBoardImage& board = *s.Board();
  TControl* clock = Find<TControl>(s, "ClockHighlight1"); // 470, 70, 32 x 18
  // Covers the clock circle's bottom right corner at 502, 88, so the last two cases can tell the
  // later circle from a handle of the earlier one.
  TControl* overlap = s.AddCircle(htOptions, Rect(490, 80, 520, 100));
  const std::vector<TComponent*> clockSelected{clock};
  const struct {
    const char* Name;
    TPoint Point;
    // Passed to HitTest by the case, so the selection the session itself holds after AddCircle
    // plays no part.
    std::vector<TComponent*> Selection;
    THit Expected;
  } cases[] = {
      {"inside a circle", {475, 75}, {}, {clock, hdNone}},
      {"its top left corner, not selected", {470, 70}, {}, {clock, hdNone}},
      {"its right edge is outside it", {502, 75}, {}, {}},
      {"the photograph beside it", {300, 150}, {}, {}},
      {"its top left handle, selected", {470, 70}, clockSelected, {clock, hdTopLeft}},
      {"a handle reaches out beyond the circle", {467, 67}, clockSelected, {clock, hdTopLeft}},
      {"the handle on its bottom edge", {486, 88}, clockSelected, {clock, hdBottom}},
      {"where two circles meet, the later one", {495, 85}, {}, {overlap, hdNone}},
      {"the earlier one's handle goes first", {502, 88}, clockSelected, {clock, hdBottomRight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HitTest(board, c.Point, c.Selection), c.Expected);
  }
}

TEST_F(DesignGeometryOnACard, TheCirclesOfAGroupAreListedTogether) {
  std::vector<std::vector<std::string>> groups;
  for (const auto& group : HighlightGroups(*s.Board())) {
    groups.emplace_back();
    for (TBoardHighlight* circle : group)
      groups.back().push_back(circle->Name());
  }
  EXPECT_EQ(
      groups,
      (std::vector<std::vector<std::string>>{
          {"StatusLedHighlight1", "StatusLedHighlight2"},
          {"LoopbackHighlight"},
          {"TermoutHighlight1", "TermoutHighlight2", "TermoutHighlight3", "TermoutHighlight4"},
          {"TerminHighlight1", "TerminHighlight2", "TerminHighlight3", "TerminHighlight4"},
          {"ClockHighlight1", "ClockHighlight2"},
          {"TxModeHighlight1", "TxModeHighlight2"},
          {"ConnectorHighlight"}}));
  // A title changed makes a group of its own.
  s.SetProperty(Find(s, "ClockHighlight2"), "Title", "'Clock'");
  // ClockHighlight2 leaves its group of two, which stays as a group of one, so seven groups become
  // eight.
  EXPECT_EQ(HighlightGroups(*s.Board()).size(), 8u);
}

TEST_F(DesignGeometryOnACard, APopupOpensWhereItsPanelStandsOnThePage) {
  const struct {
    const char* Circle;
    TRect Expected;
    // True where the outline is taken from a panel, false where the circle has none.
    bool ClientArea;
  } cases[] = {
      // The panel's place on the page less the board's: 225 x (65 + 58 + 51).
      {"TermoutHighlight1", Rect(520, 352, 745, 526), true},
      // A memo of its own height.
      {"TxModeHighlight2", Rect(760, 512, 1000, 703), true},
      // No panel: below the board, at its left edge.
      {"StatusLedHighlight1", Rect(0, 338, 194, 479), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Circle);
    const TPopupOutline outline = PopupOutline(*Find<TBoardHighlight>(s, c.Circle));
    EXPECT_EQ(outline.Rect, c.Expected);
    EXPECT_EQ(outline.ClientArea, c.ClientArea);
  }
  // Moved with the board, the popup moves too; the panel moved, it follows the panel.
  s.SelectAll({s.Board()});
  // The outline counts from the board's corner. The panel stays at 560 on the page while the board
  // goes from 40 to 50, so the left edge falls from 520 to 510.
  s.MoveSelection(10, 0);
  EXPECT_EQ(PopupOutline(*Find<TBoardHighlight>(s, "TermoutHighlight1")).Rect,
            Rect(510, 352, 735, 526));
  s.SelectAll({Find(s, "TermoutPanel")});
  s.MoveSelection(0, 5);
  EXPECT_EQ(PopupOutline(*Find<TBoardHighlight>(s, "TermoutHighlight1")).Rect,
            Rect(510, 357, 735, 531));
}

} // namespace

} // namespace jumpersetup
