/*
 * Keeps a tree of menu items under a hidden root item that each menu creates and frees. Setters,
 * Insert and Remove change an item, then Changed climbs the parent links to the root and tells its
 * menu; a main menu passes that on to its form. Parents own their sub-items, and a set of live
 * items shared by the whole file lets a click be checked against items already freed.
 */
#include "platform/menus.h"

#include <algorithm>
#include <set>

#include "platform/forms.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {
std::set<const TMenuItem*>& LiveItems() {
  // Never destroyed: items may still be freed while the program's statics are torn down.
  static auto* items = new std::set<const TMenuItem*>;
  return *items;
}
} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
  LiveItems().insert(this);
}

TMenuItem::~TMenuItem() {
  LiveItems().erase(this);
  // Each deleted sub-item calls Remove on this one from its own destructor; that shrinks FItems
  // and ends the loop.
  while (!FItems.empty())
    delete FItems.back();
  if (FParent) FParent->Remove(this);
}

bool TMenuItem::IsLive(const TMenuItem* item) {
  // Only the address is compared, so a pointer to a freed item can be asked about; null gives
  // false.
  return LiveItems().count(item) > 0;
}

void TMenuItem::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed();
}

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  Changed();
}

void TMenuItem::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Changed();
}

void TMenuItem::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  Changed();
}

void TMenuItem::SetSecondaryShortCuts(const std::vector<TShortCut>& value) {
  if (value == FSecondaryShortCuts) return;
  FSecondaryShortCuts = value;
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->FParent) throw EComponentError("Menu inserted twice");
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) throw EComponentError("Menu index out of range");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  // The latest items go first: looked for from the end.
  auto it = std::find(FItems.rbegin(), FItems.rend(), item);
  if (it == FItems.rend()) return;
  // A reverse iterator's base() lies one past its element, hence the step: for the last of three
  // items, base() is the end and next(it).base() is index 2.
  FItems.erase(std::next(it).base());
  item->FParent = nullptr;
  Changed();
}

void TMenuItem::Click() {
  Fire(OnClick, this);
}

void TMenuItem::Changed() {
  const TMenuItem* root = this;
  while (root->FParent)
    root = root->FParent;
  // Items not yet in a menu end at a root without FMenu, so their changes notify nobody.
  if (root->FMenu) root->FMenu->Changed();
}

TComponent* TMenuItem::GetParentComponent() const {
  if (!FParent) return nullptr;
  // The root item stays hidden: a top-level item names the menu as its parent.
  if (FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMenu*>(parent))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(parent))
    item->Add(this);
  else
    throw EComponentError(std::string("a menu item cannot stand inside a ") + parent->ClassName());
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc) const {
  for (TMenuItem* item : FItems)
    proc(item);
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  // Virtual calls now resolve to TMenu, so the Changed calls from dying items reach its empty
  // version.
  delete FItems;
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc) const {
  FItems->GetChildren(proc);
}

TMainMenu::~TMainMenu() {
  FWindow = nullptr;
}

void TMainMenu::Changed() {
  if (FWindow) FWindow->MenuChanged();
}

std::string StripHotkey(const std::string& caption) {
  std::string plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // "&&" yields one "&", a lone "&" vanishes, also at the end: "&Save && E&xit" becomes "Save
      // & Exit".
      if (i + 1 < caption.size() && caption[i + 1] == '&') plain += '&';
      ++i;
      if (i < caption.size() && caption[i] != '&') plain += caption[i];
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

TShortCut ShortCut(unsigned key, TShiftState shift) {
  // The mask keeps the key out of the modifier bits: 'S' (0x53) with ssCtrl gives 0x4053.
  TShortCut result = TShortCut(key & 0xFF);
  if (shift & ssShift) result |= scShift;
  if (shift & ssCtrl) result |= scCtrl;
  if (shift & ssAlt) result |= scAlt;
  return result;
}

} // namespace jumpersetup
