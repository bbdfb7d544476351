#pragma once
// What the window manager puts around our top-level windows.

#include <QMargins>
#include <Qt>

// The frame a window with these flags will get, asked of the window manager before any such
// window is shown (X11 only); null margins where it cannot be told in advance.
QMargins ExpectedFrame(Qt::WindowFlags flags);

// Puts the question about windows with these flags to the window manager without waiting for the
// answer, which ExpectedFrame then takes up; true while that answer is awaited.
bool AskFrameAhead(Qt::WindowFlags flags);

// Drops the questions still unanswered, with their probe windows; before the application goes.
void DropFrameQuestions();
