// Program entry: the kit's card program, whose own page is the built-in card of TMainForm, with
// the card designer as a mode of its own.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/template.h"
#include "designer/design_session.h"
#include "designer/design_window.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"
#include "setupctrls/card_checks.h"
#include "setupctrls/card_program.h"

namespace jumpersetup {

namespace {

// The page of FILE open for designing, or a new card begun from a photograph the user chooses
// when FILE does not exist yet; null when the user chose none. The card's checks run on it as
// --check runs them, so that their warnings show where they belong.
std::unique_ptr<TDesignSession> OpenForDesign(const std::string& file) {
  std::unique_ptr<TDesignSession> session;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    session = std::make_unique<TDesignSession>(file);
  } else {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("The Card's Photograph");
    dialog.SetFilter("JPEG pictures|*.jpg;*.jpeg|All files|*");
    dialog.SetOptions(ofFileMustExist);
    if (!dialog.Execute()) return nullptr;
    session = TDesignSession::NewCard(file, dialog.FileName());
  }
  session->SetMeaningChecks([](const std::string& text, const TResourceReader& pictures) {
    return CheckCard(text, pictures);
  });
  return session;
}

// --design: a description that does not read is reported on standard error and in a dialog, and
// the program ends without a window.
int Design(const std::string& file) {
  try {
    std::unique_ptr<TDesignSession> session = OpenForDesign(file);
    if (!session) return 0;
    TDesignWindow* designer = nullptr;
    Application->CreateForm(designer, std::move(session));
  } catch (const std::exception& e) {
    std::cerr << "jumper-setup: " << PrintableText(e.what()) << '\n';
    Application->HandleException(Application);
    return 1;
  }
  Application->Run();
  return 0;
}

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  std::string designFile;
  return RunCardProgram(
      argc, argv,
      {
          .Info =
              {
                  .Name = "jumper-setup",
                  .Version = JUMPER_SETUP_VERSION,
                  .Summary = "Shows how to set the option jumpers of a four-port RS-422/485 PCI "
                             "serial card.",
                  .DesktopFileName = JUMPER_SETUP_APP_ID,
                  .IconResources = {"icon-48.png"},
              },
          .Options = {{"design", "FILE",
                       "open the card description FILE in the card designer; a FILE that does not "
                       "exist yet is a new card, begun from a photograph",
                       [&](const std::string& value) { designFile = value; }}},
          .Modes = {{.Option = "design",
                     .Chosen = [&] { return !designFile.empty(); },
                     .Run = [&] { return Design(designFile); }}},
          .OwnPage =
              [] {
                Application->CreateForm(MainForm);
#ifdef STOP_AFTER_START_UP
                // Only the start-up benchmark's build: end at the first idle moment after the
                // supporter's set-up (whose own idle handler is gone by then) once the window
                // has painted, its title too.
                MainForm->SetSup->OnReady = [](TObject*) {
                  Application->OnIdle = [](TObject*, bool&) {
                    if (MainForm->BoardImage1->Painted()) Application->Terminate();
                  };
                };
#endif
                return static_cast<TForm*>(MainForm);
              },
      },
      TCardForm::PageClass());
}
