#pragma once
// Event types: an event is "assigned" when the callable is not empty.

#include <functional>

namespace jumpersetup {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Calls the event through a copy: a handler may assign the very event that runs it (a run
// button's handler that gives the button its start handler back), which would destroy the
// callable, captures and all, while it still runs.
template <class Event, class... Args> void Fire(const Event& event, Args&&... args) {
  if (!event) return;
  const Event handler = event;
  handler(std::forward<Args>(args)...);
}

} // namespace jumpersetup
