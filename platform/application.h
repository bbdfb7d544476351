#pragma once
// The application object, the screen and message boxes.

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"

namespace jumpersetup {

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
using TMessageBoxFunc =
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

class TApplication : public TComponent {
  T_CLASS(TApplication)
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Without a window system, nothing is shown and no display is needed: for a program that only
  // reads (a description and its pictures) and reports.
  void Initialize(TWindowSystem windowSystem = TWindowSystem::Display);
  // Creates a form owned by the application, passing `args` on to its constructor; the first
  // one becomes the main form.
  template <class T, class... A> void CreateForm(T*& reference, A&&... args) {
    reference = nullptr;
    auto* form = new T(this, std::forward<A>(args)...);
    reference = form;
    FormMade(form);
  }
  // Takes a form made elsewhere with the application as owner as CreateForm takes those it
  // makes: the first becomes the main form, and the form's construction ends (its OnCreate).
  void FormMade(TForm* form) {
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
  // The screen's size changed: each form hears WM_DISPLAYCHANGE, in creation order. Called by
  // the window system layer, and by tests after a new size override.
  void SizeChanged();
  // The desktop's colours changed: each form, and every control on it, hears WM_SYSCOLORCHANGE
  // and paints anew. Called by the window system layer.
  void SystemColorsChanged();

  // Kept by TForm.
  void AddForm(TForm* form) { FForms.push_back(form); }
  void RemoveForm(TForm* form);
  void SetActiveForm(TForm* form);

private:
  void Broadcast(unsigned message);

  std::vector<TForm*> FForms;
  TForm* FActiveForm = nullptr;
  TPoint FOverride;
};

extern TApplication* Application;
extern TScreen* Screen;

// The program's last step: frees the application object, which frees every form it owns, while
// the toolkit is still whole. Not called, the objects are simply left to the end of the process.
void DoneApplication();

} // namespace jumpersetup
