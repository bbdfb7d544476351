#include "designer/structure_view.h"

#include <algorithm>

#include "designer/design_session.h"
#include "platform/comctrls.h"
#include "setupctrls/card_form.h"

TStructureView::TStructureView(TDesignSession& session, TWinControl& dock)
    : FSession(session), FTree(new TTreeView(nullptr)) {
  FTree->SetParent(&dock);
  FTree->SetAlign(alClient);
  FTree->SetCaption("Structure");
  FTree->OnChange = [this](TObject*, TTreeNode* node) { NodeChosen(node); };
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
    shape.emplace_back(TextOf(*components[i]), i == 0 ? TDesignSession::npos : FSession.Document().Parent(i));
  // Nodes are made anew only when the tree's shape changed: a choice in the tree changes the
  // selection alone, and the node the user chose outlives the change it made.
  if (shape != FShape) {
    FShape = std::move(shape);
    Rebuild();
  }
  ShowSelection();
}

void TStructureView::Rebuild() {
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
    if (node->HasChildren()) node->SetExpanded(true);
  items.EndUpdate();
}

void TStructureView::ShowSelection() {
  const std::vector<TComponent*>& selection = FSession.Selection();
  // The tree chooses one node: the first selected, or the page when nothing is.
  const size_t index = selection.empty() ? 0 : FSession.IndexOf(selection.front());
  TTreeNode* node = NodeOf(index);
  FTree->SetSelected(node);
  if (node) node->MakeVisible();
}

void TStructureView::NodeChosen(TTreeNode* node) {
  const size_t index = node ? reinterpret_cast<size_t>(node->Data()) : 0;
  const std::vector<TComponent*>& components = FSession.Components();
  if (index == 0 || index >= components.size()) FSession.Select(nullptr);
  else FSession.Select(components[index]);
}
