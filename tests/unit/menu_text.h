#pragma once
// A menu bar as one line for tests: "Caption=Name" for each top-level item, with its sub-items in
// brackets when it has any.
#include <string>

#include "platform/menus.h"

namespace jumpersetup {

// The View menu that a board image enters after File at its first paint, as MenuText shows it.
inline const std::string kViewMenuText =
    "&View=View1 [Zoom &In=ZoomIn1 Zoom &Out=ZoomOut1 &Actual Size=ActualSize1 &Fit to "
    "Window=FitToWindow1]";

inline std::string MenuText(const TMainMenu& menu) {
  auto describe = [](const TMenuItem* item) { return item->Caption() + "=" + item->Name(); };
  std::string shown;
  for (int i = 0; i < menu.Items()->Count(); ++i) {
    const TMenuItem* top = menu.Items()->Items(i);
    shown += i ? " " : "";
    shown += describe(top);
    if (top->Count() == 0) continue;
    shown += " [";
    for (int j = 0; j < top->Count(); ++j) {
      shown += j ? " " : "";
      shown += describe(top->Items(j));
    }
    shown += "]";
  }
  return shown;
}

} // namespace jumpersetup
