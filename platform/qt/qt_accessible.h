#pragma once
// What a screen reader learns of our controls: their role, name, description, value, state and
// actions, asked of the controls themselves, and the controls without a window as children of
// the window they are drawn on.

#include <functional>

class QAccessibleEvent;

namespace jumpersetup {

namespace qtaccessible {
// Puts our interfaces before Qt's own; once the application exists.
void Install();
// Whether a screen reader, or a watch, hears what happens.
bool Listening();
// Every event we tell a screen reader is shown to the watch first (the toolkit hands none on
// while no reader listens, as in tests).
using TEventWatch = std::function<void(QAccessibleEvent& event)>;
void WatchEvents(TEventWatch watch);
// Makes a change of which the toolkit tells a screen reader nothing.
void Unheard(const std::function<void()>& change);
} // namespace qtaccessible

} // namespace jumpersetup
