#include "setupctrls/card_form.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/setup_supporter.h"
#include "setupctrls/setupctrls.h"

void RegisterCardForm() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSetupCtrls();
  using F = Published<TCardForm>;
  // What each handler does, for the format's reference.
  auto method = [](TMethodInfo info, const char* help) {
    info.Help = help;
    return info;
  };
  TClassRegistry::Instance().Register(
      {"TCardForm",
       "TForm",
       {},
       {},
       {
           method(F::Method("ListChange", &TCardForm::ListChange),
                  "For a panel's list (`OnChange`): sets the panel's jumper to the setting of the "
                  "item chosen; item i is setting i of the jumper."),
           method(F::Method("JumperClick", &TCardForm::JumperClick),
                  "For a jumper drawing (`OnClick`): shows its setting in the panel's list."),
           method(F::Method("PanelEnter", &TCardForm::PanelEnter),
                  "For a panel (`OnEnter`): shows the jumper's setting in the list as the popup "
                  "opens."),
           method(F::Method("ExitClick", &TCardForm::ExitClick),
                  "For a menu item (`OnClick`): closes the window and ends the program."),
           method(F::Method("HelpClick", &TCardForm::HelpClick),
                  "For a menu item (`OnClick`): shows the supporter's help window."),
           method(F::Method("SupportClick", &TCardForm::SupportClick),
                  "For a menu item (`OnClick`): shows the supporter's technical-support window."),
           method(F::Method("FormCreate", &TCardForm::FormCreate),
                  "For the card page (`OnCreate`): lets the card's `TSetupSupporter` put up the "
                  "title and build its windows at the first idle moment."),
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

// Reads the pictures a description names from its folder. Each name that stays in the folder
// goes to `asked` as a path, whether or not the file is there.
TResourceReader FolderReader(const std::string& path, std::vector<std::string>* asked = nullptr) {
  return [folder = FolderOf(path), asked](const std::string& name) {
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (asked && !name.empty() && relative.is_relative() && *relative.begin() != "..")
      asked->push_back((std::filesystem::path(folder) / relative).string());
    return ReadFileInFolder(folder, name);
  };
}

} // namespace

TCardForm::TCardForm(TComponent* AOwner) : TForm(AOwner) {
  RegisterCardForm();
}

TCardForm::TCardForm(TComponent* AOwner, const std::string& Description, TResourceReader Resources)
    : TCardForm(AOwner) {
  ReadCard(Description, std::move(Resources));
}

TCardForm::TCardForm(TComponent* AOwner, const TCardFile& File) : TCardForm(AOwner) {
  ReadCard(File);
}

void TCardForm::ReadCard(const std::string& Description, TResourceReader Resources) {
  ReadComponent(this, Description, std::move(Resources));
}

// The reader's messages give line and column; the file's name goes in front of them.
void TCardForm::ReadCard(const TCardFile& File) {
  std::string description = ReadTextFile(File.Path);
  FFiles = {File.Path};
  try {
    ReadCard(description, FolderReader(File.Path, &FFiles));
  } catch (const EReadError& e) {
    throw EReadError(PrintableText(File.Path) + ": " + e.Message());
  }
}

std::vector<TReadFault> TCardForm::Check(const TCardFile& File, size_t MostFaults) {
  const std::string description = ReadTextFile(File.Path);
  TCardForm page(nullptr);
  return ReadComponentFaults(&page, description, FolderReader(File.Path), MostFaults);
}

void TCardForm::Reload(const TCardFile& File) {
  std::vector<std::string> files{File.Path};
  // Both readings below see the same bytes, however the files change meanwhile.
  std::map<std::string, std::vector<uint8_t>> pictures;
  TResourceReader fromFolder = FolderReader(File.Path, &files);
  TResourceReader reader = [&](const std::string& name) {
    auto known = pictures.find(name);
    return known != pictures.end() ? known->second : pictures[name] = fromFolder(name);
  };
  std::string description;
  try {
    description = ReadTextFile(File.Path);
    // A page of its own first: one that does not read leaves this one as it is.
    TCardForm trial(nullptr, description, reader);
  } catch (const EReadError& e) {
    FFiles = files;
    throw EReadError(PrintableText(File.Path) + ": " + e.Message());
  } catch (...) {
    FFiles = files;
    throw;
  }
  FFiles = files;
  const TRect place = BoundsRect();
  // The old page goes, its popups with its circles, and the windows its supporter made.
  DestroyComponents();
  SetName("");
  ReadCard(description, reader);
  SetBounds(place.Left, place.Top, place.Width(), place.Height());
  DoCreate();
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
