#pragma once
// A card description open for designing: the document (its text, edited with as little change
// as can be) and the live page read from it in the design state, kept in step on every edit;
// the selection; every change as a command on one undo stack; saving, and the file changing on
// disk.
//
// How the window uses it: it shows Page() (whose components are all in the design state) and
// draws over Board(); it turns the pointer and the keys into the commands below and the
// inspector's fields into SetProperty (through TPropertyList); after OnChange it reads
// again what it shows, since a command, an undo or a reload may have made, freed or replaced
// components (Page() itself is replaced by a reload only). A command that is refused raises an
// Exception whose message is fit to show as it is, and changes nothing. The page is the
// session's: the window may show it and its board, but changes its components' properties only
// through commands (their Left and Top included: a panel shown in a popup for editing stands in
// a host offset by the panel's place, so that its Left and Top stay as the description has
// them), frees none of them, and makes no component that the page owns.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/description_document.h"
#include "designer/design_geometry.h"
#include "platform/file_watch.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/card_checks.h"

namespace jumpersetup {

class TBoardImage;
class TCardForm;
class TComponent;
class TControl;
class TRadioPanel;

// A command the designer refuses, with a message fit to show as it is.
class EDesignError : public Exception {
  using Exception::Exception;
};

// The two kinds of panel the designer makes whole: a two-pin jumper with a list "On", "Off",
// and a three-pin jumper with a list "Left", "Right"; either wired to the card page's handlers
// for lists, jumpers and panels.
enum class TPanelKind { TwoPinOnOff, ThreePinLeftRight };

// What a look at the disk found (CheckDisk).
enum class TDiskChange {
  None,       // the files are as this session last read or wrote them
  Reloaded,   // they changed, nothing was unsaved: the page was read again
  Conflict,   // they changed while there are unsaved changes: ask, then Reload or KeepMine
  Unreadable, // they changed, nothing was unsaved, but the new text does not read (DiskFault)
};

// A warning of the checks of meaning, where it belongs: a property of a component, or the
// component itself (empty Property).
struct TDesignWarning {
  TComponent* Component = nullptr;
  std::string Property;
  std::string Message;
  int Line = 0, Column = 0;
  // An error where the page as it stands would not read when shown (a picture gone from disk).
  TFaultSeverity Severity = TFaultSeverity::Warning;
};
// The checks of meaning over a description's text (its pictures through the reader given): the
// faults at their places, as `--check` reports them. CheckCard is such a check:
//   session.SetMeaningChecks([](const std::string& text, const TResourceReader& pictures) {
//     return CheckCard(text, pictures);
//   });
using TMeaningChecks = std::function<std::vector<TCardFault>(const std::string& text,
                                                             const TResourceReader& pictures)>;

class TDesignSession {
public:
  // Opens a description file, read as `--card` reads it but in the design state: no component
  // does at design time what it would do when shown (the supporter builds nothing, the board
  // does not centre, the circles add no menu entries). Raises EFOpenError when the file cannot
  // be read (one that does not exist yet is begun with NewCard) and EReadError naming the file,
  // line and column when it does not read.
  explicit TDesignSession(const std::string& path);
  // A new card for `path`, which need not exist yet, from a photograph (a JPEG file anywhere):
  // the page with the board showing the photograph at its own size, the main menu (File, Help)
  // and a setup supporter with empty texts. The photograph is copied beside `path` by the first
  // save when it lies elsewhere (under another name when one of its name is there already).
  // Nothing is written before that. Raises EFOpenError or EInvalidGraphic naming the photograph.
  static std::unique_ptr<TDesignSession> NewCard(const std::string& path,
                                                 const std::string& photograph);
  ~TDesignSession();
  TDesignSession(const TDesignSession&) = delete;
  TDesignSession& operator=(const TDesignSession&) = delete;

  // --- what is open ---
  const std::string& Path() const { return FPath; }
  const TDescriptionDocument& Document() const { return *FDocument; }
  // The page: a TCardForm, the root of every component below.
  TCardForm& Page() const;
  // The page's first board image, where circles are drawn and added; null on a page without.
  TBoardImage* Board() const;
  // The page's components in the order the description writes them, the page first: the
  // structure tree, and Document().Object(i) is where component i stands in the text.
  const std::vector<TComponent*>& Components() const { return FComponents; }
  // Its index in Components(), or npos for one that is not part of the description.
  size_t IndexOf(const TComponent* component) const;
  // The pictures as the page reads them, each read once: for a trial run of the unsaved page
  // (TCardForm(nullptr, Document().Text(), Pictures()), shown as `--card` shows it). What reads
  // through it must not outlive the session.
  TResourceReader Pictures();

  // --- the selection (only components of the description; never the page itself) ---
  const std::vector<TComponent*>& Selection() const { return FSelection; }
  // A click: the component alone, or nothing for null.
  void Select(TComponent* component);
  // Shift+click: added, or taken out when it was selected.
  void ToggleSelected(TComponent* component);
  // A rectangle drawn over a container (the board): the children it meets, added to the
  // selection or instead of it.
  void SelectIn(const TWinControl& container, const TRect& rect, bool add);
  void SelectAll(const std::vector<TComponent*>& components);

  // --- commands: each one step of undo ---
  // The selected controls (one inside another selected moves with it) by (dx, dy): the arrow
  // keys move by 1, with Shift by 10, and a drag by its distance. Only Left and Top change.
  void MoveSelection(int dx, int dy);
  // The selected controls as if the handle of each were dragged by (dx, dy).
  void ResizeSelection(THandle handle, int dx, int dy);
  // Ctrl+arrows: the selected controls wider or narrower, higher or lower, never below 1 pixel.
  void GrowSelection(int dw, int dh);
  // Takes the selected components away with what they hold; properties of others that refer
  // to them are reset.
  void DeleteSelection();
  // A copy of each selected control beside it (to its right, or below it where the right runs
  // out of its container), with new names; the copies become the selection.
  void DuplicateSelection();
  // A new circle of a kind on the board, from a rectangle drawn there (either way round; a
  // click or a rectangle under 2 pixels gives a 24 x 24 circle there). It becomes the selection.
  TBoardHighlight* AddCircle(THighlightType kind, const TRect& drawn);
  // A new panel of a kind on the page, below the board, with its jumper and list wired to the
  // page's handlers. It becomes the selection.
  TRadioPanel* AddPanel(TPanelKind kind);
  // Sets a property from a value written as a description writes it (`12`, `alClient`,
  // `[akLeft, akTop]`, `clBtnFace`, `'a text'`, `('line' 'line')`, a component's or handler's
  // name), through the reader's own parsing and refusals: a value the reader would refuse is
  // refused with the reader's message. What the component's setter does besides (a design-time
  // dialog, a change to other components) goes into the document with it.
  void SetProperty(TComponent* component, const std::string& property, const std::string& value);
  // The same property of several components at once, one step of undo: a group's members
  // retitled together stay one group with their panel.
  void SetProperty(const std::vector<TComponent*>& components, const std::string& property,
                   const std::string& value);
  // Takes the property's lines out of the document: it reads as the reader gives it without
  // them (the declared default, or what the component makes of it).
  void ResetProperty(TComponent* component, const std::string& property);
  // Renames a component, and every reference to it with it.
  void Rename(TComponent* component, const std::string& name);

  // While a drag goes on the window shows it without a command: the selection drawn moved by
  // (dx, dy), or resized by a handle, from where it stood when the drag began. The command that
  // ends the drag (MoveSelection, ResizeSelection) or EndPreview puts it back first.
  void PreviewMove(int dx, int dy);
  void PreviewResize(THandle handle, int dx, int dy);
  void EndPreview();

  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  // What Undo and Redo would take back or make again ("Move", "Delete", "Set Caption" ...).
  std::string UndoName() const;
  std::string RedoName() const;
  void Undo();
  void Redo();
  // Whether the text differs from the file as last read or saved; undoing every change brings
  // it back to not modified, the text byte for byte as it was.
  bool Modified() const;

  // --- the file ---
  // Writes the text so that a crash never leaves half a description: a new file in the same
  // folder, flushed to the disk, renamed over the old one (whose permissions it takes). A
  // photograph still to be copied goes first. The text must read as `--check` reads it; one
  // that does not is refused with its fault and nothing is written.
  void Save();
  // Saves to another file, which then is the one open; the pictures the page names are copied
  // beside it when it lies in another folder.
  void SaveAs(const std::string& path);
  // Looks whether the description or a picture it names changed on disk since this session
  // last read or wrote them, and reads the page again when nothing is unsaved.
  TDiskChange CheckDisk();
  // The fault of the text on disk after CheckDisk answered Unreadable.
  const std::string& DiskFault() const { return FDiskFault; }
  // Reads the page again from the disk, dropping the unsaved changes and the undo stack.
  // Raises as the constructor does, leaving the session as it was.
  void Reload();
  // Keeps the unsaved changes against what changed on disk: CheckDisk is quiet about that
  // version and asks again only when the disk changes anew.
  void KeepMine();
  // The files a watcher should watch (the description and the pictures it names), for a
  // TFileWatcher whose OnChange calls CheckDisk.
  std::vector<std::string> WatchedFiles() const;

  // --- the checks of meaning ---
  // Attaches checks (none until then); they run again on the text as it stands whenever
  // Warnings is asked after a change.
  void SetMeaningChecks(TMeaningChecks checks);
  const std::vector<TDesignWarning>& Warnings();
  std::vector<TDesignWarning> WarningsOf(const TComponent* component, const std::string& property);

  // After every change of the document, the page, the selection or the file: the window
  // reads again what it shows.
  std::function<void()> OnChange;

  static constexpr size_t npos = size_t(-1);

private:
  struct TPage;
  // A property's value as a step of undo keeps it: the value itself, a reference by the index
  // of its target, a handler or picture by its name.
  struct TLiveValue {
    TPropValue Value;
    size_t Target = npos;
    std::string Name;
    bool Stored = true;
  };
  struct TPropertyChange {
    size_t Object = 0;
    const TPropInfo* Prop = nullptr;
    TLiveValue Before, After;
  };
  // One step of a command, undone and made again on its own.
  struct TStep {
    enum TKind { Properties, Insert, Remove, Rename } Kind = Properties;
    // Properties: made in this order, and put back in this order too.
    std::vector<TPropertyChange> Changes{};
    // Insert, Remove: the index of the object (its first component), of what holds it, how many
    // components it spans, and its text. Rename: the object and its names.
    size_t Object = 0, Parent = 0, Count = 0;
    std::string Block{}, Before{}, After{};
  };
  struct TCommand {
    std::string Name;
    std::vector<TTextEdit> Edits;
    std::vector<TStep> Steps;
    std::vector<size_t> SelectionBefore, SelectionAfter;
  };
  // Every property of every component, as a step of undo keeps it.
  using TSnapshot = std::map<TComponent*, std::vector<TLiveValue>>;

  TDesignSession() = default;
  void Open(std::string text);
  // The published properties of a component's class, in declared order.
  const std::vector<const TPropInfo*>& PropertiesOf(const TComponent* component) const;
  TSnapshot Snapshot() const;
  TLiveValue ValueOf(TComponent* component, const TPropInfo& prop) const;
  void Restore(TComponent* component, const TPropInfo& prop, const TLiveValue& value);
  bool SameLive(const TLiveValue& a, const TLiveValue& b) const;

  // Runs a command: `body` changes the page and the document through the helpers below, each
  // change recorded; on an exception everything is put back.
  void Run(const std::string& name, const std::function<void()>& body);
  // Changes the page by `change`, then writes into the document every property whose written
  // form changed (the board following its picture's aspect when its width changed).
  void Phase(const std::function<void()>& change, const TPropInfo* leaveToDocument = nullptr,
             TComponent* leaveOn = nullptr);
  void Edit(std::vector<TTextEdit> edits);
  size_t InsertBlock(size_t parent, size_t position, const std::string& block);
  void RemoveObject(size_t index);
  void DoStep(const TStep& step, bool forward);
  // Takes a command back, or makes it again, the text and the page alike.
  void Replay(const TCommand& command, bool forward);
  // Undo and Redo: the last command of one stack, taken back or made again, onto the other.
  void MoveCommand(std::vector<TCommand>& from, std::vector<TCommand>& to, bool forward);
  std::vector<TComponent*> ReadBlock(size_t index, size_t parent, const std::string& block);
  void FreeObjects(size_t index, size_t count);
  // Puts components made at the end of their lists where the description has them.
  void PlaceInOrder(size_t index, size_t count);
  void ApplyScale(const TSnapshot& before);

  void SetBounds(const std::map<TControl*, TRect>& bounds);
  std::vector<TControl*> SelectedControls() const;
  // The first name of the stem and a number that neither the page nor `taken` holds; `taken`
  // gets it.
  std::string UniqueName(const std::string& stem, std::vector<std::string>& taken) const;
  void Changed();
  // A component of the description other than the page.
  bool Selectable(const TComponent* component) const;
  std::vector<size_t> SelectionIndexes() const;
  void SelectIndexes(const std::vector<size_t>& indexes);
  void Stamp();
  void WriteFiles(const std::string& path);

  std::string FPath;
  std::unique_ptr<TDescriptionDocument> FDocument;
  std::unique_ptr<TPage> FPage;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FSelection;
  std::vector<TCommand> FUndo, FRedo;
  TCommand* FRunning = nullptr;
  std::string FSavedText;
  // The pictures the page read, by the name the description gives; a photograph still to be
  // copied beside the file, by that name, with where it comes from.
  std::map<std::string, std::vector<uint8_t>> FPictures;
  std::map<std::string, std::string> FPendingCopies;
  std::map<std::string, TFileStamp> FStamps;
  std::map<TControl*, TRect> FPreviewFrom;
  std::string FDiskFault;
  mutable std::map<const char*, std::vector<const TPropInfo*>> FProperties;
  TMeaningChecks FChecks;
  std::vector<TDesignWarning> FWarnings;
  bool FWarningsDue = false;
};

} // namespace jumpersetup
