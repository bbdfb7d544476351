// The window manager decorates a window only once it is mapped, but sizes set before the first
// show are outer sizes. On X11 the window manager can be asked beforehand
// (_NET_REQUEST_FRAME_EXTENTS on an unmapped probe window); the answer is kept per kind of window.

#include "platform/qt/qt_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

namespace {

// The atoms of these names, asked for together: one wait for the server rather than one each.
template <size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const char* const (&names)[N]) {
  std::array<xcb_intern_atom_cookie_t, N> cookies;
  for (size_t i = 0; i < N; ++i)
    cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
  std::array<xcb_atom_t, N> atoms;
  for (size_t i = 0; i < N; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
    atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
  }
  return atoms;
}

// Whether the window manager lists `feature` in _NET_SUPPORTED (`supported`).
bool Offers(xcb_connection_t* c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
  bool found = false;
  if (reply && reply->format == 32) {
    auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count && !found; ++i)
      found = atoms[i] == feature;
  }
  std::free(reply);
  return found;
}

QMargins AskWindowManager(xcb_connection_t* c, Qt::WindowFlags flags) {
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto [supported, request, extents] =
      Atoms(c, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
  if (request == XCB_ATOM_NONE || !Offers(c, root, supported, request)) return {};
  // A window of the same kind that is never shown: its type and hints decide the frame.
  QWidget probe(nullptr, flags);
  auto window = xcb_window_t(probe.winId());
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = request;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  // The answer is a property on the probe; a window manager that offers it answers at once,
  // within a millisecond or so. Looking every tenth of a millisecond keeps start-up from waiting
  // much longer than that; after a tenth of a second it is given up.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(100);
  do {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QMargins margins;
    bool answered = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16;
    if (answered) {
      auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
    }
    std::free(reply);
    if (answered) return margins;
  } while (Clock::now() < giveUp);
  return {};
}

} // namespace

QMargins ExpectedFrame(Qt::WindowFlags flags) {
  flags &= ~Qt::WindowStaysOnTopHint; // stacking does not change the frame
  static std::map<int, QMargins> known;
  if (auto it = known.find(int(flags)); it != known.end()) return it->second;
  QMargins margins;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && x11->connection()) {
    margins = AskWindowManager(x11->connection(), flags);
  } else if (qGuiApp) {
    // Elsewhere the platform may know the frame of a window that is not shown yet.
    QWidget probe(nullptr, flags);
    probe.winId();
    if (QWindow* window = probe.windowHandle()) margins = window->frameMargins();
  }
  known[int(flags)] = margins;
  return margins;
}
