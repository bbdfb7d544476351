#pragma once
// What the window manager puts around our top-level windows.

#include <QMargins>
#include <Qt>

// The frame a window with these flags will get, asked of the window manager before any such
// window is shown (X11 only); null margins where it cannot be told in advance.
QMargins ExpectedFrame(Qt::WindowFlags flags);
