#pragma once
// The main window's menus as the reference programs build them: the same bar as the program's
// own, so that its height and first layout cost the same.

#include <QMenu>
#include <QMenuBar>

inline void AddSetupMenus(QMenuBar* menu) {
  menu->addMenu("&File")->addAction("&Exit");
  QMenu* settings = menu->addMenu("&Settings");
  for (const char* title : {"&Output Termination", "&Input Termination", "Clock &Rate"})
    settings->addAction(title);
  QMenu* help = menu->addMenu("&Help");
  help->addAction("H&ow to use this program");
  help->addAction("&Technical Support");
}
