#pragma once
// Common controls: a tree view of nodes, and a tool bar of buttons. As the standard controls do,
// they tell of the user's own changes only (a node chosen, expanded or collapsed; a button
// pressed), never of the program's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/enum_names.h"

namespace jumpersetup {

class TTreeNodes;
class TTreeView;

// One node of a tree view: a text, a pointer the program keeps with it, and child nodes. Nodes
// are made and freed through the view's Items; a node lives until it, an ancestor, or the view
// goes.
class TTreeNode : public TObject {
  T_CLASS(TTreeNode)
public:
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;
  ~TTreeNode() override;

  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }

  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TTreeNode* Item(int index) const { return FItems.at(index).get(); }
  bool HasChildren() const { return !FItems.empty(); }
  // Its place among its siblings, and how deep it stands (0 for a top-level node).
  int Index() const;
  int Level() const;
  TTreeNode* GetFirstChild() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in the order shown, depth first, whether or not its parent is expanded.
  TTreeNode* GetNext() const;

  bool Selected() const;
  void SetSelected(bool value);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  // Expands its ancestors and scrolls the view to it.
  void MakeVisible();
  // Frees the node and its children.
  void Delete();

  TTreeNodes& Owner() const { return FOwner; }
  TTreeView& TreeView() const;

private:
  friend class TTreeNodes;
  friend class TTreeView;
  TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text, void* data);
  std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

  TTreeNodes& FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FItems;
  std::string FText;
  void* FData;
  bool FExpanded = false;
};

// The nodes of a tree view.
class TTreeNodes {
public:
  explicit TTreeNodes(TTreeView& view) : FView(view) {}
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;
  ~TTreeNodes();

  // Every node, and one by its place in the order shown (depth first).
  int Count() const;
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }

  // A node after the last of `sibling`'s siblings (a top-level node when `sibling` is null).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text) {
    return AddObject(sibling, text, nullptr);
  }
  TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
  // A node after the last child of `parent` (a top-level node when `parent` is null).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text) {
    return AddChildObject(parent, text, nullptr);
  }
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
  // A node just before `sibling` (the last top-level node when `sibling` is null).
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text) {
    return InsertObject(sibling, text, nullptr);
  }
  TTreeNode* InsertObject(TTreeNode* sibling, const std::string& text, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  // Between the two, changes are not shown; the view shows them all at EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  TTreeView& Owner() const { return FView; }

private:
  friend class TTreeNode;
  friend class TTreeView;
  TTreeNode* Place(TTreeNode* parent, size_t index, const std::string& text, void* data);
  std::vector<std::unique_ptr<TTreeNode>>& ChildrenOf(TTreeNode* parent);

  TTreeView& FView;
  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  int FUpdating = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

// A tree of nodes the user walks with the pointer and the keyboard (the arrows move and open and
// close, Home and End go to the ends, typing a letter goes to a node that begins with it).
class TTreeView : public TWinControl {
  T_CLASS(TTreeView)
public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  TTreeNodes& Items() { return FItems; }
  const TTreeNodes& Items() const { return FItems; }
  // The chosen node, or null: with several chosen, the first of them. Freeing a chosen node (or
  // an ancestor) takes it out of the choice.
  TTreeNode* Selected() const { return FSelections.empty() ? nullptr : FSelections.front(); }
  // Chooses the node alone, or none for null.
  void SetSelected(TTreeNode* node);
  // With MultiSelect the user chooses several nodes: Ctrl with a click (or with Space) adds a
  // node or takes it out, Shift with a click or an arrow takes the nodes between. Off, as by
  // default, one node is chosen at a time.
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  // The chosen nodes, in the order shown.
  const std::vector<TTreeNode*>& Selections() const { return FSelections; }
  // Chooses these nodes (of this view), as the program and so without OnChange.
  void Select(const std::vector<TTreeNode*>& nodes);
  // Whether top-level nodes have the buttons that open and close them.
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);

  // The user chose other nodes (Node: the first of them, null for none).
  TTVChangedEvent OnChange;
  // The user opened or closed a node.
  TTVExpandedEvent OnExpanded;
  TTVExpandedEvent OnCollapsed;

  // Called by the window system layer.
  void UserSelected(TTreeNode* node);
  void UserSelected(const std::vector<TTreeNode*>& nodes);
  void UserExpanded(TTreeNode* node, bool expanded);

protected:
  TPeerKind PeerKind() const override { return TPeerKind::TreeView; }
  void InitializePeer() override;

private:
  friend class TTreeNodes;
  friend class TTreeNode;
  ITreeViewPeer* TreePeer() const;
  // The peer, unless the nodes are being changed between BeginUpdate and EndUpdate.
  ITreeViewPeer* ShownPeer() const;
  void ShowAll();
  void NodeGoing(TTreeNode* node);

  TTreeNodes FItems{*this};
  // The chosen nodes in the order shown, of this view only.
  std::vector<TTreeNode*> InOrder(const std::vector<TTreeNode*>& nodes) const;
  std::vector<TTreeNode*> FSelections;
  bool FShowRoot = true;
  bool FMultiSelect = false;
};

// tbsButton: a plain button; tbsCheck: one that stays down until pressed again (or, grouped, until
// another of its group is pressed); tbsSeparator: a gap with a line between groups.
enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };
inline constexpr TEnumName<TToolButtonStyle> ToolButtonStyleNames[] = {
    T_ENUM_NAME(tbsButton), T_ENUM_NAME(tbsCheck), T_ENUM_NAME(tbsSeparator)};
static_assert(NamesEveryValue(ToolButtonStyleNames, tbsSeparator));

class TToolBar;

// A button of a tool bar, which places it. It has a window of its own, so that Tab reaches it and
// Space presses it, and a screen reader reads it as a button (a check button with its state). Its
// hint is its tool tip.
class TToolButton : public TWinControl {
  T_CLASS(TToolButton)
public:
  explicit TToolButton(TComponent* AOwner);
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle value);
  // A check button's state. Put down, a grouped one raises the others of its group.
  bool Down() const { return FDown; }
  void SetDown(bool value);
  // Check buttons side by side that are all grouped form a group: one of them down at a time.
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool value);
  // Whether pressing a group's button that is down raises it, leaving none down.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value) { FAllowAllUp = value; }
  // Its place among its tool bar's buttons; -1 on no tool bar.
  int Index() const;
  // The buttons of its group, itself among them, in order; only itself when not grouped.
  std::vector<TToolButton*> Group() const;

  // Called by the window system layer when the user presses the button.
  void UserClicked();

protected:
  TPeerKind PeerKind() const override { return TPeerKind::ToolButton; }
  void InitializePeer() override;
  void CaptionChanged() override;

private:
  TToolBar* ToolBar() const;
  IToolButtonPeer* ButtonPeer() const;
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
};

// A bar along the top of its parent that places its buttons side by side, in child order, each
// ButtonWidth wide (or as wide as its caption needs, with ShowCaptions) and ButtonHeight high.
class TToolBar : public TCustomControl {
  T_CLASS(TToolBar)
public:
  explicit TToolBar(TComponent* AOwner);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int value);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool value);
  int ButtonCount() const;
  TToolButton* Buttons(int index) const;
  void Paint() override;
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::ToolBar; }

protected:
  void ChildChanged(TControl* child) override;
  void ParentWindowCreated() override { ArrangeButtons(); }
  void InitializePeer() override;

private:
  friend class TToolButton;
  void ArrangeButtons();
  int WidthOf(TToolButton& button) const;

  int FButtonWidth = 23;
  int FButtonHeight = 22;
  bool FShowCaptions = false;
  bool FArranging = false;
};

} // namespace jumpersetup
