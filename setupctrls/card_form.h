#pragma once
// A card's page for any card: the form class of a description that has no class of its own. It
// publishes handlers that serve every card's panels alike, so a card maker writes a description
// and a photograph and no code.

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/forms.h"
#include "platform/streaming.h"
#include "setupctrls/card_checks.h"

namespace jumpersetup {

class TCardForm;
class TSetupSupporter;

// Names a card description file; its pictures are files in the same folder.
struct TCardFile {
  std::string Path;
};

// The pictures a description file names, read from its folder or below it.
TResourceReader PicturesBeside(const TCardFile& File);

// A card's form class as its pages are made: empty, for a description to fill. TCardForm's is
// TCardForm::PageClass(); a class of a card maker's own gives TPageClass::Of<TMyForm>().
struct TPageClass {
  std::string Name;                     // as its T_CLASS names it
  const std::type_info* Type = nullptr; // the C++ class
  std::function<TCardForm*(TComponent* AOwner)> Create;

  template <class T> static TPageClass Of() {
    static_assert(std::is_base_of_v<TCardForm, T>, "a card's form class derives from TCardForm");
    static_assert(std::is_constructible_v<T, TComponent*>,
                  "a card's form class has a public constructor T(TComponent* AOwner) that makes "
                  "an empty page, which the kit fills from the description");
    return {T::StaticClassName, &typeid(T),
            [](TComponent* AOwner) -> TCardForm* { return new T(AOwner); }};
  }
};

// A description file that does not read. Its message is the fault as compilers print theirs,
// "FILE:LINE:COLUMN: error: message", which editors go to.
class ECardFault : public EReadError {
public:
  ECardFault(const std::string& File, const TReadFault& Fault);
  const std::string& File() const { return FFile; }
  const TReadFault& Fault() const { return FFault; }

private:
  std::string FFile;
  TReadFault FFault;
};

class TCardForm : public TForm {
  T_CLASS(TCardForm)
public:
  // Builds the page from a description; the data it names comes from `Resources` (empty: the
  // program's own embedded resources).
  TCardForm(TComponent* AOwner, const std::string& Description, TResourceReader Resources = {});
  // Builds the page from a description file. Raises EFOpenError naming the file, or ECardFault
  // at a fault of the description or of a picture it names.
  TCardForm(TComponent* AOwner, const TCardFile& File);
  // The same for a page of the given class, which the page keeps for reading itself anew.
  static TCardForm* Make(const TPageClass& Page, TComponent* AOwner, const TCardFile& File);
  static TPageClass PageClass();

  // The faults of a description file and of the pictures it names (CheckCard), read as a page of
  // the given class. Shows nothing. Raises EFOpenError when the file itself cannot be read.
  static std::vector<TCardFault> Check(const TCardFile& File, size_t MostFaults = 20);
  static std::vector<TCardFault> Check(const TCardFile& File, const TPageClass& Page,
                                       size_t MostFaults = 20);

  // Reads the page anew from the file, in place, as the card maker left it: the window keeps its
  // place and size; the open popups of groups that are still there stay open where they were,
  // pinned or not as they were; a list whose items are unchanged keeps its choice, which its
  // OnChange hears again as the user's; the supporter's windows are shown only where they were
  // showing, the help window too; a board keeps its zoom. The old page goes with its popups and
  // the windows of its supporter. The description is read on a page of its own first, of the
  // class this page was made as: one that does not read raises as Make does and leaves this
  // page as it was.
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
  TPageClass FPageClass;
};

// Registers the class and its handlers with the description reader.
void RegisterCardForm();

} // namespace jumpersetup
