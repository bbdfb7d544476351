#include "designer/design_geometry.h"

#include <algorithm>

#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/radio_panel.h"

namespace jumpersetup {

std::array<TRect, 8> HandleRects(const TControl& control) {
  const TRect r = control.BoundsRect();
  const int xs[3] = {r.Left, r.Left + r.Width() / 2, r.Right};
  const int ys[3] = {r.Top, r.Top + r.Height() / 2, r.Bottom};
  // Column and row of each handle, in THandle order.
  static constexpr int at[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  std::array<TRect, 8> handles;
  for (int i = 0; i < 8; ++i)
    handles[i] = Bounds(xs[at[i][0]] - HandleSize / 2, ys[at[i][1]] - HandleSize / 2, HandleSize,
                        HandleSize);
  return handles;
}

TRect ResizedRect(const TRect& rect, THandle handle, int dx, int dy) {
  const bool left = handle == hdTopLeft || handle == hdLeft || handle == hdBottomLeft;
  const bool right = handle == hdTopRight || handle == hdRight || handle == hdBottomRight;
  const bool top = handle == hdTopLeft || handle == hdTop || handle == hdTopRight;
  const bool bottom = handle == hdBottomLeft || handle == hdBottom || handle == hdBottomRight;
  TRect r = rect;
  if (left) r.Left = std::min(r.Left + dx, r.Right - 1);
  if (right) r.Right = std::max(r.Right + dx, r.Left + 1);
  if (top) r.Top = std::min(r.Top + dy, r.Bottom - 1);
  if (bottom) r.Bottom = std::max(r.Bottom + dy, r.Top + 1);
  return r;
}

THit HitTest(const TWinControl& container, TPoint point,
             const std::vector<TComponent*>& selection) {
  for (int i = container.ControlCount() - 1; i >= 0; --i) {
    TControl* c = container.Controls(i);
    if (std::find(selection.begin(), selection.end(), c) == selection.end()) continue;
    const std::array<TRect, 8> handles = HandleRects(*c);
    for (int h = 0; h < 8; ++h)
      if (handles[h].Contains(point)) return {c, THandle(h)};
  }
  for (int i = container.ControlCount() - 1; i >= 0; --i)
    if (container.Controls(i)->BoundsRect().Contains(point)) return {container.Controls(i), hdNone};
  return {};
}

std::vector<TControl*> ControlsIn(const TWinControl& container, const TRect& rect) {
  // A rectangle drawn from right to left or bottom to top counts the same.
  const TRect r = Rect(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                       std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom));
  std::vector<TControl*> met;
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* c = container.Controls(i);
    const TRect b = c->BoundsRect();
    // A line drawn over a control meets it too.
    if (b.Left < std::max(r.Right, r.Left + 1) && r.Left < b.Right &&
        b.Top < std::max(r.Bottom, r.Top + 1) && r.Top < b.Bottom)
      met.push_back(c);
  }
  return met;
}

std::vector<std::vector<TBoardHighlight*>> HighlightGroups(const TBoardImage& board) {
  std::vector<std::vector<TBoardHighlight*>> groups;
  for (int i = 0; i < board.ControlCount(); ++i) {
    auto* circle = dynamic_cast<TBoardHighlight*>(board.Controls(i));
    if (!circle) continue;
    const std::vector<TBoardHighlight*> group = circle->Group();
    // A group is listed at its first member.
    if (!group.empty() && group.front() == circle) groups.push_back(group);
  }
  return groups;
}

TPopupOutline PopupOutline(const TBoardHighlight& circle) {
  const TWinControl* board = circle.Parent();
  if (!board) return {};
  // A designed board never moves from where the description puts it, so that is where its first
  // paint finds it; nor does it zoom, so the frame the window manager adds moves nothing.
  const TRadioPanel* panel = circle.RadioPanel();
  const int width = panel ? panel->Width() : 194;
  const int height = panel ? panel->Height() + panel->MemoHeight() + 51 : 141;
  const TPoint place = PopupPlace(circle, {board->Left(), board->Top()}, width, height);
  return {Bounds(place.X - board->Left(), place.Y - board->Top(), width, height), panel != nullptr};
}

} // namespace jumpersetup
