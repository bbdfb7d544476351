#pragma once
// While one of our windows is being shown or hidden, what the window system sends back for it
// goes first: the repaints our controls ask of our other windows meanwhile wait until the shown
// window is exposed, or until one of the others is exposed where the hidden one was, a tenth of
// a second at most. Painted in between, they would hold the window's first picture up: Qt waits
// for the display server to have taken in a window's last picture before painting there again,
// and the server is busy with the window manager then (X11 only).

class QRect;
class QWidget;

namespace jumpersetup {

// The window is about to be shown, or hidden.
void ExposureFirst(QWidget* window, bool showing);

// Repaints the widget's area once the event at hand is handled, or once the exposure awaited has
// come; at once where the window system is not X11.
void UpdateLater(QWidget* widget, const QRect& area);

} // namespace jumpersetup
