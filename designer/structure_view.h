#pragma once
// The designer's structure tree: every component of the page as the description nests it, in
// the order it writes them (the page, the board and its circles, the panels with what they hold,
// the menu with its items, the supporter). Choosing nodes (Ctrl and Shift with a click for
// several) selects their components, the page's node nothing; the session's selection shows in
// the tree. It keeps no component between changes: its nodes hold places in
// the description, read again at each change.

#include <string>
#include <vector>

#include "designer/design_view.h"

namespace jumpersetup {

class TComponent;
class TDesignSession;
class TTreeNode;
class TTreeView;
class TWinControl;

class TStructureView : public IDesignView {
public:
  // The tree fills `dock`. The view owns it, and goes before the dock.
  TStructureView(TDesignSession& session, TWinControl& dock);
  TStructureView(const TStructureView&) = delete;
  TStructureView& operator=(const TStructureView&) = delete;
  ~TStructureView() override;

  void SessionChanged() override;

  TTreeView& Tree() const { return *FTree; }
  // The node of component `index` of the session's Components(), or null.
  TTreeNode* NodeOf(size_t index) const;

private:
  // How a node reads: "ClockHighlight1: TBoardHighlight".
  static std::string TextOf(const TComponent& component);
  void Rebuild();
  void ShowSelection();
  void NodeChosen();

  TDesignSession& FSession;
  TTreeView* FTree;
  std::vector<TTreeNode*> FNodes; // by index in Components()
  // What the nodes were made from: each component's text and its parent's index.
  std::vector<std::pair<std::string, size_t>> FShape;
  bool FChoosing = false;
};

} // namespace jumpersetup
