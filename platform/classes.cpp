/*
 * Implements the ownership tree of components, the notice linked components get of each other's
 * end, and an observable list of strings. An owner lists its components and indexes the named ones
 * by folded name; inserting, removing and renaming keep the two in step. Deleting a component
 * marks it, tells its linked peers, destroys what it owns and last takes it from its owner. The
 * string list updates its items first and then fires its change event.
 */
#include "platform/classes.h"

#include <algorithm>

#include "platform/sysutils.h"
#include "platform/utf8.h"

namespace jumpersetup {

bool IsValidIdent(std::string_view name) {
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !alpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return alpha(c) || digit(c); });
}

TComponent::TComponent(TComponent* AOwner) {
  // The owner's Notification runs here while the object is still only a TComponent: derived parts
  // are not built yet and it has no name.
  if (AOwner) AOwner->InsertComponent(this);
}

void* TComponent::operator new(std::size_t size) {
  return ::operator new(size);
}

// A delete expression picks the destroying form below; this one takes the memory back when a
// constructor throws inside new.
void TComponent::operator delete(void* memory) {
  ::operator delete(memory);
}

// The language calls this in place of the destructor, so BeforeDestruction still sees the whole
// object. The start of the memory must be found before the destructor ends the object's dynamic
// type.
void TComponent::operator delete(TComponent* self, std::destroying_delete_t) {
  self->BeforeDestruction();
  void* memory = dynamic_cast<void*>(self); // the whole object, whichever base `self` is
  self->~TComponent();
  ::operator delete(memory);
}

void TComponent::BeforeDestruction() {
  FComponentState |= csDestroying;
}

// One node stands in the lists of both components. Index i of each array belongs to End[i], so the
// two ends must differ, and Side may only be asked about one of them.
struct TComponent::TFreeLink {
  TComponent* End[2];
  TFreeLink* Prev[2];
  TFreeLink* Next[2];
  // Which of the two lists a component's own links run through.
  int Side(const TComponent* c) const { return End[0] == c ? 0 : 1; }
};

TComponent::~TComponent() {
  // Set again for components that end without a delete expression, such as local ones.
  FComponentState |= csDestroying;
  // Those that asked to hear of our end clear their references first, the latest first.
  while (FLastLink) {
    TFreeLink* link = FLastLink;
    TComponent* other = link->End[1 - link->Side(this)];
    // Unlinked before the call, so the other component finds no link to this one when it answers;
    // the loop then reads the list afresh.
    Unlink(link);
    delete link;
    other->Notification(this, opRemove);
  }
  // By now virtual calls reach only TComponent's own Notification. A derived class that must hear
  // of its components going calls DestroyComponents in its own destructor, as TApplication does.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* child = FComponents.back();
    FComponents.pop_back();
    if (!child->FName.empty()) FNames.erase(FoldedAscii(child->FName));
    // With no owner set, the child's destructor does not come back to RemoveComponent; it is
    // already out of the list and the index.
    child->FOwner = nullptr;
    Notification(child, opRemove);
    delete child;
  }
}

void TComponent::SetName(const std::string& value) {
  if (value == FName) return;
  if (!value.empty() && !IsValidIdent(value))
    throw EComponentError("\"" + PrintableText(value) + "\" is not a valid component name");
  if (!value.empty() && FOwner) {
    TComponent* clash = FOwner->FindComponent(value);
    // A component may clash with itself: renaming edit1 to Edit1 finds the same entry and is
    // allowed.
    if (clash && clash != this)
      throw EComponentError("A component named " + value + " already exists");
  }
  // The old key goes before the new one is stored, because both may fold alike and erasing later
  // would lose the new entry.
  if (FOwner && !FName.empty()) FOwner->FNames.erase(FoldedAscii(FName));
  FName = value;
  if (FOwner && !FName.empty()) FOwner->FNames[FoldedAscii(FName)] = this;
}

void TComponent::SetParentComponent(TComponent* parent) {
  if (parent != FOwner)
    throw EComponentError(std::string("a ") + ClassName() + " cannot stand inside a " +
                          parent->ClassName());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto found = FNames.find(FoldedAscii(name));
  return found == FNames.end() ? nullptr : found->second;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  if (!component->FName.empty() && FindComponent(component->FName))
    throw EComponentError("A component named " + component->FName + " already exists");
  FComponents.push_back(component);
  if (!component->FName.empty()) FNames[FoldedAscii(component->FName)] = component;
  component->FOwner = this;
  if (FComponentState & csDesigning) component->SetDesigning(true);
  // Sent last, when the component is already listed, indexed and owned.
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  // Components mostly go in the reverse order of their making: looked for from the end, each is
  // found at once.
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
  if (it == FComponents.rend()) return;
  // Sent while the component is still listed and can be found by name, unlike in
  // DestroyComponents.
  Notification(component, opRemove);
  FComponents.erase(std::next(it).base());
  if (!component->FName.empty()) FNames.erase(FoldedAscii(component->FName));
  component->FOwner = nullptr;
}

void TComponent::MoveComponent(TComponent* component, int index) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  // The index counts places after the component is taken out: moving A to 1 in A, B, C gives B, A,
  // C, and 9 is cut to 2, the end.
  index = std::clamp(index, 0, ComponentCount());
  FComponents.insert(FComponents.begin() + index, component);
}

void TComponent::SetDesigning(bool value) {
  SetStateFlag(csDesigning, value);
  for (TComponent* c : FComponents)
    c->SetDesigning(value);
}

void TComponent::SetStateFlag(TComponentStateFlag flag, bool value) {
  FComponentState = value ? (FComponentState | flag) : (FComponentState & ~flag);
}

TComponent::TFreeLink* TComponent::FindFreeLink(const TComponent* other) const {
  // The pair stands in both lists: the shorter one is searched, from its latest link.
  const TComponent* mine = FLinkCount <= other->FLinkCount ? this : other;
  const TComponent* theirs = mine == this ? other : this;
  for (TFreeLink* link = mine->FLastLink; link; link = link->Prev[link->Side(mine)])
    if (link->End[1 - link->Side(mine)] == theirs) return link;
  return nullptr;
}

// Takes the link out of both lists without freeing it. A neighbour may hold the same component at
// its other end, so its side is asked for each time. With no next link, the previous one becomes
// the last.
void TComponent::Unlink(TFreeLink* link) {
  for (int side = 0; side < 2; ++side) {
    TComponent* c = link->End[side];
    TFreeLink* prev = link->Prev[side];
    TFreeLink* next = link->Next[side];
    if (prev) prev->Next[prev->Side(c)] = next;
    (next ? next->Prev[next->Side(c)] : c->FLastLink) = prev;
    --c->FLinkCount;
  }
}

// One link serves both directions: whichever component ends first, the other is told. A second
// request from either side finds the link and adds nothing.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this || FindFreeLink(component)) return;
  auto* link =
      new TFreeLink{{this, component}, {FLastLink, component->FLastLink}, {nullptr, nullptr}};
  for (int side = 0; side < 2; ++side) {
    TComponent* c = link->End[side];
    if (TFreeLink* last = c->FLastLink) last->Next[last->Side(c)] = link;
    c->FLastLink = link;
    ++c->FLinkCount;
  }
}

// Drops the notice in both directions, whichever of the two asked for it.
void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (TFreeLink* link = FindFreeLink(component)) {
    Unlink(link);
    delete link;
  }
}

void TComponent::Loaded() {
  SetStateFlag(csLoading, false);
}

void TComponent::Notification(TComponent*, TOperation) {}

// --- TStrings ---

void TStrings::Changed() {
  Fire(OnChange, this);
}

void TStrings::SetStrings(int index, const std::string& value) {
  // An index out of range throws here, before any change is announced.
  FItems.at(index) = value;
  Changed();
}

int TStrings::Add(const std::string& value) {
  FItems.push_back(value);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int index, const std::string& value) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > Count())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  FItems.insert(FItems.begin() + index, value);
  Changed();
}

void TStrings::Delete(int index) {
  if (index < 0 || index >= Count())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStrings::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStrings::IndexOf(std::string_view value) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextAscii(FItems[i], value)) return i;
  return -1;
}

void TStrings::Assign(const TStrings& source) {
  // The items are copied into the parameter first, so a list can be assigned to itself.
  SetItems(source.FItems);
}

void TStrings::SetItems(std::vector<std::string> items) {
  FItems = std::move(items);
  Changed();
}

std::string TStrings::Text() const {
  std::string text;
  // The last line gets its break too, so SetText restores the same list, empty lines included, if
  // no item holds a break itself.
  for (const auto& line : FItems)
    text += line + "\r\n";
  return text;
}

void TStrings::SetText(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break, a lone CR or LF also as one: "a\r\nb\n\nc" gives a, b, an empty
    // line and c. A break at the very end adds no empty line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  SetItems(std::move(lines));
}

// Takes the lowest free number from 1: with Button1 and Button3 present, the stem Button gives
// Button2. Without an owner the answer ends in 1.
std::string FreeComponentName(const TComponent* owner, const std::string& stem) {
  for (int n = 1;; ++n) {
    std::string name = stem + std::to_string(n);
    if (!owner || !owner->FindComponent(name)) return name;
  }
}

} // namespace jumpersetup
