#include "setupctrls/card_watch.h"

#include <iostream>

#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"

namespace jumpersetup {

TCardWatch::TCardWatch(TCardForm& Form, TCardFile File, std::string Program)
    : FForm(Form), FFile(std::move(File)), FProgram(std::move(Program)) {
  FWatcher.OnChange = [this](const std::vector<std::string>&) { Reload(); };
  FWatcher.SetFiles(FForm.Files());
  ShowStatus("Watching " + PrintableText(FFile.Path));
}

void TCardWatch::Reload() {
  try {
    FForm.Reload(FFile);
    ShowStatus("Watching " + PrintableText(FFile.Path));
  } catch (const ECardFault& e) {
    // FILE:LINE:COLUMN: error: ..., as --check and --card put it.
    std::cerr << e.Message() << std::endl;
    ShowStatus(e.Message());
  } catch (const Exception& e) {
    // Escaped as every message that may quote outside text is, whatever raised it.
    const std::string shown = PrintableText(e.Message());
    std::cerr << FProgram << ": " << shown << std::endl;
    ShowStatus(shown);
  }
  // A picture named anew is watched from now on, one no longer named is not.
  FWatcher.SetFiles(FForm.Files());
}

std::string TCardWatch::Status() const {
  return FStatus.Bar ? FStatus.Bar->Panels(0).Text() : std::string();
}

void TCardWatch::ShowStatus(const std::string& text) {
  if (!FStatus.Bar) {
    FStatus.Bar = new TStatusBar(&FForm);
    FStatus.Bar->AddPanel().SetBevel(pbNone);
    FStatus.Bar->SetParent(&FForm);
    FStatus.FreeNotification(FStatus.Bar);
  }
  FStatus.Bar->SetPanelText(0, text);
}

void TCardWatch::TStatusLine::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == Bar) Bar = nullptr;
}

} // namespace jumpersetup
