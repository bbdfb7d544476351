#pragma once
// The card designer's window: the board of the page open for designing, at its own size in a
// scroll box, with the overlays and the pointer and keys that edit it; a tool bar of the things
// that can be added; the menus of the file and of editing; the status line; and a dock on either
// side for the panes (the structure tree, the property inspector) that show the session too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/design_surface.h"
#include "designer/design_view.h"
#include "platform/file_watch.h"
#include "platform/forms.h"
#include "setupctrls/board_highlight.h"

namespace jumpersetup {

class TBoardImage;
class TCardForm;
class TDesignSession;
class TPropertyPane;
class TMenuItem;
class TPanel;
class TRadioPanel;
class TScrollBox;
class TSplitter;
class TStatusBar;
class TStructureView;
class TToolBar;
class TToolButton;

class TDesignWindow : public TForm, public IDesignerHook {
  T_CLASS(TDesignWindow)
public:
  // Shows the session, which the window owns from now on, and takes its OnChange.
  TDesignWindow(TComponent* AOwner, std::unique_ptr<TDesignSession> session);
  ~TDesignWindow() override;

  TDesignSession& Session() const { return *FSession; }

  // The docks on the left (the structure tree) and on the right (the property inspector), each
  // beside a splitter: a pane aligns itself in one of them.
  TWinControl& StructureDock() const;
  TWinControl& InspectorDock() const;
  // The panes the window makes in them.
  TStructureView& Structure() const { return *FStructure; }
  TPropertyPane& Inspector() const { return *FInspector; }
  // A pane that shows the session: after each change the window shows it again first, then
  // tells every pane, in the order added. Not owned; it must outlive the window or be taken
  // away by RemoveView before it goes.
  void AddView(IDesignView& view);
  void RemoveView(IDesignView& view);

  // What the board stands on in the scroll box, at the board's own place: a circle's popup may
  // open beyond the board, and its place is drawn here too.
  TWinControl& BoardHost() const;
  // The board's pointer, keys and overlays; null on a page without a board.
  TDesignSurface* BoardSurface() const { return FBoardSurface.get(); }
  // The panel shown as its popup, while it or a control on it is the selection, with its
  // pointer, keys and overlays; null otherwise.
  TRadioPanel* ShownPanel() const { return FPanel; }
  TDesignSurface* PanelSurface() const { return FPanelSurface.get(); }
  TForm& PanelPopup() const { return *FPanelPopup; }
  // The palette's tool for the board.
  void SetTool(TDesignTool tool);
  // The status line's texts: the pointer in photograph pixels, the selection.
  std::string PointerText() const;
  std::string SelectionText() const;

  // The commands of the menus and the palette; a refusal is shown and changes nothing.
  void Save();
  void SaveAs();
  // Opens the page as it stands, unsaved, as it runs, in a window of its own; again brings
  // that window forward.
  void TryIt();
  TCardForm* Trial() const { return FTrial; }
  void AddPanel(int kind);
  // Looks at the disk now, as the watcher does when a file changes: a conflict with unsaved
  // changes is asked about, a text that does not read is shown.
  void CheckDisk();

  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void PaintOver(TWinControl* Sender, TCanvas& Canvas) override;

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  void BuildMenu();
  void BuildPalette();
  void SessionChanged();
  void ShowBoard();
  void UpdateCaption();
  void UpdateMenu();
  void UpdateStatus();
  // The popup's place of the one circle selected, in the host's coordinates; empty for none.
  TRect PopupOnHost() const;
  // The host's size and its popup's place follow the board and the selection.
  void UpdateHost();
  // Shows the panel of the selection in the popup, or puts the one shown back on its page.
  void ShowPanel();
  TRadioPanel* SelectedPanel(TBoardHighlight*& circle) const;
  // Sizes the popup for the panel, lays its controls out and puts it where the circle's popup
  // opens.
  void LayOutPanelPopup(const TBoardHighlight* circle);
  void ReleasePanel();
  TDesignSurface* SurfaceOf(const TControl* control) const;
  void PaintHost(TCanvas& canvas);
  // Runs a command, showing its refusal.
  void Run(const std::function<void()>& command);
  void ShowError(const std::string& message);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // The tried page's supporter has built on this window: its title moves onto the page.
  void TrialReady();
  // The tried page went: so do the windows its supporter made here.
  void TrialGone();
  std::vector<TComponent*> TrialsLeftovers() const;

  std::unique_ptr<TDesignSession> FSession;
  std::vector<IDesignView*> FViews;
  // The window's own panes, in its docks.
  std::unique_ptr<TStructureView> FStructure;
  std::unique_ptr<TPropertyPane> FInspector;
  TPanel* FStructureDock = nullptr;
  TPanel* FInspectorDock = nullptr;
  TSplitter* FStructureSplitter = nullptr;
  TSplitter* FInspectorSplitter = nullptr;
  TScrollBox* FBoardBox = nullptr;
  TCustomControl* FBoardHost = nullptr;
  TRect FHostPopup; // the popup's place as the host last drew it
  TStatusBar* FStatus = nullptr;
  TToolBar* FPalette = nullptr;
  std::vector<TToolButton*> FToolButtons; // in TDesignTool order
  TMenuItem* FUndoItem = nullptr;
  TMenuItem* FRedoItem = nullptr;
  TBoardImage* FBoard = nullptr; // the board shown; compared with the session's, never followed
  std::unique_ptr<TDesignSurface> FBoardSurface;
  // The popup of a panel: the panel stands in a host offset by its place, so that its Left and
  // Top stay as the description has them, above the explanation the popup shows under it.
  TForm* FPanelPopup = nullptr;
  TPanel* FPanelClip = nullptr; // the panel's part of the popup
  TPanel* FPanelHost = nullptr;
  TPopupControls FPanelControls;
  // What the popup was last laid out from: the panel's size and memo, and the place on the
  // screen.
  struct TPanelLayout {
    int Width = 0, Height = 0, MemoHeight = 0;
    TPoint Place;
    bool operator==(const TPanelLayout&) const = default;
  };
  TPanelLayout FPanelLayout;
  TRadioPanel* FPanel = nullptr;
  std::unique_ptr<TDesignSurface> FPanelSurface;
  TCardForm* FTrial = nullptr;
  // What the window owned before the tried page's supporter, which builds its title and windows
  // on the application's main window (this one), made its own here: those go with the page.
  std::vector<TComponent*> FOwnedBeforeTrial;
  TFileWatcher FWatcher;
  bool FAsking = false; // a question about the disk is open
};

} // namespace jumpersetup
