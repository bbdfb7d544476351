#pragma once
// The way from a circle to its popup. A popup opened by hovering closes when the pointer leaves
// the circle, unless it went into the popup; but the popup stands a little apart, so on its way
// there the pointer leaves the circle first. While it keeps coming nearer along the corridor
// between the two, however slowly, the popup waits for it, as a menu waits for the pointer on its
// way to a submenu.

#include <vector>

#include "platform/types.h"

namespace jumpersetup {

class TPointerCorridor {
public:
  // How long the popup waits for the pointer on its way in all, in milliseconds: a slow hand
  // takes a second or two for the way.
  static constexpr unsigned GraceTime = 3000;
  // A pointer that has come no nearer for this long has stopped: a hand pausing on its way
  // for a moment has not.
  static constexpr unsigned StallTime = 250;

  enum TVerdict { pvWait, pvArrived, pvGiveUp };

  // Both in screen coordinates; the popup's is its outer frame.
  TPointerCorridor(const TRect& circle, const TRect& popup);

  // Whether a pointer here is on its way: between the two, in neither.
  bool Contains(TPoint p) const;
  // The pointer set off from here at this time.
  void Start(TPoint p, unsigned now);
  // Where the pointer is now: arrived in the popup, still on its way (each step nearer gives it
  // another StallTime), or stopped, turned away (out of the corridor, or farther from the popup)
  // or too late.
  TVerdict Step(TPoint p, unsigned now);

private:
  long long DistanceToPopup(TPoint p) const; // squared

  TRect FCircle;
  TRect FPopup;
  std::vector<TPoint> FHull; // the corridor's outline, counter-clockwise
  TPoint FLast;
  unsigned FStart = 0;
  unsigned FLastMove = 0; // when it last came nearer
};

} // namespace jumpersetup
