#include "platform/qt/window_place.h"

namespace jumpersetup {

TRect WindowPlace::ClientFor(const TRect& outer) const {
  const TRect f = Frame();
  return {outer.Left + f.Left, outer.Top + f.Top, outer.Right - f.Right, outer.Bottom - f.Bottom};
}

TRect WindowPlace::Ask(const TRect& outer) {
  m_outer = outer;
  return ClientFor(outer);
}

TRect WindowPlace::Showing(PlacedBy placedBy) {
  m_shown = true;
  const TRect client = ClientFor(m_outer);
  m_placedClient.reset();
  if (placedBy == PlacedBy::Form) {
    m_placedClient = client;
    m_placedFrame = Frame();
  }
  return client;
}

WindowPlace::Heard WindowPlace::Report(const TRect& client, const std::optional<TRect>& frame) {
  // Where a window manager leaves a window it no longer manages is not a place the user chose.
  if (!m_shown) return {};
  // Until the frame around a window put in its place is known, a report of another place may be
  // where the window manager left it before, or where the frame is to go: neither is the user's.
  if (m_placedClient && !frame && client != *m_placedClient) return {};
  if (frame) m_seen = *frame;
  if (m_placedClient && frame) {
    const bool untouched = client == *m_placedClient;
    const TRect was = m_placedFrame;
    m_placedClient.reset();
    // Framed otherwise than told beforehand (or never told) but left where it was put: moved
    // once, so that the frame stands where the form asked.
    if (untouched && *frame != was) {
      const TRect moved =
          Bounds(client.Left + frame->Left - was.Left, client.Top + frame->Top - was.Top,
                 client.Width(), client.Height());
      m_outer = Around(moved);
      return {.Outer = m_outer, .MoveClient = moved};
    }
  }
  m_outer = Around(client);
  return {.Outer = m_outer, .MoveClient = std::nullopt};
}

TRect WindowPlace::Around(const TRect& client) const {
  const TRect f = Frame();
  return {client.Left - f.Left, client.Top - f.Top, client.Right + f.Right,
          client.Bottom + f.Bottom};
}

} // namespace jumpersetup
