#pragma once
// The designer's property inspector: the selected component's name and its published
// properties in declared order, each with its type, its default and an editor of its kind (a
// number or a text typed, a box ticked, a name chosen from a list, a colour by name or from the
// colour dialog, lines of text, a component of the fitting class, one of the page's handlers, a
// picture beside the description). With nothing selected it shows the page; with several, the
// properties they share, set on all of them together.
//
// Typed fields take their value when Enter is pressed or the field is left, and Escape puts the
// value back. A value the reader refuses stays in its field with the reader's message beside it;
// the checks of meaning's warnings stand beside their property, and the component's own above.
// A written property has a Reset button. Each field is heard by a screen reader by its
// property's name, with its type and what stands beside it as its description.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/design_view.h"
#include "designer/property_list.h"
#include "platform/toolkit_types.h"

namespace jumpersetup {

class TButton;
class TCheckBox;
class TComponent;
class TControl;
class TDesignSession;
class TEdit;
class TLabel;
class TObject;
class TScrollBox;
class TWinControl;

class TPropertyPane : public IDesignView {
public:
  // The inspector fills `dock`. The view owns its controls, and goes before the dock.
  TPropertyPane(TDesignSession& session, TWinControl& dock);
  TPropertyPane(const TPropertyPane&) = delete;
  TPropertyPane& operator=(const TPropertyPane&) = delete;
  ~TPropertyPane() override;

  void SessionChanged() override;

  // What it shows, for the window (focus, scrolling) and for tests.
  TScrollBox& Grid() const;
  TEdit& NameField() const { return *FNameEdit; }
  // The header: "ClockHighlight1: TBoardHighlight", or how many are selected.
  std::string Heading() const;
  // The property names shown, in order.
  std::vector<std::string> Properties() const;
  // The editor of a property (for a set, the box of its first element); null when not shown.
  TWinControl* Field(const std::string& property) const;
  // A set's boxes, one per element; a colour's button that opens the colour dialog; the
  // property's Reset button. Null or empty where the property has none.
  std::vector<TCheckBox*> Elements(const std::string& property) const;
  TButton* ColourButton(const std::string& property) const;
  TButton* ResetButton(const std::string& property) const;
  // What stands beside a property: the reader's refusal of what is typed, then the warnings.
  std::string MessageOf(const std::string& property) const;
  // The type and default shown under it: "integer", "text, default ''".
  std::string TypeOf(const std::string& property) const;
  // The warnings about the components themselves, and the name field's refusal.
  std::string ComponentMessages() const;
  std::string NameMessage() const;

  // What a screen reader hears of one of its controls (the grid asks).
  std::string AccessibleNameOf(const TControl& control) const;
  std::string AccessibleDescriptionOf(const TControl& control) const;

private:
  struct TField;
  std::vector<TComponent*> Targets() const;
  void Rebuild(const std::vector<TPropertyRow>& rows);
  std::vector<TPropertyRow> SharedRows() const;
  void MakeEditor(TField& field);
  void Layout();
  void ShowValue(TField& field);
  void ShowMessages(TField& field);
  void ShowName();
  // Tells a screen reader that what it hears of the field's controls changed.
  void Retell(TField& field, TAccessibleEvent event);
  TField* FieldOf(const std::string& property) const;
  TField* FieldOf(const TControl& control) const;
  // The field `index` when `sender` is still one of its controls, else null.
  TField* Live(size_t index, TObject* sender) const;
  // Runs a change that a field asked for; a refusal stays with the field.
  void Commit(size_t field, const std::string& text);
  void CommitLines(size_t field, const std::vector<std::string>& lines);
  void Run(size_t field, const std::function<void()>& change);
  void Revert(size_t field);
  void Reset(size_t field);
  void ChooseColour(size_t field);
  void CommitName();
  // The text its editor holds now, as SetValue takes it.
  std::string Typed(const TField& field) const;
  void Discard(std::vector<TControl*> controls);

  TDesignSession& FSession;
  TPropertyList FInspector;
  TScrollBox* FGrid;
  TLabel* FHeading;
  TLabel* FNameLabel;
  TEdit* FNameEdit;
  TLabel* FNameMessage;
  TLabel* FComponentWarnings;
  std::string FNameRefusal;
  std::vector<std::unique_ptr<TField>> FFields;
  // The shape the fields were made for: the targets' places and the rows' names.
  std::vector<size_t> FTargetIndexes;
  std::vector<std::string> FRowNames;
  // Controls that went while one of them was still in its own callback; freed at the next
  // rebuild outside one, or with the view.
  std::vector<TControl*> FGone;
  int FBusy = 0;
  bool FGoing = false;
  unsigned FGeneration = 0;
};

} // namespace jumpersetup
