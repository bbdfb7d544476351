#pragma once
// Qt widgets standing in for our windowed controls.

#include <Qt>

#include "platform/backend.h"

class QWidget;

namespace jumpersetup {

class TForm;
class TWinControl;

namespace qtpeers {
// The type and buttons asked of the window manager for a form's kind of window.
Qt::WindowFlags WindowFlagsOf(TWindowFrame frame, TWindowRole role, bool stayOnTop);
// Follows Qt's focus and tells the form whose control now has it.
void WatchFocus();
// Tells a form when the window manager frames its window.
void FormFramed(QWidget* window);
// The control a widget (or its nearest tagged ancestor) stands for.
TWinControl* ControlOf(QWidget* widget);
// The control a widget itself stands for: a control's window, or a form's window or client
// area; null for any other widget.
TWinControl* TaggedControl(const QWidget* widget);
// The top-level window of a form that has one.
QWidget* WindowOf(TForm& form);
// The widget a windowed control has (a form's window), and the one its children stand on (a
// form's client area); null while it has none.
QWidget* WidgetOf(const TWinControl& control);
QWidget* ContainerOf(const TWinControl& control);
} // namespace qtpeers

} // namespace jumpersetup
