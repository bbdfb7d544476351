// Program entry: the application object, the main window from its description, the loop.

#include "app/template.h"
#include "platform/application.h"

int main() {
  Application->Initialize();
  try {
    Application->CreateForm(MainForm);
  } catch (...) {
    // A broken description is reported, and the program ends without a half-built window.
    Application->HandleException(Application);
    DoneApplication();
    return 1;
  }
#ifdef STOP_AFTER_FIRST_PAINT
  // Only the start-up benchmark's build: end once the window has painted and the queue is empty.
  Application->OnIdle = [](TObject*, bool&) {
    if (MainForm->BoardImage1->Painted()) Application->Terminate();
  };
#endif
  Application->Run();
  DoneApplication();
  return 0;
}
