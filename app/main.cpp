// Program entry: the kit's card program, whose own page is the built-in card of TMainForm.

#include "app/template.h"
#include "platform/application.h"
#include "setupctrls/card_program.h"

int main(int argc, char** argv) {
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
