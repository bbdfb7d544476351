#include "designer/structure_view.h"

#include <algorithm>

#include "designer/design_session.h"
#include "platform/comctrls.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

TStructureView::TStructureView(TDesignSession& session, TWinControl& dock)
    : FSession(session), FTree(new TTreeView(nullptr)) {
  FTree->SetParent(&dock);
  FTree->SetAlign(alClient);
  FTree->SetCaption("Structure");
  FTree->SetMultiSelect(true);
  FTree->OnChange = [this](TObject*, TTreeNode*) { NodeChosen(); };
  SessionChanged();
}

TStructureView::~TStructureView() {
  delete FTree;
}

std::string TStructureView::TextOf(const TComponent& component) {
  return component.Name() + ": " + component.ClassName();
}

TTreeNode* TStructureView::NodeOf(size_t index) const {
  return index < FNodes.size() ? FNodes[index] : nullptr;
}

void TStructureView::SessionChanged() {
  const std::vector<TComponent*>& components = FSession.Components();
  std::vector<std::pair<std::string, size_t>> shape;
  shape.reserve(components.size());
  for (size_t i = 0; i < components.size(); ++i)
    shape.emplace_back(TextOf(*components[i]),
                       i == 0 ? TDesignSession::npos : FSession.Document().Parent(i));
  // Nodes are made anew only when the tree's shape changed: a choice in the tree changes the
  // selection alone, and the node the user chose outlives the change it made.
  if (shape != FShape) {
    FShape = std::move(shape);
    Rebuild();
  }
  ShowSelection();
}

void TStructureView::Rebuild() {
  // What the user closed stays closed, known by its text: a node's component may be gone.
  std::vector<std::string> closed;
  for (TTreeNode* node : FNodes)
    if (node && node->HasChildren() && !node->Expanded()) closed.push_back(node->Text());
  TTreeNodes& items = FTree->Items();
  items.BeginUpdate();
  items.Clear();
  FNodes.assign(FShape.size(), nullptr);
  for (size_t i = 0; i < FShape.size(); ++i) {
    const size_t parent = FShape[i].second;
    TTreeNode* under = parent < i ? FNodes[parent] : nullptr;
    FNodes[i] = items.AddChildObject(under, FShape[i].first, reinterpret_cast<void*>(i));
  }
  for (TTreeNode* node : FNodes)
    if (node->HasChildren())
      node->SetExpanded(std::find(closed.begin(), closed.end(), node->Text()) == closed.end());
  items.EndUpdate();
}

void TStructureView::ShowSelection() {
  // The user's own choice shows already, as the user made it: choosing again from here would
  // move the place a Shift+click reaches from.
  if (FChoosing) return;
  // The page's node stands for nothing selected.
  std::vector<TTreeNode*> nodes;
  for (TComponent* c : FSession.Selection())
    if (TTreeNode* node = NodeOf(FSession.IndexOf(c))) nodes.push_back(node);
  if (nodes.empty() && NodeOf(0)) nodes.push_back(NodeOf(0));
  FTree->Select(nodes);
  if (!nodes.empty()) nodes.front()->MakeVisible();
}

void TStructureView::NodeChosen() {
  const std::vector<TComponent*>& components = FSession.Components();
  std::vector<TComponent*> chosen;
  for (TTreeNode* node : FTree->Selections()) {
    const size_t index = reinterpret_cast<size_t>(node->Data());
    if (index > 0 && index < components.size()) chosen.push_back(components[index]);
  }
  FChoosing = true;
  try {
    if (chosen.size() == 1)
      FSession.Select(chosen.front());
    else if (chosen.empty())
      FSession.Select(nullptr);
    else
      FSession.SelectAll(chosen);
  } catch (...) {
    FChoosing = false;
    throw;
  }
  FChoosing = false;
}

} // namespace jumpersetup
