// The peers of the standard controls a designer's window is made of: thin wrappers over Qt's
// widgets that tell the control of the user's own changes only.

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

#include "platform/extctrls.h"
#include "platform/guard.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_widget_peer.h"
#include "platform/stdctrls.h"

namespace qtpeers {

namespace {

class EditPeer : public StandardPeer<QLineEdit>, public IEditPeer {
public:
  explicit EditPeer(TEdit& edit) : StandardPeer(edit) {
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
  void SetColor(TColor color) override {
    if (!m_widget) return;
    QPalette palette = Typed()->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    Typed()->setPalette(palette);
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
    if (m_content) m_content->update(ToQRect(area));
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

} // namespace

std::unique_ptr<IWindowPeer> CreateControlPeer(TWinControl& control, TPeerKind kind) {
  switch (kind) {
  case TPeerKind::Edit: return std::make_unique<EditPeer>(static_cast<TEdit&>(control));
  case TPeerKind::CheckBox: return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control));
  case TPeerKind::SpinEdit: return std::make_unique<SpinEditPeer>(static_cast<TSpinEdit&>(control));
  case TPeerKind::ScrollBox: return std::make_unique<ScrollBoxPeer>(static_cast<TScrollBox&>(control));
  default: return nullptr;
  }
}

} // namespace qtpeers
