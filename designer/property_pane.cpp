/*
 * Shows the selection's properties as a scrolling column of editors and turns what the user does
 * in them into changes of the session. SessionChanged reads the rows the selected components
 * share, then either refreshes the existing fields or rebuilds them. Editor events pass through
 * Live to Commit, CommitLines, Reset or ChooseColour, and these go through Run, which keeps a
 * refusal's message with its field. A change can come back as SessionChanged while the editor's
 * own event is still running, so replaced controls are hidden and freed later, and handlers find
 * their field by index each time.
 */
#include "designer/property_pane.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "designer/design_session.h"
#include "platform/dialogs.h"
#include "platform/extctrls.h"
#include "platform/messages.h"
#include "platform/stdctrls.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

namespace {

// Sizes that Layout works with. RowHeight serves the single-line editors and the buttons, and
// NoteHeight every label. CaptionWidth is the column left of the editors, so these start at 4 +
// 104 = 108.
constexpr int Margin = 4;
constexpr int CaptionWidth = 104;
constexpr int RowHeight = 22;
constexpr int NoteHeight = 15;
constexpr int MemoHeight = 66;
constexpr int ElementHeight = 19;
constexpr int ResetWidth = 46;
constexpr int ColourButtonWidth = 24;

// The grid asks the view what a screen reader hears of each of its controls.
class TInspectorGrid : public TScrollBox {
public:
  explicit TInspectorGrid(const TPropertyPane& view) : TScrollBox(nullptr), FView(view) {}

protected:
  std::string AccessibleNameOf(const TControl& child) const override {
    return FView.AccessibleNameOf(child);
  }
  std::string AccessibleDescriptionOf(const TControl& child) const override {
    return FView.AccessibleDescriptionOf(child);
  }

private:
  const TPropertyPane& FView;
};

// Empty texts are skipped together with their separator, so {"", "integer"} gives "integer" with
// nothing in front.
std::string Joined(const std::vector<std::string>& texts, const char* between) {
  std::string all;
  for (const std::string& t : texts) {
    if (t.empty()) continue;
    if (!all.empty()) all += between;
    all += t;
  }
  return all;
}

// A set's text as a description writes it, from the elements ticked.
std::string SetText(const std::vector<TCheckBox*>& boxes) {
  std::vector<std::string> names;
  for (TCheckBox* box : boxes)
    if (box->Checked()) names.push_back(box->Caption());
  std::string text = "[";
  text += Joined(names, ", ");
  text += "]";
  return text;
}

// The inverse of SetText: "[akLeft, akTop]" gives akLeft at the comma and akTop after the loop,
// since no comma follows the last name. "[]" and an empty value both give no names.
std::vector<std::string> SetElementsOf(const std::string& value) {
  std::vector<std::string> names;
  std::string name;
  for (char c : value) {
    if (c == '[' || c == ']' || c == ' ') continue;
    if (c == ',') {
      names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

// A colour as the row shows it (a name or $00BBGGRR), as a TColor; black when it reads as
// neither.
TColor ColourOf(const std::string& text) {
  // Names are tried first, regardless of case. Otherwise the digits after the dollar sign are read
  // as hexadecimal, so "$00FF8000" becomes 0x00FF8000.
  for (const auto& [name, value] : ColorNames())
    if (SameTextAscii(name, text)) return TColor(value);
  unsigned value = 0;
  if (text.size() > 1 && text[0] == '$' && std::sscanf(text.c_str() + 1, "%x", &value) == 1)
    return TColor(value);
  return clBlack;
}

// Eight digits padded with zeros, the form ColourOf reads back; with the dollar sign and the
// terminator it takes 10 of the 16 characters.
std::string ColourText(TColor colour) {
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", unsigned(colour));
  return text;
}

} // namespace

// One property's row on the grid. The pointers are to controls that the grid holds as children, so
// destroying a field frees none of them; Rebuild gathers them for Discard first. For a set, Editor
// is the first of Elements, so code that visits both must not handle that box twice.
struct TPropertyPane::TField {
  TPropertyRow Row; // as shown: for several components, the value they share, else empty
  TLabel* Caption = nullptr;
  TWinControl* Editor = nullptr;
  std::vector<TCheckBox*> Elements;
  TButton* Colour = nullptr;
  TButton* Reset = nullptr;
  TLabel* Note = nullptr;
  TLabel* Message = nullptr;
  // The reader's message for what the field holds, kept until the field takes a value or
  // Escape puts the value back.
  std::string Refusal;
};

TPropertyPane::TPropertyPane(TDesignSession& session, TWinControl& dock)
    : FSession(session), FInspector(session), FGrid(new TInspectorGrid(*this)) {
  FGrid->SetParent(&dock);
  FGrid->SetAlign(alClient);
  FGrid->SetBorderStyle(bsNone);
  FGrid->SetCaption("Properties");
  // The width of the fields depends on the grid's client width, so they are placed again when it
  // changes.
  FGrid->OnResize = [this](TObject*) { Layout(); };
  FHeading = new TLabel(nullptr);
  FHeading->SetParent(FGrid);
  FHeading->Font().SetStyle({fsBold});
  FNameLabel = new TLabel(nullptr);
  FNameLabel->SetParent(FGrid);
  FNameLabel->SetCaption("Name");
  FNameEdit = new TEdit(nullptr);
  FNameEdit->SetParent(FGrid);
  FNameLabel->SetFocusControl(FNameEdit);
  // Enter commits and Escape drops the refused name and shows the component's own again. Zeroing
  // the key marks it as used.
  FNameEdit->OnKeyDown = [this](TObject*, unsigned& key, TShiftState) {
    if (FGoing) return;
    if (key == VK_RETURN) {
      key = 0;
      CommitName();
    } else if (key == VK_ESCAPE) {
      key = 0;
      FNameRefusal.clear();
      ShowName();
    }
  };
  FNameEdit->OnExit = [this](TObject*) {
    if (!FGoing) CommitName();
  };
  FNameMessage = new TLabel(nullptr);
  FNameMessage->SetParent(FGrid);
  FNameMessage->Font().SetColor(clRed);
  FComponentWarnings = new TLabel(nullptr);
  FComponentWarnings->SetParent(FGrid);
  FComponentWarnings->Font().SetColor(clMaroon);
  // Fills the pane for the first time. It comes last because it writes to the heading, the name
  // controls and the warnings made above.
  SessionChanged();
}

TPropertyPane::~TPropertyPane() {
  // Set before anything is freed, because a control losing the focus as it goes may still raise
  // OnExit; the handlers then do nothing.
  FGoing = true;
  // These were only hidden and are still the grid's children, so they have to go before the grid,
  // which would otherwise free them first and leave these pointers dangling.
  for (TControl* c : FGone)
    delete c;
  // The grid takes its children with it.
  delete FGrid;
}

TScrollBox& TPropertyPane::Grid() const {
  return *FGrid;
}

// With nothing selected the page itself is the target, so the list is never empty and callers may
// use front() without a check.
std::vector<TComponent*> TPropertyPane::Targets() const {
  if (FSession.Selection().empty()) return {&FSession.Page()};
  return FSession.Selection();
}

std::string TPropertyPane::Heading() const {
  return FHeading->Caption();
}

std::vector<std::string> TPropertyPane::Properties() const {
  std::vector<std::string> names;
  for (const auto& f : FFields)
    names.push_back(f->Row.Name);
  return names;
}

TPropertyPane::TField* TPropertyPane::FieldOf(const std::string& property) const {
  for (const auto& f : FFields)
    if (f->Row.Name == property) return f.get();
  return nullptr;
}

// Matches the controls that take input. The caption, note and message labels belong to no field
// here and give null.
TPropertyPane::TField* TPropertyPane::FieldOf(const TControl& control) const {
  for (const auto& f : FFields) {
    if (f->Editor == &control || f->Colour == &control || f->Reset == &control) return f.get();
    for (TCheckBox* box : f->Elements)
      if (box == &control) return f.get();
  }
  return nullptr;
}

TWinControl* TPropertyPane::Field(const std::string& property) const {
  const TField* f = FieldOf(property);
  return f ? f->Editor : nullptr;
}

std::vector<TCheckBox*> TPropertyPane::Elements(const std::string& property) const {
  const TField* f = FieldOf(property);
  return f ? f->Elements : std::vector<TCheckBox*>{};
}

TButton* TPropertyPane::ColourButton(const std::string& property) const {
  const TField* f = FieldOf(property);
  return f ? f->Colour : nullptr;
}

TButton* TPropertyPane::ResetButton(const std::string& property) const {
  const TField* f = FieldOf(property);
  return f ? f->Reset : nullptr;
}

std::string TPropertyPane::MessageOf(const std::string& property) const {
  const TField* f = FieldOf(property);
  return f ? f->Message->Caption() : std::string();
}

std::string TPropertyPane::TypeOf(const std::string& property) const {
  const TField* f = FieldOf(property);
  return f ? f->Note->Caption() : std::string();
}

std::string TPropertyPane::ComponentMessages() const {
  return FComponentWarnings->Caption();
}
std::string TPropertyPane::NameMessage() const {
  return FNameMessage->Caption();
}

std::string TPropertyPane::AccessibleNameOf(const TControl& control) const {
  if (&control == FNameEdit) return "Name";
  const TField* f = FieldOf(control);
  if (!f) return {};
  if (&control == f->Reset) return "Reset " + f->Row.Name;
  if (&control == f->Colour) return "Choose " + f->Row.Name;
  // A set's boxes are tried before the plain name, because the first box is the Editor as well;
  // each is told as the property and its element, such as "Anchors akLeft".
  for (TCheckBox* box : f->Elements)
    if (box == &control) return f->Row.Name + " " + box->Caption();
  return f->Row.Name;
}

std::string TPropertyPane::AccessibleDescriptionOf(const TControl& control) const {
  if (&control == FNameEdit) {
    const std::vector<TComponent*> targets = Targets();
    return Joined({targets.size() == 1 ? std::string(targets.front()->ClassName()) : std::string(),
                   FNameMessage->Caption()},
                  ". ");
  }
  const TField* f = FieldOf(control);
  // The buttons get no description; an editor gets its type and default, followed by its current
  // message.
  if (!f || &control == f->Reset || &control == f->Colour) return {};
  return Joined({f->Note->Caption(), f->Message->Caption()}, ". ");
}

// --- what is shown ---

std::vector<TPropertyRow> TPropertyPane::SharedRows() const {
  // Starts from the first component's rows and narrows them with each further one. A row survives
  // where the other has the same name, kind and type, and it keeps the first component's order,
  // default and choices.
  const std::vector<TComponent*> targets = Targets();
  std::vector<TPropertyRow> rows = FInspector.Rows(targets.front());
  for (size_t t = 1; t < targets.size(); ++t) {
    const std::vector<TPropertyRow> other = FInspector.Rows(targets[t]);
    std::vector<TPropertyRow> shared;
    for (TPropertyRow& row : rows) {
      auto same = std::find_if(other.begin(), other.end(), [&](const TPropertyRow& o) {
        return o.Name == row.Name && o.Kind == row.Kind && o.Type == row.Type;
      });
      if (same == other.end()) continue;
      // A value they differ in shows as none; the choices are those of the first.
      if (same->Value != row.Value || same->Lines != row.Lines) {
        // With Left 10 on one component and 12 on another, the field shows empty. It stays empty
        // for the components after them too, since an empty value matches no other value.
        row.Value.clear();
        row.Lines.clear();
      }
      // Written if one of them has a line, so that Reset is offered; warnings are gathered without
      // repeats.
      row.Written = row.Written || same->Written;
      for (const std::string& w : same->Warnings)
        if (std::find(row.Warnings.begin(), row.Warnings.end(), w) == row.Warnings.end())
          row.Warnings.push_back(w);
      shared.push_back(std::move(row));
    }
    rows = std::move(shared);
  }
  return rows;
}

void TPropertyPane::SessionChanged() {
  const std::vector<TComponent*> targets = Targets();
  // Components are compared by their position in the session, not by address, so an object
  // replaced at the same position keeps its fields as long as the property names agree.
  std::vector<size_t> indexes;
  for (TComponent* c : targets)
    indexes.push_back(FSession.IndexOf(c));
  const std::vector<TPropertyRow> rows = SharedRows();
  std::vector<std::string> names;
  for (const TPropertyRow& row : rows)
    names.push_back(row.Name);
  // The fields are made anew only for other components or other properties, so that a field
  // keeps the keyboard and what it holds across the changes it makes.
  if (indexes != FTargetIndexes || names != FRowNames) {
    FTargetIndexes = std::move(indexes);
    FRowNames = std::move(names);
    FNameRefusal.clear();
    Rebuild(rows);
  } else {
    // The names are equal in number and order here, so rows[i] belongs to FFields[i].
    for (size_t i = 0; i < rows.size(); ++i) {
      FFields[i]->Row = rows[i];
      ShowValue(*FFields[i]);
      ShowMessages(*FFields[i]);
    }
  }
  FHeading->SetCaption(targets.size() == 1
                           ? targets.front()->Name() + ": " + targets.front()->ClassName()
                           : std::to_string(targets.size()) + " components");
  std::vector<std::string> warnings;
  for (TComponent* c : targets)
    for (const std::string& w : FInspector.ComponentWarnings(c))
      warnings.push_back(w);
  FComponentWarnings->SetCaption(Joined(warnings, "; "));
  ShowName();
  Layout();
}

// Takes over the controls given. During Run, the control whose event is being handled may be among
// them, and deleting it would pull the object out from under its own callback.
void TPropertyPane::Discard(std::vector<TControl*> controls) {
  for (TControl* c : controls) {
    if (FBusy > 0) {
      // Still in a callback of one of them: hidden now, freed later.
      c->Hide();
      FGone.push_back(c);
    } else {
      delete c;
    }
  }
}

void TPropertyPane::Rebuild(const std::vector<TPropertyRow>& rows) {
  // Tells a Run in progress that the index it holds no longer means the same field.
  ++FGeneration;
  std::vector<TControl*> old;
  for (const auto& f : FFields) {
    for (TControl* c : {static_cast<TControl*>(f->Caption), static_cast<TControl*>(f->Editor),
                        static_cast<TControl*>(f->Colour), static_cast<TControl*>(f->Reset),
                        static_cast<TControl*>(f->Note), static_cast<TControl*>(f->Message)})
      if (c) old.push_back(c);
    // The first box of a set was already taken as the Editor; adding it again would free it twice.
    for (TCheckBox* box : f->Elements)
      if (box != f->Editor) old.push_back(box);
  }
  // Cleared before the controls are hidden or freed, so that an OnExit raised by that finds no
  // live field and commits nothing.
  FFields.clear();
  Discard(std::move(old));
  // Controls put aside during an earlier change can go now that no change is running. Otherwise
  // they wait for a later rebuild or the destructor.
  if (FBusy == 0) {
    for (TControl* c : FGone)
      delete c;
    FGone.clear();
  }
  for (const TPropertyRow& row : rows) {
    auto f = std::make_unique<TField>();
    f->Row = row;
    f->Caption = new TLabel(nullptr);
    f->Caption->SetParent(FGrid);
    f->Caption->SetCaption(row.Name);
    // Added before MakeEditor, which takes the last position in FFields as the index its handlers
    // keep.
    FFields.push_back(std::move(f));
    MakeEditor(*FFields.back());
    TField& made = *FFields.back();
    if (!made.Elements.empty())
      made.Caption->SetFocusControl(made.Elements.front());
    else
      made.Caption->SetFocusControl(made.Editor);
    made.Note = new TLabel(nullptr);
    made.Note->SetParent(FGrid);
    made.Note->Font().SetColor(clGrayText);
    made.Note->SetCaption(row.Default.empty() ? row.Type : row.Type + ", default " + row.Default);
    made.Message = new TLabel(nullptr);
    made.Message->SetParent(FGrid);
    made.Message->Font().SetColor(clRed);
    ShowValue(made);
    ShowMessages(made);
    // Its controls were shown before the view knew them as the field's.
    Retell(made, TAccessibleEvent::NameChange);
  }
  FNameEdit->NotifyAccessible(TAccessibleEvent::NameChange);
}

// Makes the editor that suits the row's kind and connects its events. The handlers hold an index
// instead of a reference to the field, and ask Live each time whether the sender still belongs
// there, since a rebuild may have replaced the field in the meantime.
void TPropertyPane::MakeEditor(TField& f) {
  const size_t index = FFields.size() - 1;
  const TPropertyRow& row = f.Row;
  auto typedKeys = [this, index](TObject* sender, unsigned& key, TShiftState) {
    if (!Live(index, sender)) return;
    if (key == VK_ESCAPE) {
      key = 0;
      // Escape puts the shown value back. Enter commits except in a memo, where it has to stay a
      // line break.
      Revert(index);
    } else if (key == VK_RETURN && !dynamic_cast<TMemo*>(FFields[index]->Editor)) {
      key = 0;
      Commit(index, Typed(*FFields[index]));
    }
  };
  auto leave = [this, index](TObject* sender) {
    TField* live = Live(index, sender);
    if (!live) return;
    TField& field = *live;
    // Leaving a field commits if its content differs from the row, so passing through an untouched
    // field changes nothing, even one left empty because the components differ. A standing refusal
    // also commits, so that typing the old value again clears the message.
    if (auto* memo = dynamic_cast<TMemo*>(field.Editor)) {
      std::vector<std::string> lines;
      for (int i = 0; i < memo->Lines().Count(); ++i)
        lines.push_back(memo->Lines()[i]);
      if (lines != field.Row.Lines || !field.Refusal.empty()) CommitLines(index, lines);
    } else if (Typed(field) != field.Row.Value || !field.Refusal.empty()) {
      Commit(index, Typed(field));
    }
  };
  switch (row.Kind) {
  case TPropKind::Boolean: {
    auto* box = new TCheckBox(nullptr);
    box->SetParent(FGrid);
    box->OnClick = [this, index](TObject* sender) {
      if (Live(index, sender))
        Commit(index,
               static_cast<TCheckBox*>(FFields[index]->Editor)->Checked() ? "True" : "False");
    };
    f.Editor = box;
    break;
  }
  case TPropKind::Set: {
    // One box for each element the type has. A click on one of them commits the whole set as the
    // boxes now stand, not just that element.
    for (const std::string& name : row.Choices) {
      auto* box = new TCheckBox(nullptr);
      box->SetParent(FGrid);
      box->SetCaption(name);
      box->OnClick = [this, index](TObject* sender) {
        if (Live(index, sender)) Commit(index, SetText(FFields[index]->Elements));
      };
      f.Elements.push_back(box);
    }
    if (!f.Elements.empty()) f.Editor = f.Elements.front();
    break;
  }
  case TPropKind::Enum: {
    auto* list = new TComboBox(nullptr);
    list->SetParent(FGrid);
    // A drop-down list takes no typed text, so it commits on change and needs neither the keys nor
    // the leave handler.
    list->SetStyle(csDropDownList);
    list->Items().SetItems(row.Choices);
    list->OnChange = [this, index](TObject* sender) {
      if (Live(index, sender)) Commit(index, Typed(*FFields[index]));
    };
    f.Editor = list;
    break;
  }
  case TPropKind::Color:
  case TPropKind::Reference:
  case TPropKind::Event:
  case TPropKind::Resource: {
    auto* list = new TComboBox(nullptr);
    list->SetParent(FGrid);
    std::vector<std::string> items = row.Choices;
    // None is a choice too, where a value may be taken away.
    if (row.Kind != TPropKind::Color) items.insert(items.begin(), std::string());
    list->Items().SetItems(items);
    list->OnKeyDown = typedKeys;
    list->OnExit = leave;
    // A name chosen from the list is taken at once; one typed, when the user is done.
    list->OnSelect = [this, index](TObject* sender) {
      if (Live(index, sender)) Commit(index, Typed(*FFields[index]));
    };
    f.Editor = list;
    if (row.Kind == TPropKind::Color) {
      f.Colour = new TButton(nullptr);
      f.Colour->SetParent(FGrid);
      f.Colour->SetCaption("...");
      f.Colour->OnClick = [this, index](TObject* sender) {
        if (Live(index, sender)) ChooseColour(index);
      };
    }
    break;
  }
  case TPropKind::Strings: {
    auto* memo = new TMemo(nullptr);
    memo->SetParent(FGrid);
    memo->SetScrollBars(ssVertical);
    memo->OnKeyDown = typedKeys;
    memo->OnExit = leave;
    f.Editor = memo;
    break;
  }
  default: {
    auto* edit = new TEdit(nullptr);
    edit->SetParent(FGrid);
    edit->SetReadOnly(row.ReadOnly);
    edit->OnKeyDown = typedKeys;
    edit->OnExit = leave;
    f.Editor = edit;
    break;
  }
  }
  // A collection is shown read-only and gets no Reset button, so code that uses Reset has to allow
  // for null.
  if (!row.ReadOnly) {
    f.Reset = new TButton(nullptr);
    f.Reset->SetParent(FGrid);
    f.Reset->SetCaption("Reset");
    f.Reset->OnClick = [this, index](TObject* sender) {
      if (Live(index, sender)) Reset(index);
    };
  }
  // Moving with the keyboard can reach a control outside the visible part; entering it scrolls it
  // into view. Each handler captures its own control, so it needs no index.
  for (TWinControl* c :
       {f.Editor, static_cast<TWinControl*>(f.Colour), static_cast<TWinControl*>(f.Reset)})
    if (c) c->OnEnter = [this, c](TObject*) { FGrid->ScrollInView(c); };
  for (TCheckBox* box : f.Elements)
    box->OnEnter = [this, box](TObject*) { FGrid->ScrollInView(box); };
}

void TPropertyPane::ShowValue(TField& f) {
  const TPropertyRow& row = f.Row;
  // Reset takes a line out of the document, so it is enabled just where there is one. This happens
  // even while a refusal keeps the typed text below.
  if (f.Reset) f.Reset->SetEnabled(row.Written);
  if (row.ReadOnly)
    if (auto* edit = dynamic_cast<TEdit*>(f.Editor)) edit->SetReadOnly(true);
  // What the reader refused stays as typed.
  if (!f.Refusal.empty()) return;
  // Sets come first because their Editor is a check box too and would otherwise be taken for a
  // Boolean.
  if (!f.Elements.empty()) {
    const std::vector<std::string> on = SetElementsOf(row.Value);
    for (TCheckBox* box : f.Elements)
      box->SetChecked(std::find(on.begin(), on.end(), box->Caption()) != on.end());
  } else if (auto* box = dynamic_cast<TCheckBox*>(f.Editor)) {
    // A value the components differ in is empty, so the box shows unticked.
    box->SetChecked(row.Value == "True");
  } else if (auto* list = dynamic_cast<TComboBox*>(f.Editor)) {
    list->SetText(row.Value);
  } else if (auto* memo = dynamic_cast<TMemo*>(f.Editor)) {
    memo->Lines().SetItems(row.Lines);
  } else if (auto* edit = dynamic_cast<TEdit*>(f.Editor)) {
    edit->SetText(row.Value);
  }
}

void TPropertyPane::ShowMessages(TField& f) {
  std::vector<std::string> texts{f.Refusal};
  texts.insert(texts.end(), f.Row.Warnings.begin(), f.Row.Warnings.end());
  const std::string text = Joined(texts, "; ");
  // Unchanged text stops here, which spares a new layout and a repeated announcement for each
  // field on every change. New text may show or hide the label and so moves all that stands below.
  if (text == f.Message->Caption()) return;
  f.Message->SetCaption(text);
  f.Message->SetHint(text);
  Retell(f, TAccessibleEvent::DescriptionChange);
  Layout();
}

void TPropertyPane::Retell(TField& f, TAccessibleEvent event) {
  for (TWinControl* c :
       {f.Editor, static_cast<TWinControl*>(f.Colour), static_cast<TWinControl*>(f.Reset)})
    if (c) c->NotifyAccessible(event);
  for (TCheckBox* box : f.Elements)
    if (box != f.Editor) box->NotifyAccessible(event);
}

void TPropertyPane::ShowName() {
  const std::vector<TComponent*> targets = Targets();
  const bool one = targets.size() == 1;
  // A name belongs to one component, so for several the field is empty and read-only. A refused
  // name stays as typed.
  FNameEdit->SetReadOnly(!one);
  if (FNameRefusal.empty()) FNameEdit->SetText(one ? targets.front()->Name() : std::string());
  FNameMessage->SetCaption(FNameRefusal);
}

// Places everything from top to bottom, with y as the next free position. Without messages or
// warnings the first property starts at 4 + 15 + 4 + 22 + 4 = 49, and a single-line one takes 22 +
// 15 + 4 = 41, or 56 with a message.
void TPropertyPane::Layout() {
  const int width = std::max(FGrid->ClientWidth(), 2 * CaptionWidth);
  const int left = Margin + CaptionWidth;
  // The fields stretch, and the buttons stay at the right edge, as the part shown narrows for a
  // scroll bar that comes, or widens with the dock.
  auto stretch = [&](TControl* c, int l, int top, int w, int height) {
    c->SetAnchors(akLeft | akTop | akRight);
    c->SetBounds(l, top, w, height);
  };
  auto atRight = [&](TControl* c, int l, int top, int w, int height) {
    c->SetAnchors(akTop | akRight);
    c->SetBounds(l, top, w, height);
  };
  auto line = [&](TControl* c, int top, int height) {
    stretch(c, left, top, width - left - Margin, height);
  };
  int y = Margin;
  stretch(FHeading, Margin, y, width - 2 * Margin, NoteHeight);
  y += NoteHeight + Margin;
  FNameLabel->SetBounds(Margin, y + 3, CaptionWidth - Margin, NoteHeight);
  line(FNameEdit, y, RowHeight);
  y += RowHeight;
  // An empty message is hidden and takes no height, so the rows below move up.
  FNameMessage->SetVisible(!FNameMessage->Caption().empty());
  if (FNameMessage->Visible()) {
    line(FNameMessage, y, NoteHeight);
    y += NoteHeight;
  }
  FComponentWarnings->SetVisible(!FComponentWarnings->Caption().empty());
  if (FComponentWarnings->Visible()) {
    stretch(FComponentWarnings, Margin, y, width - 2 * Margin, NoteHeight);
    y += NoteHeight;
  }
  y += Margin;
  for (const auto& f : FFields) {
    f->Caption->SetBounds(Margin, y + 3, CaptionWidth - Margin, NoteHeight);
    // The buttons are taken off from the right and the editor gets the rest. At a width of 300,
    // Reset stands at 250 and the colour button at 222, which leaves the editor from 108 to 218,
    // 110 wide.
    int right = width - Margin;
    if (f->Reset) {
      atRight(f->Reset, right - ResetWidth, y, ResetWidth, RowHeight);
      right -= ResetWidth + Margin;
    }
    if (f->Colour) {
      atRight(f->Colour, right - ColourButtonWidth, y, ColourButtonWidth, RowHeight);
      right -= ColourButtonWidth + Margin;
    }
    const int editorWidth = std::max(right - left, 40);
    if (!f->Elements.empty()) {
      for (TCheckBox* box : f->Elements) {
        stretch(box, left, y, editorWidth, ElementHeight);
        y += ElementHeight;
      }
    } else if (f->Editor) {
      const int height = dynamic_cast<TMemo*>(f->Editor) ? MemoHeight : RowHeight;
      stretch(f->Editor, left, y, editorWidth, height);
      y += height;
    } else {
      y += RowHeight;
    }
    line(f->Note, y, NoteHeight);
    y += NoteHeight;
    f->Message->SetVisible(!f->Message->Caption().empty());
    if (f->Message->Visible()) {
      line(f->Message, y, NoteHeight);
      y += NoteHeight;
    }
    y += Margin;
  }
}

// --- changes ---

TPropertyPane::TField* TPropertyPane::Live(size_t index, TObject* sender) const {
  // A control hidden for freeing, or the view going, may still be told of the focus leaving it.
  if (FGoing || index >= FFields.size()) return nullptr;
  // After a rebuild the same index can hold another property, so the sender must be one of this
  // field's present controls as well.
  TField* f = FFields[index].get();
  if (sender == f->Editor || sender == f->Colour || sender == f->Reset) return f;
  for (TCheckBox* box : f->Elements)
    if (sender == box) return f;
  return nullptr;
}

std::string TPropertyPane::Typed(const TField& f) const {
  if (auto* list = dynamic_cast<TComboBox*>(f.Editor)) return list->Text();
  if (auto* edit = dynamic_cast<TEdit*>(f.Editor)) return edit->Text();
  // Check boxes and memos have no single typed text, so the row's value stands in; their own
  // handlers read the controls directly.
  return f.Row.Value;
}

// Carries out a change for one field and turns an exception into the field's message. While FBusy
// is raised, Discard keeps replaced controls alive, among them the one whose event led here.
void TPropertyPane::Run(size_t index, const std::function<void()>& change) {
  const unsigned generation = FGeneration;
  // Cleared beforehand, because the change may bring SessionChanged, and ShowValue leaves the
  // editor alone while a refusal stands.
  FFields[index]->Refusal.clear();
  std::string refusal;
  ++FBusy;
  try {
    change();
  } catch (const Exception& e) {
    refusal = e.Message();
  }
  --FBusy;
  // A change may have made the fields anew (another set of properties): this one is gone.
  if (generation != FGeneration || index >= FFields.size()) return;
  TField& f = *FFields[index];
  f.Refusal = refusal;
  // On success the editor takes the row's value, which may be written differently from what was
  // typed. On a refusal the typed text stays for the user to correct.
  if (refusal.empty()) ShowValue(f);
  ShowMessages(f);
}

void TPropertyPane::Commit(size_t index, const std::string& text) {
  TField& f = *FFields[index];
  if (f.Row.ReadOnly) return;
  Run(index, [&] { FInspector.SetValue(Targets(), f.Row.Name, text); });
}

void TPropertyPane::CommitLines(size_t index, const std::vector<std::string>& lines) {
  TField& f = *FFields[index];
  const std::vector<TComponent*> targets = Targets();
  Run(index, [&] {
    if (targets.size() == 1) {
      FInspector.SetLines(targets.front(), f.Row.Name, lines);
    } else {
      // SetLines takes a single component, so for several the lines are formatted here and set in
      // one call to the session. The property is sure to be found, as its row came from this
      // class.
      const TPropInfo* prop =
          TClassRegistry::Instance().Property(targets.front()->ClassName(), f.Row.Name);
      FSession.SetProperty(targets, f.Row.Name, FormatValue(*prop, TPropValue(lines)));
    }
  });
}

void TPropertyPane::Revert(size_t index) {
  TField& f = *FFields[index];
  // The refusal has to go first, or ShowValue would keep the typed text.
  f.Refusal.clear();
  ShowValue(f);
  ShowMessages(f);
}

void TPropertyPane::Reset(size_t index) {
  // Copied, because the first reset may rebuild the fields and destroy the row while the loop
  // still needs the name.
  const std::string property = FFields[index]->Row.Name;
  Run(index, [&] {
    for (TComponent* c : Targets())
      if (FInspector.Row(c, property).Written) FInspector.Reset(c, property);
  });
}

void TPropertyPane::ChooseColour(size_t index) {
  TColorDialog dialog(nullptr);
  // Starts from the shown colour, or from black where the components differ. Cancelling changes
  // nothing, and a chosen colour is passed on in its $ form even if it has a name.
  dialog.SetColor(ColourOf(FFields[index]->Row.Value));
  if (!dialog.Execute()) return;
  const std::string text = ColourText(dialog.Color());
  Run(index, [&] { FInspector.SetValue(Targets(), FFields[index]->Row.Name, text); });
}

void TPropertyPane::CommitName() {
  const std::vector<TComponent*> targets = Targets();
  if (targets.size() != 1) return;
  TComponent* component = targets.front();
  const std::string name = FNameEdit->Text();
  // Leaving the field after Enter ends here, as the name is then the component's own. With a
  // refusal standing it goes on, so that typing the old name again clears the message without
  // renaming.
  if (name == component->Name() && FNameRefusal.empty()) return;
  // Cleared before Rename, since a SessionChanged during it calls ShowName, which would otherwise
  // show the old message. FBusy is not needed: Rebuild never replaces the name's editor.
  FNameRefusal.clear();
  std::string refusal;
  try {
    if (name != component->Name()) FSession.Rename(component, name);
  } catch (const Exception& e) {
    refusal = e.Message();
  }
  FNameRefusal = refusal;
  ShowName();
  Layout();
}

} // namespace jumpersetup
