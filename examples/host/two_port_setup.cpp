// A card maker's own setup program for a two-port card, built on the installed kit. Its page is
// the generic card page with one handler of its own: the clock's list and drawing stay in step
// through the generic handlers, and a label under them says what rate the chosen clock allows.
// The page (card.desc) and the photograph it names (board.jpg) lie beside the program.

#include <filesystem>
#include <iostream>
#include <string>

#include <jumpersetup/platform/application.h>
#include <jumpersetup/platform/command_line.h>
#include <jumpersetup/platform/stdctrls.h>
#include <jumpersetup/platform/streaming.h>
#include <jumpersetup/setupctrls/board_image.h>
#include <jumpersetup/setupctrls/card_form.h>
#include <jumpersetup/setupctrls/jumpers.h>

class TTwoPortForm : public TCardForm {
  T_CLASS(TTwoPortForm)
public:
  explicit TTwoPortForm(TComponent* AOwner);

  // Components of the description that the handler uses; the reader sets them.
  TComboBox* ClockBox = nullptr;
  TThreeJumper* ClockJumper = nullptr;
  TLabel* RateLabel = nullptr;

  // Published: the clock's list or drawing changed.
  void ClockChange(TObject* Sender);
};

namespace {

void RegisterTwoPortForm() {
  RegisterCardForm();
  TClassRegistry::Instance().Register(
      {"TTwoPortForm",
       "TCardForm",
       {},
       {},
       {T_METHOD(TTwoPortForm, ClockChange)},
       {T_FIELD(TTwoPortForm, ClockBox), T_FIELD(TTwoPortForm, ClockJumper),
        T_FIELD(TTwoPortForm, RateLabel)}});
}

std::string CardFile() {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / "card.desc").string();
}

// --self-test: what only the page read from its description gives, with no window shown: the
// photograph's size, the circles on it, and this class's own handler at work on the clock.
int SelfTest(TTwoPortForm& form) {
  auto* board = dynamic_cast<TBoardImage*>(form.FindComponent("BoardImage1"));
  if (!board) {
    std::cerr << "two-port-setup: the page has no BoardImage1\n";
    return 1;
  }
  int circles = 0;
  for (int i = 0; i < board->ControlCount(); ++i)
    if (board->Controls(i)->ClassNameIs("TBoardHighlight")) ++circles;
  form.ClockBox->UserSelected(1); // as the user picks X4
  std::cout << form.Caption() << ": " << circles << " circles on a " << board->Picture()->Width()
            << " x " << board->Picture()->Height() << " photograph; " << form.ClockBox->Text()
            << ": " << form.RateLabel->Caption() << '\n';
  return 0;
}

} // namespace

TTwoPortForm::TTwoPortForm(TComponent* AOwner) : TCardForm(AOwner) {
  RegisterTwoPortForm();
  ReadCard(TCardFile{CardFile()});
}

void TTwoPortForm::ClockChange(TObject* Sender) {
  if (Sender == ClockBox)
    ListChange(Sender);
  else
    JumperClick(Sender);
  RateLabel->SetCaption(ClockJumper->JumperState() == jsRight ? "Up to 460,800 bit/s"
                                                              : "Up to 115,200 bit/s");
}

int main(int argc, char** argv) {
  TCommandLine commandLine({
      .Name = "two-port-setup",
      .Version = "1.0",
      .Summary = "Shows how to set the option jumpers of a two-port RS-422/485 PCI serial card.",
  });
  bool selfTest = false;
  commandLine.Add({"self-test", "", "read the card's page, check it and end without a window",
                   [&](const std::string&) { selfTest = true; }});
  if (auto status = commandLine.Parse(argc, argv)) return *status;
  Application->Initialize();
  TTwoPortForm* form = nullptr;
  try {
    Application->CreateForm(form);
  } catch (const std::exception& e) {
    // The fault names the file, with the line and column where the description has one.
    std::cerr << "two-port-setup: " << e.what() << '\n';
    if (!selfTest) Application->HandleException(Application);
    DoneApplication();
    return 1;
  }
  const int status = selfTest ? SelfTest(*form) : (Application->Run(), 0);
  DoneApplication();
  return status;
}
