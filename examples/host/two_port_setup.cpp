// A card maker's own setup program for a two-port card, built on the installed kit. Its page is
// the generic card page with one handler of its own: the clock's list and drawing stay in step
// through the generic handlers, and a label under them says what rate the chosen clock allows.
// The page (card.desc) and the photograph it names (board.jpg) lie beside the program, or in its
// data folder once installed (PREFIX/share/two-port-setup/). The kit's main gives it the options
// of jumper-setup: --card FILE, --watch, --check FILE, --help and --version.

#include <iostream>
#include <optional>
#include <string>

#include <jumpersetup/platform/stdctrls.h>
#include <jumpersetup/platform/streaming.h>
#include <jumpersetup/setupctrls/board_image.h>
#include <jumpersetup/setupctrls/card_form.h>
#include <jumpersetup/setupctrls/card_program.h>
#include <jumpersetup/setupctrls/jumpers.h>

// Every name of the kit is in namespace jumpersetup; a program's own .cpp file may open it, where
// a header of its own would name them as jumpersetup::TCardForm.
using namespace jumpersetup;

class TTwoPortForm : public TCardForm {
  T_CLASS(TTwoPortForm)
public:
  // An empty page: the kit reads the description into it.
  explicit TTwoPortForm(TComponent* AOwner) : TCardForm(AOwner) {}

  // Components of the description that the handler uses; the reader sets them.
  TComboBox* ClockBox = nullptr;
  TThreeJumper* ClockJumper = nullptr;
  TLabel* RateLabel = nullptr;

  // Published: the clock's list or drawing changed.
  void ClockChange(TObject* Sender);
};

void TTwoPortForm::ClockChange(TObject* Sender) {
  if (Sender == ClockBox)
    ListChange(Sender);
  else
    JumperClick(Sender);
  RateLabel->SetCaption(ClockJumper->JumperState() == jsRight ? "Up to 460,800 bit/s"
                                                              : "Up to 115,200 bit/s");
}

namespace {

void RegisterTwoPortForm() {
  TClassRegistry::Instance().Register(
      {"TTwoPortForm",
       "TCardForm",
       {},
       {},
       {T_METHOD(TTwoPortForm, ClockChange)},
       {T_FIELD(TTwoPortForm, ClockBox), T_FIELD(TTwoPortForm, ClockJumper),
        T_FIELD(TTwoPortForm, RateLabel)}});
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

int main(int argc, char** argv) {
  bool selfTest = false;
  return CardProgramMain<TTwoPortForm>(
      argc, argv,
      {
          .Info = {.Name = "two-port-setup",
                   .Version = "1.0",
                   .Summary = "Shows how to set the option jumpers of a two-port RS-422/485 PCI "
                              "serial card."},
          .Description = "card.desc",
          .Register = RegisterTwoPortForm,
          .Options = {{"self-test", "", "read the card's page, check it and end without a window",
                       [&](const std::string&) { selfTest = true; }}},
          .Started = [&](TForm& page) -> std::optional<int> {
            if (!selfTest) return std::nullopt;
            return SelfTest(static_cast<TTwoPortForm&>(page));
          },
      });
}
