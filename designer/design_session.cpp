/*
 * Keeps an edited page in two forms at once, the description's text and the live components read
 * from it, and carries every command over both. The two are paired by place: component i of the
 * session is object i of the document, so insertions and removals must change both lists alike. A
 * command runs inside Run, which collects text edits and page steps; Phase finds property changes
 * by comparing the page before and after. Undo and redo replay those records, and a failed command
 * is taken back the same way. Opening, saving and watching the disk share the picture bytes and
 * file stamps kept here.
 */
#include "designer/design_session.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "designer/atomic_file.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace fs = std::filesystem;

// The card page as the designer reads it: a TCardForm (so the description names its class and
// its handlers), in the design state from before its first component is made, or not for a
// page read only to learn what its description gives.
struct TDesignSession::TPage : TCardForm {
  explicit TPage(bool designing) : TCardForm(nullptr) { SetDesigning(designing); }
  void Read(const std::string& text, TResourceReader pictures) {
    ReadCard(text, std::move(pictures));
  }
};

namespace {

std::string FolderOf(const std::string& path) {
  // A bare file name has an empty parent path and gives ".", so joining a picture's name to the
  // result still works; "pages/card" gives "pages".
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// Pictures from a folder, each read once: the page and the checks then see the same bytes. A
// picture read is stamped, so that a change to it on disk is seen.
TResourceReader FolderPictures(const std::string& folder,
                               std::map<std::string, std::vector<uint8_t>>& cache,
                               std::map<std::string, TFileStamp>& stamps) {
  // The reader holds the folder by value but both maps by reference, so it must not outlive them.
  return [folder, &cache, &stamps](const std::string& name) {
    if (auto known = cache.find(name); known != cache.end()) return known->second;
    std::vector<uint8_t> bytes = ReadFileInFolder(folder, name);
    // The path is normalised so that one file has one key among the stamps, in the same form as
    // the description's own path.
    const std::string file = (fs::path(folder) / name).lexically_normal().string();
    stamps[file] = StampOf(file);
    return cache[name] = std::move(bytes);
  };
}

// Values of different alternatives differ without a look at what they hold.
bool SamePropValue(const TPropValue& a, const TPropValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using V = std::decay_t<decltype(x)>;
        // Two bound handlers count as different here, even two empty ones. ValueOf takes an
        // event's value as its handler's name, so events are compared as strings.
        if constexpr (std::is_same_v<V, TBoundHandler>)
          return false;
        else
          return x == std::get<V>(b);
      },
      a);
}

// A name's stem: the name without the number at its end.
std::string Stem(const std::string& name) {
  // "RadioPanel12" gives "RadioPanel". A name of digits alone, such as "12", is kept whole rather
  // than cut to nothing.
  size_t end = name.size();
  while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
    --end;
  return end == 0 ? name : name.substr(0, end);
}

// A component counts as inside itself, which is why callers test for another component first. The
// walk goes up through the parents and ends at the one that has none.
bool Inside(const TComponent* component, const TComponent* container) {
  for (const TComponent* up = component; up; up = up->GetParentComponent())
    if (up == container) return true;
  return false;
}

} // namespace

// --- opening ---

TDesignSession::TDesignSession(const std::string& path) : FPath(path) {
  const std::string text = ReadTextFile(path);
  // The saved text is set after Open has succeeded, and from the same string that was opened, so a
  // session starts unmodified.
  Open(text);
  FSavedText = text;
}

// The page, document, pictures and stamps are built in locals and moved into the session after the
// last check that can reject the text. A description that does not read therefore leaves an open
// session with its old page.
void TDesignSession::Open(std::string text) {
  std::map<std::string, std::vector<uint8_t>> pictures;
  std::map<std::string, TFileStamp> stamps;
  // A picture still waiting to be copied is not in the description's folder yet. Its bytes go into
  // the cache first, so the reader finds them there and does not turn to the disk.
  for (const auto& [name, source] : FPendingCopies)
    pictures[name] = FPictures.at(name);
  stamps[fs::path(FPath).lexically_normal().string()] = StampOf(FPath);
  auto page = std::make_unique<TPage>(true);
  try {
    page->Read(text, FolderPictures(FolderOf(FPath), pictures, stamps));
  } catch (const EReadError& e) {
    // The path is put before the message, since the reader is given the text alone and cannot name
    // the file.
    throw EReadError(PrintableText(FPath) + ": " + e.Message());
  }
  auto document = std::make_unique<TDescriptionDocument>(std::move(text));
  // The page itself takes place 0, and its component k takes place k + 1. With three components
  // the list holds four entries, as the document must hold four objects.
  std::vector<TComponent*> components{page.get()};
  for (int i = 0; i < page->ComponentCount(); ++i)
    components.push_back(page->Components(i));
  // All later commands look up an object of the document by a component's place, so a page that
  // does not match in number is refused here.
  if (components.size() != document->ObjectCount())
    throw EReadError(PrintableText(FPath) +
                     ": the page holds other components than its description");
  // The selection points into the old page, which is destroyed when the new one is moved in below.
  FSelection.clear();
  FComponents = std::move(components);
  FPage = std::move(page);
  FDocument = std::move(document);
  FPictures = std::move(pictures);
  FStamps = std::move(stamps);
  // The recorded edits and places belong to the old text, so they cannot be replayed on the new
  // one.
  FUndo.clear();
  FRedo.clear();
  FWarningsDue = true;
}

std::unique_ptr<TDesignSession> TDesignSession::NewCard(const std::string& path,
                                                        const std::string& photograph) {
  std::vector<uint8_t> bytes;
  {
    const std::string data = ReadTextFile(photograph);
    bytes.assign(data.begin(), data.end());
  }
  // The photograph is decoded first, both to turn away a file that is no JPEG and to learn the
  // size the board will have.
  TJPEGImage probe;
  try {
    probe.LoadFromBytes(bytes.data(), bytes.size());
  } catch (const Exception& e) {
    throw EInvalidGraphic(PrintableText(photograph) + ": " + e.Message());
  }
  // Beside the description, as descriptions name their pictures; a file of that name that is
  // another picture is not replaced.
  const std::string folder = FolderOf(path);
  std::string name = fs::path(photograph).filename().string();
  bool copy = true;
  std::error_code error;
  // A photograph that already lies in the folder under this name needs no copy. When no such file
  // exists the call reports an error and returns false, and the copy stays wanted.
  if (fs::equivalent(fs::path(photograph), fs::path(folder) / name, error)) copy = false;
  // Looks for a name that is free or that already holds the same bytes. With another picture at
  // board.jpg the next try is board-2.jpg, then board-3.jpg; a file with equal bytes ends the
  // search with no copy to make.
  for (int n = 2; copy; ++n) {
    const fs::path there = fs::path(folder) / name;
    if (!fs::exists(there, error)) break;
    // A file that cannot be read is treated like a different picture: the search goes on with the
    // next number.
    try {
      const std::string present = ReadTextFile(there.string());
      if (std::equal(present.begin(), present.end(), bytes.begin(), bytes.end())) copy = false;
    } catch (const Exception&) {
    }
    if (!copy) break;
    // The number is added to the photograph's own stem each time, so the names do not grow into
    // board-2-3.jpg.
    const fs::path original = fs::path(photograph).filename();
    name = original.stem().string() + "-" + std::to_string(n) + original.extension().string();
  }

  // The page as a card maker starts it, written as the writer writes it.
  TCardForm& page = *new TPage(false);
  // This page serves only to produce the text. The session reads a page of its own from that text,
  // and this one is freed on return.
  std::unique_ptr<TComponent> owner(&page);
  page.SetName("CardForm");
  page.SetCaption("Setup");
  auto* menu = new TMainMenu(&page);
  menu->SetName("MainMenu1");
  page.SetMenu(menu);
  page.StoredNames()["OnCreate"] = "FormCreate";
  auto* board = new TBoardImage(&page);
  board->SetName("BoardImage1");
  board->SetParent(&page);
  board->SetMenu(menu);
  // The board gets the picture's name without its image, so its size has to be set from the probe
  // below.
  board->StoredNames()["Picture"] = name;
  board->SetBounds(24, 48, probe.Width(), probe.Height());
  // A photograph of 640 by 480 gives a page of 688 by 600: the board at (24, 48) leaves 24 at each
  // side, 48 above and 72 below.
  page.SetBounds(0, 0, probe.Width() + 48, probe.Height() + 120);
  struct TItem {
    const char *Name, *Caption, *Handler;
    std::vector<TItem> Items;
  };
  const std::vector<TItem> items = {
      {"File1", "&File", "", {{"Exit1", "E&xit", "ExitClick", {}}}},
      {"Help1",
       "&Help",
       "",
       {{"HowToUse1", "H&ow to use this program", "HelpClick", {}},
        {"TechnicalSupport1", "&Technical Support", "SupportClick", {}}}}};
  // A std::function rather than a plain lambda, because it calls itself for the items below each
  // item.
  std::function<void(TMenuItem*, const std::vector<TItem>&)> add =
      [&](TMenuItem* into, const std::vector<TItem>& list) {
        for (const TItem& i : list) {
          auto* item = new TMenuItem(&page);
          item->SetName(i.Name);
          item->SetCaption(i.Caption);
          // Items with an empty handler name, here the two that open a submenu, get no OnClick.
          if (*i.Handler) item->StoredNames()["OnClick"] = i.Handler;
          into->Add(item);
          add(item, i.Items);
        }
      };
  add(menu->Items(), items);
  (new TSetupSupporter(&page))->SetName("SetSup");
  const std::string text = WriteComponent(&page);

  std::unique_ptr<TDesignSession> session(new TDesignSession);
  session->FPath = path;
  // Must be noted before Open, which takes the bytes of pending pictures from the session instead
  // of the folder. The file itself is written at the first save.
  if (copy) session->FPendingCopies[name] = photograph;
  // Open keeps these bytes when the copy is pending; otherwise it reads the picture that is in the
  // folder already.
  session->FPictures[name] = std::move(bytes);
  session->Open(text);
  // Nothing is on disk yet: the whole page is unsaved.
  session->FSavedText.clear();
  return session;
}

TDesignSession::~TDesignSession() {
  FComponents.clear();
  FPage.reset();
}

TCardForm& TDesignSession::Page() const {
  return *FPage;
}

TBoardImage* TDesignSession::Board() const {
  // The first board in document order is taken. A page without one gives null, which callers have
  // to expect.
  for (TComponent* c : FComponents)
    if (auto* board = dynamic_cast<TBoardImage*>(c)) return board;
  return nullptr;
}

// Only pointers are compared, nothing is read through them, so null or a component of another page
// simply gives npos.
size_t TDesignSession::IndexOf(const TComponent* component) const {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  return it == FComponents.end() ? npos : size_t(it - FComponents.begin());
}

TResourceReader TDesignSession::Pictures() {
  // The reader fills the session's own cache and stamps, so a picture first named by a command is
  // kept and watched like those read at opening.
  return FolderPictures(FolderOf(FPath), FPictures, FStamps);
}

// --- the selection ---

void TDesignSession::Changed() {
  // Inside a command the notices are held back; Run sends one when the command is complete, so the
  // listener does not see a half-changed page.
  if (FRunning) return;
  // The handler is copied before the call, so it may replace OnChange while it runs.
  if (const auto changed = OnChange) changed();
}

bool TDesignSession::Selectable(const TComponent* component) const {
  // The page itself cannot be selected; asking for it clears the selection in Select and does
  // nothing in ToggleSelected.
  return component && component != FPage.get() && IndexOf(component) != npos;
}

void TDesignSession::Select(TComponent* component) {
  FSelection.clear();
  if (Selectable(component)) FSelection.push_back(component);
  Changed();
}

void TDesignSession::ToggleSelected(TComponent* component) {
  if (!Selectable(component)) return;
  auto it = std::find(FSelection.begin(), FSelection.end(), component);
  if (it == FSelection.end())
    FSelection.push_back(component);
  else
    FSelection.erase(it);
  Changed();
}

// With add, what was selected stays and new controls join it once each; nothing is toggled off.
// Children that the description does not list are passed over.
void TDesignSession::SelectIn(const TWinControl& container, const TRect& rect, bool add) {
  if (!add) FSelection.clear();
  for (TControl* c : ControlsIn(container, rect))
    if (Selectable(c) && std::find(FSelection.begin(), FSelection.end(), c) == FSelection.end())
      FSelection.push_back(c);
  Changed();
}

void TDesignSession::SelectAll(const std::vector<TComponent*>& components) {
  FSelection.clear();
  for (TComponent* c : components)
    if (Selectable(c)) FSelection.push_back(c);
  Changed();
}

// Undo and redo free components and make new ones, so a command remembers its selection by place
// and not by pointer.
std::vector<size_t> TDesignSession::SelectionIndexes() const {
  std::vector<size_t> indexes;
  for (TComponent* c : FSelection)
    indexes.push_back(IndexOf(c));
  return indexes;
}

// Places past the end are skipped. No notice is sent from here; that is left to the command that
// replays.
void TDesignSession::SelectIndexes(const std::vector<size_t>& indexes) {
  FSelection.clear();
  for (size_t i : indexes)
    if (i < FComponents.size()) FSelection.push_back(FComponents[i]);
}

// Controls of the selection; one inside another that is selected moves with it.
std::vector<TControl*> TDesignSession::SelectedControls() const {
  std::vector<TControl*> controls;
  for (TComponent* c : FSelection) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) continue;
    // With a panel and a jumper on it both selected, only the panel is returned. Moving both would
    // shift the jumper twice, once with the panel and once by itself.
    bool held = false;
    for (TComponent* other : FSelection)
      held = held || (other != c && Inside(c, other));
    if (!held) controls.push_back(control);
  }
  return controls;
}

// --- what a step of undo keeps ---

const std::vector<const TPropInfo*>&
TDesignSession::PropertiesOf(const TComponent* component) const {
  // Asked for every component at every command: the registry builds each list anew.
  std::vector<const TPropInfo*>& props = FProperties[component->ClassName()];
  if (props.empty()) props = TClassRegistry::Instance().Properties(component->ClassName());
  return props;
}

TDesignSession::TLiveValue TDesignSession::ValueOf(TComponent* component,
                                                   const TPropInfo& prop) const {
  TLiveValue v;
  // Stored is false where the component says the value is not its own to write, and a property
  // without such a test counts as stored.
  v.Stored = !prop.Stored || prop.Stored(component);
  if (prop.Kind == TPropKind::Collection) return v;
  v.Value = prop.Get(component);
  if (prop.Kind == TPropKind::Reference) {
    // The target's name is kept beside the pointer, so renaming the target makes the reference
    // count as changed although it still points to the same component.
    if (TComponent* target = std::get<TComponent*>(v.Value)) v.Name = target->Name();
  } else if (prop.Kind == TPropKind::Event || prop.Kind == TPropKind::Resource) {
    v.Name = std::get<std::string>(v.Value);
  }
  return v;
}

bool TDesignSession::SameLive(const TLiveValue& a, const TLiveValue& b) const {
  return a.Stored == b.Stored && a.Name == b.Name && SamePropValue(a.Value, b.Value);
}

TDesignSession::TSnapshot TDesignSession::Snapshot() const {
  TSnapshot snapshot;
  for (TComponent* c : FComponents) {
    // Values stand in the order of PropertiesOf for the component's class; Phase and ApplyScale
    // pair them with the properties by that position.
    std::vector<TLiveValue>& values = snapshot[c];
    for (const TPropInfo* prop : PropertiesOf(c))
      values.push_back(ValueOf(c, *prop));
  }
  return snapshot;
}

void TDesignSession::Restore(TComponent* component, const TPropInfo& prop,
                             const TLiveValue& value) {
  switch (prop.Kind) {
  case TPropKind::Collection:
    return;
  case TPropKind::Reference: {
    // The target is found by place because the component it once pointed to may have been freed
    // and read anew. A place outside the list gives a null reference.
    TComponent* target = value.Target < FComponents.size() ? FComponents[value.Target] : nullptr;
    // What was put back had passed the panel's checks and questions once already.
    auto* circle = dynamic_cast<TBoardHighlight*>(component);
    if (circle && SameTextAscii(prop.Name, "RadioPanel"))
      circle->LinkRadioPanel(dynamic_cast<TRadioPanel*>(target));
    else
      prop.Set(component, TPropValue(target));
    return;
  }
  case TPropKind::Event:
    // Reading the name as a description's value binds the handler and its stored name together;
    // with no name, both have to be cleared by hand.
    if (!value.Name.empty()) return ReadProperty(FPage.get(), component, prop.Name, value.Name);
    component->StoredNames().erase(prop.Name);
    prop.Set(component, TPropValue(TBoundHandler{}));
    return;
  case TPropKind::Resource:
    // The bytes come from the session's cache when the picture was read before, so undo can bring
    // it back even after its file has gone from the folder.
    if (!value.Name.empty())
      return ReadProperty(FPage.get(), component, prop.Name, FormatValue(prop, value.Name),
                          Pictures());
    component->StoredNames().erase(prop.Name);
    // A board is the one component here that can be left without its picture; for others the step
    // fails instead of leaving the page unlike its text.
    if (auto* board = dynamic_cast<TBoardImage*>(component)) {
      board->Picture()->SetGraphic(nullptr);
      return;
    }
    throw EDesignError("cannot take " + prop.Name + " away from a " + component->ClassName());
  default:
    prop.Set(component, value.Value);
  }
}

// --- commands ---

void TDesignSession::Run(const std::string& name, const std::function<void()>& body) {
  // A drag's preview is put back first, so that the command compares against the bounds the
  // document knows and not those of the drag.
  EndPreview();
  TCommand command{name, {}, {}, SelectionIndexes(), {}};
  // Edit, Phase and the step recorders write through this pointer, so they may be called only from
  // within a body.
  FRunning = &command;
  try {
    body();
  } catch (...) {
    // Everything done so far goes back, the text and the page alike.
    Replay(command, false);
    FRunning = nullptr;
    throw;
  }
  FRunning = nullptr;
  // A command that changed nothing, such as a move by (0, 0), leaves no undo entry and keeps what
  // can be redone.
  if (!command.Edits.empty() || !command.Steps.empty()) {
    // Taken after the body, so what the body selected is selected again on redo.
    command.SelectionAfter = SelectionIndexes();
    FUndo.push_back(std::move(command));
    FRedo.clear();
    FWarningsDue = true;
  }
  Changed();
}

// The document has already made these edits when they arrive here; they are kept in order for
// Replay to revert or apply again.
void TDesignSession::Edit(std::vector<TTextEdit> edits) {
  for (TTextEdit& edit : edits)
    FRunning->Edits.push_back(std::move(edit));
}

void TDesignSession::Phase(const std::function<void()>& change, const TPropInfo* leaveToDocument,
                           TComponent* leaveOn) {
  // The whole page is compared, not just what the change was asked to set, so side effects of a
  // setter on other properties or components reach the text and the undo record too.
  const TSnapshot before = Snapshot();
  std::set<TComponent*> made;
  const size_t stepsBefore = FRunning->Steps.size();
  std::exception_ptr failure;
  try {
    change();
    ApplyScale(before);
  } catch (...) {
    // What changed before the fault is recorded all the same, so that it goes back with the rest.
    failure = std::current_exception();
  }
  for (size_t s = stepsBefore; s < FRunning->Steps.size(); ++s)
    if (const TStep& earlier = FRunning->Steps[s]; earlier.Kind == TStep::Insert)
      for (size_t k = 0; k < earlier.Count; ++k)
        made.insert(FComponents.at(earlier.Object + k));
  TStep step{TStep::Properties};
  for (size_t i = 0; i < FComponents.size(); ++i) {
    TComponent* c = FComponents[i];
    auto was = before.find(c);
    // A component that was not on the page before has no old values. Its properties are in the
    // block kept by its Insert step.
    if (was == before.end() || made.count(c)) continue;
    const std::vector<const TPropInfo*>& props = PropertiesOf(c);
    for (size_t p = 0; p < props.size(); ++p) {
      const TPropInfo& prop = *props[p];
      if (prop.Kind == TPropKind::Collection) continue;
      const TLiveValue& old = was->second[p];
      TLiveValue now = ValueOf(c, prop);
      // A value taken from the parent before and after is the parent's business.
      if (SameLive(old, now) || (!old.Stored && !now.Stored)) continue;
      // The place i is the one after this phase's insertions and removals. The property step is
      // recorded after theirs, so undo, going backwards, meets the list in that same state.
      TPropertyChange change{i, &prop, old, now};
      // References by the index of their target in the page as it now stands.
      if (prop.Kind == TPropKind::Reference) {
        // A target freed during this phase is no longer in the list and gives npos. References to
        // components about to be deleted are therefore cleared in a phase of their own,
        // beforehand.
        change.Before.Target = IndexOf(std::get<TComponent*>(old.Value));
        change.After.Target = IndexOf(std::get<TComponent*>(now.Value));
      }
      step.Changes.push_back(std::move(change));
      // ResetProperty has taken this property's lines out of the text itself; writing the value
      // here would put them back. The change is still recorded for undo.
      if (&prop == leaveToDocument && c == leaveOn) continue;
      // After a failure the text is left alone: the record alone is needed to put the page back.
      if (failure) continue;
      // When the property has nothing to write, its lines are removed, so the text does not keep a
      // value the page no longer has.
      const std::optional<std::string> written = WrittenValue(FPage.get(), c, prop, "");
      Edit(written ? FDocument->SetProperty(i, prop.Name, *written)
                   : FDocument->RemoveProperty(i, prop.Name));
    }
  }
  if (!step.Changes.empty()) FRunning->Steps.push_back(std::move(step));
  if (failure) std::rethrow_exception(failure);
}

// A designed board keeps its picture's aspect: at its next paint its height follows its width.
// That paint is done here, so the document has the height the board will take.
void TDesignSession::ApplyScale(const TSnapshot& before) {
  for (TComponent* c : FComponents) {
    auto* board = dynamic_cast<TBoardImage*>(c);
    auto was = before.find(c);
    // Boards made in this phase have no old values and are passed over, as are those with no
    // picture or an empty one, which give no aspect to follow.
    if (!board || was == before.end() || !board->IsDesigning() || !board->Scale() ||
        board->Picture()->Width() <= 0 || board->Picture()->Height() <= 0)
      continue;
    const std::vector<const TPropInfo*>& props = PropertiesOf(c);
    bool moved = false;
    for (size_t p = 0; p < props.size(); ++p)
      for (const char* name : {"Width", "Height", "Scale", "Picture"})
        if (props[p]->Name == name && !SameLive(was->second[p], ValueOf(c, *props[p])))
          moved = true;
    // With a picture of 640 by 480, setting the width to 320 gives a height of 240. A height set
    // by hand is replaced in the same way while Scale is on; a board that was merely moved keeps
    // its height.
    if (moved) board->SetHeight(Round(board->Width() * board->Aspect()));
  }
}

void TDesignSession::DoStep(const TStep& step, bool forward) {
  switch (step.Kind) {
  case TStep::Properties:
    for (const TPropertyChange& change : step.Changes)
      Restore(FComponents.at(change.Object), *change.Prop, forward ? change.After : change.Before);
    return;
  case TStep::Insert:
  case TStep::Remove:
    // Doing an insertion and undoing a removal both read the block; the other two cases free the
    // objects.
    if ((step.Kind == TStep::Insert) == forward)
      ReadBlock(step.Object, step.Parent, step.Block);
    else
      FreeObjects(step.Object, step.Count);
    return;
  case TStep::Rename:
    // Only the component is renamed here; its name in the text goes with the command's edits.
    FComponents.at(step.Object)->SetName(forward ? step.After : step.Before);
    return;
  }
}

// The index must be at least 1, as place 0 is the page. The new components go into the list as one
// run, the block's root first.
std::vector<TComponent*> TDesignSession::ReadBlock(size_t index, size_t parent,
                                                   const std::string& block) {
  std::vector<TComponent*> made =
      ReadComponents(FPage.get(), FComponents.at(parent), block, Pictures());
  FComponents.insert(FComponents.begin() + std::ptrdiff_t(index), made.begin(), made.end());
  // The page's own list does not count the page, so its places are one lower: a block of two at
  // index 5 goes to places 4 and 5.
  for (size_t k = 0; k < made.size(); ++k)
    FPage->MoveComponent(made[k], int(index - 1 + k));
  PlaceInOrder(index, made.size());
  return made;
}

// A component just read stands after its siblings, while the document may have it before some of
// them. This puts it back in front of those that follow it.
void TDesignSession::PlaceInOrder(size_t index, size_t count) {
  TComponent* c = FComponents[index];
  TComponent* parent = c->GetParentComponent();
  if (!parent) return; // one that stands in the page itself: its place among the page's is kept
  std::vector<TComponent*> later;
  for (size_t j = index + count; j < FComponents.size(); ++j)
    if (FComponents[j]->GetParentComponent() == parent) later.push_back(FComponents[j]);
  if (later.empty()) return;
  if (auto* item = dynamic_cast<TMenuItem*>(c)) {
    TMenuItem* holder = item->Parent();
    // The item is taken out before the place is asked for, so that the place is counted in the
    // list it is inserted into.
    holder->Remove(item);
    holder->Insert(holder->IndexOf(static_cast<TMenuItem*>(later.front())), item);
    return;
  }
  // With N read behind A, B and C but belonging after A, bringing B and then C to the front turns
  // A B C N into A N B C.
  for (TComponent* after : later)
    if (auto* control = dynamic_cast<TControl*>(after)) control->BringToFront();
}

void TDesignSession::FreeObjects(size_t index, size_t count) {
  // What it holds first: a windowed control frees its windowed children itself.
  for (size_t k = index + count; k-- > index;) {
    TComponent* c = FComponents.at(k);
    // The selection drops the pointer before the component is freed.
    std::erase(FSelection, c);
    delete c;
  }
  // The entries are erased together after the loop, so the places used in it do not shift. An
  // object and all it holds stand in one unbroken run.
  FComponents.erase(FComponents.begin() + std::ptrdiff_t(index),
                    FComponents.begin() + std::ptrdiff_t(index + count));
}

size_t TDesignSession::InsertBlock(size_t parent, size_t position, const std::string& block) {
  // A position counts the parent's children, an index counts all objects. If a parent at 1 has a
  // child at 2 that holds one object, its second child is at position 1 but index 4. It is asked
  // for before the insertion changes the document.
  const size_t index = FDocument->IndexAt(parent, position);
  position = std::min(position, FDocument->Object(parent).Children.size());
  Edit(FDocument->InsertObject(parent, position, block));
  // Read as the document now holds it, in the file's style, so that doing it again reads the same.
  const std::string text(FDocument->TextOf(FDocument->Object(index).Span));
  const std::vector<TComponent*> made = ReadBlock(index, parent, text);
  FRunning->Steps.push_back({TStep::Insert, {}, index, parent, made.size(), text});
  return index;
}

void TDesignSession::RemoveObject(size_t index) {
  // Parent, size and text are taken first, since the document no longer has the object after the
  // edit.
  const size_t parent = FDocument->Parent(index), count = FDocument->SubtreeSize(index);
  const std::string text(FDocument->TextOf(FDocument->Object(index).Span));
  Edit(FDocument->RemoveObject(index));
  FreeObjects(index, count);
  FRunning->Steps.push_back({TStep::Remove, {}, index, parent, count, text});
}

void TDesignSession::SetBounds(const std::map<TControl*, TRect>& bounds) {
  Phase([&] {
    for (const auto& [control, r] : bounds) {
      const std::pair<const char*, int> sides[] = {
          {"Left", r.Left}, {"Top", r.Top}, {"Width", r.Width()}, {"Height", r.Height()}};
      // Sides that already have the wanted value are not set, so a move to the right reads a new
      // Left and nothing else. The values go in as text, through the same reading as a
      // description's.
      const int now[] = {control->Left(), control->Top(), control->Width(), control->Height()};
      for (size_t s = 0; s < 4; ++s)
        if (sides[s].second != now[s])
          ReadProperty(FPage.get(), control, sides[s].first, std::to_string(sides[s].second));
    }
  });
}

void TDesignSession::MoveSelection(int dx, int dy) {
  Run("Move", [&] {
    std::map<TControl*, TRect> bounds;
    for (TControl* c : SelectedControls())
      bounds[c] = Bounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    SetBounds(bounds);
  });
}

void TDesignSession::ResizeSelection(THandle handle, int dx, int dy) {
  Run("Resize", [&] {
    std::map<TControl*, TRect> bounds;
    for (TControl* c : SelectedControls())
      bounds[c] = ResizedRect(c->BoundsRect(), handle, dx, dy);
    SetBounds(bounds);
  });
}

void TDesignSession::GrowSelection(int dw, int dh) {
  Run("Resize", [&] {
    std::map<TControl*, TRect> bounds;
    for (TControl* c : SelectedControls())
      bounds[c] =
          Bounds(c->Left(), c->Top(), std::max(1, c->Width() + dw), std::max(1, c->Height() + dh));
    SetBounds(bounds);
  });
}

void TDesignSession::PreviewMove(int dx, int dy) {
  // The bounds at the start of the drag are kept at its first call, and dx and dy count from
  // there: calls with 5 and then 8 leave the control 8 away, not 13. Nothing is recorded for undo
  // until the drag ends in a command.
  if (FPreviewFrom.empty())
    for (TControl* c : SelectedControls())
      FPreviewFrom[c] = c->BoundsRect();
  for (const auto& [c, r] : FPreviewFrom) {
    try {
      c->SetBounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
    } catch (const EComponentError&) {
      // Beyond where a control may stand: it stays where the drag last had it.
    }
  }
}

void TDesignSession::PreviewResize(THandle handle, int dx, int dy) {
  // The size too is worked out from the bounds at the start, so dragging back gives the first size
  // again.
  if (FPreviewFrom.empty())
    for (TControl* c : SelectedControls())
      FPreviewFrom[c] = c->BoundsRect();
  for (const auto& [c, r] : FPreviewFrom) {
    const TRect to = ResizedRect(r, handle, dx, dy);
    try {
      c->SetBounds(to.Left, to.Top, to.Width(), to.Height());
    } catch (const EComponentError&) {
    }
  }
}

void TDesignSession::EndPreview() {
  // A component that has left the page since the drag began is passed over.
  for (const auto& [c, r] : FPreviewFrom)
    if (IndexOf(c) != npos) c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FPreviewFrom.clear();
}

void TDesignSession::DeleteSelection() {
  std::vector<size_t> doomed;
  for (TComponent* c : FSelection) {
    const size_t i = IndexOf(c);
    // The page itself, at place 0, cannot be deleted.
    if (i == 0 || i == npos) continue;
    // Only the outermost of nested components is removed, as its block holds the others. Unlike a
    // move, this also takes components that are not controls.
    bool held = false;
    for (TComponent* other : FSelection)
      held = held || (other != c && Inside(c, other));
    if (!held) doomed.push_back(i);
  }
  if (doomed.empty()) return;
  std::sort(doomed.begin(), doomed.end());
  // An object at 3 with a subtree of 2 covers places 3 and 4. The places hold as long as nothing
  // has been removed, so this is asked in the first phase only.
  auto isDoomed = [&](size_t k) {
    return std::any_of(doomed.begin(), doomed.end(),
                       [&](size_t d) { return k >= d && k < d + FDocument->SubtreeSize(d); });
  };
  // The references are cleared in a phase before the removals. Undo runs backwards, so the
  // components are back in the list before the references to them are restored.
  Run("Delete", [&] {
    // What stays refers to them no more.
    Phase([&] {
      for (size_t i = 0; i < FComponents.size(); ++i) {
        if (isDoomed(i)) continue;
        TComponent* c = FComponents[i];
        for (const TPropInfo* prop : PropertiesOf(c)) {
          if (prop->Kind != TPropKind::Reference) continue;
          const size_t target = IndexOf(std::get<TComponent*>(prop->Get(c)));
          if (target != npos && isDoomed(target)) Restore(c, *prop, TLiveValue{});
        }
      }
    });
    Phase([&] {
      // The last goes first, so that the places of those before it still hold: of 2 and 5, 5 is
      // removed first, and undo puts back 2 and then 5.
      for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        RemoveObject(*it);
    });
    FSelection.clear();
  });
}

std::string TDesignSession::UniqueName(const std::string& stem,
                                       std::vector<std::string>& taken) const {
  // The number starts at 1 and the first free one is used: with RadioPanel1 and RadioPanel3 on the
  // page the result is RadioPanel2. Names handed out but not yet on the page are kept in taken.
  for (int n = 1;; ++n) {
    const std::string name = stem + std::to_string(n);
    const auto same = [&](const std::string& other) { return SameTextAscii(other, name); };
    if (FPage->FindComponent(name) || same(FPage->Name()) ||
        std::any_of(taken.begin(), taken.end(), same))
      continue;
    taken.push_back(name);
    return name;
  }
}

void TDesignSession::DuplicateSelection() {
  std::vector<TControl*> originals;
  for (TControl* c : SelectedControls())
    if (IndexOf(c) != npos) originals.push_back(c);
  if (originals.empty()) return;
  // The last first, so the places of those before stay as they are.
  std::sort(originals.begin(), originals.end(),
            [&](TControl* a, TControl* b) { return IndexOf(a) > IndexOf(b); });
  Run("Duplicate", [&] {
    std::vector<TComponent*> copies;
    Phase([&] {
      for (TControl* c : originals) {
        const size_t i = IndexOf(c);
        // Beside it, else below it, else a little way off, within its container.
        const TWinControl* container = c->Parent();
        // In a container 300 wide, a control at 200 with a width of 60 would have its copy end at
        // 328, so the copy goes below it. If that passes the bottom, it is set off by 8 both ways.
        const int gap = 8, w = c->Width(), h = c->Height();
        TPoint place{c->Left() + w + gap, c->Top()};
        if (container && place.X + w > container->ClientWidth())
          place = {c->Left(), c->Top() + h + gap};
        if (container && place.Y + h > container->ClientHeight())
          place = {c->Left() + gap, c->Top() + gap};
        // The copy becomes a document of its own, so it can be renamed and moved before the page
        // sees it and meets no duplicate names.
        TDescriptionDocument copy(WriteComponent(FPage.get(), c, ""));
        // New names for the copy and all it holds.
        std::vector<std::string> taken;
        for (size_t k = 0; k < copy.ObjectCount(); ++k)
          if (const std::string old = copy.Object(k).Name; !old.empty())
            copy.RenameObject(k, UniqueName(Stem(old), taken));
        // Only the copy's outer control is moved; what it holds is placed relative to it.
        copy.SetProperty(0, "Left", std::to_string(place.X));
        copy.SetProperty(0, "Top", std::to_string(place.Y));
        const size_t at =
            InsertBlock(FDocument->Parent(i), FDocument->Position(i) + 1, copy.Text());
        // Kept as a pointer, since the insertions that follow shift its place.
        copies.push_back(FComponents[at]);
      }
    });
    SelectAll(copies);
  });
}

TBoardHighlight* TDesignSession::AddCircle(THighlightType kind, const TRect& drawn) {
  TBoardImage* board = Board();
  if (!board) throw EDesignError("The page has no board image to put a circle on");
  TRect r = Rect(std::min(drawn.Left, drawn.Right), std::min(drawn.Top, drawn.Bottom),
                 std::max(drawn.Left, drawn.Right), std::max(drawn.Top, drawn.Bottom));
  // A click or a very thin drag gives a circle of 24 by 24 around the point: a click at (100, 80)
  // puts its corner at (88, 68).
  if (r.Width() < 2 || r.Height() < 2) r = Bounds(r.Left - 12, r.Top - 12, 24, 24);
  TBoardHighlight* added = nullptr;
  Run("Add Circle", [&] {
    // This circle belongs to no page and is freed at the end; it is there to be written as a
    // block, and the one on the page is read from that block.
    std::unique_ptr<TBoardHighlight> circle(new TBoardHighlight(nullptr));
    std::vector<std::string> taken;
    circle->SetName(UniqueName("BoardHighlight", taken));
    circle->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    circle->SetHighlightType(kind);
    const std::string block = WriteComponent(circle.get(), circle.get(), "");
    const size_t boardIndex = IndexOf(board);
    Phase([&] {
      const size_t at =
          InsertBlock(boardIndex, FDocument->Object(boardIndex).Children.size(), block);
      added = static_cast<TBoardHighlight*>(FComponents[at]);
    });
    // Selected within the command, so that redo selects the circle again.
    SelectAll({added});
  });
  return added;
}

TRadioPanel* TDesignSession::AddPanel(TPanelKind kind) {
  TRadioPanel* added = nullptr;
  Run("Add Panel", [&] {
    std::unique_ptr<TRadioPanel> panel(new TRadioPanel(nullptr));
    // The panel and its parts are not on the page yet, so the shared list keeps their names apart.
    std::vector<std::string> taken;
    auto name = [&](const std::string& stem) { return UniqueName(stem, taken); };
    panel->SetName(name("RadioPanel"));
    // Its place on the page is where its popup opens: below the board, each new one a step on.
    int panels = 0;
    for (TComponent* c : FComponents)
      panels += dynamic_cast<TRadioPanel*>(c) != nullptr;
    const TBoardImage* board = Board();
    // With two panels already there, the new one stands 32 to the right of the board's left edge.
    // Without a board, counting starts from (0, 16).
    const int left = (board ? board->Left() : 0) + 16 * panels;
    const int top = board ? board->Top() + board->Height() + 16 : 16;
    panel->SetBounds(left, top, panel->Width(), panel->Height());
    panel->StoredNames()["OnEnter"] = "PanelEnter";
    TControl* jumper;
    std::vector<std::string> items;
    if (kind == TPanelKind::TwoPinOnOff) {
      jumper = new TTwoJumper(panel.get());
      jumper->SetName(name("TwoJumper"));
      items = {"On", "Off"};
    } else {
      auto* three = new TThreeJumper(panel.get());
      three->SetName(name("ThreeJumper"));
      // The list offers the two pairs only, so the jumper may not rest open.
      three->SetJumperState(jsLeft);
      three->SetAllowOpen(false);
      jumper = three;
      items = {"Left", "Right"};
    }
    jumper->SetBounds(140, 20, jumper->Width(), jumper->Height());
    jumper->StoredNames()["OnClick"] = "JumperClick";
    jumper->SetParent(panel.get());
    auto* list = new TComboBox(panel.get());
    list->SetName(name("ComboBox"));
    list->SetBounds(12, 17, 112, 21);
    list->Items().SetItems(items);
    list->StoredNames()["OnChange"] = "ListChange";
    list->SetParent(panel.get());
    const std::string block = WriteComponent(panel.get(), panel.get(), "");
    // After the page's last panel, else after its last control: before its menu and supporter.
    const TSourceObject& root = FDocument->Object(0);
    // With a board, a menu and a supporter as the page's children, the last control is at 0 and
    // the panel goes to position 1. A page with no control gets it at the end.
    size_t position = root.Children.size(), lastControl = npos, lastPanel = npos;
    for (size_t k = 0; k < root.Children.size(); ++k) {
      TComponent* c = FComponents[FDocument->IndexAt(0, k)];
      if (dynamic_cast<TControl*>(c)) lastControl = k;
      if (dynamic_cast<TRadioPanel*>(c)) lastPanel = k;
    }
    if (lastPanel != npos)
      position = lastPanel + 1;
    else if (lastControl != npos)
      position = lastControl + 1;
    Phase([&] { added = static_cast<TRadioPanel*>(FComponents[InsertBlock(0, position, block)]); });
    SelectAll({added});
  });
  return added;
}

void TDesignSession::SetProperty(TComponent* component, const std::string& property,
                                 const std::string& value) {
  SetProperty(std::vector<TComponent*>{component}, property, value);
}

void TDesignSession::SetProperty(const std::vector<TComponent*>& components,
                                 const std::string& property, const std::string& value) {
  // All components are checked before the command starts, so a wrong one stops it with nothing
  // changed.
  for (TComponent* c : components)
    if (IndexOf(c) == npos)
      throw EDesignError("Only a component of the description can be changed here");
  if (components.empty()) return;
  // Looked up just to name the command in the registry's spelling; an unknown property still goes
  // on to ReadProperty. All components change in one command, so one undo step covers them, and a
  // failure in one takes back the rest.
  const TPropInfo* prop = TClassRegistry::Instance().Property(components[0]->ClassName(), property);
  Run("Set " + (prop ? prop->Name : property), [&] {
    Phase([&] {
      for (TComponent* c : components)
        ReadProperty(FPage.get(), c, property, value, Pictures());
    });
  });
}

void TDesignSession::ResetProperty(TComponent* component, const std::string& property) {
  const size_t index = IndexOf(component);
  const TPropInfo* prop = TClassRegistry::Instance().Property(component->ClassName(), property);
  if (!prop)
    throw EReadError(std::string("unknown property of ") + component->ClassName() + " '" +
                     PrintableText(property) + "'");
  // A property with no line in the description is already at what the page gives it, so no command
  // is made.
  if (index == npos || !FDocument->FindProperty(index, prop->Name)) return;
  Run("Reset " + prop->Name, [&] {
    // What the page reads without the property's lines.
    TDescriptionDocument without(FDocument->Text());
    without.RemoveProperty(index, prop->Name);
    TPage page(false);
    page.Read(without.Text(), Pictures());
    // The second page has the same objects in the same order, so the component is found by its
    // place; the page's own list starts one later.
    TComponent* there = index == 0 ? &page : page.Components(int(index - 1));
    TLiveValue value = ValueOf(there, *prop);
    // A reference by where its target stands, which is the same in both pages.
    if (prop->Kind == TPropKind::Reference) {
      auto* target = std::get<TComponent*>(value.Value);
      // A pointer into the second page would be useless once that page is gone. The target's place
      // is kept instead, npos for no target.
      value.Target = target == &page ? 0 : npos;
      for (int k = 0; target && k < page.ComponentCount(); ++k)
        if (page.Components(k) == target) value.Target = size_t(k) + 1;
    }
    // The lines are removed here, and Phase is told to leave this one property alone; other
    // properties that change with it are written as usual.
    Edit(FDocument->RemoveProperty(index, prop->Name));
    Phase([&] { Restore(component, *prop, value); }, prop, component);
  });
}

void TDesignSession::Rename(TComponent* component, const std::string& name) {
  const size_t index = IndexOf(component);
  if (index == npos) throw EDesignError("Only a component of the description can be renamed");
  if (component->Name() == name) return;
  if (!IsValidIdent(name))
    throw EComponentError("invalid component name '" + PrintableText(name) + "'");
  // A component may be given its own name in other capitals, as a match with itself is not a
  // duplicate.
  if ((component != FPage.get() && SameTextAscii(name, FPage->Name())) ||
      (FPage->FindComponent(name) && FPage->FindComponent(name) != component))
    throw EComponentError("duplicate component name '" + name + "'");
  Run("Rename", [&] {
    // References to the component count as changed when its name does, so Phase writes their lines
    // with the new name.
    Phase([&] {
      const std::string before = component->Name();
      component->SetName(name);
      // Recorded as soon as the component has its new name, so that a failure in the document's
      // edit takes the name back as well.
      FRunning->Steps.push_back({TStep::Rename, {}, index, 0, 0, {}, before, name});
      Edit(FDocument->RenameObject(index, name));
    });
  });
}

// --- undo ---

std::string TDesignSession::UndoName() const {
  return FUndo.empty() ? std::string() : FUndo.back().Name;
}

std::string TDesignSession::RedoName() const {
  return FRedo.empty() ? std::string() : FRedo.back().Name;
}

void TDesignSession::Replay(const TCommand& command, bool forward) {
  // Text and page are replayed separately. Undo takes the steps in reverse, because each step's
  // places hold only for the page as that step left it.
  if (forward) {
    FDocument->Apply(command.Edits);
    for (const TStep& step : command.Steps)
      DoStep(step, true);
  } else {
    FDocument->Revert(command.Edits);
    for (auto it = command.Steps.rbegin(); it != command.Steps.rend(); ++it)
      DoStep(*it, false);
  }
  SelectIndexes(forward ? command.SelectionAfter : command.SelectionBefore);
}

void TDesignSession::MoveCommand(std::vector<TCommand>& from, std::vector<TCommand>& to,
                                 bool forward) {
  if (from.empty()) return;
  // Bounds shown by a drag are put back before the recorded ones are replayed.
  EndPreview();
  TCommand command = std::move(from.back());
  from.pop_back();
  Replay(command, forward);
  to.push_back(std::move(command));
  FWarningsDue = true;
  Changed();
}

void TDesignSession::Undo() {
  MoveCommand(FUndo, FRedo, false);
}

void TDesignSession::Redo() {
  MoveCommand(FRedo, FUndo, true);
}

bool TDesignSession::Modified() const {
  // The texts are compared, so undoing back to the saved state makes the page unmodified again.
  return FDocument->Text() != FSavedText;
}

// --- the file ---

void TDesignSession::Stamp() {
  // The same files stay watched; only their stamps are renewed, so what is on disk now counts as
  // seen.
  std::map<std::string, TFileStamp> stamps;
  for (const auto& [file, stamp] : FStamps)
    stamps[file] = StampOf(file);
  stamps[fs::path(FPath).lexically_normal().string()] = StampOf(FPath);
  FStamps = std::move(stamps);
}

void TDesignSession::WriteFiles(const std::string& path) {
  const std::string& text = FDocument->Text();
  // What is saved reads as `--check` reads it.
  {
    // The text is read by a page outside the design state before any file is written; the first
    // fault stops the save and is reported with its line and column.
    TPage page(false);
    const std::vector<TReadFault> faults = ReadComponentFaults(&page, text, Pictures(), 1);
    if (!faults.empty())
      throw EWriteError(PrintableText(path) + ":" + std::to_string(faults[0].Line) + ":" +
                        std::to_string(faults[0].Column) + ": " + faults[0].Message);
  }
  const std::string folder = FolderOf(path);
  std::error_code error;
  // When the folders cannot be compared the result is false and they count as different, so all
  // pictures are looked at.
  const bool elsewhere = !fs::equivalent(folder, FolderOf(FPath), error);
  for (const auto& [name, bytes] : FPictures) {
    // In the description's own folder the pictures are there already, save those still to be
    // copied. Elsewhere all the pictures in the cache go along.
    if (!elsewhere && !FPendingCopies.count(name)) continue;
    const fs::path there = fs::path(folder) / name;
    if (fs::exists(there, error)) {
      const std::string present = ReadTextFile(there.string());
      // Equal bytes need no writing. This also lets a save that failed halfway be repeated.
      if (std::equal(present.begin(), present.end(), bytes.begin(), bytes.end())) continue;
      throw EWriteError(PrintableText(there.string()) +
                        ": another file of this name is there already; the page's picture would "
                        "replace it");
    }
    WriteFileAtomically(
        there.string(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // The description comes after its pictures, so a failure among them leaves the old description
  // in place.
  WriteFileAtomically(path, text);
  // Cleared after everything is written, so a failed save still has its copies to make.
  FPendingCopies.clear();
  FSavedText = text;
}

void TDesignSession::Save() {
  WriteFiles(FPath);
  // Stamped after writing, or the next CheckDisk would see this save as a change from outside.
  Stamp();
  Changed();
}

void TDesignSession::SaveAs(const std::string& path) {
  WriteFiles(path);
  // The pictures now come from the new folder.
  std::map<std::string, TFileStamp> stamps;
  // The old folder's files are no longer watched, so the stamps are built anew and not added to.
  for (const auto& [name, bytes] : FPictures) {
    const std::string file = (fs::path(FolderOf(path)) / name).lexically_normal().string();
    stamps[file] = StampOf(file);
  }
  // The path changes after the files are written: WriteFiles compares the new folder with the old
  // one, and a failed save leaves the session at its old file.
  FPath = path;
  FStamps = std::move(stamps);
  Stamp();
  Changed();
}

TDiskChange TDesignSession::CheckDisk() {
  bool changed = false;
  // The stamps are compared first; the files are read only when one of them differs.
  for (const auto& [file, stamp] : FStamps)
    changed = changed || StampOf(file) != stamp;
  if (!changed) return TDiskChange::None;
  // Touched but the same: nothing to read again.
  bool same = true;
  try {
    // Compared with the text last saved or read, not the edited one, so unsaved work is not taken
    // for a change on disk.
    same = ReadTextFile(FPath) == FSavedText;
    const std::string folder = FolderOf(FPath);
    for (const auto& [name, bytes] : FPictures)
      same = same && (FPendingCopies.count(name) || ReadFileInFolder(folder, name) == bytes);
  } catch (const Exception&) {
    // A file that is missing or cannot be read counts as changed.
    same = false;
  }
  if (same) {
    Stamp();
    return TDiskChange::None;
  }
  // The stamps are left as they are, so the conflict is reported again until a save, a reload or
  // KeepMine settles it.
  if (Modified()) return TDiskChange::Conflict;
  try {
    Reload();
  } catch (const Exception& e) {
    FDiskFault = e.Message();
    // Reported once: asked again only when the disk changes anew.
    Stamp();
    Changed();
    return TDiskChange::Unreadable;
  }
  return TDiskChange::Reloaded;
}

void TDesignSession::Reload() {
  const std::string text = ReadTextFile(FPath);
  // The selection by name, where the components still are.
  std::vector<std::string> selected;
  for (TComponent* c : FSelection)
    selected.push_back(c->Name());
  // The bytes of pending pictures must stay in the session's cache, as Open takes them from there.
  // The others are dropped and read from disk.
  auto pending = FPendingCopies;
  auto pictures = FPictures;
  FPictures.clear();
  for (const auto& [name, source] : pending)
    FPictures[name] = pictures[name];
  try {
    Open(text);
  } catch (...) {
    // Open leaves the old page in place when it fails, so the old pictures go back to it.
    FPictures = std::move(pictures);
    throw;
  }
  FSavedText = text;
  FDiskFault.clear();
  // Open has cleared the selection. A name the new page does not have is dropped.
  for (const std::string& name : selected)
    if (TComponent* c = FPage->FindComponent(name)) FSelection.push_back(c);
  Changed();
}

void TDesignSession::KeepMine() {
  // What is on disk now is taken as seen and the page stays as it is; the next save writes over
  // the description.
  Stamp();
}

std::vector<std::string> TDesignSession::WatchedFiles() const {
  std::vector<std::string> files;
  for (const auto& [file, stamp] : FStamps)
    files.push_back(file);
  return files;
}

// --- the checks of meaning ---

void TDesignSession::SetMeaningChecks(TMeaningChecks checks) {
  FChecks = std::move(checks);
  FWarningsDue = true;
}

const std::vector<TDesignWarning>& TDesignSession::Warnings() {
  // The checks run when the warnings are asked for and something has changed since, not at each
  // command. The list is rebuilt in place and points at components, so it must not be kept across
  // commands.
  if (FWarningsDue) {
    FWarnings.clear();
    if (FChecks)
      for (const TCardFault& fault : FChecks(FDocument->Text(), Pictures())) {
        // Placed by the document, which knows this session's components by their place.
        const auto [index, property] = FDocument->Locate(fault.Line, fault.Column);
        // A fault that belongs to no object is kept with a null component.
        FWarnings.push_back({index == npos ? nullptr : FComponents[index], property, fault.Message,
                             fault.Line, fault.Column, fault.Severity});
      }
    // Cleared after the checks have run through, so if they throw, the next call runs them again.
    FWarningsDue = false;
  }
  return FWarnings;
}

std::vector<TDesignWarning> TDesignSession::WarningsOf(const TComponent* component,
                                                       const std::string& property) {
  std::vector<TDesignWarning> found;
  for (const TDesignWarning& w : Warnings())
    if (w.Component == component && SameTextAscii(w.Property, property)) found.push_back(w);
  return found;
}

} // namespace jumpersetup
