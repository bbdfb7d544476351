/*
 * Carries messages and timer ticks to targets whose addresses serve as window handles.
 * Constructing a target enters it in a set of live ones; destroying it removes it and stops its
 * timers. SendMessage dispatches at once, while posted messages and timer ticks come through the
 * backend to Deliver, which checks the handle again on arrival. Pointer position and tick count
 * come from a provider if one is set.
 */
#include "platform/messages.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <utility>

#include "platform/backend.h"
#include "platform/guard.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

std::set<const TMessageTarget*>& LiveTargets() {
  // Never destroyed, like the others here: windows may be freed during static teardown.
  static auto* targets = new std::set<const TMessageTarget*>;
  return *targets;
}

struct TRunningTimer {
  int BackendId;
  unsigned Milliseconds;
};

// Keyed by window and id together, so two windows may use the same id for separate timers.
std::map<std::pair<HWND, uintptr_t>, TRunningTimer>& Timers() {
  static auto* timers = new std::map<std::pair<HWND, uintptr_t>, TRunningTimer>;
  return *timers;
}

TTimerFilter& TimerFilter() {
  static auto* filter = new TTimerFilter;
  return *filter;
}

TCursorPosProvider& CursorProvider() {
  static auto* provider = new TCursorPosProvider;
  return *provider;
}

TTickCountProvider& TickCountProvider() {
  static auto* provider = new TTickCountProvider;
  return *provider;
}

class TMessageWindow : public TMessageTarget {
public:
  explicit TMessageWindow(TWndMethod method) : FMethod(std::move(method)) {}
  void Dispatch(TMessage& message) override { FMethod(message); }

private:
  TWndMethod FMethod;
};

void Deliver(HWND window, TMessage message) {
  // The window was live when the message was posted or the timer started, but may have been freed
  // since.
  if (!IsWindow(window)) return;
  Guarded(nullptr, [&] { window->Dispatch(message); });
}

} // namespace

TMessageTarget::TMessageTarget() {
  LiveTargets().insert(this);
}

TMessageTarget::~TMessageTarget() {
  LiveTargets().erase(this);
  auto& timers = Timers();
  // Stops the timers the target still has; erase returns the next entry, which keeps the walk
  // valid.
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.first == this) {
      backend::StopTimer(it->second.BackendId);
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

HWND AllocateHWnd(TWndMethod method) {
  return new TMessageWindow(std::move(method));
}

void DeallocateHWnd(HWND window) {
  if (IsWindow(window)) delete window;
}

bool IsWindow(HWND window) {
  // Only the address is looked up, and the window is never dereferenced, so a handle whose target
  // is gone can still be asked about.
  return window && LiveTargets().count(window) > 0;
}

LRESULT SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  TMessage message{msg, wParam, lParam, 0};
  window->Dispatch(message);
  return message.Result;
}

bool PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return false;
  backend::PostTask([=] { Deliver(window, TMessage{msg, wParam, lParam, 0}); });
  return true;
}

LRESULT DefWindowProc(HWND, unsigned, WPARAM, LPARAM) {
  return 0;
}

uintptr_t SetTimer(HWND window, uintptr_t id, unsigned milliseconds) {
  if (!IsWindow(window)) return 0;
  // The old timer is stopped first, so a request refused below leaves no timer running under this
  // id.
  KillTimer(window, id);
  if (TimerFilter() && !TimerFilter()(window, id, milliseconds)) return 0;
  int timerId = backend::StartTimer(milliseconds, [window, id] {
    Deliver(window, TMessage{WM_TIMER, id, 0, 0});
  });
  if (timerId == 0) return 0;
  Timers()[{window, id}] = {timerId, milliseconds};
  return id == 0 ? 1 : id;
}

bool KillTimer(HWND window, uintptr_t id) {
  auto it = Timers().find({window, id});
  if (it == Timers().end()) return false;
  backend::StopTimer(it->second.BackendId);
  Timers().erase(it);
  return true;
}

unsigned TimerInterval(HWND window, uintptr_t id) {
  auto it = Timers().find({window, id});
  return it == Timers().end() ? 0 : it->second.Milliseconds;
}

void SetTimerFilter(TTimerFilter filter) {
  TimerFilter() = std::move(filter);
}

bool GetCursorPos(TPoint& point) {
  point = CursorProvider() ? CursorProvider()() : backend::CursorPos();
  return true;
}

void SetCursorPosProvider(TCursorPosProvider provider) {
  CursorProvider() = std::move(provider);
}

unsigned GetTickCount() {
  if (TickCountProvider()) return TickCountProvider()();
  using namespace std::chrono;
  // The cast drops the high bits, so a 32-bit count wraps to 0 about every 49.7 days.
  return unsigned(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickCountProvider(TTickCountProvider provider) {
  TickCountProvider() = std::move(provider);
}

LPARAM PointToLParam(TPoint point) {
  // Going through 16 unsigned bits keeps a negative X from spreading ones into Y's half: X -1 and
  // Y 2 give 0x0002FFFF.
  auto half = [](int v) { return uint16_t(int16_t(std::clamp(v, -32767, 32767))); };
  return LPARAM(uint32_t(half(point.X)) | (uint32_t(half(point.Y)) << 16));
}

TPoint LParamToPoint(LPARAM lParam) {
  const auto bits = uint32_t(lParam);
  // The int16_t casts bring the signs back: 0xFFFF becomes -1 again, not 65535.
  return {int16_t(uint16_t(bits & 0xFFFF)), int16_t(uint16_t(bits >> 16))};
}

} // namespace jumpersetup
