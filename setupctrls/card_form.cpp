#include "setupctrls/card_form.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/setup_supporter.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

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

template <class T> std::vector<T*> ComponentsOf(const TComponent& owner) {
  std::vector<T*> found;
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<T*>(owner.Components(i))) found.push_back(c);
  return found;
}

// What the card maker did on a page, which a page read anew in its place takes over where the
// same components are there again.
class TPageState {
public:
  explicit TPageState(const TCardForm& page) {
    for (TBoardImage* board : ComponentsOf<TBoardImage>(page))
      FBoards.push_back({board->Name(), board->ZoomMode(), board->Zoom()});
    for (TBoardHighlight* circle : ComponentsOf<TBoardHighlight>(page)) {
      const TPopupForm* popup = circle->Popup();
      if (!popup || !popup->Visible() || !circle->Parent()) continue;
      FPopups.push_back({circle->Parent()->Name(), circle->Title(), circle->HighlightType(),
                         circle->Pinned() && !popup->ClosesOnLeave(), popup->BoundsRect()});
    }
    for (TComboBox* list : ComponentsOf<TComboBox>(page))
      if (!list->Name().empty() && list->ItemIndex() >= 0)
        FLists.push_back({list->Name(), list->Items().Items(), list->ItemIndex()});
    // The first supporter is the one the page's handlers serve.
    if (const auto supporters = ComponentsOf<TSetupSupporter>(page); !supporters.empty()) {
      FWindows[0] = WindowOf(supporters[0]->FHelpForm);
      FWindows[1] = WindowOf(supporters[0]->FTechForm);
      FWindows[2] = WindowOf(supporters[0]->FPCIForm);
    }
  }

  // The supporter's windows, once it has made them, as they were: the help window is not put up
  // again over the board.
  void KeepWindows(TSetupSupporter& supporter) const {
    supporter.SetHelpAtStart(false);
    supporter.OnReady = [windows = FWindows](TObject* Sender) {
      auto& ready = static_cast<TSetupSupporter&>(*Sender);
      TForm* made[] = {ready.FHelpForm, ready.FTechForm, ready.FPCIForm};
      for (size_t i = 0; i < std::size(made); ++i) {
        if (!made[i]) continue;
        made[i]->SetVisible(windows[i].Shown);
        // Where the user left it, once its position rule has placed it on showing.
        const TRect& was = windows[i].Place;
        if (windows[i].Shown) made[i]->SetBounds(was.Left, was.Top, was.Width(), was.Height());
      }
    };
  }

  // The rest, once the new page is created: its boards' zoom, its popups, its lists' choices.
  void Restore(TCardForm& page) const {
    for (const TBoard& was : FBoards) {
      auto* board = dynamic_cast<TBoardImage*>(page.FindComponent(was.Name));
      if (!board) continue;
      if (was.Mode == zmFixed)
        board->SetZoom(was.Zoom);
      else
        board->SetZoomMode(was.Mode);
    }
    // The circles set themselves up at their first paint, which a popup of theirs relies on.
    page.Update();
    for (const TPopup& was : FPopups)
      RestorePopup(page, was);
    for (const TList& was : FLists) {
      auto* list = dynamic_cast<TComboBox*>(page.FindComponent(was.Name));
      if (list && list->Items().Items() == was.Items && list->ItemIndex() != was.Index)
        list->UserSelected(was.Index);
    }
  }

private:
  struct TBoard {
    std::string Name;
    TZoomMode Mode;
    double Zoom;
  };
  struct TPopup {
    std::string Board, Title;
    THighlightType Type;
    bool Pinned; // and not only held while the pointer is in it
    TRect Place;
  };
  struct TList {
    std::string Name;
    std::vector<std::string> Items;
    int Index;
  };
  struct TWindow {
    bool Shown = false;
    TRect Place;
  };

  static TWindow WindowOf(const TForm* window) {
    return window ? TWindow{window->Visible(), window->BoundsRect()} : TWindow{};
  }

  // Opens the group's popup where it was: pinned as a menu item pins it, or else as the pointer
  // finds it, which keeps it open only while the pointer is in it.
  static void RestorePopup(TCardForm& page, const TPopup& was) {
    auto* board = dynamic_cast<TWinControl*>(page.FindComponent(was.Board));
    if (!board) return;
    std::vector<TBoardHighlight*> group;
    for (int i = 0; i < board->ControlCount(); ++i)
      if (auto* circle = dynamic_cast<TBoardHighlight*>(board->Controls(i));
          circle && circle->Title() == was.Title && circle->HighlightType() == was.Type)
        group.push_back(circle);
    if (group.empty()) return;
    auto place = [&] {
      for (TBoardHighlight* member : group)
        if (TPopupForm* popup = member->Popup())
          popup->SetBounds(was.Place.Left, was.Place.Top, was.Place.Width(), was.Place.Height());
    };
    if (was.Pinned) {
      group[0]->MenuItemClick(group[0]);
      place();
      return;
    }
    group[0]->Perform(CM_MOUSEENTER, 0, 0);
    place();
    group[0]->Perform(CM_MOUSELEAVE, 0, 0);
  }

  std::vector<TBoard> FBoards;
  std::vector<TPopup> FPopups;
  std::vector<TList> FLists;
  std::array<TWindow, 3> FWindows{}; // help, support, installed cards
};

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

TResourceReader PicturesBeside(const TCardFile& File) {
  return FolderReader(File.Path);
}

ECardFault::ECardFault(const std::string& File, const TReadFault& Fault)
    : EReadError(FaultLine(
          File, {Fault.Line, Fault.Column, TFaultSeverity::Error, Fault.Message, {}, {}})),
      FFile(File), FFault(Fault) {}

TCardForm::TCardForm(TComponent* AOwner) : TForm(AOwner), FPageClass(PageClass()) {
  RegisterCardForm();
}

TPageClass TCardForm::PageClass() {
  return {StaticClassName, &typeid(TCardForm),
          [](TComponent* AOwner) -> TCardForm* { return new TCardForm(AOwner); }};
}

TCardForm* TCardForm::Make(const TPageClass& Page, TComponent* AOwner, const TCardFile& File) {
  std::unique_ptr<TCardForm> page(Page.Create(AOwner));
  page->FPageClass = Page;
  page->ReadCard(File);
  return page.release();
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

void TCardForm::ReadCard(const TCardFile& File) {
  std::string description = ReadTextFile(File.Path);
  FFiles = {File.Path};
  try {
    ReadCard(description, FolderReader(File.Path, &FFiles));
  } catch (const EDescriptionFault& e) {
    throw ECardFault(File.Path, e.Fault);
  }
}

std::vector<TCardFault> TCardForm::Check(const TCardFile& File, size_t MostFaults) {
  return Check(File, PageClass(), MostFaults);
}

std::vector<TCardFault> TCardForm::Check(const TCardFile& File, const TPageClass& Page,
                                         size_t MostFaults) {
  return CheckCard(ReadTextFile(File.Path), FolderReader(File.Path), Page, MostFaults);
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
    std::unique_ptr<TCardForm> trial(FPageClass.Create(nullptr));
    trial->ReadCard(description, reader);
  } catch (const EDescriptionFault& e) {
    FFiles = files;
    throw ECardFault(File.Path, e.Fault);
  } catch (...) {
    FFiles = files;
    throw;
  }
  FFiles = files;
  const TRect place = BoundsRect();
  const TPageState state(*this);
  // The old page goes, its popups with its circles, and the windows its supporter made.
  DestroyComponents();
  SetName("");
  ReadCard(description, reader);
  SetBounds(place.Left, place.Top, place.Width(), place.Height());
  if (TSetupSupporter* supporter = Supporter()) state.KeepWindows(*supporter);
  DoCreate();
  state.Restore(*this);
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

} // namespace jumpersetup
