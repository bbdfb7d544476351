#pragma once
// Where things are on a designed page, for the window that draws it and takes the pointer: the
// handles of a selected control, what lies under a point, which circles form a group, and
// where a circle's popup will open. All places are in a container's client coordinates: for the
// circles, the board's, which are the photograph's pixels when the board shows the photograph
// at its own size.

#include <array>
#include <vector>

#include "platform/types.h"

namespace jumpersetup {

class TBoardHighlight;
class TBoardImage;
class TComponent;
class TControl;
class TWinControl;

// The eight handles around a selected control, clockwise from its top left corner.
enum THandle {
  hdNone = -1,
  hdTopLeft,
  hdTop,
  hdTopRight,
  hdRight,
  hdBottomRight,
  hdBottom,
  hdBottomLeft,
  hdLeft
};

// A handle's side in pixels; handles are centred on the corners and the middles of the edges.
constexpr int HandleSize = 6;

// The handles of a control, in its parent's client coordinates, in THandle order.
std::array<TRect, 8> HandleRects(const TControl& control);

// A rectangle after one of its handles was dragged by (dx, dy): the edges the handle holds move,
// the others stay; it never gets narrower or lower than one pixel, nor turns inside out.
TRect ResizedRect(const TRect& rect, THandle handle, int dx, int dy);

// What lies under a point of a container.
struct THit {
  TControl* Control = nullptr; // the control under the point, or the one whose handle it is
  THandle Handle = hdNone;     // a handle of a selected control
  bool operator==(const THit&) const = default;
};
// A handle of a selected child comes first (the one drawn last wins), then the child drawn
// last that covers the point (hidden ones too: a designer shows them), then nothing.
THit HitTest(const TWinControl& container, TPoint point, const std::vector<TComponent*>& selection);

// The children of a container that a rectangle drawn over it meets, in child order.
std::vector<TControl*> ControlsIn(const TWinControl& container, const TRect& rect);

// The board's circles in their groups (equal title and kind), each in child order, the groups
// in the order of their first members: the window marks the members of a group alike.
std::vector<std::vector<TBoardHighlight*>> HighlightGroups(const TBoardImage& board);

// Where a circle's popup opens, relative to the board as the technician will see it, in the
// board's coordinates: the board stands where the description puts it at the first paint,
// as a designed board always does.
struct TPopupOutline {
  TRect Rect;
  // With a panel, Rect is the popup's client area (the window manager's frame comes around it);
  // without one, the whole popup at its fixed outer size.
  bool ClientArea = false;
};
TPopupOutline PopupOutline(const TBoardHighlight& circle);

} // namespace jumpersetup
