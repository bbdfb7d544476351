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
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

// A reply asked for and not yet taken; one never taken is discarded, so xcb does not keep it.
class PendingReply {
public:
  PendingReply() = default;
  PendingReply(xcb_connection_t* c, unsigned sequence) : m_c(c), m_sequence(sequence) {}
  PendingReply(PendingReply&& other) noexcept
      : m_c(std::exchange(other.m_c, nullptr)), m_sequence(other.m_sequence) {}
  PendingReply& operator=(PendingReply&& other) noexcept {
    Discard();
    m_c = std::exchange(other.m_c, nullptr);
    m_sequence = other.m_sequence;
    return *this;
  }
  ~PendingReply() { Discard(); }
  // The sequence number to take the reply by; nothing is discarded after this.
  unsigned Take() {
    m_c = nullptr;
    return m_sequence;
  }

private:
  void Discard() {
    if (m_c) xcb_discard_reply(m_c, m_sequence);
    m_c = nullptr;
  }
  xcb_connection_t* m_c = nullptr;
  unsigned m_sequence = 0;
};

// The atoms of these names; their replies are taken later, so other work can wait for the
// server meanwhile.
template <size_t N>
std::array<xcb_intern_atom_cookie_t, N> AskAtoms(xcb_connection_t* c,
                                                 const char* const (&names)[N]) {
  std::array<xcb_intern_atom_cookie_t, N> cookies;
  for (size_t i = 0; i < N; ++i)
    cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
  return cookies;
}
template <size_t N>
std::array<xcb_atom_t, N> TakeAtoms(xcb_connection_t* c,
                                    const std::array<xcb_intern_atom_cookie_t, N>& cookies) {
  std::array<xcb_atom_t, N> atoms;
  for (size_t i = 0; i < N; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
    atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
  }
  return atoms;
}

using Clock = std::chrono::steady_clock;

// A question put to the window manager and not answered yet: the probe it is about, when it was
// asked, and the window manager's list of what it offers (_NET_SUPPORTED), read with the answer.
struct Question {
  std::unique_ptr<QWidget> probe;
  xcb_window_t window = 0;
  xcb_atom_t request = XCB_ATOM_NONE;
  xcb_atom_t extents = XCB_ATOM_NONE;
  PendingReply supported;
  Clock::time_point asked;
};

// Never destroyed: a probe still in them must not be deleted after the application object.
std::map<int, QMargins>& Known() {
  static auto* known = new std::map<int, QMargins>;
  return *known;
}
std::map<int, Question>& Pending() {
  static auto* pending = new std::map<int, Question>;
  return *pending;
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Stacking does not change the frame: windows that differ only in it are of one kind.
Qt::WindowFlags KindOf(Qt::WindowFlags flags) {
  return flags & ~Qt::WindowStaysOnTopHint;
}

// Sends _NET_REQUEST_FRAME_EXTENTS about a probe of this kind. Nothing here waits for the server
// beyond what Qt does to make the probe: whether the window manager offers the request at all is
// read with its answer (a window manager that does not ignores the message).
std::optional<Question> Ask(xcb_connection_t* c, Qt::WindowFlags flags) {
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto atomCookies =
      AskAtoms(c, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
  // A window of the same kind that is never shown: its type and hints decide the frame.
  Question q;
  q.probe = std::make_unique<QWidget>(nullptr, flags);
  q.window = xcb_window_t(q.probe->winId());
  const auto [supported, request, extents] = TakeAtoms(c, atomCookies);
  if (supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
    return std::nullopt;
  q.request = request;
  q.extents = extents;
  q.supported =
      PendingReply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096).sequence);
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = q.window;
  event.type = request;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  q.asked = Clock::now();
  return q;
}

// Whether the window manager lists the request in _NET_SUPPORTED.
bool Offered(xcb_connection_t* c, Question& q) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property_cookie_t{q.supported.Take()}, nullptr);
  bool found = false;
  if (reply && reply->format == 32) {
    auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count && !found; ++i)
      found = atoms[i] == q.request;
  }
  std::free(reply);
  return found;
}

// The answer is a property on the probe; a window manager that offers it answers within a
// millisecond or so. Looking every tenth of a millisecond keeps start-up from waiting much longer
// than that; a tenth of a second after the question it is given up.
QMargins Answer(xcb_connection_t* c, Question& q) {
  if (!Offered(c, q)) return {};
  const Clock::time_point giveUp = q.asked + std::chrono::milliseconds(100);
  for (Clock::time_point look = q.asked + std::chrono::microseconds(100);;
       look = Clock::now() + std::chrono::microseconds(100)) {
    std::this_thread::sleep_until(look); // no wait when the question went out a while ago
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, q.window, q.extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QMargins margins;
    bool answered = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16;
    if (answered) {
      auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
    }
    std::free(reply);
    if (answered) return margins;
    if (Clock::now() >= giveUp) return {};
  }
}

} // namespace

bool AskFrameAhead(Qt::WindowFlags flags) {
  flags = KindOf(flags);
  const int kind = int(flags);
  if (Pending().contains(kind)) return true;
  if (Known().contains(kind)) return false;
  xcb_connection_t* c = X11Connection();
  if (!c) return false;
  std::optional<Question> q = Ask(c, flags);
  if (!q) return false;
  Pending().emplace(kind, std::move(*q));
  return true;
}

QMargins ExpectedFrame(Qt::WindowFlags flags) {
  flags = KindOf(flags);
  const int kind = int(flags);
  if (auto it = Known().find(kind); it != Known().end()) return it->second;
  QMargins margins;
  if (xcb_connection_t* c = X11Connection()) {
    if (AskFrameAhead(flags)) {
      auto pending = Pending().extract(kind);
      margins = Answer(c, pending.mapped());
    }
  } else if (qGuiApp) {
    // Elsewhere the platform may know the frame of a window that is not shown yet.
    QWidget probe(nullptr, flags);
    probe.winId();
    if (QWindow* window = probe.windowHandle()) margins = window->frameMargins();
  }
  Known()[kind] = margins;
  return margins;
}

void DropFrameQuestions() {
  Pending().clear();
}
