#pragma once
// What the window manager puts around our top-level windows.

#include <optional>

#include <QMargins>
#include <QPoint>
#include <Qt>

class QWidget;

namespace jumpersetup {

// The frame a window with these flags will get, standing over `owner` when it is given (window
// managers may frame such a window otherwise), asked of the window manager before any such
// window is shown (X11 only); null margins where it cannot be told in advance.
QMargins ExpectedFrame(Qt::WindowFlags flags, QWidget* owner = nullptr);

// What the window manager really put around a shown window of this kind, for windows of the
// kind shown later: it may have foretold another frame.
void FrameSeen(Qt::WindowFlags flags, QWidget* owner, const QMargins& frame);

// Puts the question about windows with these flags, standing over `owner` when it is given, to
// the window manager without waiting for the answer, which ExpectedFrame then takes up; true
// while that answer is awaited.
bool AskFrameAhead(Qt::WindowFlags flags, QWidget* owner = nullptr);

// The frame the window manager says it has put around a window (X11: _NET_FRAME_EXTENTS), else
// as Qt sees it; nothing while no frame is known.
std::optional<QMargins> FrameAround(QWidget* window);

// Calls `framed` for a top-level window of ours each time the window manager puts it into a frame
// or tells its frame's size (X11 only), once Qt has heard of it too: Qt tells nothing of a frame
// put around a window that stays where it is.
void WatchFrames(void (*framed)(QWidget* window));

// A window hidden a moment ago may still be the window manager's: it takes it out of its frame and
// puts it back where the frame was. Mapped again before that is done, the window would land
// there. Waits until the window manager has let go of the window (its WM_STATE gone or
// withdrawn), a tenth of a second at most, and not at all when it has said so already (X11
// only).
void AwaitWithdrawn(QWidget* window);
// Moves the window's client area there on the X server, whatever Qt believes: Qt may not have
// heard yet where the window manager left a hidden window (X11 only).
void PlaceClientWindow(QWidget* window, QPoint place);

// Drops the questions still unanswered, with their probe windows; before the application goes.
void DropFrameQuestions();

} // namespace jumpersetup
