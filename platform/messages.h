#pragma once
// Messages, message-only windows, timers and the pointer position.

#include <cstdint>
#include <functional>

#include "platform/types.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct TMessage {
  unsigned Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_SYSCOLORCHANGE = 0x0015; // the desktop's colours changed
constexpr unsigned WM_DISPLAYCHANGE = 0x007E; // the screen's size changed
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_QUERYNEWPALETTE = 0x030F;
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned CM_ACTIVATE = 0xB000;
constexpr unsigned CM_DEACTIVATE = 0xB001;
constexpr unsigned CM_MOUSEENTER = 0xB013;
constexpr unsigned CM_MOUSELEAVE = 0xB014;

// Keys the controls answer, by their virtual key codes.
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;

// Activation states carried in WM_ACTIVATE's WParam.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Anything that can receive messages by handle: windowed controls and message-only windows.
class TMessageTarget {
public:
  TMessageTarget();
  virtual ~TMessageTarget();
  TMessageTarget(const TMessageTarget&) = delete;
  TMessageTarget& operator=(const TMessageTarget&) = delete;
  virtual void Dispatch(TMessage& message) = 0;
};

using HWND = TMessageTarget*;
using TWndMethod = std::function<void(TMessage&)>;

// A hidden window that only receives messages; it lives until DeallocateHWnd.
HWND AllocateHWnd(TWndMethod method);
void DeallocateHWnd(HWND window);

// True while the handle belongs to a live target; posted messages to dead handles are dropped.
bool IsWindow(HWND window);

LRESULT SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);

// Starts or restarts timer `id` on `window`; returns 0 when the system refuses it.
uintptr_t SetTimer(HWND window, uintptr_t id, unsigned milliseconds);
bool KillTimer(HWND window, uintptr_t id);
// The period of timer `id` on `window` in milliseconds; 0 when it is not running.
unsigned TimerInterval(HWND window, uintptr_t id);
// Tests may stand between SetTimer and the system: the filter sees every request, and answering
// false makes the system refuse it. Empty removes the filter.
using TTimerFilter = std::function<bool(HWND window, uintptr_t id, unsigned milliseconds)>;
void SetTimerFilter(TTimerFilter filter);

// The pointer's screen position; tests may replace where it comes from.
bool GetCursorPos(TPoint& point);
using TCursorPosProvider = std::function<TPoint()>;
void SetCursorPosProvider(TCursorPosProvider provider); // empty restores the real pointer

// Milliseconds on a steady clock since some moment before the first call; tests may replace the
// clock.
unsigned GetTickCount();
using TTickCountProvider = std::function<unsigned()>;
void SetTickCountProvider(TTickCountProvider provider); // empty restores the real clock
