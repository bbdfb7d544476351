#pragma once
// The Qt widget that stands for a control whose window exists: the outermost one tagged with it
// (a form's window, not its client area).

#include <QApplication>
#include <QWidget>

#include "platform/controls.h"
#include "platform/qt/qt_peers.h"

namespace jumpersetup {

template <class W = QWidget> W* WidgetOf(const TWinControl* control) {
  for (QWidget* w : QApplication::allWidgets())
    if (qtpeers::TaggedControl(w) == control && qtpeers::ControlOf(w->parentWidget()) != control)
      return qobject_cast<W*>(w);
  return nullptr;
}

} // namespace jumpersetup
