#include "app/template.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/streaming.h"
#include "setupctrls/setupctrls.h"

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
      T_FIELD(TMainForm, TermoutHighlight1),
      T_FIELD(TMainForm, TerminHighlight1),
      T_FIELD(TMainForm, ClockHighlight),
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
      T_METHOD(TMainForm, Exit2Click),
  };
  TClassRegistry::Instance().Register(
      {"TMainForm", "TForm", {}, {}, std::move(handlers), std::move(fields)});
}

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
  RegisterMainForm();
  std::vector<uint8_t> text = ReadResourceData("template.desc");
  ReadComponent(this, std::string(text.begin(), text.end()));
}

void TMainForm::Exit2Click(TObject*) {
  Close();
}
