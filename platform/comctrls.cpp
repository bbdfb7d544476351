/*
 * Keeps tree nodes and tool buttons as objects of the program's own and mirrors their state to
 * window peers while those exist. A change by the program is stored first and then passed to the
 * peer; a change by the user enters through the UserSelected, UserExpanded and UserClicked
 * methods. Nodes are owned by their parent's list or the root list, while the selection holds
 * plain pointers, so a node leaves the selection before it is freed. Between BeginUpdate and
 * EndUpdate node changes skip the peer, and ShowAll then rebuilds it. On a tool bar, whatever may
 * alter a button's size or place leads to ArrangeButtons.
 */
#include "platform/comctrls.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

namespace jumpersetup {

// --- TTreeNode ---

TTreeNode::TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text, void* data)
    : FOwner(owner), FParent(parent), FText(std::move(text)), FData(data) {}

// Destroying FItems frees the children, and they free theirs, so removing one node from its list
// takes the whole subtree.
TTreeNode::~TTreeNode() = default;

TTreeView& TTreeNode::TreeView() const {
  return FOwner.Owner();
}

// This is the live owning list, the root list for a top-level node. Inserting or erasing changes
// it for everyone who holds the reference.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
  return FOwner.ChildrenOf(FParent);
}

void TTreeNode::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  if (ITreeViewPeer* peer = TreeView().ShownPeer()) peer->NodeChanged(this);
}

// The position is not stored but searched for, so inserting or removing siblings leaves nothing to
// renumber.
int TTreeNode::Index() const {
  const auto& siblings = Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return int(i);
  return -1;
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = FParent; p; p = p->FParent)
    ++level;
  return level;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = Siblings();
  const size_t next = size_t(Index()) + 1;
  return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const int index = Index();
  return index > 0 ? Siblings()[size_t(index) - 1].get() : nullptr;
}

// First the first child, otherwise the next sibling of the nearest node on the way up that has
// one. With top-level A (children A1, A2) and B, the walk goes A, A1, A2, B: A2 has no next
// sibling, so the loop climbs to A and finds B. After B it returns null, which ends the loops in
// Count, InOrder and ShowAll.
TTreeNode* TTreeNode::GetNext() const {
  if (!FItems.empty()) return FItems.front().get();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
  return nullptr;
}

bool TTreeNode::Selected() const {
  const std::vector<TTreeNode*>& chosen = TreeView().Selections();
  return std::find(chosen.begin(), chosen.end(), this) != chosen.end();
}

// Either way the whole choice is replaced: true leaves this node alone chosen, and false on a
// chosen node empties the choice, even with several nodes in it.
void TTreeNode::SetSelected(bool value) {
  if (value)
    TreeView().SetSelected(this);
  else if (Selected())
    TreeView().SetSelected(nullptr);
}

void TTreeNode::SetExpanded(bool value) {
  if (value == FExpanded) return;
  FExpanded = value;
  if (ITreeViewPeer* peer = TreeView().ShownPeer()) peer->NodeChanged(this);
}

void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (const auto& child : FItems)
      child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  SetExpanded(false);
  if (recurse)
    for (const auto& child : FItems)
      child->Collapse(true);
}

// The ancestors are opened first, so that the node has a shown row by the time the peer is asked
// to scroll to it. During an update only the expansion is recorded, because ShownPeer is null.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    p->SetExpanded(true);
  if (ITreeViewPeer* peer = TreeView().ShownPeer()) peer->MakeVisible(this);
}

// The node is destroyed inside this call, so neither it nor its children may be used afterwards.
void TTreeNode::Delete() {
  FOwner.Delete(this);
}

// --- TTreeNodes ---

TTreeNodes::~TTreeNodes() = default;

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::ChildrenOf(TTreeNode* parent) {
  return parent ? parent->FItems : FRoots;
}

int TTreeNodes::Count() const {
  int count = 0;
  for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
    ++count;
  return count;
}

// Walks from the first node, so the cost grows with the index. With three nodes, index 3 steps
// past the last one, n becomes null and the call throws, as it does for a negative index or an
// empty tree.
TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0)
    throw EComponentError("Tree node index out of range (" + std::to_string(index) + ")");
  TTreeNode* n = GetFirstNode();
  for (int i = 0; n && i < index; ++i)
    n = n->GetNext();
  if (!n) throw EComponentError("Tree node index out of range (" + std::to_string(index) + ")");
  return n;
}

// All the ways of adding a node end here. `index` must lie between 0 and the size of the parent's
// list. An insertion may move the list's pointers but not the nodes, so node addresses held by the
// selection stay valid.
TTreeNode* TTreeNodes::Place(TTreeNode* parent, size_t index, const std::string& text, void* data) {
  auto& list = ChildrenOf(parent);
  // The constructor is private and open to this class as a friend; std::make_unique could not call
  // it.
  TTreeNode* node = new TTreeNode(*this, parent, text, data);
  list.insert(list.begin() + std::ptrdiff_t(index), std::unique_ptr<TTreeNode>(node));
  // Told only once the node stands in its list, so that its siblings and index can already be
  // asked for.
  if (ITreeViewPeer* peer = FView.ShownPeer()) peer->NodeAdded(node);
  return node;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
  TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
  return Place(parent, ChildrenOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
  return Place(parent, ChildrenOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const std::string& text, void* data) {
  if (!sibling) return AddChildObject(nullptr, text, data);
  return Place(sibling->Parent(), size_t(sibling->Index()), text, data);
}

// Null and nodes of another view are ignored.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || &node->FOwner != this) return;
  // Must come before the erase: NodeGoing follows parent pointers and hands the node to the peer,
  // which needs it alive.
  FView.NodeGoing(node);
  auto& list = ChildrenOf(node->FParent);
  const auto at =
      std::find_if(list.begin(), list.end(), [node](const auto& n) { return n.get() == node; });
  if (at != list.end()) list.erase(at);
}

void TTreeNodes::Clear() {
  // The selection and the peer let go of the nodes before FRoots frees them.
  FView.FSelections.clear();
  if (ITreeViewPeer* peer = FView.ShownPeer()) peer->Clear();
  FRoots.clear();
}

void TTreeNodes::BeginUpdate() {
  ++FUpdating;
}

// Updates nest: after two BeginUpdate calls only the second EndUpdate shows the nodes again. A
// call without a matching BeginUpdate does nothing.
void TTreeNodes::EndUpdate() {
  if (FUpdating == 0) return;
  if (--FUpdating == 0) FView.ShowAll();
}

// --- TTreeView ---

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
}

// The window goes before the nodes: it holds them by their addresses.
TTreeView::~TTreeView() {
  DestroyPeer();
}

// Null while there is no peer, so callers test the result; InitializePeer alone relies on it being
// there.
ITreeViewPeer* TTreeView::TreePeer() const {
  return dynamic_cast<ITreeViewPeer*>(Peer());
}

ITreeViewPeer* TTreeView::ShownPeer() const {
  return FItems.FUpdating > 0 ? nullptr : TreePeer();
}

// The settings reach the new peer before the nodes and the selection do. If the window is made
// during an update, ShowAll does nothing here and EndUpdate fills the peer.
void TTreeView::InitializePeer() {
  TWinControl::InitializePeer();
  TreePeer()->SetShowRoot(FShowRoot);
  TreePeer()->SetMultiSelect(FMultiSelect);
  ShowAll();
}

void TTreeView::ShowAll() {
  ITreeViewPeer* peer = ShownPeer();
  if (!peer) return;
  peer->Clear();
  // Depth first, so the peer hears of a parent before its children. The selection follows last,
  // when the nodes it names have been added.
  for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->GetNext())
    peer->NodeAdded(n);
  peer->SetSelection(FSelections);
}

void TTreeView::SetSelected(TTreeNode* node) {
  Select(node ? std::vector<TTreeNode*>{node} : std::vector<TTreeNode*>{});
}

// Walking the tree rather than the argument drops nulls, duplicates and nodes of other views. With
// A, B, C in the tree, {C, A, C} becomes {A, C}.
std::vector<TTreeNode*> TTreeView::InOrder(const std::vector<TTreeNode*>& nodes) const {
  std::vector<TTreeNode*> ordered;
  if (nodes.empty()) return ordered;
  for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->GetNext())
    if (std::find(nodes.begin(), nodes.end(), n) != nodes.end()) ordered.push_back(n);
  return ordered;
}

void TTreeView::Select(const std::vector<TTreeNode*>& nodes) {
  std::vector<TTreeNode*> chosen = InOrder(nodes);
  // Without MultiSelect the node that stands first in the tree is kept, not the first one passed
  // in.
  if (!FMultiSelect && chosen.size() > 1) chosen.resize(1);
  if (chosen == FSelections) return;
  FSelections = std::move(chosen);
  if (ITreeViewPeer* peer = ShownPeer()) peer->SetSelection(FSelections);
}

void TTreeView::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  // Uses TreePeer, not ShownPeer: ShowAll resends only nodes and selection, so a setting held back
  // during an update would be lost.
  if (ITreeViewPeer* peer = TreePeer()) peer->SetMultiSelect(value);
  if (!value && FSelections.size() > 1) Select({FSelections.front()});
}

void TTreeView::SetShowRoot(bool value) {
  if (value == FShowRoot) return;
  FShowRoot = value;
  if (ITreeViewPeer* peer = TreePeer()) peer->SetShowRoot(value);
}

// Drops the node and its descendants from the selection by climbing from each chosen node. With A,
// its child A1 and B chosen, removing A leaves only B. OnChange is not fired.
void TTreeView::NodeGoing(TTreeNode* node) {
  std::erase_if(FSelections, [node](TTreeNode* chosen) {
    for (TTreeNode* p = chosen; p; p = p->Parent())
      if (p == node) return true;
    return false;
  });
  if (ITreeViewPeer* peer = ShownPeer()) {
    peer->NodeRemoved(node);
    peer->SetSelection(FSelections);
  }
}

void TTreeView::UserSelected(TTreeNode* node) {
  UserSelected(node ? std::vector<TTreeNode*>{node} : std::vector<TTreeNode*>{});
}

// The peer is not told, since the choice came from it. A report that matches the stored selection
// fires nothing.
void TTreeView::UserSelected(const std::vector<TTreeNode*>& nodes) {
  std::vector<TTreeNode*> chosen = InOrder(nodes);
  if (chosen == FSelections) return;
  FSelections = std::move(chosen);
  Fire(OnChange, this, Selected());
}

void TTreeView::UserExpanded(TTreeNode* node, bool expanded) {
  if (!node || node->FExpanded == expanded) return;
  // Set directly rather than through SetExpanded, which would send the change back to the peer.
  node->FExpanded = expanded;
  Fire(expanded ? OnExpanded : OnCollapsed, this, node);
}

// --- TToolButton ---

TToolButton::TToolButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  SetTabStop(true);
  SetColor(clBtnFace);
}

TToolBar* TToolButton::ToolBar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

IToolButtonPeer* TToolButton::ButtonPeer() const {
  return dynamic_cast<IToolButtonPeer*>(Peer());
}

void TToolButton::InitializePeer() {
  TWinControl::InitializePeer();
  ButtonPeer()->SetKind(FStyle == tbsCheck, FStyle == tbsSeparator);
  ButtonPeer()->SetDown(FDown);
}

void TToolButton::SetStyle(TToolButtonStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  // WidthOf takes a separator's own width, so it has to be set before the bar arranges its buttons
  // below.
  if (value == tbsSeparator) SetWidth(8);
  // Only a check button can be down; SetDown keeps the same rule.
  if (value != tbsCheck) FDown = false;
  if (IToolButtonPeer* peer = ButtonPeer()) {
    peer->SetKind(value == tbsCheck, value == tbsSeparator);
    peer->SetDown(FDown);
  }
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::SetDown(bool value) {
  if (FStyle != tbsCheck) value = false;
  if (value == FDown) return;
  // Stored before the others are raised. Their SetDown(false) skips the group loop, so the calls
  // go no deeper.
  FDown = value;
  if (value)
    for (TToolButton* other : Group())
      if (other != this) other->SetDown(false);
  if (IToolButtonPeer* peer = ButtonPeer()) peer->SetDown(value);
}

void TToolButton::SetGrouped(bool value) {
  if (value == FGrouped) return;
  FGrouped = value;
}

int TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  if (!bar) return -1;
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (bar->Buttons(i) == this) return i;
  return -1;
}

// Extends from this button in both directions until a button that is not a grouped check button,
// or the end of the bar. With grouped check buttons at 0, 1 and 3 and a separator at 2, the group
// of button 1 is 0 and 1. Hidden buttons count as well.
std::vector<TToolButton*> TToolButton::Group() const {
  auto* self = const_cast<TToolButton*>(this);
  TToolBar* bar = ToolBar();
  const auto member = [](const TToolButton* b) { return b->FStyle == tbsCheck && b->FGrouped; };
  if (!bar || !member(this)) return {self};
  const int at = Index();
  int first = at, last = at;
  while (first > 0 && member(bar->Buttons(first - 1)))
    --first;
  while (last + 1 < bar->ButtonCount() && member(bar->Buttons(last + 1)))
    ++last;
  std::vector<TToolButton*> group;
  for (int i = first; i <= last; ++i)
    group.push_back(bar->Buttons(i));
  return group;
}

void TToolButton::UserClicked() {
  if (FStyle == tbsCheck) {
    // A grouped button that is down stays down unless its group allows none down.
    const bool down = FGrouped && FDown && !FAllowAllUp ? true : !FDown;
    SetDown(down);
    // The toolkit toggled its own button already; it shows ours again.
    if (IToolButtonPeer* peer = ButtonPeer()) peer->SetDown(FDown);
  }
  // Comes last, so that a click handler reads the new Down state.
  Click();
}

void TToolButton::CaptionChanged() {
  TWinControl::CaptionChanged();
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

// --- TToolBar ---

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle =
      csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks;
  SetBounds(0, 0, 150, 26);
  SetAlign(alTop);
  SetColor(clBtnFace);
}

void TToolBar::SetButtonWidth(int value) {
  if (value < 0) throw EComponentError("a button's width cannot be negative");
  if (value == FButtonWidth) return;
  FButtonWidth = value;
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int value) {
  if (value < 0) throw EComponentError("a button's height cannot be negative");
  if (value == FButtonHeight) return;
  FButtonHeight = value;
  ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool value) {
  if (value == FShowCaptions) return;
  FShowCaptions = value;
  ArrangeButtons();
}

int TToolBar::ButtonCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i)
    count += dynamic_cast<TToolButton*>(Controls(i)) != nullptr;
  return count;
}

// Counts tool buttons only: `seen` advances just for those, so with a label between two buttons,
// index 1 is the second button.
TToolButton* TToolBar::Buttons(int index) const {
  int seen = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && seen++ == index)
      return button;
  throw EComponentError("Tool button index out of range (" + std::to_string(index) + ")");
}

void TToolBar::InitializePeer() {
  // Arranged again now that the window exists, because until then WidthOf gives captioned buttons
  // the plain ButtonWidth.
  TCustomControl::InitializePeer();
  ArrangeButtons();
}

void TToolBar::ChildChanged(TControl* child) {
  if (dynamic_cast<TToolButton*>(child)) ArrangeButtons();
}

// With ButtonWidth 23, a caption 40 wide gives 56, while one 5 wide gives 21 and so stays at 23.
int TToolBar::WidthOf(TToolButton& button) const {
  if (button.Style() == tbsSeparator) return button.Width();
  // The caption is measured once the bar has a window: as labels do, not to look fonts up early.
  if (!FShowCaptions || button.Caption().empty() || !TextBackend() || !HandleAllocated())
    return FButtonWidth;
  TCanvas measure;
  measure.Font().Assign(button.Font());
  return std::max(FButtonWidth, measure.TextWidth(StripHotkey(button.Caption())) + 16);
}

void TToolBar::ArrangeButtons() {
  // Placing a button can report back through ChildChanged; the flag stops that from starting a
  // second pass inside this one. Done clears it on every way out, exceptions included.
  if (FArranging) return;
  FArranging = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FArranging};
  // Centres the row: a client height of 26 and buttons 22 high give 2. A bar lower than its
  // buttons gives 0, not a negative top.
  const int top = std::max(0, (ClientHeight() - FButtonHeight) / 2);
  int left = 0;
  for (int i = 0; i < ButtonCount(); ++i) {
    TToolButton* button = Buttons(i);
    // A hidden button keeps its old bounds and takes no room, so the next visible one moves up to
    // its place.
    if (!button->Visible()) continue;
    const int width = WidthOf(*button);
    button->SetBounds(left, top, width, FButtonHeight);
    left += width;
  }
  Invalidate();
}

void TToolBar::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  // A separator is an etched line down its middle.
  for (int i = 0; i < ButtonCount(); ++i) {
    const TToolButton* button = Buttons(i);
    if (button->Style() != tbsSeparator || !button->Visible()) continue;
    // For a separator at left 46 and 8 wide, x is 49: the shadow runs from 49 to 50 and the
    // highlight from 50 to 51.
    const int x = button->Left() + button->Width() / 2 - 1;
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect({x, button->Top() + 2, x + 1, button->Top() + button->Height() - 2});
    canvas.Brush().SetColor(clBtnHighlight);
    canvas.FillRect({x + 1, button->Top() + 2, x + 2, button->Top() + button->Height() - 2});
  }
}

} // namespace jumpersetup
