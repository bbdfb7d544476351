#pragma once
// Forms: top-level windows.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/enum_names.h"

namespace jumpersetup {

class TMainMenu;

enum TFormStyle { fsNormal, fsStayOnTop };
inline constexpr TEnumName<TFormStyle> FormStyleNames[] = {T_ENUM_NAME(fsNormal),
                                                           T_ENUM_NAME(fsStayOnTop)};
static_assert(NamesEveryValue(FormStyleNames, fsStayOnTop));
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poMainFormCenter
};
inline constexpr TEnumName<TPosition> PositionNames[] = {
    T_ENUM_NAME(poDesigned),        T_ENUM_NAME(poDefault),      T_ENUM_NAME(poDefaultPosOnly),
    T_ENUM_NAME(poDefaultSizeOnly), T_ENUM_NAME(poScreenCenter), T_ENUM_NAME(poMainFormCenter)};
static_assert(NamesEveryValue(PositionNames, poMainFormCenter));
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
inline constexpr TEnumName<TWindowState> WindowStateNames[] = {
    T_ENUM_NAME(wsNormal), T_ENUM_NAME(wsMinimized), T_ENUM_NAME(wsMaximized)};
static_assert(NamesEveryValue(WindowStateNames, wsMaximized));
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// What a button answers anywhere on its form: Enter as the default button, Esc as the cancel one.
enum TButtonRole : unsigned { brDefault = 1u << 0, brCancel = 1u << 1 };
using TButtonRoles = unsigned;

// A form's designer. While a control on the form is in the design state, every message for it is
// offered to the designer first, and a message the designer takes goes no further: the control's
// own handling and its events never see it. The messages are those given to Perform
// (CM_MOUSEENTER and the rest), and the pointer and the keyboard as messages:
//   WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
//   WM_MBUTTONDOWN, WM_MBUTTONUP: WParam the TShiftState, LParam the point in the Sender's client
//   coordinates (LParamToPoint); the capture is taken and given back as without a designer;
//   WM_KEYDOWN for a focused windowed control: WParam the virtual key, LParam the TShiftState.
class IDesignerHook {
public:
  virtual ~IDesignerHook() = default;
  // True when the designer took the message; it may set Message.Result.
  virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
  // Draws over a designed windowed control after it and its graphic children painted (the
  // designer's outlines and handles), on its canvas in its client coordinates.
  virtual void PaintOver(TWinControl* Sender, TCanvas& Canvas) {
    (void)Sender;
    (void)Canvas;
  }
};

class TForm : public TCustomControl {
  T_CLASS(TForm)
public:
  // A form without a stored description.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  // Fires OnDestroy while the form, and whatever class derives from it, still exists.
  void BeforeDestruction() override;

  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TPosition Position() const { return FPosition; }
  // Takes effect at once on a window that exists already.
  void SetPosition(TPosition value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;
  TPoint ClientOrigin() const override;
  // Fits the client area to the visible children once, when switched on.
  void SetAutoSize(bool value) override;
  // Asks the window system, once the events at hand are handled and without waiting, for the
  // frame a window of this style standing over the main window will get: the first such window
  // made later finds the answer in instead of waiting for it.
  static void AskFrameAhead(TFormBorderStyle style);
  // The same question at once: for a window made before the main window's first picture, whose
  // answer the window system then sends while the main window is shown.
  static void AskFrameNow(TFormBorderStyle style);

  void Show();
  // Whether showing the window makes it the active one (the default); a window shown beside the
  // one the user works in, as a preview, leaves the keyboard there.
  bool ActivatesOnShow() const { return FActivatesOnShow; }
  void SetActivatesOnShow(bool value) { FActivatesOnShow = value; }
  void Hide();
  void Close();
  // Activates the window; the focus goes back to the form's own focused control, which neither
  // leaves nor enters.
  void SetFocus() override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Window; }
  bool Active() const { return FActive; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // What a control on the form answers as a button (none: the form forgets it). A button tells
  // the form whenever its roles change and whenever it comes onto the form; the form forgets it
  // when it leaves. Of several with a role, the first in child order that can take the focus
  // answers.
  void SetButtonRoles(TWinControl* button, TButtonRoles roles);
  // Moves the focus within this form, firing OnExit and OnEnter along the parent chains.
  void FocusControl(TWinControl* control);

  // The designer of the controls on this form, or of controls in the design state moved onto it;
  // not owned, and cleared by whoever set it before it goes.
  IDesignerHook* Designer() const { return FDesigner; }
  void SetDesigner(IDesignerHook* value) { FDesigner = value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;

  void WndProc(TMessage& message) override;

  // Called by the window system layer; not for application code.
  void WindowActivated(bool active);
  void WindowFocusChanged(TWinControl* control);
  void WindowCloseRequested() { Close(); }
  void WindowMoved(const TRect& frame);
  // The window manager framed the window otherwise than foretold: the client area keeps the size
  // the form gave it, so the outer size and its limits change by the difference.
  void WindowReframed(const TRect& frame);
  void WindowKey(int key);
  void MenuChanged();
  void ControlRemoved(TControl* control);
  // Hands the Tab order of every windowed control on the form to the window system.
  void UpdateTabChain();
  // Fires OnCreate once construction is complete.
  void DoCreate();
  // Runs once the most derived constructor has finished.
  virtual void AfterConstruction() { DoCreate(); }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::Form; }
  void InitializePeer() override;
  void VisibleChanged() override;
  void Resize() override;
  void ConstraintsChanged() override;
  void Notification(TComponent* component, TOperation operation) override;
  IFormPeer* FormPeer() const;

private:
  TRect Margins() const;
  // The application's main window, which every other window stands over; none for the main one.
  TForm* OwnerWindow() const;
  TWindowRole Role() const;
  void PlaceForShow();
  void ApplyFrame();
  void ApplyMinimumSize();
  bool SystemPlacement() const { return FPosition == poDefault || FPosition == poDefaultPosOnly; }
  TWinControl* ButtonFor(TButtonRole role) const;

  TMainMenu* FMenu = nullptr;
  TFormStyle FFormStyle = fsNormal;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FAutoScroll = true;
  bool FOldCreateOrder = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FActive = false;
  bool FActivatesOnShow = true;
  bool FPlaced = false;
  // The frame its size was reckoned with before it had a window.
  mutable std::optional<TRect> FExpectedMargins;
  TWinControl* FActiveControl = nullptr;
  bool FFocusing = false;
  IDesignerHook* FDesigner = nullptr;
  // The buttons on the form that told it of a role, in the order they told it.
  std::vector<std::pair<TWinControl*, TButtonRoles>> FButtons;
};

} // namespace jumpersetup
