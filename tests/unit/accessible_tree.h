#pragma once
// What a screen reader's bridge walks of a form: every interface under its window's, the
// window's own first, depth first.

#include <QAccessible>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/forms.h"
#include "platform/qt/qt_peers.h"

namespace jumpersetup {

inline std::vector<QAccessibleInterface*> AccessibleTree(TForm& form) {
  std::vector<QAccessibleInterface*> all;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    all.push_back(node);
    for (int i = 0; i < node->childCount(); ++i)
      if (QAccessibleInterface* child = node->child(i)) walk(child);
  };
  if (QAccessibleInterface* window = QAccessible::queryAccessibleInterface(qtpeers::WindowOf(form)))
    walk(window);
  return all;
}

} // namespace jumpersetup
