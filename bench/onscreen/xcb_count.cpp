// Preloaded into a program (LD_PRELOAD) to log what its X connection does: each request sent,
// each reply waited for, with whether the reply was already in or the program had to wait for
// the server (a round trip), and each event read. Everything a Qt program sends goes through these
// few entry points of libxcb, which its request functions and Qt's plugin call through the dynamic
// linker. The log is a file named by XCB_LOG_FILE, made by the benchmark's driver, mapped into
// both.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/onscreen/xcb_log.h"

namespace {

uint64_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

xcblog::Log* TheLog() {
  static xcblog::Log* log = []() -> xcblog::Log* {
    const char* path = std::getenv("XCB_LOG_FILE");
    if (!path || !*path) return nullptr;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    void* map = mmap(nullptr, sizeof(xcblog::Log), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return nullptr;
    auto* shared = static_cast<xcblog::Log*>(map);
    return shared->magic == xcblog::kMagic ? shared : nullptr;
  }();
  return log;
}

// What each recent request was, by sequence number, to name the request a wait is for.
struct Name {
  uint64_t sequence;
  uint8_t opcode;
  const char* extension;
  uint32_t atom;
  char name[24];
};
Name gNames[4096];
uint64_t gLastSent = 0;

const Name* NameOf(uint64_t sequence) {
  const Name& name = gNames[sequence % 4096];
  return name.sequence == sequence ? &name : nullptr;
}

// The full sequence number of a request named by its low 32 bits: the latest one sent that
// carries them.
uint64_t Widen(unsigned int request) {
  uint64_t sequence = (gLastSent & ~uint64_t(0xffffffff)) | request;
  if (sequence > gLastSent && sequence >= (uint64_t(1) << 32)) sequence -= uint64_t(1) << 32;
  return sequence;
}

void Put(xcblog::Kind kind, uint64_t begin, uint64_t end, uint64_t sequence, bool waited) {
  xcblog::Log* log = TheLog();
  if (!log) return;
  xcblog::Event& e =
      log->events[log->next.fetch_add(1, std::memory_order_relaxed) % xcblog::kCapacity];
  e.begin = begin;
  e.end = end;
  e.sequence = sequence;
  e.kind = kind;
  e.waited = waited;
  e.opcode = 0;
  e.atom = 0;
  e.extension[0] = 0;
  e.name[0] = 0;
  if (const Name* name = NameOf(sequence)) {
    e.opcode = name->opcode;
    e.atom = name->atom;
    std::memcpy(e.name, name->name, sizeof e.name);
    if (name->extension) {
      std::strncpy(e.extension, name->extension, sizeof e.extension - 1);
      e.extension[sizeof e.extension - 1] = 0;
    }
  }
}

// What a core request is about, from its parts: the fixed part with its padding, then the
// variable parts each with its own (the request's layout, as the protocol gives it).
void Describe(Name& name, const iovec* vector, size_t count) {
  const auto* fixed = static_cast<const uint8_t*>(vector[0].iov_base);
  auto word = [&](size_t at) {
    uint32_t v = 0;
    if (vector[0].iov_len >= at + 4) std::memcpy(&v, fixed + at, 4);
    return v;
  };
  switch (name.opcode) {
  case 16: { // InternAtom: the name follows
    if (count < 3 || vector[0].iov_len < 8) break;
    uint16_t length = 0;
    std::memcpy(&length, fixed + 4, 2);
    const size_t n = std::min<size_t>({length, vector[2].iov_len, sizeof name.name - 1});
    std::memcpy(name.name, vector[2].iov_base, n);
    name.name[n] = 0;
    break;
  }
  case 18: // ChangeProperty
  case 19: // DeleteProperty
  case 20: // GetProperty
    name.atom = word(8);
    break;
  case 25: { // SendEvent: a client message's type
    uint8_t event[32] = {};
    if (vector[0].iov_len >= 44) std::memcpy(event, fixed + 12, 32);
    if ((event[0] & 0x7f) == 33) std::memcpy(&name.atom, event + 8, 4);
    break;
  }
  default:
    break;
  }
}

template <class F> F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

uint64_t xcb_send_request_with_fds64(xcb_connection_t* c, int flags, struct iovec* vector,
                                     const xcb_protocol_request_t* request, unsigned int num_fds,
                                     int* fds) {
  static auto next = Next<decltype(&xcb_send_request_with_fds64)>("xcb_send_request_with_fds64");
  // Read before sending: the connection may write the parts out and move past them.
  Name name{0, request->opcode, request->ext ? request->ext->name : nullptr, 0, {}};
  if (!request->ext) Describe(name, vector, request->count);
  const uint64_t sequence = next(c, flags, vector, request, num_fds, fds);
  if (sequence) {
    name.sequence = sequence;
    gNames[sequence % 4096] = name;
    gLastSent = sequence;
    const uint64_t now = Now();
    Put(xcblog::Sent, now, now, sequence, false);
  }
  return sequence;
}

} // extern "C"

namespace {

// A reply already read is taken without waiting, exactly as the wait would take it; only one not
// yet in makes the program wait for the server.
template <class Sequence, class Wait, class Poll>
void* AwaitReply(Wait wait, Poll poll, xcb_connection_t* c, Sequence request,
                 xcb_generic_error_t** e, uint64_t full) {
  const uint64_t begin = Now();
  void* reply = nullptr;
  if (e) *e = nullptr;
  const bool in = poll(c, request, &reply, e);
  if (!in) reply = wait(c, request, e);
  Put(xcblog::Reply, begin, Now(), full, !in);
  return reply;
}

} // namespace

extern "C" {

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e) {
  static auto next = Next<decltype(&xcb_wait_for_reply64)>("xcb_wait_for_reply64");
  static auto poll = Next<decltype(&xcb_poll_for_reply64)>("xcb_poll_for_reply64");
  return AwaitReply(next, poll, c, request, e, request);
}

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
  static auto next = Next<decltype(&xcb_wait_for_reply)>("xcb_wait_for_reply");
  static auto poll = Next<decltype(&xcb_poll_for_reply)>("xcb_poll_for_reply");
  return AwaitReply(next, poll, c, request, e, Widen(request));
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  static auto next = Next<decltype(&xcb_request_check)>("xcb_request_check");
  static auto poll = Next<decltype(&xcb_poll_for_reply)>("xcb_poll_for_reply");
  const uint64_t begin = Now();
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  const bool in = poll(c, cookie.sequence, &reply, &error);
  if (in)
    std::free(reply); // none for a request without a reply
  else
    error = next(c, cookie);
  Put(xcblog::Checked, begin, Now(), Widen(cookie.sequence), !in);
  return error;
}

namespace {

xcb_generic_event_t* Arrived(xcb_generic_event_t* event) {
  if (!event) return event;
  const uint64_t now = Now();
  xcblog::Log* log = TheLog();
  if (!log) return event;
  xcblog::Event& e =
      log->events[log->next.fetch_add(1, std::memory_order_relaxed) % xcblog::kCapacity];
  e.begin = e.end = now;
  e.sequence = event->full_sequence;
  e.kind = xcblog::Arrived;
  e.opcode = event->response_type & 0x7f;
  e.waited = 0;
  e.atom = 0;
  e.extension[0] = 0;
  e.name[0] = 0;
  switch (e.opcode) {
  case XCB_PROPERTY_NOTIFY:
    e.atom = reinterpret_cast<xcb_property_notify_event_t*>(event)->atom;
    break;
  case XCB_CLIENT_MESSAGE:
    e.atom = reinterpret_cast<xcb_client_message_event_t*>(event)->type;
    break;
  case XCB_GE_GENERIC:
    e.atom = reinterpret_cast<xcb_ge_generic_event_t*>(event)->event_type;
    break;
  default:
    break;
  }
  return event;
}

} // namespace

// Qt reads events on a thread of its own through these.
xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* c) {
  static auto next = Next<decltype(&xcb_wait_for_event)>("xcb_wait_for_event");
  return Arrived(next(c));
}
xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* c) {
  static auto next = Next<decltype(&xcb_poll_for_event)>("xcb_poll_for_event");
  return Arrived(next(c));
}
xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* c) {
  static auto next = Next<decltype(&xcb_poll_for_queued_event)>("xcb_poll_for_queued_event");
  return Arrived(next(c));
}

} // extern "C"
