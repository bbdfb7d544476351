#pragma once
// What the user sees of the program's windows, read from Qt's own events while the watch lives:
// how often each window was shown and raised, and which window is active.

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <map>

#include "platform/controls.h"
#include "platform/qt/qt_peers.h"

namespace jumpersetup {

struct TWindowWatch : QObject {
  std::map<const TControl*, int> Shows;
  std::map<const TControl*, int> Raises;

  TWindowWatch() { qApp->installEventFilter(this); }
  ~TWindowWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    if (!widget || !widget->isWindow()) return false;
    if (event->type() == QEvent::Show && !event->spontaneous()) ++Shows[qtpeers::ControlOf(widget)];
    if (event->type() == QEvent::ZOrderChange) ++Raises[qtpeers::ControlOf(widget)];
    return false;
  }
  // Lets the window system answer what was asked of it, activations above all.
  static void Settle() { QCoreApplication::processEvents(); }
  static const TControl* Active() {
    QWidget* active = QApplication::activeWindow();
    return active ? qtpeers::ControlOf(active) : nullptr;
  }
};

} // namespace jumpersetup
