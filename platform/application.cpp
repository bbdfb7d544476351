#include "platform/application.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/guard.h"
#include "platform/utf8.h"

namespace jumpersetup {

// --- TScreen ---

int TScreen::Width() const {
  return FOverride.X > 0 ? FOverride.X : backend::ScreenRect().Width();
}
int TScreen::Height() const {
  return FOverride.Y > 0 ? FOverride.Y : backend::ScreenRect().Height();
}

TRect TScreen::WorkAreaRect() const {
  return FOverride.X > 0 ? Rect(0, 0, FOverride.X, FOverride.Y) : backend::WorkArea();
}

void TScreen::RemoveForm(TForm* form) {
  // The latest forms go first: looked for from the end.
  if (auto it = std::find(FForms.rbegin(), FForms.rend(), form); it != FForms.rend())
    FForms.erase(std::next(it).base());
  if (FActiveForm == form) FActiveForm = nullptr;
}

void TScreen::SizeChanged() {
  Broadcast(WM_DISPLAYCHANGE);
}

void TScreen::SystemColorsChanged() {
  Broadcast(WM_SYSCOLORCHANGE);
}

void TScreen::Broadcast(unsigned message) {
  // A copy: a form may come or go while it answers.
  for (TForm* form : std::vector<TForm*>(FForms))
    if (std::find(FForms.begin(), FForms.end(), form) != FForms.end())
      Guarded(form, [&] { form->Perform(message, 0, 0); });
}

void TScreen::SetActiveForm(TForm* form) {
  if (form == FActiveForm) return;
  TForm* old = FActiveForm;
  FActiveForm = form;
  // Focus moving between two forms of ours deactivates the one and activates the other.
  if (old) Guarded(old, [&] { old->Perform(CM_DEACTIVATE); });
  if (form && form == FActiveForm) Guarded(form, [&] { form->Perform(CM_ACTIVATE); });
}

// --- TApplication ---

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

// The forms go while the application is still whole: as they go, they and their components may
// still ask it for its main form or its idle handler.
TApplication::~TApplication() {
  DestroyComponents();
}

namespace {
void IdleHook() {
  if (Application) Application->Idle();
}
} // namespace

void TApplication::Initialize(TWindowSystem windowSystem) {
  backend::Initialize(windowSystem);
  SetExceptionReporter(
      [this](TObject* sender, std::exception_ptr error) { HandleException(sender, error); });
  backend::SetIdleHook(&IdleHook);
}

void TApplication::Run() {
  if (!FMainForm || FTerminated) return;
  FRunning = true;
  FMainForm->Show();
  if (!FTerminated) backend::RunLoop();
  FRunning = false;
}

void TApplication::Terminate() {
  FTerminated = true;
  backend::Quit();
}

void TApplication::ProcessMessages() {
  backend::ProcessEvents();
}

void TApplication::Idle() {
  if (!OnIdle) return;
  bool done = true;
  // A copy: the handler may clear or replace OnIdle while it runs.
  TIdleEvent handler = OnIdle;
  Guarded(this, [&] { handler(this, done); });
  // Not done: come back as soon as the queue is empty again.
  if (!done) backend::PostTask([] {});
}

void TApplication::HandleException(TObject*, std::exception_ptr error) {
  std::string text = "Unknown error";
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = PrintableText(e.what()); // it may quote outside text
  } catch (...) {
  }
  MessageBox(text, "Error", MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (FMessageBoxFunc) return FMessageBoxFunc(text, caption, flags);
  return backend::ShowMessageBox(text, caption, flags);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  static const char* const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
  static const unsigned icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION,
                                   MB_ICONQUESTION, 0};
  unsigned flags = MB_OK;
  if ((buttons & mbYes) && (buttons & mbNo))
    flags = (buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if ((buttons & mbOK) && (buttons & mbCancel))
    flags = MB_OKCANCEL;
  return Application->MessageBox(text, captions[type], flags | icons[type]);
}

// --- the two globals ---

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
// Made before anything else runs, so that forms can be created from the first line of main.
struct TPlatformUnits {
  TPlatformUnits() {
    Screen = new TScreen(nullptr);
    Application = new TApplication(nullptr);
  }
};
TPlatformUnits gUnits;
} // namespace

void DoneApplication() {
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  backend::Finalize();
}

} // namespace jumpersetup
