#pragma once
// Qt widgets standing in for our windowed controls.

class QWidget;
class TWinControl;

namespace qtpeers {
// Follows Qt's focus and tells the form whose control now has it.
void WatchFocus();
// The control a widget (or its nearest tagged ancestor) stands for.
TWinControl* ControlOf(QWidget* widget);
} // namespace qtpeers
