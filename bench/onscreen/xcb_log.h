#pragma once
// What a program's connection to the X server did, as the preloaded counter (xcb_count.cpp)
// writes it into a file shared with the benchmark's driver: every request sent, every wait for a
// reply with whether it had to wait for the server (a round trip) or found the reply in, and the
// events that came in.

#include <atomic>
#include <cstdint>

namespace xcblog {

enum Kind : uint8_t {
  Sent = 1,    // a request went into the connection's buffer
  Reply = 2,   // a reply was asked for
  Checked = 3, // a request without a reply was checked for an error: the server is asked
  Arrived = 4, // an event came in (opcode: its type; atom: a property's, a client message's
               // type or an input extension's event type)
};

struct Event {
  uint64_t begin; // CLOCK_MONOTONIC, nanoseconds
  uint64_t end;   // when the reply was there; begin for a request sent
  uint64_t sequence;
  Kind kind;
  uint8_t opcode;     // the core request, or the extension's minor request
  uint8_t waited;     // a reply not yet in: the program waited for the server
  uint32_t atom;      // the property a property request is about, a client message's type
  char extension[16]; // the extension's name; empty for a core request
  char name[24];      // the name an InternAtom asks for, cut
};

constexpr uint32_t kCapacity = 1 << 16;          // events kept, the oldest overwritten
constexpr uint64_t kMagic = 0x6e656572'63736e6f; // a file written by this layout

struct Log {
  uint64_t magic;
  std::atomic<uint64_t> next; // events written so far; the ring holds the last kCapacity
  Event events[kCapacity];
};

} // namespace xcblog
