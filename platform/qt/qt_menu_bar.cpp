#include "platform/qt/qt_menu_bar.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <utility>

#include "platform/guard.h"
#include "platform/menus.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_widget_peer.h"

namespace jumpersetup {

namespace qtpeers {

namespace {

void AddCommand(QAction* action, TMenuItem* item) {
  // The first is the one the menu shows.
  QList<QKeySequence> keys;
  for (TShortCut shortCut : item->SecondaryShortCuts())
    if (QKeySequence key = KeySequenceOf(shortCut); !key.isEmpty()) keys.push_back(key);
  if (QKeySequence key = KeySequenceOf(item->ShortCut()); !key.isEmpty()) keys.push_front(key);
  action->setShortcuts(keys);
  action->setEnabled(item->Enabled());
  action->setCheckable(item->Checked());
  action->setChecked(item->Checked());
  QObject::connect(action, &QAction::triggered, action, [item] {
    if (TMenuItem::IsLive(item)) Guarded(item, [&] { item->Click(); });
  });
}

// A "-" item is a line between the items of a menu; on the bar itself it stays a command.
bool AddedSeparator(QMenu& menu, TMenuItem* item) {
  if (item->Caption() != "-") return false;
  menu.addSeparator();
  return true;
}
bool AddedSeparator(QMenuBar&, TMenuItem*) {
  return false;
}

// The visible items under `parent`: a menu for each that has items of its own, else a command.
// The menus made are kept in `made` where given.
template <class Target>
void AddItems(Target& target, TMenuItem* parent, std::vector<QPointer<QMenu>>* made) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible() || AddedSeparator(target, item)) continue;
    if (item->Count() > 0) {
      QMenu* menu = target.addMenu(ToQString(item->Caption()));
      if (made) made->push_back(menu);
      menu->setEnabled(item->Enabled());
      AddItems(*menu, item, nullptr); // a menu's own menus go with it
      continue;
    }
    AddCommand(target.addAction(ToQString(item->Caption())), item);
  }
}

} // namespace

void MenuBarItems::Fill(QMenuBar& bar, TMenuItem* root) {
  // The bar's clear() only takes the menus' actions off it: the menus themselves stay its
  // children, so every rebuild would leave the last ones behind. Later, since a menu may still
  // be closing from the click that changed it.
  for (QMenu* old : std::exchange(m_menus, {}))
    if (old) old->deleteLater();
  bar.clear();
  bar.setVisible(root != nullptr);
  if (root) AddItems(bar, root, &m_menus);
}

} // namespace qtpeers

} // namespace jumpersetup
