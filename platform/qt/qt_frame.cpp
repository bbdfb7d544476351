// The window manager decorates a window only once it is mapped, but sizes set before the first
// show are outer sizes. On X11 the window manager can be asked beforehand
// (_NET_REQUEST_FRAME_EXTENTS on an unmapped probe window); the answer is kept per kind of window.

#include "platform/qt/qt_frame.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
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
#include <vector>

namespace jumpersetup {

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
  bool Awaited() const { return m_c != nullptr; }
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

// The atoms of the window manager's that every question and watch here uses, asked for once, as
// early as possible, and taken when first needed.
enum AtomIndex { kSupported, kRequestExtents, kExtents, kWmState, kAtomCount };
struct FrameAtoms {
  std::optional<std::array<xcb_intern_atom_cookie_t, kAtomCount>> asked;
  std::optional<std::array<xcb_atom_t, kAtomCount>> atoms;
} gAtoms;

void AskFrameAtoms(xcb_connection_t* c) {
  if (!gAtoms.asked && !gAtoms.atoms)
    gAtoms.asked = AskAtoms(
        c, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "WM_STATE"});
}

xcb_atom_t Atom(xcb_connection_t* c, AtomIndex index) {
  if (!gAtoms.atoms) {
    AskFrameAtoms(c);
    gAtoms.atoms = TakeAtoms(c, *gAtoms.asked);
    gAtoms.asked.reset();
  }
  return (*gAtoms.atoms)[index];
}

// A property of a window, as 32-bit values; empty when the window has none.
std::vector<uint32_t> Values(xcb_get_property_reply_t* reply) {
  std::vector<uint32_t> values;
  if (reply && reply->format == 32) {
    auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(v, v + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}
std::vector<uint32_t> ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                   xcb_atom_t type) {
  return Values(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4), nullptr));
}

// What a property of our windows holds, as the window manager last told us: each change heard of
// is asked for at once, so that the reply is in when the value is wanted, mostly just before a
// window is painted or shown. The X server tells of every change of a property of the windows Qt
// makes, so a value once known stays true until the next change is heard of.
class ToldProperty {
public:
  ToldProperty(AtomIndex atom, xcb_atom_t type) : m_atom(atom), m_type(type) {}

  void Heard(xcb_connection_t* c, xcb_window_t window, bool deleted) {
    Entry& told = m_told[window];
    told.values.clear();
    told.reply =
        deleted ? PendingReply()
                : PendingReply(
                      c, xcb_get_property(c, 0, window, Atom(c, m_atom), m_type, 0, 4).sequence);
  }
  void Forget(xcb_window_t window) { m_told.erase(window); }

  // The value as last told or read; nothing while the window's property is neither.
  std::optional<std::vector<uint32_t>> Told(xcb_connection_t* c, xcb_window_t window) {
    auto it = m_told.find(window);
    if (it == m_told.end()) return std::nullopt;
    Entry& told = it->second;
    if (told.reply.Awaited())
      told.values =
          Values(xcb_get_property_reply(c, xcb_get_property_cookie_t{told.reply.Take()}, nullptr));
    return told.values;
  }
  // The property as read from the server, which holds it until a change is heard of.
  std::vector<uint32_t> Read(xcb_connection_t* c, xcb_window_t window) {
    std::vector<uint32_t> values = ReadProperty(c, window, Atom(c, m_atom), m_type);
    m_told[window] = {PendingReply(), values};
    return values;
  }

private:
  struct Entry {
    PendingReply reply; // asked for when the change was heard of, not yet taken
    std::vector<uint32_t> values;
  };
  AtomIndex m_atom;
  xcb_atom_t m_type;
  std::map<xcb_window_t, Entry> m_told;
};

// Never destroyed, as they may hold replies while the application goes.
ToldProperty& ToldFrames() {
  static auto* frames = new ToldProperty(kExtents, XCB_ATOM_CARDINAL);
  return *frames;
}
ToldProperty& ToldStates(xcb_connection_t* c) {
  static auto* states = new ToldProperty(kWmState, Atom(c, kWmState));
  return *states;
}

// _NET_FRAME_EXTENTS: left, right, top and bottom.
std::optional<QMargins> MarginsOf(const std::vector<uint32_t>& v) {
  if (v.size() != 4) return std::nullopt;
  return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

using Clock = std::chrono::steady_clock;

// A question put to the window manager and not answered yet: the probe it is about, when it was
// asked, and the window manager's list of what it offers (_NET_SUPPORTED), read with the answer.
struct Question {
  std::unique_ptr<QWidget> probe;
  xcb_window_t window = 0;
  bool standsOver = false; // over another window
  PendingReply supported;
  Clock::time_point asked;
};

// A kind of window: its flags, and whether it stands over another window.
using Kind = std::pair<int, bool>;

// Never destroyed: a probe still in them must not be deleted after the application object.
std::map<Kind, QMargins>& Known() {
  static auto* known = new std::map<Kind, QMargins>;
  return *known;
}
std::map<Kind, Question>& Pending() {
  static auto* pending = new std::map<Kind, Question>;
  return *pending;
}
// The frame last seen around a window of ours: the best guess where the window manager cannot
// tell beforehand.
std::optional<QMargins> gLastSeen;

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Stacking does not change the frame: windows that differ only in it are of one kind.
Qt::WindowFlags FrameFlags(Qt::WindowFlags flags) {
  return flags & ~Qt::WindowStaysOnTopHint;
}

// Sends _NET_REQUEST_FRAME_EXTENTS about a probe of this kind. Nothing here waits for the server
// beyond what Qt does to make the probe: whether the window manager offers the request at all is
// read with its answer (a window manager that does not ignores the message).
std::optional<Question> Ask(xcb_connection_t* c, Qt::WindowFlags flags, QWidget* owner) {
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  AskFrameAtoms(c);
  // A window of the same kind that is never shown: its type and hints decide the frame.
  Question q;
  q.probe = std::make_unique<QWidget>(nullptr, flags);
  q.window = xcb_window_t(q.probe->winId());
  q.standsOver = owner != nullptr;
  if (owner) {
    // As Qt names the owner of a window it shows.
    const auto ownerWindow = xcb_window_t(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, q.window, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerWindow);
  }
  const xcb_atom_t supported = Atom(c, kSupported), request = Atom(c, kRequestExtents);
  if (supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE || Atom(c, kExtents) == XCB_ATOM_NONE)
    return std::nullopt;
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
      found = atoms[i] == Atom(c, kRequestExtents);
  }
  std::free(reply);
  return found;
}

// The answer is a property on the probe; a window manager that offers it answers within a
// millisecond or so, but a busy one may take a few hundred. Looking every tenth of a millisecond
// keeps start-up from waiting much longer than the answer takes. A main window is given up
// after a tenth of a second (its frame, learnt once it is mapped, changes no place: it is
// maximised or placed by its client area); a window standing over another is placed by its
// frame, worth half a second.
// An answer that came while the program went on was heard of: it is taken as told.
std::optional<QMargins> Answer(xcb_connection_t* c, Question& q) {
  if (!Offered(c, q)) return std::nullopt;
  if (std::optional<std::vector<uint32_t>> told = ToldFrames().Told(c, q.window))
    if (std::optional<QMargins> margins = MarginsOf(*told)) return margins;
  const Clock::time_point giveUp = q.asked + std::chrono::milliseconds(q.standsOver ? 500 : 100);
  for (Clock::time_point look = q.asked + std::chrono::microseconds(100);;
       look = Clock::now() + std::chrono::microseconds(100)) {
    std::this_thread::sleep_until(look); // no wait when the question went out a while ago
    if (std::optional<QMargins> margins =
            MarginsOf(ReadProperty(c, q.window, Atom(c, kExtents), XCB_ATOM_CARDINAL)))
      return margins;
    if (Clock::now() >= giveUp) return std::nullopt;
  }
}

} // namespace

bool AskFrameAhead(Qt::WindowFlags flags, QWidget* owner) {
  flags = FrameFlags(flags);
  const Kind kind{int(flags), owner != nullptr};
  if (Pending().contains(kind)) return true;
  if (Known().contains(kind)) return false;
  xcb_connection_t* c = X11Connection();
  if (!c) return false;
  std::optional<Question> q = Ask(c, flags, owner);
  if (!q) return false;
  Pending().emplace(kind, std::move(*q));
  return true;
}

QMargins ExpectedFrame(Qt::WindowFlags flags, QWidget* owner) {
  flags = FrameFlags(flags);
  const Kind kind{int(flags), owner != nullptr};
  if (auto it = Known().find(kind); it != Known().end()) return it->second;
  QMargins margins;
  if (xcb_connection_t* c = X11Connection()) {
    std::optional<QMargins> answer;
    if (AskFrameAhead(flags, owner)) {
      auto pending = Pending().extract(kind);
      answer = Answer(c, pending.mapped());
    }
    margins = answer.value_or(gLastSeen.value_or(QMargins()));
  } else if (qGuiApp) {
    // Elsewhere the platform may know the frame of a window that is not shown yet.
    QWidget probe(nullptr, flags);
    probe.winId();
    if (QWindow* window = probe.windowHandle()) margins = window->frameMargins();
  }
  Known()[kind] = margins;
  return margins;
}

void FrameSeen(Qt::WindowFlags flags, QWidget* owner, const QMargins& frame) {
  Known()[Kind{int(FrameFlags(flags)), owner != nullptr}] = frame;
  gLastSeen = frame;
}

namespace {

// Hears of the frames the window manager puts around our windows and of the windows it manages.
class FrameWatch : public QAbstractNativeEventFilter {
public:
  FrameWatch(xcb_connection_t* c, void (*framed)(QWidget*)) : m_c(c), m_framed(framed) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    xcb_window_t window = 0;
    switch (event->response_type & 0x7f) {
    case XCB_REPARENT_NOTIFY:
      window = reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window;
      break;
    case XCB_PROPERTY_NOTIFY: {
      auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
      const bool deleted = notify->state == XCB_PROPERTY_DELETE;
      if (notify->atom == Atom(m_c, kWmState) && QWidget::find(WId(notify->window)))
        ToldStates(m_c).Heard(m_c, notify->window, deleted);
      if (notify->atom != Atom(m_c, kExtents)) return false;
      window = notify->window;
      if (QWidget::find(WId(window))) ToldFrames().Heard(m_c, window, deleted);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const xcb_window_t gone = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
      ToldFrames().Forget(gone);
      ToldStates(m_c).Forget(gone);
      return false;
    }
    default:
      return false;
    }
    QPointer<QWidget> widget = window ? QWidget::find(WId(window)) : nullptr;
    if (widget && widget->isWindow())
      QMetaObject::invokeMethod(
          widget,
          [widget, framed = m_framed] {
            if (widget) framed(widget);
          },
          Qt::QueuedConnection);
    return false;
  }

private:
  xcb_connection_t* m_c;
  void (*m_framed)(QWidget*);
};

} // namespace

void WatchFrames(void (*framed)(QWidget* window)) {
  static FrameWatch* watch = nullptr; // lives as long as the application
  xcb_connection_t* c = X11Connection();
  if (watch || !c) return;
  AskFrameAtoms(c); // taken when the first event comes
  watch = new FrameWatch(c, framed);
  qApp->installNativeEventFilter(watch);
}

std::optional<QMargins> FrameAround(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    if (outer == inner) return std::nullopt;
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
  }
  if (!window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto id = xcb_window_t(window->winId());
  std::optional<std::vector<uint32_t>> told = ToldFrames().Told(c, id);
  return MarginsOf(told ? *told : ToldFrames().Read(c, id));
}

void AwaitWithdrawn(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->testAttribute(Qt::WA_WState_Created)) return;
  const auto id = xcb_window_t(window->winId());
  // Not WithdrawnState; a window manager may delete the property instead.
  auto managed = [](const std::vector<uint32_t>& state) { return !state.empty() && state[0] != 0; };
  // Mostly the window manager let go a while ago, and said so.
  if (std::optional<std::vector<uint32_t>> told = ToldStates(c).Told(c, id);
      told && !managed(*told))
    return;
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(100);
  for (;;) {
    if (!managed(ToldStates(c).Read(c, id)) || Clock::now() >= giveUp) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PlaceClientWindow(QWidget* window, QPoint place) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window->testAttribute(Qt::WA_WState_Created)) return;
  const uint32_t xy[] = {uint32_t(place.x()), uint32_t(place.y())};
  xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       xy);
}

void DropFrameQuestions() {
  Pending().clear();
}

} // namespace jumpersetup
