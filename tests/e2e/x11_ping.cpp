// x11_ping WINDOW: returns once the program owning the window, and then the window manager, have
// caught up with what they were told so far. A test that reads the screen after a change the
// program reacts to (a frame told by the window manager, which moves the window) waits here
// rather than for a guessed time, however busy the machine.
//
// The program has caught up once it has answered two _NET_WM_PINGs one after the other: a toolkit
// answers a ping as soon as it reads it, but handles some events read with it (exposures) later
// in the same turn of its loop. The window manager has once it has answered a frame request sent
// after them, as it handles requests in order; one that answers none (KWin) is waited for a
// moment. Status 1 when the program does not answer within ten seconds.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Waits for an event that the test accepts, at most this long.
bool AwaitEvent(xcb_connection_t* c, Clock::duration patience,
                const std::function<bool(const xcb_generic_event_t&)>& wanted) {
  const Clock::time_point giveUp = Clock::now() + patience;
  while (Clock::now() < giveUp) {
    EventPtr event(xcb_poll_for_event(c), &std::free);
    if (event && wanted(*event)) return true;
    if (event) continue;
    if (xcb_connection_has_error(c)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void SendMessage(xcb_connection_t* c, xcb_window_t to, uint32_t eventMask, xcb_window_t window,
                 xcb_atom_t type, std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(c, 0, to, eventMask, reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

// One ping, answered to the root window; its time stamp tells it from the window manager's own.
bool Ping(xcb_connection_t* c, xcb_window_t window, uint32_t stamp) {
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), ping = Atom(c, "_NET_WM_PING");
  SendMessage(c, window, XCB_EVENT_MASK_NO_EVENT, window, protocols, {ping, stamp, window});
  return AwaitEvent(c, std::chrono::seconds(10), [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
    return answer.type == protocols && answer.data.data32[0] == ping &&
           answer.data.data32[1] == stamp && answer.data.data32[2] == window;
  });
}

// Asks the window manager the frame of a window of our own, never shown, and waits for the answer.
void AwaitWindowManager(xcb_connection_t* c, const xcb_screen_t& screen) {
  const xcb_window_t probe = xcb_generate_id(c);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen.root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS"),
                   extents = Atom(c, "_NET_FRAME_EXTENTS");
  SendMessage(c, screen.root,
              XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, probe,
              request, {});
  AwaitEvent(c, std::chrono::seconds(2), [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    return change.window == probe && change.atom == extents;
  });
  xcb_destroy_window(c, probe);
  xcb_flush(c);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11_ping WINDOW\n");
    return 2;
  }
  const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11_ping: no display\n");
    return 2;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i)
    xcb_screen_next(&screens);
  const xcb_screen_t& screen = *screens.data;

  // The answer goes to the root window, for the clients listening to it (Qt sends it to those
  // listening to the root's own structure; the standard asks for its children's).
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen.root, XCB_CW_EVENT_MASK, &mask);

  for (const uint32_t stamp : {0x7E57u, 0x7E58u})
    if (!Ping(c, window, stamp)) {
      std::fprintf(stderr, "x11_ping: window 0x%x did not answer\n", unsigned(window));
      xcb_disconnect(c);
      return 1;
    }
  AwaitWindowManager(c, screen);
  xcb_disconnect(c);
  return 0;
}
