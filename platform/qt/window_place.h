#pragma once
// Where a top-level window stands: the outer rectangle its form asked for or the user chose, kept
// apart from what the window manager says of the window while it is hidden. Plain C++, so every
// way a window manager reports frames can be tested without one.
//
// A form's place is its outer frame, but a window is placed by its client area. Window managers
// differ in when they tell the frame (before mapping when asked, only after mapping, or never)
// and in where they leave a window they stop managing: some put the hidden client where its frame
// was. Taking that for a move and showing the window there again makes it climb by a title bar at
// every show.

#include <optional>

#include "platform/types.h"

namespace jumpersetup {

class WindowPlace {
public:
  // The frame the window is expected to get, as the window manager told beforehand; zero when it
  // could not tell. Frames are margins: Left, Top, Right and Bottom widths.
  void SetExpectedFrame(const TRect& frame) { m_expected = frame; }
  // The frame around the window: as last seen around it, else as expected.
  TRect Frame() const { return m_seen.value_or(m_expected); }

  // The form asks for this outer rectangle; gives the client rectangle for the window system.
  TRect Ask(const TRect& outer);
  // The outer rectangle last asked for or heard while shown.
  const TRect& Outer() const { return m_outer; }

  // The window is about to be shown: the client rectangle to map it at, which puts its frame
  // where the form last had it. A window the system places (or maximises) is left where it goes.
  enum class PlacedBy { Form, System };
  TRect Showing(PlacedBy placedBy);
  void Hidden() { m_shown = false; }
  bool Shown() const { return m_shown; }

  // What the window system reports: the client rectangle, and the frame when it knows one.
  struct Heard {
    // The form's new outer rectangle.
    std::optional<TRect> Outer;
    // The window manager framed the window otherwise than told beforehand: the client, keeping
    // its size, moves here, so that the frame stands where the form asked; Outer then has the
    // real frame's size.
    std::optional<TRect> MoveClient;
  };
  Heard Report(const TRect& client, const std::optional<TRect>& frame);

private:
  TRect ClientFor(const TRect& outer) const;
  TRect Around(const TRect& client) const;

  TRect m_outer;
  TRect m_expected;
  std::optional<TRect> m_seen;
  bool m_shown = false;
  // Set at a show: where the client went and with which frame in mind, until the first report
  // that knows the real frame.
  std::optional<TRect> m_placedClient;
  TRect m_placedFrame;
};

} // namespace jumpersetup
