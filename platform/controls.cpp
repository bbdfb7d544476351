/*
 * Implements what controls share: the tree of parents and children, bounds and layout, values
 * taken from the parent, painting and pointer input. A windowed control owns a peer, the toolkit's
 * window, which HandleNeeded makes on demand; until then setters change only the control's fields,
 * and InitializePeer hands that state over later. New bounds pass through CheckNewSize to MoveTo,
 * which repaints, tells the peer and lets the parent lay out again. Pointer input enters at the
 * Window... methods, is turned into the target's own coordinates and is offered to the form's
 * designer before the event handlers. The control under the pointer, the one holding the capture
 * and the depth of peer creation are plain globals without a lock, so all of this belongs on one
 * thread.
 */
#include "platform/controls.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {
// Neither pointer owns its control. The destructor of TControl clears both, so they do not outlive
// what they point to.
TControl* gMouseControl = nullptr;
TControl* gCaptureControl = nullptr;
// How many HandleNeeded calls are now making windows for their children. Above zero, the tab chain
// is left for the outermost call to rebuild.
int gCreatingPeers = 0;

// Rectangles that do not meet give one turned inside out: 0..10 and 20..30 across give Left 20 and
// Right 10. Callers have to ask IsEmpty before using the result.
TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// Offers a pointer message to the control's designer; true when the designer took it.
bool TakenByDesigner(TControl* control, unsigned msg, TShiftState shift, int x, int y) {
  IDesignerHook* designer = control->FindDesigner();
  if (!designer) return false;
  // The position travels packed into the message's LParam, in the control's own coordinates.
  TMessage message{msg, shift, PointToLParam({x, y}), 0};
  return designer->IsDesignMsg(control, message);
}

// A button other than right or middle counts as the left one, as it does in ButtonShift.
unsigned ButtonMessage(TMouseButton button, bool down) {
  switch (button) {
  case mbRight:
    return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  case mbMiddle:
    return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  default:
    return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

} // namespace

TShiftState ButtonShift(TMouseButton button) {
  switch (button) {
  case mbRight:
    return ssRight;
  case mbMiddle:
    return ssMiddle;
  default:
    return ssLeft;
  }
}

TControl* MouseControl() {
  return gMouseControl;
}
TControl* CaptureControl() {
  return gCaptureControl;
}

void SetMouseControl(TControl* control) {
  if (control == gMouseControl) return;
  TControl* old = gMouseControl;
  // Set before the leave message goes out, so handlers already see the new control. Such a handler
  // may move the pointer's control again or destroy the new one, hence the second comparison
  // before the enter message.
  gMouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE);
  if (control && control == gMouseControl) control->Perform(CM_MOUSEENTER);
}

// --- TSizeConstraints ---

void TSizeConstraints::Set(int& field, int value) {
  if (field == value) return;
  field = value;
  Fire(OnChange);
}

void TSizeConstraints::Apply(int& width, int& height) const {
  // Zero means no limit. The minimum is applied last and wins a conflict: with a maximum of 80 and
  // a minimum of 100, a width of 90 becomes 80 and then 100.
  if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
  if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
  if (FMinWidth > 0) width = std::max(width, FMinWidth);
  if (FMinHeight > 0) height = std::max(height, FMinHeight);
}

// --- TControl ---

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this](TObject*) {
    // A font changed on the control itself detaches it from its parent's font. FSettingFont marks
    // the changes ParentFontChanged makes, which must leave it attached.
    if (!FSettingFont) FParentFont = false;
    FontChanged();
    // Children that follow this font copy it in turn, and their own OnChange carries it further
    // down the tree.
    if (auto* self = dynamic_cast<TWinControl*>(this))
      for (int i = 0; i < self->ControlCount(); ++i)
        self->Controls(i)->ParentFontChanged();
  };
  FConstraints.OnChange = [this] { ConstraintsChanged(); };
}

std::string TControl::AccessibleName() const {
  if (FParent) {
    // The parent's own answer comes first, then the caption of the first sibling that names this
    // control as its NamedControl, then the control's own caption.
    if (std::string name = FParent->AccessibleNameOf(*this); !name.empty()) return name;
    for (const TControl* sibling : FParent->FControls)
      if (sibling->NamedControl() == this) return StripHotkey(sibling->FCaption);
  }
  return StripHotkey(FCaption);
}

std::string TControl::AccessibleDescription() const {
  if (FParent)
    if (std::string text = FParent->AccessibleDescriptionOf(*this); !text.empty()) return text;
  // A hint may have two parts, "short|long". The description is the long one, or the whole hint
  // when there is no bar; HintAt shows the short one.
  const size_t bar = FHint.find('|');
  return bar == std::string::npos ? FHint : FHint.substr(bar + 1);
}

std::string TControl::NameOrFormCaption() const {
  // The qualified call runs the base naming even when an override of AccessibleName calls this
  // method, so it cannot come back to itself.
  if (std::string name = TControl::AccessibleName(); !name.empty()) return name;
  const TForm* form = GetParentForm();
  return form ? StripHotkey(form->Caption()) : std::string();
}

TControl::~TControl() {
  // The globals are cleared before the parent is told, since RemoveControl can repaint and lay out
  // again.
  if (gMouseControl == this) gMouseControl = nullptr;
  if (gCaptureControl == this) gCaptureControl = nullptr;
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  if (value == this) throw EComponentError("A control cannot have itself as its parent");
  // Font, colour and anchors are worked out after the insertion because all three read the new
  // FParent. The anchor rules must be taken anew: the old ones measure against the former parent's
  // size.
  if (FParent) FParent->RemoveControl(this);
  if (value) value->InsertControl(this);
  ParentFontChanged();
  ParentColorChanged();
  UpdateAnchorRules();
  if (value && value->HandleAllocated()) ParentWindowCreated();
  // No form is found while the parent itself stands on none. The controls below are told when that
  // parent is placed, as PlacedOnFormTree walks down the whole subtree.
  if (TForm* form = value ? GetParentForm() : nullptr) PlacedOnFormTree(*form);
}

void TControl::PlacedOnFormTree(TForm& form) {
  PlacedOnForm(form);
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->FControls)
      c->PlacedOnFormTree(form);
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* parent) {
  auto* control = dynamic_cast<TWinControl*>(parent);
  if (!control)
    throw EComponentError(std::string("a control cannot stand inside a ") + parent->ClassName());
  SetParent(control);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Events and constraints come before the range check, so a huge width that a maximum cuts down
  // is accepted. When the check does throw, the stored bounds are unchanged.
  CheckNewSize(width, height);
  // Far beyond any screen: refused, so that edges and everything computed from them stay
  // well inside int.
  auto within = [](int64_t v) { return v >= -MaxCoordinate && v <= MaxCoordinate; };
  if (!within(left) || !within(top) || !within(width) || !within(height) ||
      !within(int64_t(left) + width) || !within(int64_t(top) + height))
    throw EComponentError("a control must lie within -" + std::to_string(MaxCoordinate) + ".." +
                          std::to_string(MaxCoordinate) + " (left " + std::to_string(left) +
                          ", top " + std::to_string(top) + ", width " + std::to_string(width) +
                          ", height " + std::to_string(height) + ")");
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  MoveTo(left, top, width, height);
  // Bounds set here become the new base for the anchors, unlike those from SetBoundsRaw.
  UpdateAnchorRules();
}

// Used by the layout code. It leaves the anchor rules alone, so each later layout still starts
// from the bounds last set on purpose, and a size held back by a constraint or a halved odd pixel
// does not add up over many resizes.
void TControl::SetBoundsRaw(int left, int top, int width, int height) {
  CheckNewSize(width, height);
  MoveTo(left, top, width, height);
}

// Changes the size in place. OnCanResize is asked only about a real change, and works on copies so
// that a refusal restores the present size. The constraints come afterwards and apply even to a
// refused size.
void TControl::CheckNewSize(int& width, int& height) {
  if ((width != FWidth || height != FHeight) && OnCanResize) {
    int w = width, h = height;
    bool resize = true;
    Fire(OnCanResize, this, w, h, resize);
    width = resize ? w : FWidth;
    height = resize ? h : FHeight;
  }
  if (!OnConstrainedResize) return FConstraints.Apply(width, height);
  // The handler starts from the stored limits and may alter them for this one call; FConstraints
  // keeps its values and does not fire its own change event.
  int minWidth = FConstraints.MinWidth(), minHeight = FConstraints.MinHeight();
  int maxWidth = FConstraints.MaxWidth(), maxHeight = FConstraints.MaxHeight();
  Fire(OnConstrainedResize, this, minWidth, minHeight, maxWidth, maxHeight);
  TSizeConstraints limits; // this once only
  limits.SetMinWidth(minWidth);
  limits.SetMinHeight(minHeight);
  limits.SetMaxWidth(maxWidth);
  limits.SetMaxHeight(maxHeight);
  limits.Apply(width, height);
}

void TControl::MoveTo(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  bool resized = width != FWidth || height != FHeight;
  // Kept for repainting: a control without a window is drawn on its parent, so both the place it
  // leaves and the place it takes must be drawn again. A windowed control passes its bounds to its
  // peer in BoundsChanged.
  TRect old = BoundsRect();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FParent && !dynamic_cast<TWinControl*>(this)) {
    FParent->InvalidateRect(old);
    FParent->InvalidateRect(BoundsRect());
  }
  BoundsChanged();
  if (resized) {
    Resize();
    Fire(OnResize, this);
  }
  // An aligned child that changes makes the parent lay out again. When that layout itself moved
  // the child, FAligning in Realign stops the loop.
  if (FParent && FAlign != alNone) FParent->ChildBoundsChanged();
  if (FParent) FParent->ChildChanged(this);
}

TPoint TControl::ClientOrigin() const {
  // The outermost control's position is taken as its place on the screen; each level below adds
  // its own Left and Top. ClientToScreen and ScreenToClient both rest on this sum.
  if (!FParent) return {FLeft, FTop};
  TPoint origin = FParent->ClientOrigin();
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint point) const {
  TPoint origin = ClientOrigin();
  return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  TPoint origin = ClientOrigin();
  return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  if (FParent) {
    // Asked of the parent, because a control without a window has left or must fill an area there.
    // An aligned control also gives up or takes back its room.
    FParent->InvalidateRect(BoundsRect());
    if (FAlign != alNone) FParent->Realign();
    FParent->ChildChanged(this);
  }
  // Cleared without a leave message, so OnMouseLeave does not fire for a control hidden under the
  // pointer.
  if (!value && gMouseControl == this) gMouseControl = nullptr;
  VisibleChanged();
}

bool TControl::Showing() const {
  // Visible tells only the control's own setting; to be showing, each control up to the root must
  // be visible too.
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  EnabledChanged();
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  AlignChanged();
  if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors value) {
  if (value == FAnchors) return;
  FAnchors = value;
  UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  // Records where the control stands and how large the parent's client area is at this moment;
  // ApplyAnchors measures growth from this pair. The size -1 marks that there was no parent to
  // measure.
  FAnchorRect = BoundsRect();
  FAnchorParentSize =
      FParent ? TPoint{FParent->ClientWidth(), FParent->ClientHeight()} : TPoint{-1, -1};
}

void TControl::ApplyAnchors(int parentWidth, int parentHeight) {
  // Nothing to compare with yet: this call records the base and moves nothing.
  if (FAnchorParentSize.X < 0) return UpdateAnchorRules();
  auto follow = [](bool nearSide, bool farSide, int pos, int size, int grow, int& newPos,
                   int& newSize) {
    // Take a control at 300, 80 wide, in a parent that grew from 400 to 460. With the far side
    // alone it moves to 360, with both sides it widens to 140, with neither it drifts half way to
    // 330, and with the near side alone it stays.
    newPos = pos;
    newSize = size;
    if (nearSide && farSide)
      newSize = size + grow;
    else if (farSide)
      newPos = pos + grow;
    else if (!nearSide)
      newPos = pos + grow / 2;
  };
  int left, width, top, height;
  follow(FAnchors & akLeft, FAnchors & akRight, FAnchorRect.Left, FAnchorRect.Width(),
         parentWidth - FAnchorParentSize.X, left, width);
  follow(FAnchors & akTop, FAnchors & akBottom, FAnchorRect.Top, FAnchorRect.Height(),
         parentHeight - FAnchorParentSize.Y, top, height);
  SetBoundsRaw(left, top, width, height);
}

void TControl::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

bool TControl::CanAutoSize(int&, int&) {
  return true;
}

void TControl::AdjustSize() {
  // Nothing to fit to while a description is read, nor for a window that has nowhere to stand.
  if (!FAutoSize || IsLoading() || (!FParent && dynamic_cast<TWinControl*>(this))) return;
  // CanAutoSize receives the present size and may change it; returning false leaves the bounds as
  // they are.
  int width = FWidth, height = FHeight;
  if (CanAutoSize(width, height)) SetBounds(FLeft, FTop, width, height);
}

void TControl::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  CaptionChanged();
}

void TControl::SetColor(TColor value) {
  // Storing the colour it already has must not detach a control from its parent's colour.
  if (value == FColor) return;
  // A colour of its own ends the tie to the parent. ParentColorChanged, which comes through here
  // too, ties it again afterwards.
  FParentColor = false;
  FColor = value;
  ColorChanged();
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < self->ControlCount(); ++i)
      self->Controls(i)->ParentColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  SetColor(FParent->Color());
  // SetColor cleared the flag if the colour differed; without this line a control would follow its
  // parent only once.
  FParentColor = true;
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // Without the flag, the font's OnChange would take the copied font for one of the control's own
  // and clear FParentFont.
  FSettingFont = true;
  FFont.Assign(FParent->Font());
  FSettingFont = false;
}

template <class V> V TControl::Inherited(TFromParent<V> TControl::*field) const {
  // Reads a value such as ShowHint or Ctl3D by climbing while FromParent is set and a parent
  // exists. Nothing is copied down, so a change at the top shows below at once; a root falls back
  // on its own Value.
  const TFromParent<V>& own = this->*field;
  return own.FromParent && FParent ? FParent->Inherited(field) : own.Value;
}

// Whether the value the control shows changed.
template <class V> bool TControl::SetInherited(TFromParent<V> TControl::*field, V value) {
  // Storing the value it already shows must not detach the control from its parent.
  if (value == Inherited(field)) return false;
  this->*field = {value, false};
  return true;
}

template <class V> bool TControl::SetFromParent(TFromParent<V> TControl::*field, bool value) {
  TFromParent<V>& own = this->*field;
  if (value == own.FromParent) return false;
  // The value shown so far is stored with the new flag, so cutting the tie to the parent changes
  // nothing visible. Tying it again may, and the result tells the caller whether to repaint.
  const V before = Inherited(field);
  own = {before, value};
  return Inherited(field) != before;
}

bool TControl::ShowHint() const {
  return Inherited(&TControl::FShowHint);
}
void TControl::SetShowHint(bool value) {
  SetInherited(&TControl::FShowHint, value);
}
void TControl::SetParentShowHint(bool value) {
  SetFromParent(&TControl::FShowHint, value);
}

bool TControl::Ctl3D() const {
  return Inherited(&TControl::FCtl3D);
}
void TControl::SetCtl3D(bool value) {
  if (SetInherited(&TControl::FCtl3D, value)) InvalidateTree();
}
void TControl::SetParentCtl3D(bool value) {
  if (SetFromParent(&TControl::FCtl3D, value)) InvalidateTree();
}

TBiDiMode TControl::BiDiMode() const {
  return Inherited(&TControl::FBiDiMode);
}
void TControl::SetBiDiMode(TBiDiMode value) {
  SetInherited(&TControl::FBiDiMode, value);
}
void TControl::SetParentBiDiMode(bool value) {
  SetFromParent(&TControl::FBiDiMode, value);
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  if (value == FPopupMenu) return;
  // The menu is not owned here. The free notification lets Notification null the pointer when the
  // menu is destroyed; the old menu's is withdrawn so that it no longer reports to this control.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::InvalidateTree() {
  Invalidate();
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->FControls)
      if (dynamic_cast<TWinControl*>(c)) c->InvalidateTree();
}

void TControl::Click() {
  Fire(OnClick, this);
}

// Nothing to do at this level: TWinControl passes these calls to its peer, and TGraphicControl to
// its parent.
void TControl::Invalidate() {}
void TControl::Update() {}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // The end of the list is the front: PaintWindow draws it last and GraphicChildAt looks there
  // first. The parent holds this control, so find succeeds.
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    if (self->Peer()) self->Peer()->Raise();
  } else {
    Invalidate();
  }
}

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  // At design time the designer sees the message first; if it takes it, WndProc does not run and
  // the designer's Result is returned.
  if (IDesignerHook* designer = FindDesigner(); designer && designer->IsDesignMsg(this, message))
    return message.Result;
  WndProc(message);
  return message.Result;
}

IDesignerHook* TControl::FindDesigner() const {
  if (!IsDesigning()) return nullptr;
  // Climbs past forms without a designer, so a control on a nested form can still reach an outer
  // form's designer.
  for (const TControl* c = this; c; c = c->FParent)
    if (auto* form = dynamic_cast<const TForm*>(c); form && form->Designer())
      return form->Designer();
  return nullptr;
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  // Shown at once where the pointer is, not only at its next move: over a window, the cursor of
  // the child the pointer is on (or that has it captured), which may be this window's own.
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    // Controls without a window borrow their parent's cursor. The capture comes before the control
    // under the pointer, since a drag keeps its cursor over other children.
    auto drawnHere = [self](const TControl* c) {
      return c && c->FParent == self && !dynamic_cast<const TWinControl*>(c);
    };
    self->ShowCursorOf(drawnHere(gCaptureControl) ? gCaptureControl
                       : drawnHere(gMouseControl) ? gMouseControl
                                                  : self);
  } else if (FParent && (gMouseControl == this || gCaptureControl == this)) {
    FParent->ShowCursorOf(this);
  }
}

bool TControl::MouseCapture() const {
  return gCaptureControl == this;
}

void TControl::WndProc(TMessage& message) {
  // Enter and leave travel up to the parents, marked with the child that raised them.
  switch (message.Msg) {
  case CM_MOUSEENTER:
    if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
    // Zero marks the control the pointer itself entered or left. Parents get the child's address
    // in LParam and pass the message further up, but fire no event of their own.
    if (message.LParam == 0) Fire(OnMouseEnter, this);
    break;
  case CM_MOUSELEAVE:
    if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
    if (message.LParam == 0) Fire(OnMouseLeave, this);
    break;
  case WM_SYSCOLORCHANGE:
    // A system colour may stand for another colour now: the window takes it anew, and so does
    // every control on it.
    ColorChanged();
    if (auto* self = dynamic_cast<TWinControl*>(this))
      for (int i = 0; i < self->ControlCount(); ++i)
        self->Controls(i)->Perform(WM_SYSCOLORCHANGE);
    break;
  default:
    break;
  }
}

TForm* TControl::GetParentForm() const {
  // Goes to the very root and gives null when that is not a form, as with a tree not yet placed on
  // one.
  const TControl* c = this;
  while (c->FParent)
    c = c->FParent;
  return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && HasStyle(csCaptureMouse)) {
    // Captured before the designer is asked, so a drag at design time also stays with this
    // control. MouseUp likewise gives the capture back before asking.
    gCaptureControl = this;
    FMousePressed = true;
  }
  if (TakenByDesigner(this, ButtonMessage(button, true), shift, x, y)) return;
  DoMouseDown(button, shift, x, y);
}

void TControl::DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseDown, this, Button, Shift, X, Y);
}

void TControl::DoMouseMove(TShiftState Shift, int X, int Y) {
  Fire(OnMouseMove, this, Shift, X, Y);
}

void TControl::DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseUp, this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Worked out before the fields it reads are reset. A click needs the left button pressed here,
  // the capture still held and, below, the release inside the client area: dragging off before
  // letting go cancels it.
  bool clicked = button == mbLeft && FMousePressed && gCaptureControl == this;
  FMousePressed = false;
  if (gCaptureControl == this) gCaptureControl = nullptr;
  if (TakenByDesigner(this, ButtonMessage(button, false), shift, x, y)) return;
  DoMouseUp(button, shift, x, y);
  if (clicked && ClientRect().Contains({x, y})) PerformClick();
}

void TControl::DblClick(TShiftState shift, int x, int y) {
  if (TakenByDesigner(this, WM_LBUTTONDBLCLK, shift, x, y)) return;
  Fire(OnDblClick, this);
}

void TControl::PerformClick() {
  // Returns without a sound for a disabled control or one without csClickEvents; Click itself
  // checks neither.
  if (HasStyle(csClickEvents) && FEnabled) Click();
}

void TControl::NotifyAccessible(TAccessibleEvent event) {
  backend::AccessibleEvent(*this, event);
}

void TControl::Announce(const std::string& text) {
  backend::Announce(*this, text);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (TakenByDesigner(this, WM_MOUSEMOVE, shift, x, y)) return;
  DoMouseMove(shift, x, y);
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // The window goes first and takes its child windows with it, as a window system would; then
  // the child controls.
  DestroyPeer();
  // Each child's destructor calls RemoveControl here, which takes it off the list; that is what
  // ends the loop.
  while (!FControls.empty())
    delete FControls.back();
}

void TWinControl::DestroyPeer() {
  if (!FPeer) return;
  // Ours first: the toolkit then takes the child windows down with it at once, rather than one by
  // one from a window still on screen (which asks the display server where the pointer is, to
  // tell the child under it that the pointer left).
  FPeer.reset();
  // The children's peers still have to be dropped on our side, even though their windows went with
  // this one.
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyPeer();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc) const {
  for (TControl* c : FControls)
    proc(c);
}

int TWinControl::IndexOfControl(const TControl* control) const {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

void TWinControl::InsertControl(TControl* control) {
  // A control stands in one list at a time. Otherwise its old parent would keep a pointer to it
  // and delete it too.
  if (control->FParent) control->FParent->RemoveControl(control);
  FControls.push_back(control);
  control->FParent = this;
  if (control->Align() != alNone) Realign();
  InvalidateRect(control->BoundsRect());
  ChildChanged(control);
  // Gaining or losing a child can change whether this window itself takes the Tab key, so the
  // peer's setting is checked again.
  TakesTabChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  // Looked for from the end, where the control that goes mostly stands (the last made goes first).
  auto it = std::find(FControls.rbegin(), FControls.rend(), control);
  if (it == FControls.rend()) return;
  if (gMouseControl == control) gMouseControl = nullptr;
  // Told while the control is still linked to its parent, so the form can still find its way up
  // from it.
  if (TForm* form = GetParentForm()) form->ControlRemoved(control);
  // A reverse iterator's base lies one place after its element. With A, B, C and `it` on C,
  // it.base() is the end, while std::next(it).base() is C itself.
  FControls.erase(std::next(it).base());
  control->FParent = nullptr;
  InvalidateRect(control->BoundsRect());
  if (control->Align() != alNone) Realign();
  ChildChanged(control);
  TakesTabChanged();
}

void TWinControl::SetParent(TWinControl* value) {
  // Tested here as well as in the base method, because ParentPeerChanged must not run when nothing
  // changed.
  if (value == Parent()) return;
  TControl::SetParent(value);
  ParentPeerChanged();
}

void TWinControl::ParentPeerChanged() {
  // Without a parent the window is given up, and the control keeps its state for the next one. An
  // existing window moves under the new parent's; a control without one gets it now only if it is
  // visible and the parent has its own.
  if (!Parent()) {
    DestroyPeer();
    return;
  }
  if (FPeer) {
    Parent()->HandleNeeded();
    FPeer->SetParentPeer(Parent()->Peer());
    FPeer->SetBounds(BoundsRect());
    TabChainChanged();
  } else if (Parent()->HandleAllocated() && Visible()) {
    HandleNeeded();
  }
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return this;
}

void TWinControl::HandleNeeded() {
  if (FPeer) return;
  // A child's window needs its parent's first. The parent makes windows for its visible children,
  // so this one may exist on return; a hidden one is still made below.
  if (Parent() && !Parent()->HandleAllocated()) {
    Parent()->HandleNeeded(); // makes ours too, on its way down
    if (FPeer) return;
  }
  backend::Initialize();
  // Set before the children are visited. They find this handle allocated and do not call back up
  // into this method.
  FPeer = backend::CreatePeer(*this, PeerKind());
  InitializePeer();
  {
    struct Nested {
      Nested() { ++gCreatingPeers; }
      // The destructor counts down even when making a child's window throws; a count left above
      // zero would stop every later rebuild of the tab chain.
      ~Nested() { --gCreatingPeers; }
    } nested;
    // A hidden child gets its window when it is first shown (or asked for its handle): windows
    // that may never show cost nothing at start-up.
    for (TControl* c : FControls)
      if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible()) w->HandleNeeded();
  }
  for (TControl* c : FControls)
    c->ParentWindowCreated();
  // Once for a whole tree of new windows, not once per window.
  if (gCreatingPeers == 0) TabChainChanged();
}

void TWinControl::InitializePeer() {
  if (Parent()) FPeer->SetParentPeer(Parent()->Peer());
  FPeer->SetFont(Font());
  FPeer->SetColor(Color());
  FPeer->SetText(Caption());
  FPeer->SetEnabled(Enabled());
  // Remembered so that TakesTabChanged can tell a real change from a repeated value.
  FPeerTakesTab = TakesTab();
  FPeer->SetTabStop(FPeerTakesTab);
  FPeer->SetCursor(Cursor());
  FPeer->SetBounds(BoundsRect());
  // Shown last, when the window already has its text, colours and place.
  FPeer->SetVisible(Visible());
}

bool TWinControl::CanFocus() const {
  // A hidden or disabled parent anywhere above rules out the focus too.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  TForm* form = GetParentForm();
  return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm();
  if (!form) return;
  // Checked only once a form is found: on a tree without a form the call does nothing and does not
  // throw.
  if (!CanFocus()) throw Exception("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

void TWinControl::SetTabStop(bool value) {
  FTabStop = value;
  TakesTabChanged();
}

void TWinControl::KeyDown(unsigned& Key, TShiftState Shift) {
  Fire(OnKeyDown, this, Key, Shift);
}

bool TWinControl::WindowKeyDown(unsigned key, TShiftState shift) {
  if (IDesignerHook* designer = FindDesigner()) {
    TMessage message{WM_KEYDOWN, key, LPARAM(shift), 0};
    if (designer->IsDesignMsg(this, message)) return true;
  }
  // KeyDown takes the key by reference, and a handler sets it to 0 to say it is used up. True
  // therefore means that the key needs no further handling.
  unsigned k = key;
  KeyDown(k, shift);
  return k == 0;
}

void TWinControl::SetTabOrder(int value) {
  FTabOrder = value;
  if (Parent()) TabChainChanged();
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) list.push_back(w);
  // Negative orders go last, and the stable sort keeps equal orders as they stand in the list.
  // Orders 2, -1, 0, 0 come out as 0, 0, 2, -1, the two zeros in list order.
  std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
    auto key = [](const TWinControl* c) { return c->FTabOrder < 0 ? INT_MAX : c->FTabOrder; };
    return key(a) < key(b);
  });
  return list;
}

TWinControl* TWinControl::FirstTabStop() const {
  for (TWinControl* c : TabList()) {
    const bool stop = c->TakesTab() && c->CanFocus();
    // Depth first, in tab order. A stop is returned before what it holds, unless its
    // ChildrenTabFirst puts the children ahead; then it is returned only if no stop is found
    // inside. Hidden or disabled containers are skipped with their contents.
    if (stop && !c->ChildrenTabFirst()) return c;
    if (!c->Visible() || !c->Enabled()) continue;
    if (TWinControl* inner = c->FirstTabStop()) return inner;
    if (stop) return c;
  }
  return nullptr;
}

void TWinControl::TabChainChanged() {
  if (TForm* form = GetParentForm()) form->UpdateTabChain();
}

TRect TWinControl::FocusMarkRect(const TControl& child) {
  const TRect r = child.BoundsRect();
  // Three pixels of margin hold a frame two pixels wide, which leaves one pixel free around the
  // child.
  return {r.Left - 3, r.Top - 3, r.Right + 3, r.Bottom + 3};
}

void TWinControl::PaintFocusMark(TCanvas& canvas, const TControl& child) const {
  // A dotted frame two pixels wide: black and white in turns of two pixels, seen on any
  // background. It passes under every shown control without a window, whose pixels stay their
  // own.
  const TRect mark = FocusMarkRect(child);
  const TRect clip = canvas.ClipRect();
  auto plot = [&](int x, int y, int along) {
    if (!clip.Contains({x, y})) return;
    for (const TControl* c : FControls)
      if (c->Visible() && !dynamic_cast<const TWinControl*>(c) && c->BoundsRect().Contains({x, y}))
        return;
    // `along` counts from the start of the side: 0 and 1 are black, 2 and 3 white, 4 black again.
    canvas.SetPixel(x, y, (along / 2) % 2 ? clWhite : clBlack);
  };
  for (int ring = 0; ring < 2; ++ring) {
    const TRect r{mark.Left + ring, mark.Top + ring, mark.Right - ring, mark.Bottom - ring};
    for (int x = r.Left; x < r.Right; ++x) {
      plot(x, r.Top, x - r.Left);
      plot(x, r.Bottom - 1, x - r.Left);
    }
    // The corners belong to the horizontal sides, so the vertical ones start one pixel in and end
    // one early.
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
      plot(r.Left, y, y - r.Top);
      plot(r.Right - 1, y, y - r.Top);
    }
  }
}

void TWinControl::TakesTabChanged() {
  if (!FPeer) return;
  const bool stop = TakesTab();
  // Rebuilding the form's tab chain is worthwhile only when the answer differs from what the peer
  // was last told.
  if (stop == FPeerTakesTab) return;
  FPeerTakesTab = stop;
  FPeer->SetTabStop(stop);
  TabChainChanged();
}

void TWinControl::Invalidate() {
  if (FPeer) FPeer->Invalidate(ClientRect());
}

void TWinControl::OwnFocusChanged() {
  // The mark lies outside the child's bounds, so repainting the child alone would leave traces of
  // it.
  if (TControl* child = FocusedChild()) InvalidateRect(FocusMarkRect(*child));
}

void TWinControl::InvalidateRect(const TRect& area) {
  if (FPeer && !area.IsEmpty()) FPeer->Invalidate(area);
}

void TWinControl::Update() {
  if (FPeer) FPeer->Update();
}

void TWinControl::BoundsChanged() {
  if (FPeer) FPeer->SetBounds(BoundsRect());
}

void TWinControl::Resize() {
  // Aligned children are left out, as Realign gives them their place from the new client area.
  for (TControl* c : FControls)
    if (c->Align() == alNone) c->ApplyAnchors(ClientWidth(), ClientHeight());
  Realign();
}

void TWinControl::ChildBoundsChanged() {
  Realign();
}

void TWinControl::Realign() {
  // Placing a child reaches MoveTo, which asks the parent to lay out again; the flag turns those
  // nested calls into nothing.
  if (FAligning) return;
  FAligning = true;
  TRect area = ClientRect();
  AdjustClientRect(area);
  // The order settles the corners: top and bottom take the full width, left and right share the
  // height between, alClient gets the rest. In 200 by 100, a top 20 high and a left 50 wide leave
  // 50..200 by 20..100.
  for (TAlign which : {alTop, alBottom, alLeft, alRight, alClient})
    AlignChildren(area, which);
  // A copy: a child may come or go as it looks again.
  for (TControl* c : std::vector<TControl*>(FControls))
    if (std::find(FControls.begin(), FControls.end(), c) != FControls.end()) c->ParentRealigned();
  FAligning = false;
}

void TWinControl::AlignChildren(TRect& area, TAlign which) {
  for (TControl* c : FControls) {
    if (c->Align() != which || !c->Visible()) continue;
    int w = c->Width(), h = c->Height();
    switch (which) {
    case alTop:
      c->SetBoundsRaw(area.Left, area.Top, area.Width(), h);
      // Uses the height the child ended up with, since its constraints may have altered the one
      // asked for. The other sides do the same.
      area.Top += c->Height();
      break;
    case alBottom:
      c->SetBoundsRaw(area.Left, area.Bottom - h, area.Width(), h);
      area.Bottom -= c->Height();
      break;
    case alLeft:
      c->SetBoundsRaw(area.Left, area.Top, w, area.Height());
      area.Left += c->Width();
      break;
    case alRight:
      c->SetBoundsRaw(area.Right - w, area.Top, w, area.Height());
      area.Right -= c->Width();
      break;
    default:
      // The area does not shrink here, so several alClient children all get the same rectangle and
      // lie over one another.
      c->SetBoundsRaw(area.Left, area.Top, area.Width(), area.Height());
      break;
    }
  }
}

void TWinControl::CaptionChanged() {
  if (FPeer) FPeer->SetText(Caption());
  Invalidate();
}

void TWinControl::ColorChanged() {
  if (FPeer) FPeer->SetColor(Color());
  Invalidate();
}

void TWinControl::FontChanged() {
  if (FPeer) FPeer->SetFont(Font());
  Invalidate();
}

void TWinControl::VisibleChanged() {
  if (FPeer)
    FPeer->SetVisible(Visible());
  else if (Visible() && Parent() && Parent()->HandleAllocated())
    HandleNeeded();
}

void TWinControl::EnabledChanged() {
  if (FPeer) FPeer->SetEnabled(Enabled());
  Invalidate();
}

TControl* TWinControl::GraphicChildAt(TPoint point) const {
  // From the end, because later children are painted over earlier ones. Child windows are passed
  // over, so the result is a control drawn on this window, or null.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
    if (c->BoundsRect().Contains(point)) return c;
  }
  return nullptr;
}

std::string TWinControl::HintAt(TPoint point) const {
  const TControl* under = GraphicChildAt(point);
  for (const TControl* c = under ? under : this; c; c = c->Parent()) {
    // A control with hints off or no hint passes the question to its parent. The first that has
    // one decides, even if its short part before the bar is empty.
    if (!c->ShowHint() || c->Hint().empty()) continue;
    return c->Hint().substr(0, c->Hint().find('|'));
  }
  return {};
}

void TWinControl::PaintWindow(const TSurface& surface, const TRect& clip, int scale) {
  TCanvas canvas;
  canvas.Attach(surface, {0, 0}, clip, scale);
  // An opaque control covers its whole area itself, so filling the background first would be
  // wasted.
  if (!HasStyle(csOpaque)) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(canvas.ClipRect());
  }
  PaintSelf(canvas);
  // Graphic children paint in child order, each on this surface with its own origin and clip.
  // Those outside the clip are passed over first, before the costlier test of their class: a
  // board repaints a circle's rectangle among hundreds of circles.
  for (size_t i = 0; i < FControls.size(); ++i) {
    // At design time hidden controls are drawn as well, so they can still be worked on.
    if (!(FControls[i]->Visible() || IsDesigning())) continue;
    const TRect bounds = FControls[i]->BoundsRect();
    // Bounds are in the control's units and the surface in pixels: at scale 2, bounds of 10..30 by
    // 5..15 cover 20..60 by 10..30.
    const TRect area =
        Intersect(canvas.SurfaceClip(), Rect(bounds.Left * scale, bounds.Top * scale,
                                             bounds.Right * scale, bounds.Bottom * scale));
    if (area.IsEmpty()) continue;
    auto* child = dynamic_cast<TGraphicControl*>(FControls[i]);
    if (!child) continue;
    TCanvas& target = child->Canvas();
    target.Attach(surface, {bounds.Left * scale, bounds.Top * scale}, area, scale);
    struct Detach {
      TCanvas& canvas;
      // The child's canvas outlives this call but the surface may not, so the canvas lets go of it
      // even if Paint throws.
      ~Detach() { canvas.Attach(TSurface{}, {0, 0}, {}); }
    } detach{target};
    child->Paint();
  }
  PaintOverChildren(canvas);
  if (IDesignerHook* designer = FindDesigner()) designer->PaintOver(this, canvas);
}

void TWinControl::PaintChildrenAhead() {
  // A copy: a paint may bring a control to the front, which reorders the list.
  for (TControl* c : std::vector<TControl*>(FControls)) {
    auto* child = dynamic_cast<TWinControl*>(c);
    if (!child || !child->Visible()) continue;
    if (dynamic_cast<TCustomControl*>(child) && child->Width() > 0 && child->Height() > 0) {
      // The picture is thrown away; what remains is whatever the control's paint code prepared on
      // the way. Empty controls are not painted, yet their children are still visited.
      TBitmap scratch(child->Width(), child->Height());
      child->PaintWindow(scratch.Surface(), child->ClientRect());
    }
    child->PaintChildrenAhead();
  }
}

TControl* TWinControl::PointerTarget(TPoint point) {
  TControl* child = GraphicChildAt(point);
  return child ? child : this;
}

void TWinControl::WindowMouseMove(TPoint point, TShiftState shift) {
  TControl* target = PointerTarget(point);
  // Follows the pointer itself, even during a drag, so enter and leave events tell where it really
  // is; the move goes to the captured control.
  SetMouseControl(target);
  // A drag goes on to whoever took the button down here, this window included, over any child.
  if (TControl* captured = CaptureControl();
      captured == this || (captured && captured->Parent() == this))
    target = captured;
  ShowCursorOf(target);
  // Child coordinates count from its own corner, and during a drag they may be negative or beyond
  // its size.
  if (target != this) point = {point.X - target->Left(), point.Y - target->Top()};
  target->MouseMove(shift, point.X, point.Y);
}

void TWinControl::WindowMouseDown(TMouseButton button, TPoint point, TShiftState shift) {
  TControl* target = PointerTarget(point);
  if (target != this) point = {point.X - target->Left(), point.Y - target->Top()};
  // The shift state at a press includes the button that went down; at the release, WindowMouseUp
  // takes it out again.
  target->MouseDown(button, shift | ButtonShift(button), point.X, point.Y);
}

void TWinControl::WindowMouseUp(TMouseButton button, TPoint point, TShiftState shift) {
  TControl* target = CaptureControl();
  // The release belongs to whoever took the press, if that is this window or a child of it;
  // otherwise it goes to what lies under the pointer.
  if (!target || (target != this && target->Parent() != this)) target = PointerTarget(point);
  if (target != this) point = {point.X - target->Left(), point.Y - target->Top()};
  target->MouseUp(button, shift & ~ButtonShift(button), point.X, point.Y);
}

void TWinControl::WindowDblClick(TPoint point, TShiftState shift) {
  TControl* target = PointerTarget(point);
  if (target != this) point = {point.X - target->Left(), point.Y - target->Top()};
  // Without csDoubleClicks the second press raises no double-click event.
  if (target->HasStyle(csDoubleClicks)) target->DblClick(shift | ssLeft, point.X, point.Y);
}

void TWinControl::ShowCursorOf(const TControl* target) {
  if (!FPeer) return;
  // crDefault on a child means it has no cursor of its own, and the window's is shown.
  FPeer->SetCursor(target != this && target->Cursor() != crDefault ? target->Cursor() : Cursor());
}

void TWinControl::WindowMouseLeave() {
  TControl* current = MouseControl();
  // Clears only what belongs to this window. If another window has already reported the pointer,
  // its control stays.
  if (current == this ||
      (current && current->Parent() == this && !dynamic_cast<TWinControl*>(current)))
    SetMouseControl(nullptr);
}

// --- TGraphicControl ---

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Invalidate() {
  // The bounds are already in the parent's coordinates, and the parent's window is where the
  // control is drawn.
  if (Parent()) Parent()->InvalidateRect(BoundsRect());
}

void TGraphicControl::Update() {
  if (Parent()) Parent()->Update();
}

// --- TCustomControl ---

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

void TCustomControl::PaintSelf(TCanvas& canvas) {
  // FCanvas draws on the same surface with the same origin, clip and scale, but only while Paint
  // runs; Detach lets go of the surface afterwards, also when Paint throws.
  FCanvas.Attach(canvas.Surface(), canvas.Origin(), canvas.SurfaceClip(), canvas.Scale());
  struct Detach {
    TCanvas& canvas;
    ~Detach() { canvas.Attach(TSurface{}, {0, 0}, {}); }
  } detach{FCanvas};
  Paint();
}

} // namespace jumpersetup
