#include "app/template.h"

#include "platform/backend.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/setupctrls.h"

TMainForm* MainForm = nullptr;

void RegisterMainForm() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSetupCtrls();
  auto handler = [](void (TMainForm::*method)(TObject*)) {
    return [method](TComponent* root) -> THandler {
      auto* form = static_cast<TMainForm*>(root);
      return [form, method](TObject* sender) { (form->*method)(sender); };
    };
  };
  TClassRegistry::Instance().Register({"TMainForm", "TForm", {}, {}, {{"Exit2Click", handler(&TMainForm::Exit2Click)}}});
}

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
  RegisterMainForm();
  std::vector<uint8_t> text = ReadResourceData("template.desc");
  ReadComponent(this, std::string(text.begin(), text.end()));
  Bind(MainMenu1, "MainMenu1");
  Bind(File1, "File1");
  Bind(Help1, "Help1");
  Bind(Howtousethisprogram1, "Howtousethisprogram1");
  Bind(Exit2, "Exit2");
  Bind(TechnicalSupport1, "TechnicalSupport1");
  Bind(BoardImage1, "BoardImage1");
  Bind(TermoutHighlight1, "TermoutHighlight1");
  Bind(TerminHighlight1, "TerminHighlight1");
  Bind(ClockHighlight, "ClockHighlight");
  Bind(TermoutHighlight0, "TermoutHighlight0");
  Bind(TerminHighlight0, "TerminHighlight0");
  Bind(BoardHighlight1, "BoardHighlight1");
  Bind(BoardHighlight2, "BoardHighlight2");
  Bind(BoardHighlight3, "BoardHighlight3");
  Bind(BoardHighlight4, "BoardHighlight4");
  Bind(BoardHighlight5, "BoardHighlight5");
  Bind(BoardHighlight6, "BoardHighlight6");
  Bind(BoardHighlight7, "BoardHighlight7");
}

template <class T> void TMainForm::Bind(T*& field, const char* name) {
  field = dynamic_cast<T*>(FindComponent(name));
  if (!field) throw EReadError(std::string("the main window's description has no ") + T::StaticClassName + " named " + name);
}

void TMainForm::Exit2Click(TObject*) { Close(); }
