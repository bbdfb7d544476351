#pragma once
// A card's page for any card: the form class of a description that has no class of its own. It
// publishes handlers that serve every card's panels alike, so a card maker writes a description
// and a photograph and no code.

#include <string>

#include "platform/forms.h"
#include "platform/streaming.h"

class TSetupSupporter;

// Names a card description file; its pictures are files in the same folder.
struct TCardFile {
  std::string Path;
};

class TCardForm : public TForm {
  T_CLASS(TCardForm)
public:
  // Builds the page from a description; the data it names comes from `Resources` (empty: the
  // program's own embedded resources).
  TCardForm(TComponent* AOwner, const std::string& Description, TResourceReader Resources = {});
  // Builds the page from a description file. Raises EFOpenError or EReadError whose message
  // names the file (and the line and column of a fault in it).
  TCardForm(TComponent* AOwner, const TCardFile& File);

  // Published handlers for a panel with one drop-down list and one jumper drawing, bound to the
  // list's OnChange, the jumper's OnClick and the panel's OnEnter. They keep the two in step by
  // position: list item i is setting i of the jumper, closed then open for a two-pin jumper,
  // left pair, right pair, then open for a three-pin one.
  void ListChange(TObject* Sender);
  void JumperClick(TObject* Sender);
  void PanelEnter(TObject* Sender);

  // Published handlers of the menu and of the window.
  void ExitClick(TObject* Sender);
  void HelpClick(TObject* Sender);
  void SupportClick(TObject* Sender);
  // Hands the first idle moment to the card's setup supporter, when it has one.
  void FormCreate(TObject* Sender);

private:
  TSetupSupporter* Supporter() const;
};

// Registers the class and its handlers with the description reader.
void RegisterCardForm();
