#include "app/template.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/streaming.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

TMainForm* MainForm = nullptr;

void RegisterMainForm() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSetupCtrls();
  // The window's component references and published handlers, each by its name.
  std::vector<TFieldInfo> fields = {
      T_FIELD(TMainForm, MainMenu1),
      T_FIELD(TMainForm, File1),
      T_FIELD(TMainForm, Help1),
      T_FIELD(TMainForm, Howtousethisprogram1),
      T_FIELD(TMainForm, Exit2),
      T_FIELD(TMainForm, TechnicalSupport1),
      T_FIELD(TMainForm, BoardImage1),
      T_FIELD(TMainForm, ClockPanel),
      T_FIELD(TMainForm, ClockJumper),
      T_FIELD(TMainForm, Label13),
      T_FIELD(TMainForm, Label14),
      T_FIELD(TMainForm, ClockBox),
      T_FIELD(TMainForm, TermoutHighlight1),
      T_FIELD(TMainForm, TerminHighlight1),
      T_FIELD(TMainForm, ClockHighlight),
      T_FIELD(TMainForm, Label1),
      T_FIELD(TMainForm, TerminateInPanel),
      T_FIELD(TMainForm, TerminateInJumper),
      T_FIELD(TMainForm, Label22),
      T_FIELD(TMainForm, TerminateInBox),
      T_FIELD(TMainForm, TermoutPanel),
      T_FIELD(TMainForm, TermoutJumper),
      T_FIELD(TMainForm, Label21),
      T_FIELD(TMainForm, TermoutBox),
      T_FIELD(TMainForm, SetSup),
      T_FIELD(TMainForm, TermoutHighlight0),
      T_FIELD(TMainForm, TerminHighlight0),
      T_FIELD(TMainForm, BoardHighlight1),
      T_FIELD(TMainForm, BoardHighlight2),
      T_FIELD(TMainForm, BoardHighlight3),
      T_FIELD(TMainForm, BoardHighlight4),
      T_FIELD(TMainForm, BoardHighlight5),
      T_FIELD(TMainForm, BoardHighlight6),
      T_FIELD(TMainForm, BoardHighlight7),
  };
  std::vector<TMethodInfo> handlers = {
      T_METHOD(TMainForm, Howtousethisprogram1Click),
      T_METHOD(TMainForm, DisplayClick),
      T_METHOD(TMainForm, Exit2Click),
      T_METHOD(TMainForm, TechnicalSupport1Click),
      T_METHOD(TMainForm, ClockBoxChange),
      T_METHOD(TMainForm, ClockJumperClick),
      T_METHOD(TMainForm, ClockPanelEnter),
      T_METHOD(TMainForm, TermoutBoxChange),
      T_METHOD(TMainForm, TerminateInBoxChange),
      T_METHOD(TMainForm, TermoutJumperClick),
      T_METHOD(TMainForm, TerminateInJumperClick),
      T_METHOD(TMainForm, TerminateInPanelEnter),
      T_METHOD(TMainForm, TermoutPanelEnter),
      T_METHOD(TMainForm, FormCreate),
  };
  TClassRegistry::Instance().Register(
      {"TMainForm", "TForm", {}, {}, std::move(handlers), std::move(fields)});
}

namespace {

std::string EmbeddedDescription() {
  std::vector<uint8_t> text = ReadResourceData("template.desc");
  return std::string(text.begin(), text.end());
}

// The show commands set Visible rather than calling Show: a window already shown is left where it
// is, and one the user closed comes back as it was. Before the first idle moment the windows do
// not exist yet, and there is nothing to show.
void ShowWindow(TForm* window) {
  if (window) window->SetVisible(true);
}

} // namespace

TMainForm::TMainForm(TComponent* AOwner) : TMainForm(AOwner, EmbeddedDescription()) {}

TMainForm::TMainForm(TComponent* AOwner, const std::string& Description) : TForm(AOwner) {
  RegisterMainForm();
  ReadComponent(this, Description);
}

void TMainForm::Exit2Click(TObject*) {
  Close();
}

void TMainForm::Howtousethisprogram1Click(TObject*) {
  ShowWindow(SetSup->FHelpForm);
}

void TMainForm::TechnicalSupport1Click(TObject*) {
  ShowWindow(SetSup->FTechForm);
}

void TMainForm::DisplayClick(TObject*) {
  ShowWindow(SetSup->FPCIForm);
}

void TMainForm::FormCreate(TObject*) {
  Application->OnIdle = SetSup->AppIdleHandler();
}

void TMainForm::ClockBoxChange(TObject*) {
  // Any other index, none included, means the right pair.
  ClockJumper->SetJumperState(ClockBox->ItemIndex() == 0 ? jsLeft : jsRight);
}

void TMainForm::ClockJumperClick(TObject*) {
  // From the right pair the click opens the jumper; the clock needs a rate, so it goes on
  // round to the left pair.
  if (ClockJumper->JumperState() == jsOpen) ClockJumper->SetJumperState(jsLeft);
  ShowClockJumper();
}

void TMainForm::TermoutBoxChange(TObject*) {
  TermoutJumper->SetClosed(TermoutBox->ItemIndex() == 0);
}

void TMainForm::TerminateInBoxChange(TObject*) {
  TerminateInJumper->SetClosed(TerminateInBox->ItemIndex() == 0);
}

void TMainForm::TermoutJumperClick(TObject*) {
  ShowTermination(*TermoutBox, *TermoutJumper);
}

void TMainForm::TerminateInJumperClick(TObject*) {
  ShowTermination(*TerminateInBox, *TerminateInJumper);
}

// Entering a panel shows the item that matches the drawing, which leaves the jumper alone; at the
// first opening that is item 0, which the stored states match.
void TMainForm::ClockPanelEnter(TObject*) {
  ShowClockJumper();
}

void TMainForm::TerminateInPanelEnter(TObject*) {
  ShowTermination(*TerminateInBox, *TerminateInJumper);
}

void TMainForm::TermoutPanelEnter(TObject*) {
  ShowTermination(*TermoutBox, *TermoutJumper);
}

void TMainForm::ShowClockJumper() {
  ClockBox->SetItemIndex(ClockJumper->JumperState() == jsRight ? 1 : 0);
}

void TMainForm::ShowTermination(TComboBox& Box, const TTwoJumper& Jumper) {
  Box.SetItemIndex(Jumper.Closed() ? 0 : 1);
}

} // namespace jumpersetup
