#pragma once
// Forms (top-level windows), the application object and the screen.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

class TMainMenu;

enum TFormStyle { fsNormal, fsStayOnTop };
// Border kinds of a form; the first two are also the plain border style of other controls.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poMainFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TCustomControl {
  T_CLASS(TForm)
public:
  // A form without a stored description.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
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

  void Show();
  void Hide();
  void Close();
  bool Active() const { return FActive; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus within this form, firing OnExit and OnEnter along the parent chains.
  void FocusControl(TWinControl* control);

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
  void WindowKey(int key);
  void MenuChanged();
  void ControlRemoved(TControl* control);
  // Fires OnCreate once construction is complete.
  void DoCreate();
  // Runs once the most derived constructor has finished.
  virtual void AfterConstruction() { DoCreate(); }

protected:
  TPeerKind PeerKind() const override { return TPeerKind::Form; }
  void InitializePeer() override;
  void VisibleChanged() override;
  void Resize() override;
  void Notification(TComponent* component, TOperation operation) override;
  IFormPeer* FormPeer() const;

private:
  TRect Margins() const;
  void PlaceForShow();
  void ApplyFrame();
  void ApplyMinimumSize();

  TMainMenu* FMenu = nullptr;
  TFormStyle FFormStyle = fsNormal;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDefaultPosOnly;
  TWindowState FWindowState = wsNormal;
  bool FAutoScroll = true;
  bool FOldCreateOrder = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FActive = false;
  bool FPlaced = false;
  TWinControl* FActiveControl = nullptr;
  bool FFocusing = false;
};

// Message box flags and results.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;
enum TModalResult { mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrYes = IDYES, mrNo = IDNO };

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageBoxFunc = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

class TApplication : public TComponent {
  T_CLASS(TApplication)
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Creates a form owned by the application; the first one becomes the main form.
  template <class T> void CreateForm(T*& reference) {
    reference = nullptr;
    auto* form = new T(this);
    reference = form;
    if (!FMainForm) FMainForm = form;
    form->AfterConstruction();
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  TForm* MainForm() const { return FMainForm; }
  // Reports an exception that escaped an event to the user; the program goes on.
  void HandleException(TObject* Sender, std::exception_ptr error = std::current_exception());
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);
  // Handles whatever is waiting in the queue, then returns.
  void ProcessMessages();
  // Replaces the message box with `func` (tests answer dialogs this way); empty restores it.
  void SetMessageBoxFunc(TMessageBoxFunc func) { FMessageBoxFunc = std::move(func); }

  TIdleEvent OnIdle;
  // Called by the window system layer when the message queue has run empty.
  void Idle();

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FRunning = false;
  TMessageBoxFunc FMessageBoxFunc;
};

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

class TScreen : public TComponent {
  T_CLASS(TScreen)
public:
  using TComponent::TComponent;
  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int index) const { return FForms.at(index); }
  TForm* ActiveForm() const { return FActiveForm; }
  // Tests may fix the screen size; 0 × 0 restores the real screen.
  void SetSizeOverride(int width, int height) { FOverride = {width, height}; }

  // Kept by TForm.
  void AddForm(TForm* form) { FForms.push_back(form); }
  void RemoveForm(TForm* form);
  void SetActiveForm(TForm* form);

private:
  std::vector<TForm*> FForms;
  TForm* FActiveForm = nullptr;
  TPoint FOverride;
};

extern TApplication* Application;
extern TScreen* Screen;

// The program's last step: frees the application object, which frees every form it owns, while
// the toolkit is still whole. Not called, the objects are simply left to the end of the process.
void DoneApplication();
