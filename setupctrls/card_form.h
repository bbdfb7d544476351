#pragma once
// A card's page for any card: the form class of a description that has no class of its own. It
// publishes handlers that serve every card's panels alike, so a card maker writes a description
// and a photograph and no code.

#include <string>
#include <vector>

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

  // The faults of a description file and of the pictures it names, read as the page reads them
  // but going on after each fault where the reader can; at most MostFaults, none when the file
  // reads. Shows nothing. Raises EFOpenError when the file itself cannot be read.
  static std::vector<TReadFault> Check(const TCardFile& File, size_t MostFaults = 20);

  // Reads the page anew from the file, in place: the window keeps its place and size, and the
  // old page goes with its popups and the windows of its supporter. The description is read
  // on a page of its own first, a TCardForm: one that does not read raises as the constructor
  // does and leaves this page as it was (so does the description of a class derived from it).
  void Reload(const TCardFile& File);
  // The description file and the pictures its last reading named, whether or not it read (a
  // missing picture too, and each picture's companion at twice the resolution, there or not):
  // the files whose change may change the page.
  const std::vector<std::string>& Files() const { return FFiles; }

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

protected:
  // For a card's own form class derived from this one, with handlers of its own: an empty page,
  // which its constructor fills with ReadCard. The description names the derived class, which the
  // object is only once this constructor has returned.
  explicit TCardForm(TComponent* AOwner);
  // Read the page as the constructors above do.
  void ReadCard(const std::string& Description, TResourceReader Resources = {});
  void ReadCard(const TCardFile& File);

private:
  TSetupSupporter* Supporter() const;
  std::vector<std::string> FFiles;
};

// Registers the class and its handlers with the description reader.
void RegisterCardForm();
