// The peers of the standard controls a designer's window is made of: thin wrappers over Qt's
// widgets that tell the control of the user's own changes only.

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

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

} // namespace

std::unique_ptr<IWindowPeer> CreateControlPeer(TWinControl& control, TPeerKind kind) {
  switch (kind) {
  case TPeerKind::Edit: return std::make_unique<EditPeer>(static_cast<TEdit&>(control));
  case TPeerKind::CheckBox: return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control));
  case TPeerKind::SpinEdit: return std::make_unique<SpinEditPeer>(static_cast<TSpinEdit&>(control));
  default: return nullptr;
  }
}

} // namespace qtpeers
