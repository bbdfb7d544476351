#pragma once
// A scroll box, which shows a part of what it holds when that is larger than the box, and a
// splitter, which the user drags to share the room between the aligned controls beside it.

#include "platform/controls.h"

namespace jumpersetup {

class TScrollBox;

// One of a scroll box's two scroll bars. Range is how far the box's visible children reach along
// the bar (their right or bottom edge); Position is how far the box has scrolled, from 0 to
// Range less the box's client extent, and is held within that.
class TControlScrollBar {
public:
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Range() const { return FRange; }
  // How far the bar's arrows and a step of the mouse wheel scroll.
  int Increment() const { return FIncrement; }
  void SetIncrement(int value);
  // Whether the bar is needed: the children reach past the client extent.
  bool IsScrollBarVisible() const;

private:
  friend class TScrollBox;
  TControlScrollBar(TScrollBox& box, bool horizontal) : FBox(box), FHorizontal(horizontal) {}
  int Extent() const; // the box's client width or height
  int MaxPosition() const;

  TScrollBox& FBox;
  bool FHorizontal;
  int FPosition = 0;
  int FRange = 0;
  int FIncrement = 8;
};

// A windowed container whose children may reach beyond it; scroll bars appear as they are
// needed, and the mouse wheel scrolls it. Its children keep their own Left and Top while it
// scrolls: its client coordinates are those of what it holds, the part shown starting at
// (HorzScrollBar().Position(), VertScrollBar().Position()). ClientWidth and ClientHeight are the
// part shown, inside the border and beside the scroll bars; aligned children share that part.
class TScrollBox : public TWinControl {
  T_CLASS(TScrollBox)
public:
  explicit TScrollBox(TComponent* AOwner);
  TControlScrollBar& HorzScrollBar() { return FHorzScrollBar; }
  TControlScrollBar& VertScrollBar() { return FVertScrollBar; }
  const TControlScrollBar& HorzScrollBar() const { return FHorzScrollBar; }
  const TControlScrollBar& VertScrollBar() const { return FVertScrollBar; }
  // bsSingle (the default) draws a sunken border, bsNone none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  // Scrolls the least that brings the control, a child or any control inside one, into view;
  // its top left corner first when it is larger than the box.
  void ScrollInView(const TControl* control);

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;
  TPoint ClientOrigin() const override;
  void Invalidate() override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Pane; }

  // Called by the window system layer: the user scrolled, or the part shown changed size
  // (the box was resized, a scroll bar came or went).
  void WindowScrolled(int horizontal, int vertical);
  void WindowViewportChanged();

protected:
  TPeerKind PeerKind() const override { return TPeerKind::ScrollBox; }
  void InitializePeer() override;
  void ChildChanged(TControl* child) override;
  void Resize() override;

private:
  friend class TControlScrollBar;
  IScrollBoxPeer* ScrollPeer() const;
  // The part shown, in the box's own coordinates (not scrolled).
  TRect Viewport() const;
  void UpdateRange();
  void PositionChanged();

  TControlScrollBar FHorzScrollBar{*this, true};
  TControlScrollBar FVertScrollBar{*this, false};
  TBorderStyle FBorderStyle = bsSingle;
};

// A bar the user drags to resize the control aligned before it (to its left for alLeft, above
// it for alTop, to its right for alRight, below it for alBottom), live as the pointer moves. The
// control keeps at least MinSize, and so does the room left over for the others (a
// client-aligned control's). Its cursor follows its alignment.
class TSplitter : public TGraphicControl {
  T_CLASS(TSplitter)
public:
  explicit TSplitter(TComponent* AOwner);
  int MinSize() const { return FMinSize; }
  void SetMinSize(int value);
  // The control a drag resizes now; null when none stands beside the splitter.
  TControl* ResizedControl() const;
  void Paint() override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Splitter; }
  // After a drag that changed the size.
  TNotifyEvent OnMoved;

protected:
  void AlignChanged() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoMouseMove(TShiftState Shift, int X, int Y) override;
  void DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }
  // Where the pointer is along the drag's axis, in the parent's coordinates.
  int Along(int x, int y) const { return Vertical() ? Left() + x : Top() + y; }

  int FMinSize = 30;
  bool FStandsUpright = true;   // a bar between controls side by side
  TControl* FDragged = nullptr; // the control being resized, during a drag
  int FDownAt = 0, FStartSize = 0, FMaxSize = 0;
};

} // namespace jumpersetup
