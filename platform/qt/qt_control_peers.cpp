// The peers of the standard controls a designer's window is made of: thin wrappers over Qt's
// widgets that tell the control of the user's own changes only.

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <unordered_map>

#include "platform/comctrls.h"
#include "platform/extctrls.h"
#include "platform/guard.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_exposure_first.h"
#include "platform/qt/qt_widget_peer.h"
#include "platform/stdctrls.h"

namespace jumpersetup {

namespace qtpeers {

namespace {

class EditPeer : public TextPeer<QLineEdit>, public IEditPeer {
public:
  explicit EditPeer(TEdit& edit) : TextPeer(edit) {
    QObject::connect(Typed(), &QLineEdit::textEdited, Typed(), [&edit](const QString& text) {
      Guarded(&edit, [&] { edit.UserEdited(FromQString(text)); });
    });
  }
  void SetEditText(const std::string& text) override {
    if (m_widget) Typed()->setText(ToQString(text));
  }
  void SetReadOnly(bool readOnly) override {
    if (m_widget) Typed()->setReadOnly(readOnly);
  }
  void SetMaxLength(int length) override {
    if (m_widget) Typed()->setMaxLength(length > 0 ? length : 32767); // Qt's own "no limit"
  }
  void SelectAll() override {
    if (m_widget) Typed()->selectAll();
  }
};

class CheckBoxPeer : public StandardPeer<QCheckBox>, public ICheckBoxPeer {
public:
  explicit CheckBoxPeer(TCheckBox& box) : StandardPeer(box) {
    // Clicked, unlike toggled, comes only from the user: a click, Space or an assistive tool.
    QObject::connect(Typed(), &QCheckBox::clicked, Typed(), [&box](bool checked) {
      Guarded(&box, [&] { box.UserToggled(checked); });
    });
  }
  void SetText(const std::string& text) override {
    if (m_widget) Typed()->setText(ToQString(text));
  }
  void SetChecked(bool checked) override {
    if (m_widget) Typed()->setChecked(checked);
  }
};

class SpinEditPeer : public StandardPeer<QSpinBox>, public ISpinEditPeer {
public:
  explicit SpinEditPeer(TSpinEdit& spin) : StandardPeer(spin) {
    QObject::connect(Typed(), &QSpinBox::valueChanged, Typed(), [this, &spin](int value) {
      if (!m_setting) Guarded(&spin, [&] { spin.UserChanged(value); });
    });
  }
  void SetRange(int minimum, int maximum) override {
    if (!m_widget) return;
    Setting setting(*this);
    Typed()->setRange(minimum, maximum);
  }
  void SetIncrement(int increment) override {
    if (m_widget) Typed()->setSingleStep(increment);
  }
  void SetValue(int value) override {
    if (!m_widget) return;
    Setting setting(*this);
    Typed()->setValue(value);
  }

private:
  // The program's own changes, which the control does not hear of again. Not a signal blocker:
  // the widget's accessibility and its own display follow the value through the same signal.
  struct Setting {
    explicit Setting(SpinEditPeer& peer) : m_peer(peer) { m_peer.m_setting = true; }
    ~Setting() { m_peer.m_setting = false; }
    SpinEditPeer& m_peer;
  };
  bool m_setting = false;
};

// A scroll area whose scrolled surface is one of our painted ones: the children's windows stand
// on it, and it paints the background and the children without windows as any control of ours.
class ScrollBoxPeer : public WidgetPeer, public IScrollBoxPeer {
public:
  explicit ScrollBoxPeer(TScrollBox& box)
      : WidgetPeer(box, new QScrollArea), m_box(box), m_content(new CustomWidget(box, nullptr)),
        m_viewportWatch(*this) {
    QScrollArea* area = Area();
    area->setFocusPolicy(Qt::NoFocus); // its children take the focus, as in a panel
    area->setWidgetResizable(false);
    area->setWidget(m_content); // which the area owns from now on
    area->viewport()->installEventFilter(&m_viewportWatch);
    auto tell = [this] {
      if (QScrollArea* a = Area())
        Guarded(&m_box, [&] { m_box.WindowScrolled(a->horizontalScrollBar()->value(), a->verticalScrollBar()->value()); });
    };
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, area, tell);
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, tell);
  }
  QWidget* Container() const override { return m_content; }
  void Invalidate(const TRect& area) override {
    if (m_content) UpdateLater(m_content, ToQRect(area));
  }
  void Update() override {
    if (m_content) m_content->repaint();
  }
  void SetContentSize(int width, int height) override {
    m_contentSize = QSize(width, height);
    FitContent();
  }
  void SetScrollPos(int horizontal, int vertical) override {
    if (QScrollArea* area = Area()) {
      area->horizontalScrollBar()->setValue(horizontal);
      area->verticalScrollBar()->setValue(vertical);
    }
  }
  void SetIncrements(int horizontal, int vertical) override {
    if (QScrollArea* area = Area()) {
      area->horizontalScrollBar()->setSingleStep(horizontal);
      area->verticalScrollBar()->setSingleStep(vertical);
    }
  }
  void SetBorder(bool single) override {
    if (QScrollArea* area = Area()) area->setFrameShape(single ? QFrame::StyledPanel : QFrame::NoFrame);
  }
  TRect Viewport() const override {
    QScrollArea* area = Area();
    return area ? FromQRect(area->viewport()->geometry()) : TRect{};
  }

private:
  QScrollArea* Area() const { return static_cast<QScrollArea*>(m_widget.data()); }
  // The surface covers the part shown at least, so that nothing else shows there.
  void FitContent() {
    QScrollArea* area = Area();
    if (!area || !m_content) return;
    const QSize shown = area->viewport()->size();
    const QSize size = m_contentSize.expandedTo(shown);
    if (m_content->size() != size) m_content->resize(size);
  }
  class ViewportWatch : public QObject {
  public:
    explicit ViewportWatch(ScrollBoxPeer& peer) : m_peer(peer) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Resize) {
        m_peer.FitContent();
        Guarded(&m_peer.m_box, [&] { m_peer.m_box.WindowViewportChanged(); });
      }
      return false;
    }

  private:
    ScrollBoxPeer& m_peer;
  };

  TScrollBox& m_box;
  QPointer<CustomWidget> m_content;
  QSize m_contentSize;
  ViewportWatch m_viewportWatch;
};

// A tree that shows where the focus is as it comes in: on the first node when none has it, with
// its focus mark only, choosing nothing (the keyboard then chooses with Space or the arrows).
class TreeWidget : public QTreeWidget {
protected:
  void focusInEvent(QFocusEvent* event) override {
    QTreeWidget::focusInEvent(event);
    if (!currentItem() && topLevelItemCount() > 0)
      selectionModel()->setCurrentIndex(indexFromItem(topLevelItem(0)), QItemSelectionModel::NoUpdate);
  }
};

// Qt's tree, with one item for each node; an item knows its node and the peer its items by node.
// The node chosen is the item selected; the item with the focus mark is only where the keyboard is.
class TreeViewPeer : public StandardPeer<TreeWidget>, public ITreeViewPeer {
public:
  explicit TreeViewPeer(TTreeView& view) : StandardPeer(view) {
    QTreeWidget* tree = Typed();
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this, &view] {
      if (m_setting) return;
      std::vector<TTreeNode*> chosen;
      for (QTreeWidgetItem* item : Typed()->selectedItems())
        chosen.push_back(NodeOf(item));
      Guarded(&view, [&] { view.UserSelected(chosen); });
    });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this, &view](QTreeWidgetItem* item) {
      if (!m_setting) Guarded(&view, [&] { view.UserExpanded(NodeOf(item), true); });
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this, &view](QTreeWidgetItem* item) {
      if (!m_setting) Guarded(&view, [&] { view.UserExpanded(NodeOf(item), false); });
    });
  }
  void NodeAdded(TTreeNode* node) override {
    if (!m_widget) return;
    Setting setting(*this);
    auto* item = new QTreeWidgetItem(QStringList{ToQString(node->Text())});
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    m_items[node] = item;
    QTreeWidgetItem* parent = node->Parent() ? m_items.at(node->Parent()) : Typed()->invisibleRootItem();
    parent->insertChild(node->Index(), item);
    item->setExpanded(node->Expanded());
    // A parent whose first child came shows as expanded or not only now.
    if (node->Parent()) parent->setExpanded(node->Parent()->Expanded());
  }
  void NodeRemoved(TTreeNode* node) override {
    if (!m_widget) return;
    Setting setting(*this);
    const auto found = m_items.find(node);
    if (found == m_items.end()) return;
    QTreeWidgetItem* item = found->second;
    Forget(node);
    delete item; // and its children's items with it
  }
  void NodeChanged(TTreeNode* node) override {
    if (!m_widget) return;
    Setting setting(*this);
    QTreeWidgetItem* item = m_items.at(node);
    item->setText(0, ToQString(node->Text()));
    item->setExpanded(node->Expanded());
  }
  void SetSelection(const std::vector<TTreeNode*>& nodes) override {
    if (!m_widget) return;
    Setting setting(*this);
    QTreeWidget* tree = Typed();
    if (nodes.empty()) {
      tree->clearSelection();
      return;
    }
    tree->setCurrentItem(m_items.at(nodes.front())); // chosen, as the only one
    for (size_t i = 1; i < nodes.size(); ++i)
      m_items.at(nodes[i])->setSelected(true);
  }
  void SetMultiSelect(bool multiSelect) override {
    if (m_widget)
      Typed()->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
  }
  void MakeVisible(TTreeNode* node) override {
    if (!m_widget) return;
    Setting setting(*this);
    Typed()->scrollToItem(m_items.at(node));
  }
  void Clear() override {
    if (!m_widget) return;
    Setting setting(*this);
    m_items.clear();
    Typed()->clear();
  }
  void SetShowRoot(bool showRoot) override {
    if (m_widget) Typed()->setRootIsDecorated(showRoot);
  }

private:
  static TTreeNode* NodeOf(QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
  }
  void Forget(TTreeNode* node) {
    m_items.erase(node);
    for (int i = 0; i < node->Count(); ++i) Forget(node->Item(i));
  }
  // The program's own changes, which the control does not hear of again.
  struct Setting {
    explicit Setting(TreeViewPeer& peer) : m_peer(peer), m_was(peer.m_setting) { m_peer.m_setting = true; }
    ~Setting() { m_peer.m_setting = m_was; }
    TreeViewPeer& m_peer;
    bool m_was;
  };
  std::unordered_map<TTreeNode*, QTreeWidgetItem*> m_items;
  bool m_setting = false;
};

class ToolButtonPeer : public StandardPeer<QToolButton>, public IToolButtonPeer {
public:
  explicit ToolButtonPeer(TToolButton& button) : StandardPeer(button) {
    QToolButton* tool = Typed();
    tool->setAutoRaise(true);
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(tool, &QToolButton::clicked, tool, [&button] { Guarded(&button, [&] { button.UserClicked(); }); });
  }
  void SetText(const std::string& text) override {
    if (m_widget) Typed()->setText(ToQString(text));
  }
  void SetVisible(bool visible) override { StandardPeer::SetVisible(visible && !m_separator); }
  void SetKind(bool check, bool separator) override {
    if (!m_widget) return;
    m_separator = separator;
    Typed()->setCheckable(check);
    Typed()->setFocusPolicy(separator ? Qt::NoFocus : Qt::TabFocus);
    SetVisible(m_control.Visible());
  }
  void SetDown(bool down) override {
    if (m_widget) Typed()->setChecked(down);
  }

private:
  bool m_separator = false; // the bar draws it
};

} // namespace

std::unique_ptr<IWindowPeer> CreateControlPeer(TWinControl& control, TPeerKind kind) {
  switch (kind) {
  case TPeerKind::Edit: return std::make_unique<EditPeer>(static_cast<TEdit&>(control));
  case TPeerKind::CheckBox: return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control));
  case TPeerKind::SpinEdit: return std::make_unique<SpinEditPeer>(static_cast<TSpinEdit&>(control));
  case TPeerKind::ScrollBox: return std::make_unique<ScrollBoxPeer>(static_cast<TScrollBox&>(control));
  case TPeerKind::TreeView: return std::make_unique<TreeViewPeer>(static_cast<TTreeView&>(control));
  case TPeerKind::ToolButton: return std::make_unique<ToolButtonPeer>(static_cast<TToolButton&>(control));
  default: return nullptr;
  }
}

} // namespace qtpeers

} // namespace jumpersetup
