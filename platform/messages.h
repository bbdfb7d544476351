#pragma once
// Messages, message-only windows, timers and the pointer position.

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace jumpersetup {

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
constexpr unsigned WM_DISPLAYCHANGE = 0x007E;  // the screen's size changed
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_QUERYNEWPALETTE = 0x030F;
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned CM_ACTIVATE = 0xB000;
constexpr unsigned CM_DEACTIVATE = 0xB001;
constexpr unsigned CM_MOUSEENTER = 0xB013;
constexpr unsigned CM_MOUSELEAVE = 0xB014;

// Keys by their virtual key codes; a letter's or digit's code is its upper-case ASCII code.
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21; // Page Up
constexpr unsigned VK_NEXT = 0x22;  // Page Down
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
// The keypad's digits, + and -: keys of their own, apart from the main keyboard's.
constexpr unsigned VK_NUMPAD0 = 0x60, VK_NUMPAD1 = 0x61, VK_NUMPAD2 = 0x62, VK_NUMPAD3 = 0x63,
                   VK_NUMPAD4 = 0x64, VK_NUMPAD5 = 0x65, VK_NUMPAD6 = 0x66, VK_NUMPAD7 = 0x67,
                   VK_NUMPAD8 = 0x68, VK_NUMPAD9 = 0x69;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74,
                   VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
                   VK_F11 = 0x7A, VK_F12 = 0x7B;
// The main keyboard's + and -: the codes of their characters are Execute's and Insert's. Its = has
// its character's code, as letters and digits do, which no other key has.
constexpr unsigned VK_OEM_PLUS = 0xBB;
constexpr unsigned VK_OEM_MINUS = 0xBD;

// A point carried in a message's LParam: X in the low 16 bits and Y in the next 16, both signed,
// as far as ±32767 (farther ones are held at that).
LPARAM PointToLParam(TPoint point);
TPoint LParamToPoint(LPARAM lParam);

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

} // namespace jumpersetup
