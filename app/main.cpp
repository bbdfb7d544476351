// Program entry: the application object, the main window from its description, the loop.

#include <iostream>
#include <string>

#include "app/template.h"
#include "platform/application.h"
#include "platform/command_line.h"
#include "setupctrls/card_form.h"

int main(int argc, char** argv) {
  TCommandLine commandLine({
      .Name = "jumper-setup",
      .Version = JUMPER_SETUP_VERSION,
      .Summary = "Shows how to set the option jumpers of a four-port RS-422/485 PCI serial card.",
      .DesktopFileName = JUMPER_SETUP_APP_ID,
      .IconResources = {"icon-48.png"},
  });
  std::string cardFile;
  commandLine.Add({"card", "FILE", "show the card that FILE describes instead of the built-in one",
                   [&](const std::string& value) { cardFile = value; }});
  if (auto status = commandLine.Parse(argc, argv)) return *status;
  Application->Initialize();
  try {
    if (cardFile.empty()) {
      Application->CreateForm(MainForm);
    } else {
      TCardForm* cardForm = nullptr;
      Application->CreateForm(cardForm, TCardFile{cardFile});
    }
  } catch (...) {
    // A broken description is reported, on standard error and in a dialog, and the program ends
    // without a half-built window.
    try {
      throw;
    } catch (const std::exception& e) {
      std::cerr << "jumper-setup: " << e.what() << '\n';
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
  DoneApplication();
  return 0;
}
