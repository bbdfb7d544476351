#include "setupctrls/card_form.h"

#include <filesystem>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/setup_supporter.h"
#include "setupctrls/setupctrls.h"

void RegisterCardForm() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSetupCtrls();
  using F = Published<TCardForm>;
  TClassRegistry::Instance().Register({"TCardForm",
                                       "TForm",
                                       {},
                                       {},
                                       {
                                           F::Method("ListChange", &TCardForm::ListChange),
                                           F::Method("JumperClick", &TCardForm::JumperClick),
                                           F::Method("PanelEnter", &TCardForm::PanelEnter),
                                           F::Method("ExitClick", &TCardForm::ExitClick),
                                           F::Method("HelpClick", &TCardForm::HelpClick),
                                           F::Method("SupportClick", &TCardForm::SupportClick),
                                           F::Method("FormCreate", &TCardForm::FormCreate),
                                       }});
}

namespace {

// A panel's list and the jumper it sets.
struct TOption {
  TComboBox* List = nullptr;
  TControl* Jumper = nullptr;
};

bool IsJumper(TControl* control) {
  return dynamic_cast<TTwoJumper*>(control) || dynamic_cast<TThreeJumper*>(control);
}

// The option that Sender belongs to: Sender itself where it is the list or the jumper, and the
// first list or jumper of the panel that holds it (or of Sender, when Sender is the panel) for
// the other. Nothing when the panel lacks either.
TOption OptionOf(TObject* Sender) {
  auto* control = dynamic_cast<TControl*>(Sender);
  if (!control) return {};
  TOption option;
  TWinControl* panel = control->Parent();
  if (auto* list = dynamic_cast<TComboBox*>(control))
    option.List = list;
  else if (IsJumper(control))
    option.Jumper = control;
  else if (auto* container = dynamic_cast<TWinControl*>(control))
    panel = container;
  for (int i = 0; panel && i < panel->ControlCount(); ++i) {
    TControl* child = panel->Controls(i);
    if (!option.List) option.List = dynamic_cast<TComboBox*>(child);
    if (!option.Jumper && IsJumper(child)) option.Jumper = child;
  }
  if (!option.List || !option.Jumper) return {};
  return option;
}

int SettingCount(const TOption& o) {
  return dynamic_cast<TThreeJumper*>(o.Jumper) ? 3 : 2;
}

int SettingOf(const TOption& o) {
  if (auto* two = dynamic_cast<TTwoJumper*>(o.Jumper)) return two->Closed() ? 0 : 1;
  switch (static_cast<TThreeJumper*>(o.Jumper)->JumperState()) {
  case jsLeft:
    return 0;
  case jsRight:
    return 1;
  default:
    return 2;
  }
}

void SetSetting(const TOption& o, int setting) {
  if (auto* two = dynamic_cast<TTwoJumper*>(o.Jumper))
    two->SetClosed(setting == 0);
  else
    static_cast<TThreeJumper*>(o.Jumper)->SetJumperState(setting == 0   ? jsLeft
                                                         : setting == 1 ? jsRight
                                                                        : jsOpen);
}

// The list shows the jumper's setting. A setting that the list does not offer (a three-pin
// jumper come round to open beside a list of two) moves the jumper on to the first one, as the
// clock of the program's own card goes round to its left pair.
void ShowSetting(const TOption& o) {
  if (!o.List || o.List->Items().Count() == 0) return;
  int setting = SettingOf(o);
  if (setting >= o.List->Items().Count()) {
    SetSetting(o, 0);
    setting = 0;
  }
  o.List->SetItemIndex(setting);
}

// The folder that a description file's pictures come from.
std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

} // namespace

TCardForm::TCardForm(TComponent* AOwner, const std::string& Description, TResourceReader Resources)
    : TForm(AOwner) {
  RegisterCardForm();
  ReadComponent(this, Description, std::move(Resources));
}

// The reader's messages give line and column; the file's name goes in front of them.
TCardForm::TCardForm(TComponent* AOwner, const TCardFile& File) try
    : TCardForm(AOwner, ReadTextFile(File.Path),
                [folder = FolderOf(File.Path)](const std::string& name) {
                  return ReadFileInFolder(folder, name);
                }) {
} catch (const EReadError& e) {
  throw EReadError(File.Path + ": " + e.Message());
}

void TCardForm::ListChange(TObject* Sender) {
  const TOption o = OptionOf(Sender);
  if (!o.List) return;
  const int item = o.List->ItemIndex();
  // Any other index, none included, means the second setting, as on the program's own card.
  const int setting = item >= 0 && item < SettingCount(o) ? item : 1;
  SetSetting(o, setting);
  // A three-pin jumper that may not rest open keeps its cap: the list goes back to show it.
  if (item >= 0 && SettingOf(o) != setting) ShowSetting(o);
}

void TCardForm::JumperClick(TObject* Sender) {
  ShowSetting(OptionOf(Sender));
}

// Entering the panel shows the item that matches the drawing.
void TCardForm::PanelEnter(TObject* Sender) {
  ShowSetting(OptionOf(Sender));
}

void TCardForm::ExitClick(TObject*) {
  Close();
}

TSetupSupporter* TCardForm::Supporter() const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* supporter = dynamic_cast<TSetupSupporter*>(Components(i))) return supporter;
  return nullptr;
}

// A window already shown is left where it is; before the first idle moment there is none.
void TCardForm::HelpClick(TObject*) {
  if (TSetupSupporter* supporter = Supporter(); supporter && supporter->FHelpForm)
    supporter->FHelpForm->SetVisible(true);
}

void TCardForm::SupportClick(TObject*) {
  if (TSetupSupporter* supporter = Supporter(); supporter && supporter->FTechForm)
    supporter->FTechForm->SetVisible(true);
}

void TCardForm::FormCreate(TObject*) {
  if (TSetupSupporter* supporter = Supporter()) Application->OnIdle = supporter->AppIdleHandler();
}
