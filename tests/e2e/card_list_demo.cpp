// A host of the setup supporter that assigns OnGetCardString, so that the supporter lists the
// installed cards through whatever card driver library the system loader finds. Card N's line is
// "Demo/4 card N"; with --fail-at N the host's handler raises at card N. When the set-up has run
// to its end, the title it gave is reported on standard output as "ready TITLE".

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/application.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace {

class TCardListDemo : public TForm {
  T_CLASS(TCardListDemo)
public:
  TCardListDemo(TComponent* AOwner, int failAt) : TForm(AOwner) {
    SetCaption("Card list demo");
    SetBounds(100, 100, 480, 240);
    auto* menu = new TMainMenu(this);
    auto* file = new TMenuItem(this);
    file->SetCaption("&File");
    auto* exit = new TMenuItem(this);
    exit->SetCaption("E&xit");
    exit->OnClick = [this](TObject*) { Close(); };
    file->Add(exit);
    auto* help = new TMenuItem(this);
    help->SetCaption("&Help");
    auto* instructions = new TMenuItem(this);
    instructions->SetCaption("&Instructions");
    instructions->OnClick = [this](TObject*) {
      if (Sup->FHelpForm) Sup->FHelpForm->Show();
    };
    help->Add(instructions);
    menu->Items()->Add(file);
    menu->Items()->Add(help);
    SetMenu(menu);

    Sup = new TSetupSupporter(this);
    Sup->SetCardNameA("Demo/4");
    Sup->OnGetCardString = [failAt](TObject*, int index) {
      if (index == failAt) throw Exception("card " + std::to_string(index) + " does not answer");
      return "Demo/4 card " + std::to_string(index);
    };
    Sup->OnReady = [this](TObject*) {
      auto* title = dynamic_cast<TLabel*>(FindComponent("HeaderLabel"));
      std::printf("ready %s\n", title ? title->Caption().c_str() : "");
      std::fflush(stdout);
    };
    Application->OnIdle = Sup->AppIdleHandler();
  }

private:
  TSetupSupporter* Sup = nullptr;
};

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  int failAt = -1;
  if (argc == 3 && std::strcmp(argv[1], "--fail-at") == 0) failAt = std::atoi(argv[2]);
  Application->Initialize();
  TCardListDemo* form = nullptr;
  Application->CreateForm(form, failAt);
  Application->Run();
  DoneApplication();
  return 0;
}
