#pragma once
// The card designer's window: the board of the page open for designing, at its own size in a
// scroll box, with the overlays and the pointer and keys that edit it; a tool bar of the things
// that can be added; the menus of the file and of editing; the status line; and a dock on either
// side for the panes (the structure tree, the property inspector) that show the session too.

#include <memory>
#include <string>
#include <vector>

#include "designer/design_view.h"
#include "platform/forms.h"

class TDesignSession;
class TScrollBox;
class TSplitter;
class TStatusBar;
class TPanel;

class TDesignWindow : public TForm {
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
  // A pane that shows the session: after each change the window shows it again first, then
  // tells every pane, in the order added. Not owned; it must outlive the window or be taken
  // away by RemoveView before it goes.
  void AddView(IDesignView& view);
  void RemoveView(IDesignView& view);

private:
  void SessionChanged();
  void UpdateCaption();

  std::unique_ptr<TDesignSession> FSession;
  std::vector<IDesignView*> FViews;
  TPanel* FStructureDock = nullptr;
  TPanel* FInspectorDock = nullptr;
  TSplitter* FStructureSplitter = nullptr;
  TSplitter* FInspectorSplitter = nullptr;
  TScrollBox* FBoardBox = nullptr;
  TStatusBar* FStatus = nullptr;
};
