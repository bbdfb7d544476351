#pragma once
// Visual controls: the control base, windowed controls, graphic (windowless) controls.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/enum_names.h"
#include "platform/graphics.h"
#include "platform/messages.h"
#include "platform/toolkit_types.h"

namespace jumpersetup {

class TWinControl;
class TForm;
class TPopupMenu;
class IDesignerHook;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
inline constexpr TEnumName<TAlign> AlignNames[] = {T_ENUM_NAME(alNone),   T_ENUM_NAME(alTop),
                                                   T_ENUM_NAME(alBottom), T_ENUM_NAME(alLeft),
                                                   T_ENUM_NAME(alRight),  T_ENUM_NAME(alClient)};
static_assert(NamesEveryValue(AlignNames, alClient));

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
inline constexpr TEnumName<TAnchorKind> AnchorKindNames[] = {
    T_ENUM_NAME(akLeft), T_ENUM_NAME(akTop), T_ENUM_NAME(akRight), T_ENUM_NAME(akBottom)};
static_assert(NamesEveryFlag(AnchorKindNames, akBottom));
using TAnchors = unsigned;

enum TControlStyleFlag : unsigned {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csClickEvents = 1u << 2,
  csSetCaption = 1u << 3,
  csOpaque = 1u << 4,
  csDoubleClicks = 1u << 5,
  csFixedWidth = 1u << 6,
  csFixedHeight = 1u << 7,
  csReplicatable = 1u << 8,
  csFramed = 1u << 9,
};
using TControlStyle = unsigned;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
inline constexpr TEnumName<TAlignment> AlignmentNames[] = {
    T_ENUM_NAME(taLeftJustify), T_ENUM_NAME(taRightJustify), T_ENUM_NAME(taCenter)};
static_assert(NamesEveryValue(AlignmentNames, taCenter));

// Border kinds of a form; a plain control's border style takes only the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
inline constexpr TEnumName<TFormBorderStyle> FormBorderStyleNames[] = {
    T_ENUM_NAME(bsNone),   T_ENUM_NAME(bsSingle),     T_ENUM_NAME(bsSizeable),
    T_ENUM_NAME(bsDialog), T_ENUM_NAME(bsToolWindow), T_ENUM_NAME(bsSizeToolWin)};
static_assert(NamesEveryValue(FormBorderStyleNames, bsSizeToolWin));
using TBorderStyle = TFormBorderStyle;

// Reading order; kept for descriptions, everything here is laid out left to right.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
inline constexpr TEnumName<TBiDiMode> BiDiModeNames[] = {
    T_ENUM_NAME(bdLeftToRight), T_ENUM_NAME(bdRightToLeft), T_ENUM_NAME(bdRightToLeftNoAlign),
    T_ENUM_NAME(bdRightToLeftReadingOnly)};
static_assert(NamesEveryValue(BiDiModeNames, bdRightToLeftReadingOnly));

// What a control is to assistive technology (a screen reader): Default leaves it to the kind of
// window the control stands on.
enum class TAccessibleRole { Default, Window, Pane, Picture, Label, Button, Splitter, ToolBar };

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// The flag of a mouse button among the shift state's.
TShiftState ButtonShift(TMouseButton button);
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a virtual key code; a handler that sets it to 0 has used the key.
using TKeyEvent = std::function<void(TObject* Sender, unsigned& Key, TShiftState Shift)>;
// Asked before a control takes a new size; clearing Resize keeps the old size.
using TCanResizeEvent =
    std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
// Asked for the size limits each time a control takes a new size; 0 means no limit.
using TConstrainedResizeEvent = std::function<void(TObject* Sender, int& MinWidth, int& MinHeight,
                                                   int& MaxWidth, int& MaxHeight)>;

// Limits on a control's size; 0 means no limit.
class TSizeConstraints {
public:
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int value) { Set(FMinWidth, value); }
  void SetMinHeight(int value) { Set(FMinHeight, value); }
  void SetMaxWidth(int value) { Set(FMaxWidth, value); }
  void SetMaxHeight(int value) { Set(FMaxHeight, value); }
  void Apply(int& width, int& height) const;
  std::function<void()> OnChange;

private:
  void Set(int& field, int value);
  int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

class TControl : public TComponent {
  T_CLASS(TControl)
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* value);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  // Raises EComponentError, changing nothing, when an edge would lie beyond ±MaxCoordinate.
  virtual void SetBounds(int left, int top, int width, int height);
  static constexpr int MaxCoordinate = 32767;
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }
  virtual void SetClientWidth(int value) { SetWidth(value); }
  virtual void SetClientHeight(int value) { SetHeight(value); }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // The client area's origin on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself and through every parent.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);
  TSizeConstraints& Constraints() { return FConstraints; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  bool HasStyle(TControlStyleFlag flag) const { return FControlStyle & flag; }

  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool value);
  // Lets a control change a proposed size; answering false keeps the old size.
  virtual bool CanAutoSize(int& newWidth, int& newHeight);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);

  // The tool tip: the text before the first "|", shown while ShowHint is on.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }
  // ShowHint, Ctl3D and BiDiMode follow the parent's while their Parent... flag is on; setting
  // another value switches the flag off, and switching it off keeps the value the control has.
  bool ShowHint() const;
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FShowHint.FromParent; }
  void SetParentShowHint(bool value);
  // A three-dimensional look for borders.
  bool Ctl3D() const;
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return FCtl3D.FromParent; }
  void SetParentCtl3D(bool value);
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FBiDiMode.FromParent; }
  void SetParentBiDiMode(bool value);
  // Kept for descriptions; cleared when the menu is freed.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);
  // The pointer's shape over the control; crDefault takes its parent window's.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  // Whether the control has the pointer captured: it took the left button down and gets every
  // move until the release, wherever the pointer goes.
  bool MouseCapture() const;

  virtual void Click();
  // A click asked for by the keyboard or an assistive tool, as one of the pointer: it reaches
  // Click only on an enabled control that takes clicks. The pointer's own clicks come through
  // here too, so all three do the same.
  void PerformClick();
  virtual void Invalidate();
  virtual void Update();
  void Repaint();
  void BringToFront();
  // Delivers a message synchronously to this control's message handling.
  LRESULT Perform(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& message);

  // The form this control stands on, or null.
  TForm* GetParentForm() const;

  // What a screen reader tells of the control: its role, a short name (by default what its
  // parent calls it, else the caption of a label beside it that names it, else its own caption,
  // without "&"), a description (the hint's long part) and, for a control that shows a setting,
  // that setting in words.
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::Default; }
  virtual std::string AccessibleName() const;
  virtual std::string AccessibleDescription() const;
  virtual std::string AccessibleValue() const { return {}; }
  // The one action a screen reader may do on a control without a window of its own; it does
  // what a click does.
  virtual bool HasAccessibleAction() const { return false; }
  virtual void DoAccessibleAction() {}
  // The control this one's caption names for a screen reader (a label's FocusControl).
  virtual const TControl* NamedControl() const { return nullptr; }
  // Tells a screen reader that the keyboard came to the control, or that what it tells of the
  // control changed; nothing while no reader listens.
  void NotifyAccessible(TAccessibleEvent event);
  // Has a screen reader say a text at once, as news from the control's window, wherever the
  // keyboard is.
  void Announce(const std::string& text);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;

  // The pointer's events in client coordinates, called by the window system layer; not for
  // application code. In the design state each is offered to the form's designer first, as a
  // message (see IDesignerHook), and one it takes goes no further.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void DblClick(TShiftState shift, int x, int y);
  // The designer that messages for this control go to first: the nearest one of the forms it
  // stands on, while the control is in the design state; null otherwise.
  IDesignerHook* FindDesigner() const;

protected:
  void Notification(TComponent* component, TOperation operation) override;
  // The accessible name, else the caption of the form the control stands on: a text area or a
  // status bar has no caption of its own.
  std::string NameOrFormCaption() const;
  virtual void Changed() {}
  virtual void Resize() {}
  // The control moved or changed size.
  virtual void BoundsChanged() {}
  // A size limit changed: the control's size is fitted to the new limits at once.
  virtual void ConstraintsChanged() { SetBounds(FLeft, FTop, FWidth, FHeight); }
  virtual void CaptionChanged() { Invalidate(); }
  virtual void ColorChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() { Invalidate(); }
  // The alignment changed; the parent lays its children out again after this.
  virtual void AlignChanged() {}
  // The pointer's events once the designer has let them through; they fire the events.
  virtual void DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void DoMouseMove(TShiftState Shift, int X, int Y);
  virtual void DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The window this control stands on has come to exist: its parent's window was just made, or
  // the control moved onto a parent that has one.
  virtual void ParentWindowCreated() {}
  // The control came onto a form, by itself or inside a parent that moved there; it left its old
  // place first, whose form forgot what it had told. A control tells its new form here what the
  // form needs to know of it (a button whether it answers Enter or Esc).
  virtual void PlacedOnForm(TForm& form) { (void)form; }
  // The parent has laid out its aligned children anew: it changed size, or one of them came,
  // went or changed size. A control that sizes itself to the room its parent leaves looks again.
  virtual void ParentRealigned() {}
  // Re-fits the control to its content when AutoSize is on.
  void AdjustSize();
  void ParentFontChanged();
  void ParentColorChanged();
  void RequestAlign();
  // Records where the control stands against its parent's size; anchors work from it.
  void UpdateAnchorRules();
  void ApplyAnchors(int parentWidth, int parentHeight);
  void SetBoundsRaw(int left, int top, int width, int height);
  // The control and its windowed descendants repaint: something they all draw with changed.
  void InvalidateTree();

  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;

private:
  friend class TWinControl;
  template <class V> struct TFromParent {
    V Value;
    bool FromParent = true;
  };
  template <class V> V Inherited(TFromParent<V> TControl::*field) const;
  template <class V> bool SetInherited(TFromParent<V> TControl::*field, V value);
  template <class V> bool SetFromParent(TFromParent<V> TControl::*field, bool value);
  // The size the control may take instead of the one asked for.
  void CheckNewSize(int& width, int& height);
  // PlacedOnForm for the control and every control inside it.
  void PlacedOnFormTree(TForm& form);
  void MoveTo(int left, int top, int width, int height);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors = akLeft | akTop;
  TSizeConstraints FConstraints;
  bool FAutoSize = false;
  std::string FCaption;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TFont FFont;
  bool FParentFont = true;
  bool FSettingFont = false;
  std::string FHint;
  TFromParent<bool> FShowHint{false};
  TFromParent<bool> FCtl3D{true};
  TFromParent<TBiDiMode> FBiDiMode{bdLeftToRight};
  TPopupMenu* FPopupMenu = nullptr;
  TCursor FCursor = crDefault;
  bool FMousePressed = false;
  TRect FAnchorRect;
  TPoint FAnchorParentSize{-1, -1};
};

// A control that has a window of its own and may hold other controls.
class TWinControl : public TControl, public TMessageTarget {
  T_CLASS(TWinControl)
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(index); }
  int IndexOfControl(const TControl* control) const;
  // Its child controls, in child order.
  void GetChildren(const std::function<void(TComponent*)>& proc) const override;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  // The control's window handle; creates the window on first use.
  HWND Handle();
  bool HandleAllocated() const { return FPeer != nullptr; }
  void HandleNeeded();
  IWindowPeer* Peer() const { return FPeer.get(); }
  void Dispatch(TMessage& message) override { WndProc(message); }

  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // Controls with a tab order come first among their siblings, lowest first; those without
  // follow in creation order. Focus moves by Tab in that order.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int value);
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;
  // The first windowed descendant, depth first in tab order, that Tab stops at and that can take
  // the focus now; null when there is none.
  TWinControl* FirstTabStop() const;
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;

  void SetParent(TWinControl* value) override;
  void Invalidate() override;
  void Update() override;
  // Lays out the aligned children within the client area.
  void Realign();

  // The window system asks a windowed control to paint the area `clip` of `surface`; at a scale
  // k, the surface has k pixels to each of the control's in each direction (a screen of twice
  // the density), and clip is in those.
  void PaintWindow(const TSurface& surface, const TRect& clip, int scale = 1);
  // Whether the control paints its own pixels on a screen of twice the density (a photograph at
  // twice the resolution), rather than leaving the window system to enlarge them.
  virtual bool PaintsAtScreenDensity() const { return false; }
  // Paints each visible windowed descendant that paints itself once, into a scratch bitmap, so
  // that what controls set up or move at their first paint is settled before the window system
  // first shows them.
  void PaintChildrenAhead();
  // The topmost visible graphic child at a client point, or null.
  TControl* GraphicChildAt(TPoint point) const;
  // The tool tip at a client point: the short hint of the nearest control, from the one under
  // the point up through its parents, that shows a hint. Empty when there is none.
  std::string HintAt(TPoint point) const;
  void InvalidateRect(const TRect& area);

  // Pointer events from the window system, in client coordinates, with the keys and buttons held
  // (a press adds its own button, a release takes it away): they find the graphic child under the
  // pointer, keep the control under the pointer and its cursor up to date and deliver the event.
  void WindowMouseMove(TPoint point, TShiftState shift = 0);
  void WindowMouseDown(TMouseButton button, TPoint point, TShiftState shift = 0);
  void WindowMouseUp(TMouseButton button, TPoint point, TShiftState shift = 0);
  void WindowDblClick(TPoint point, TShiftState shift = 0);
  void WindowMouseLeave();
  // Shows the cursor of `target` (this control or a graphic child of it) over the window.
  void ShowCursorOf(const TControl* target);
  // A key pressed while this control has the focus; true when the control used it. Tab and
  // shift+Tab are offered too, before they move the focus on.
  bool WindowKeyDown(unsigned key, TShiftState shift);

  // The name and description a screen reader gives a child control; empty leaves them to the
  // child.
  virtual std::string AccessibleNameOf(const TControl& child) const {
    (void)child;
    return {};
  }
  virtual std::string AccessibleDescriptionOf(const TControl& child) const {
    (void)child;
    return {};
  }
  // The child controls in the order a screen reader reads them; child order unless the control
  // has an order of its own.
  virtual std::vector<TControl*> AccessibleOrder() const { return FControls; }
  // A control may take the keyboard for controls without a window drawn on it (a board's
  // circles): those it may take it for, and the one it is on, which a screen reader is told of
  // as focused in its place while it has the focus. None by default.
  virtual bool ChildTakesFocus(const TControl& child) const {
    (void)child;
    return false;
  }
  virtual TControl* FocusedChild() const { return nullptr; }
  // Whether Tab stops at the control's own window: its TabStop unless it takes the keyboard for
  // controls without a window. Such a control may come after the controls inside it in the
  // order of Tab (a panel's drawings after its list).
  virtual bool TakesTab() const { return FTabStop; }
  virtual bool ChildrenTabFirst() const { return false; }
  // Where the focus mark around a child without a window lies, in client coordinates: a frame
  // outside the child, so that the child's own pixels never change.
  static TRect FocusMarkRect(const TControl& child);

  // Whether Enter clicks the control while it has the focus, before the form's default button
  // does: a button the user is on.
  virtual bool ClicksOnEnter() const { return false; }

  // Called by the focus machinery of the form.
  virtual void DoEnter() { Fire(OnEnter, this); }
  virtual void DoExit() { Fire(OnExit, this); }
  // The control's own window took or lost the focus: the focus mark of the child it is on comes
  // or goes. Nothing else is painted again for it.
  void OwnFocusChanged();

protected:
  virtual TPeerKind PeerKind() const { return TPeerKind::Custom; }
  // The part of the client area that aligned children share.
  virtual void AdjustClientRect(TRect& rect) const { (void)rect; }
  // Hands the control's state to a freshly made window.
  virtual void InitializePeer();
  virtual void PaintSelf(TCanvas& canvas) { (void)canvas; }
  // Paints over the graphic children, after they painted (a focus mark beside one of them).
  virtual void PaintOverChildren(TCanvas& canvas) { (void)canvas; }
  // The focus mark around a child without a window, the one the keyboard is on.
  void PaintFocusMark(TCanvas& canvas, const TControl& child) const;
  // Fires OnKeyDown; a control that answers keys handles those OnKeyDown left to it.
  virtual void KeyDown(unsigned& Key, TShiftState Shift);
  void CaptionChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void Resize() override;
  void BoundsChanged() override;
  virtual void ParentPeerChanged();
  // A child control moved or changed size, came, went, or was shown or hidden.
  virtual void ChildChanged(TControl* child) { (void)child; }
  void DestroyPeer();
  // Tells the form that its windows' focus order may have changed.
  void TabChainChanged();
  // Hands a changed TakesTab to the window, and to the form's order of Tab.
  void TakesTabChanged();

private:
  friend class TControl;
  void ChildBoundsChanged();
  TControl* PointerTarget(TPoint point);
  void AlignChildren(TRect& area, TAlign which);

  std::vector<TControl*> FControls;
  std::unique_ptr<IWindowPeer> FPeer;
  int FTabOrder = -1;
  bool FTabStop = false;
  bool FPeerTakesTab = false; // what the window was last told
  bool FAligning = false;
};

// A control without a window: it paints on its parent's surface.
class TGraphicControl : public TControl {
  T_CLASS(TGraphicControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  // During a paint this is the parent's back buffer, with this control's origin and clip.
  TCanvas& Canvas() { return FCanvas; }
  virtual void Paint() {}
  void Invalidate() override;
  void Update() override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Picture; }

private:
  TCanvas FCanvas;
};

// A windowed control that paints itself.
class TCustomControl : public TWinControl {
  T_CLASS(TCustomControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas& Canvas() { return FCanvas; }
  virtual void Paint() {}
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Pane; }

protected:
  void PaintSelf(TCanvas& canvas) override;

private:
  TCanvas FCanvas;
};

// Focus marks show once the keyboard has been used, as desktops show them, so that a pointer's
// user sees the controls unmarked; the window system sets this at the first key press. Changing
// it repaints the focused control of every form.
bool FocusMarksShown();
void SetFocusMarksShown(bool value);

// The control under the pointer; changing it sends CM_MOUSELEAVE and CM_MOUSEENTER (WParam 0).
TControl* MouseControl();
void SetMouseControl(TControl* control);
// The control that took the left button down and gets its release.
TControl* CaptureControl();

} // namespace jumpersetup
