// Program entry: the application object, the main window from its description, the loop.

#include <iostream>
#include <memory>
#include <string>

#include "app/card_watch.h"
#include "app/template.h"
#include "platform/application.h"
#include "platform/command_line.h"
#include "platform/utf8.h"
#include "setupctrls/card_form.h"

namespace {

// Options that do not go together, reported as the command line reports its own mistakes.
int Misuse(const std::string& message) {
  std::cerr << "jumper-setup: " << message << "\nTry 'jumper-setup --help' for more information.\n";
  return 2;
}

// --check: each fault of the description on standard error in the form compilers use, so that
// an editor can go to it; status 1 when there is any. No window, no display needed.
int Check(const std::string& file) {
  Application->Initialize(TWindowSystem::None);
  int status = 0;
  try {
    for (const TReadFault& fault : TCardForm::Check(TCardFile{file})) {
      std::cerr << PrintableText(file) << ':' << fault.Line << ':' << fault.Column
                << ": error: " << PrintableText(fault.Message) << '\n';
      status = 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "jumper-setup: " << PrintableText(e.what()) << '\n';
    status = 1;
  }
  DoneApplication();
  return status;
}

} // namespace

int main(int argc, char** argv) {
  TCommandLine commandLine({
      .Name = "jumper-setup",
      .Version = JUMPER_SETUP_VERSION,
      .Summary = "Shows how to set the option jumpers of a four-port RS-422/485 PCI serial card.",
      .DesktopFileName = JUMPER_SETUP_APP_ID,
      .IconResources = {"icon-48.png"},
  });
  std::string cardFile, checkFile;
  bool watch = false;
  commandLine.Add({"card", "FILE", "show the card that FILE describes instead of the built-in one",
                   [&](const std::string& value) { cardFile = value; }});
  commandLine.Add({"watch", "",
                   "with --card: show the card anew whenever FILE or a picture it names is saved",
                   [&](const std::string&) { watch = true; }});
  commandLine.Add({"check", "FILE",
                   "read the card description FILE and its pictures without showing them, print "
                   "each fault as FILE:LINE:COLUMN: error: message, and exit",
                   [&](const std::string& value) { checkFile = value; }});
  if (auto status = commandLine.Parse(argc, argv)) return *status;
  if (!checkFile.empty() && (!cardFile.empty() || watch))
    return Misuse("option '--check' goes with no other option of the program");
  if (!checkFile.empty()) return Check(checkFile);
  if (watch && cardFile.empty()) return Misuse("option '--watch' needs '--card FILE'");
  Application->Initialize();
  std::unique_ptr<TCardWatch> cardWatch;
  try {
    if (cardFile.empty()) {
      Application->CreateForm(MainForm);
    } else {
      TCardForm* cardForm = nullptr;
      Application->CreateForm(cardForm, TCardFile{cardFile});
      if (watch) cardWatch = std::make_unique<TCardWatch>(*cardForm, TCardFile{cardFile});
    }
  } catch (...) {
    // A broken description is reported, on standard error and in a dialog, and the program ends
    // without a half-built window.
    try {
      throw;
    } catch (const std::exception& e) {
      std::cerr << "jumper-setup: " << PrintableText(e.what()) << '\n';
    } catch (...) {
      std::cerr << "jumper-setup: unknown error\n";
    }
    Application->HandleException(Application);
    DoneApplication();
    return 1;
  }
#ifdef STOP_AFTER_START_UP
  // Only the start-up benchmark's build: end at the first idle moment after the supporter's
  // set-up (whose own idle handler is gone by then) once the window has painted, its title too.
  MainForm->SetSup->OnReady = [](TObject*) {
    Application->OnIdle = [](TObject*, bool&) {
      if (MainForm->BoardImage1->Painted()) Application->Terminate();
    };
  };
#endif
  Application->Run();
  cardWatch.reset();
  DoneApplication();
  return 0;
}
