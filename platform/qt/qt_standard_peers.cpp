// The peers of the standard controls: thin wrappers over Qt's widgets that tell the control of
// the user's own changes only.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/comctrls.h"
#include "platform/extctrls.h"
#include "platform/guard.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_exposure_first.h"
#include "platform/qt/qt_rich_edit.h"
#include "platform/qt/qt_widget_peer.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"

namespace jumpersetup {

namespace qtpeers {

namespace {

// A frame in the highlight colour over a text view while it has the focus: the styles draw
// none around a read-only text, whose focus was otherwise seen nowhere. It lets the pointer
// through and follows the view's size.
class FocusFrame : public QWidget {
public:
  explicit FocusFrame(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    view->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* view = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
      setGeometry(view->rect());
      raise();
      show();
      break;
    case QEvent::FocusOut:
      hide();
      break;
    case QEvent::Resize:
      setGeometry(view->rect());
      break;
    default:
      break;
    }
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

class ButtonPeer : public StandardPeer<QPushButton> {
public:
  explicit ButtonPeer(TButton& button) : StandardPeer(button) {
    Typed()->setAutoDefault(false);
    QObject::connect(Typed(), &QPushButton::clicked, Typed(),
                     [&button] { Guarded(&button, [&] { button.Click(); }); });
  }
  void SetText(const std::string& text) override {
    if (m_widget) Typed()->setText(ToQString(text));
  }
};

class ComboBoxPeer : public StandardPeer<QComboBox>, public IComboBoxPeer {
public:
  explicit ComboBoxPeer(TComboBox& combo)
      : StandardPeer(combo), m_combo(combo), m_lineFilter(combo) {
    QComboBox* box = Typed();
    box->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box, &QComboBox::activated, box,
                     [&combo](int index) { Guarded(&combo, [&] { combo.UserSelected(index); }); });
    SetEditable(true);
  }
  void SetEditable(bool editable) override {
    QComboBox* box = Typed();
    if (!box || box->isEditable() == editable) return;
    box->setEditable(editable);
    if (!editable) return; // the line edit went, and its connections with it
    box->lineEdit()->installEventFilter(&m_lineFilter);
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this](const QString& text) {
      Guarded(&m_combo, [&] { m_combo.UserEdited(FromQString(text)); });
    });
  }
  void SetItems(const std::vector<std::string>& items) override {
    if (!m_widget) return;
    QSignalBlocker block(Typed());
    Typed()->clear();
    for (const auto& item : items)
      Typed()->addItem(ToQString(item));
  }
  void SetItemIndex(int index) override {
    if (!m_widget) return;
    Quietly([&] {
      QSignalBlocker block(Typed());
      Typed()->setCurrentIndex(index);
      if (index < 0) Typed()->setEditText(QString());
    });
  }
  void SetEditText(const std::string& text) override {
    if (!m_widget) return;
    Quietly([&] {
      QSignalBlocker block(Typed());
      Typed()->setEditText(ToQString(text));
    });
  }

private:
  // The text set from code while the keyboard is elsewhere: Qt would tell a screen reader of
  // the line's caret and text as if the line had the keyboard, and a reader that once found the
  // line focused (Qt never tells it otherwise: the line's focus is the list's) takes the keyboard
  // to have gone there.
  void Quietly(const std::function<void()>& change) {
    if (Typed()->hasFocus() || !qtaccessible::Listening())
      change();
    else
      qtaccessible::Unheard(change);
  }

  TComboBox& m_combo;
  InputFilter m_lineFilter;
};

class MemoPeer : public TextPeer<QPlainTextEdit>, public IMemoPeer {
public:
  explicit MemoPeer(TMemo& memo) : TextPeer(memo) {
    QObject::connect(Typed(), &QPlainTextEdit::textChanged, Typed(), [this, &memo] {
      if (m_setting) return;
      Guarded(&memo, [&] { memo.UserEdited(FromQString(Typed()->toPlainText())); });
    });
  }
  void SetText(const std::string& text) override {
    if (!m_widget) return;
    QString plain = ToQString(text);
    plain.replace("\r\n", "\n");
    if (plain.endsWith('\n')) plain.chop(1);
    m_setting = true;
    Typed()->setPlainText(plain);
    m_setting = false;
  }
  void SetReadOnly(bool readOnly) override {
    if (m_widget) Typed()->setReadOnly(readOnly);
  }
  void SetVerticalScrollBar(bool on) override {
    if (m_widget)
      Typed()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  }
  void SetWantTabs(bool wantTabs) override {
    if (m_widget) Typed()->setTabChangesFocus(!wantTabs);
  }

private:
  bool m_setting = false;
};

class StatusBarPeer : public StandardPeer<QStatusBar>, public IStatusBarPeer {
public:
  using StandardPeer::StandardPeer;
  // The labels stay from one change to the next: a bar that follows the pointer changes often.
  void SetPanels(const std::vector<TStatusPanelShown>& panels) override {
    if (!m_widget) return;
    while (m_labels.size() > panels.size()) {
      delete m_labels.back().Label.data();
      m_labels.pop_back();
    }
    for (size_t i = 0; i < panels.size(); ++i) {
      // The last one takes the rest of the bar.
      const bool last = i + 1 == panels.size();
      if (i == m_labels.size()) m_labels.push_back({new QLabel, !last});
      Shown& shown = m_labels[i];
      QLabel* label = shown.Label;
      if (!label) continue;
      if (shown.Stretches != last) {
        shown.Stretches = last;
        Typed()->removeWidget(label);
        Typed()->insertWidget(int(i), label, last ? 1 : 0);
        label->show();
      }
      label->setText(ToQString(panels[i].Text));
      if (last) {
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
      } else {
        label->setFixedWidth(panels[i].Width);
      }
      switch (panels[i].Bevel) {
      case pbNone:
        label->setFrameStyle(QFrame::NoFrame);
        break;
      case pbRaised:
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
      default:
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
      }
    }
  }

private:
  struct Shown {
    QPointer<QLabel> Label;
    bool Stretches;
  };
  std::vector<Shown> m_labels;
};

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
    QObject::connect(Typed(), &QCheckBox::clicked, Typed(),
                     [&box](bool checked) { Guarded(&box, [&] { box.UserToggled(checked); }); });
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
        Guarded(&m_box, [&] {
          m_box.WindowScrolled(a->horizontalScrollBar()->value(), a->verticalScrollBar()->value());
        });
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
    if (QScrollArea* area = Area())
      area->setFrameShape(single ? QFrame::StyledPanel : QFrame::NoFrame);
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
      selectionModel()->setCurrentIndex(indexFromItem(topLevelItem(0)),
                                        QItemSelectionModel::NoUpdate);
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
    QTreeWidgetItem* parent =
        node->Parent() ? m_items.at(node->Parent()) : Typed()->invisibleRootItem();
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
    return item ? reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
  }
  void Forget(TTreeNode* node) {
    m_items.erase(node);
    for (int i = 0; i < node->Count(); ++i)
      Forget(node->Item(i));
  }
  // The program's own changes, which the control does not hear of again.
  struct Setting {
    explicit Setting(TreeViewPeer& peer) : m_peer(peer), m_was(peer.m_setting) {
      m_peer.m_setting = true;
    }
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
    QObject::connect(tool, &QToolButton::clicked, tool,
                     [&button] { Guarded(&button, [&] { button.UserClicked(); }); });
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
  case TPeerKind::Button:
    return std::make_unique<ButtonPeer>(static_cast<TButton&>(control));
  case TPeerKind::ComboBox:
    return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control));
  case TPeerKind::Memo: {
    auto peer = std::make_unique<MemoPeer>(static_cast<TMemo&>(control));
    new FocusFrame(peer->Widget());
    return peer;
  }
  case TPeerKind::StatusBar:
    return std::make_unique<StatusBarPeer>(control);
  case TPeerKind::RichEdit: {
    auto peer =
        std::make_unique<RichEditPeer<StandardPeer<QTextEdit>>>(static_cast<TRichEdit&>(control));
    new FocusFrame(peer->Widget());
    return peer;
  }
  case TPeerKind::Edit:
    return std::make_unique<EditPeer>(static_cast<TEdit&>(control));
  case TPeerKind::CheckBox:
    return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control));
  case TPeerKind::SpinEdit:
    return std::make_unique<SpinEditPeer>(static_cast<TSpinEdit&>(control));
  case TPeerKind::ScrollBox:
    return std::make_unique<ScrollBoxPeer>(static_cast<TScrollBox&>(control));
  case TPeerKind::TreeView:
    return std::make_unique<TreeViewPeer>(static_cast<TTreeView&>(control));
  case TPeerKind::ToolButton:
    return std::make_unique<ToolButtonPeer>(static_cast<TToolButton&>(control));
  default:
    return nullptr;
  }
}

} // namespace qtpeers

} // namespace jumpersetup
