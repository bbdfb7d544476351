// Program entry: the application object, the main window from its description, the loop.

#include "app/template.h"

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
  Application->Run();
  DoneApplication();
  return 0;
}
