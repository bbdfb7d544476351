#pragma once
// A form's menu bar as Qt's: the menus and commands of our menu items, made anew at each change.

#include <QPointer>

#include <vector>

class QMenu;
class QMenuBar;

namespace jumpersetup {

class TMenuItem;

namespace qtpeers {

class MenuBarItems {
public:
  // The bar shows the visible items under `root` in their order, and is hidden without a root.
  void Fill(QMenuBar& bar, TMenuItem* root);

private:
  std::vector<QPointer<QMenu>> m_menus; // the bar's menus as last made
};

} // namespace qtpeers

} // namespace jumpersetup
