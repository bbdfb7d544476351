/*
 * Keeps a scroll box's ranges and positions in step with its children and its window, and turns a
 * drag on a splitter into a new size for the control beside it. Changes to a child, the box's size
 * or its viewport lead to UpdateRange, which measures the children and clamps both positions. A
 * position set by the program goes to the peer through PositionChanged; one scrolled by the user
 * arrives through WindowScrolled. A splitter's mouse down fixes the start point, start size and
 * limit that later moves are measured against, and mouse up ends the drag.
 */
#include "platform/extctrls.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/sysutils.h"

namespace jumpersetup {

// --- TControlScrollBar ---

int TControlScrollBar::Extent() const {
  return FHorizontal ? FBox.ClientWidth() : FBox.ClientHeight();
}

int TControlScrollBar::MaxPosition() const {
  // A range of 500 in an extent of 185 gives 315; a range of 100 gives 0, not -85, so the clamp in
  // SetPosition has valid bounds.
  return std::max(0, FRange - Extent());
}

bool TControlScrollBar::IsScrollBarVisible() const {
  return FRange > Extent();
}

void TControlScrollBar::SetPosition(int value) {
  value = std::clamp(value, 0, MaxPosition());
  // UpdateRange passes the current position back in, so an unchanged one must not reach the peer.
  if (value == FPosition) return;
  FPosition = value;
  FBox.PositionChanged();
}

void TControlScrollBar::SetIncrement(int value) {
  if (value < 1) throw EComponentError("a scroll bar's increment must be at least 1");
  if (value == FIncrement) return;
  FIncrement = value;
  // The peer takes both increments in one call, so the other bar's is read from the box as well.
  if (IScrollBoxPeer* peer = FBox.ScrollPeer())
    peer->SetIncrements(FBox.FHorzScrollBar.FIncrement, FBox.FVertScrollBar.FIncrement);
}

// --- TScrollBox ---

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle =
      csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  SetBounds(0, 0, 185, 41);
}

// Null while there is no window; the settings then stay in the fields until InitializePeer hands
// them over.
IScrollBoxPeer* TScrollBox::ScrollPeer() const {
  return dynamic_cast<IScrollBoxPeer*>(Peer());
}

TRect TScrollBox::Viewport() const {
  if (IScrollBoxPeer* peer = ScrollPeer()) return peer->Viewport();
  // No window yet: inside the border, with no scroll bars.
  const int edge = FBorderStyle != bsSingle ? 0 : Ctl3D() ? 2 : 1;
  // The inner max keeps the size from going negative: a width of 3 with an edge of 2 gives right
  // 2, hence width 0.
  return Rect(edge, edge, std::max(edge, Width() - edge), std::max(edge, Height() - edge));
}

int TScrollBox::ClientWidth() const {
  return Viewport().Width();
}
int TScrollBox::ClientHeight() const {
  return Viewport().Height();
}
void TScrollBox::SetClientWidth(int value) {
  // Width less ClientWidth is what the frame takes. With no window and a 3D border, 185 - 181 +
  // 200 makes the box 204 wide for a client width of 200.
  SetWidth(Width() - ClientWidth() + value);
}
void TScrollBox::SetClientHeight(int value) {
  SetHeight(Height() - ClientHeight() + value);
}

TPoint TScrollBox::ClientOrigin() const {
  const TPoint outer = TWinControl::ClientOrigin();
  // Subtracting the position puts the origin of a box scrolled by 40 that far before the part
  // shown, so children keep their Left and Top.
  const TRect shown = Viewport();
  return {outer.X + shown.Left - FHorzScrollBar.FPosition,
          outer.Y + shown.Top - FVertScrollBar.FPosition};
}

void TScrollBox::Invalidate() {
  // All it holds, not only the part at the client area's place.
  if (Peer())
    Peer()->Invalidate(
        Rect(0, 0, std::max(FHorzScrollBar.FRange, ClientWidth()) + FHorzScrollBar.FPosition,
             std::max(FVertScrollBar.FRange, ClientHeight()) + FVertScrollBar.FPosition));
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border takes room from the client area while Width and Height stay the same, so the layout
  // is redone here without waiting for a resize.
  if (IScrollBoxPeer* peer = ScrollPeer()) peer->SetBorder(value == bsSingle);
  WindowViewportChanged();
}

void TScrollBox::InitializePeer() {
  TWinControl::InitializePeer();
  IScrollBoxPeer* peer = ScrollPeer();
  peer->SetBorder(FBorderStyle == bsSingle);
  peer->SetIncrements(FHorzScrollBar.FIncrement, FVertScrollBar.FIncrement);
  peer->SetContentSize(FHorzScrollBar.FRange, FVertScrollBar.FRange);
  peer->SetScrollPos(FHorzScrollBar.FPosition, FVertScrollBar.FPosition);
}

// All children are measured again, since the one that changed may have been the one reaching
// furthest.
void TScrollBox::ChildChanged(TControl*) {
  UpdateRange();
}

void TScrollBox::Resize() {
  TWinControl::Resize();
  UpdateRange();
}

void TScrollBox::UpdateRange() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  if (right != FHorzScrollBar.FRange || bottom != FVertScrollBar.FRange) {
    // Stored before the peer is told, so that a call back into UpdateRange meanwhile finds the
    // ranges current.
    FHorzScrollBar.FRange = right;
    FVertScrollBar.FRange = bottom;
    if (IScrollBoxPeer* peer = ScrollPeer()) peer->SetContentSize(right, bottom);
  }
  // A range that shrank holds the position within it again.
  FHorzScrollBar.SetPosition(FHorzScrollBar.FPosition);
  // With an extent of 200 and position 300, a range falling from 500 to 350 brings the position to
  // 150.
  FVertScrollBar.SetPosition(FVertScrollBar.FPosition);
}

void TScrollBox::PositionChanged() {
  if (IScrollBoxPeer* peer = ScrollPeer())
    peer->SetScrollPos(FHorzScrollBar.FPosition, FVertScrollBar.FPosition);
}

// Sets the fields directly: SetPosition would send the peer the position it has just reported.
void TScrollBox::WindowScrolled(int horizontal, int vertical) {
  FHorzScrollBar.FPosition = horizontal;
  FVertScrollBar.FPosition = vertical;
}

void TScrollBox::WindowViewportChanged() {
  // The client area changed size: anchors and alignment follow it.
  TWinControl::Resize();
  // Measured after the layout, which may have moved the children's edges.
  UpdateRange();
}

void TScrollBox::ScrollInView(const TControl* control) {
  if (!control) return;
  TRect r = control->BoundsRect();
  const TWinControl* parent = control->Parent();
  // Each step adds the parent's offset, until the rectangle is in this box's coordinates.
  for (; parent && parent != this; parent = parent->Parent())
    r = Bounds(r.Left + parent->Left(), r.Top + parent->Top(), r.Width(), r.Height());
  if (parent != this) return; // not inside this box
  auto bring = [](TControlScrollBar& bar, int low, int high, int extent) {
    int position = bar.Position();
    if (high > position + extent) position = high - extent;
    // Tested last so that the near edge wins. With extent 100 and position 0, a control at 150 to
    // 180 gives 80; one at 150 to 300 gives 200 first, then 150.
    if (low < position) position = low;
    bar.SetPosition(position);
  };
  bring(FHorzScrollBar, r.Left, r.Right, ClientWidth());
  bring(FVertScrollBar, r.Top, r.Bottom, ClientHeight());
}

// --- TSplitter ---

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
}

void TSplitter::AlignChanged() {
  // Unlike in Vertical(), alNone and alClient count as upright here. Going from alLeft to alTop
  // turns 3 by 100 into 100 by 3.
  const bool vertical = Vertical() || Align() == alNone || Align() == alClient;
  SetCursor(vertical ? crHSplit : crVSplit);
  // Turned across: as thin along the new axis as it was along the old.
  if (vertical != FStandsUpright) SetBounds(Left(), Top(), Height(), Width());
  FStandsUpright = vertical;
}

void TSplitter::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // The dragged control is going away in mid-drag; later moves and the mouse up then find null and
  // do nothing.
  if (operation == opRemove && component == FDragged) FDragged = nullptr;
}

void TSplitter::SetMinSize(int value) {
  if (value < 0) throw EComponentError("a splitter's least size cannot be negative");
  FMinSize = value;
}

TControl* TSplitter::ResizedControl() const {
  TWinControl* parent = Parent();
  if (!parent || Align() == alNone || Align() == alClient) return nullptr;
  // The visible control of the same alignment whose edge touches the splitter's near side.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    const TRect r = c->BoundsRect();
    // The edges must meet exactly, and the first match in the parent's control order is taken.
    const bool touches = Align() == alLeft    ? r.Right == Left()
                         : Align() == alRight ? r.Left == Left() + Width()
                         : Align() == alTop   ? r.Bottom == Top()
                                              : r.Top == Top() + Height();
    if (touches) return c;
  }
  return nullptr;
}

void TSplitter::DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::DoMouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FDragged = ResizedControl();
  if (!FDragged) return;
  // Kept in the parent's coordinates, because the splitter itself moves as the control is resized.
  FDownAt = Along(X, Y);
  FStartSize = Vertical() ? FDragged->Width() : FDragged->Height();
  // What the controls of this axis leave over; the client-aligned one keeps MinSize of it.
  TRect area = Parent()->ClientRect();
  int taken = 0;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    const TControl* c = Parent()->Controls(i);
    if (!c->Visible()) continue;
    if (Vertical() && (c->Align() == alLeft || c->Align() == alRight)) taken += c->Width();
    if (!Vertical() && (c->Align() == alTop || c->Align() == alBottom)) taken += c->Height();
  }
  const int room = (Vertical() ? area.Width() : area.Height()) - taken;
  // The dragged control and the splitter are in `taken` too: a client width of 400 less 100 and 3
  // leaves 297, so with MinSize 30 the limit is 367. When less than MinSize is left, the control
  // can shrink but not grow.
  FMaxSize = std::max(FStartSize, FStartSize + room - FMinSize);
  FDragged->FreeNotification(this);
}

void TSplitter::DoMouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::DoMouseMove(Shift, X, Y);
  if (!FDragged || !MouseCapture()) return;
  // Measured from the mouse down, not the previous move, so that clamped moves add up to no drift.
  // For alRight, 20 to the right takes a start size of 100 to 80.
  const int moved = Along(X, Y) - FDownAt;
  const bool grows = Align() == alLeft || Align() == alTop; // moving right or down widens it
  const int size =
      std::clamp(FStartSize + (grows ? moved : -moved), std::min(FMinSize, FStartSize), FMaxSize);
  if (Vertical())
    FDragged->SetWidth(size);
  else
    FDragged->SetHeight(size);
}

void TSplitter::DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::DoMouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FDragged) return;
  // Cleared before OnMoved fires, so the handler runs with the drag already over. A drag that
  // returns to its start size fires nothing.
  TControl* dragged = std::exchange(FDragged, nullptr);
  dragged->RemoveFreeNotification(this);
  if ((Vertical() ? dragged->Width() : dragged->Height()) != FStartSize) Fire(OnMoved, this);
}

void TSplitter::Paint() {
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(ClientRect());
}

} // namespace jumpersetup
