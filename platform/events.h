#pragma once
// Event types: an event is "assigned" when the callable is not empty.

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

template <class Event, class... Args> void Fire(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}
