#pragma once
// The way from a circle to its popup. A popup opened by hovering closes when the pointer leaves
// the circle, unless it went into the popup; but the popup stands a little apart, so on its way
// there the pointer leaves the circle first. While it keeps moving along the corridor between the
// two, the popup waits a moment for it, as a menu waits for the pointer on its way to a submenu.

#include <vector>

#include "platform/types.h"

class TPointerCorridor {
public:
  // How long the popup waits for the pointer on its way, in milliseconds.
  static constexpr unsigned GraceTime = 400;
  // A pointer that has not moved for this long has stopped.
  static constexpr unsigned StallTime = 150;

  enum TVerdict { pvWait, pvArrived, pvGiveUp };

  // Both in screen coordinates; the popup's is its outer frame.
  TPointerCorridor(const TRect& circle, const TRect& popup);

  // Whether a pointer here is on its way: between the two, in neither.
  bool Contains(TPoint p) const;
  // The pointer set off from here at this time.
  void Start(TPoint p, unsigned now);
  // Where the pointer is now: arrived in the popup, still on its way, or stopped, turned away
  // (out of the corridor, or farther from the popup) or too late.
  TVerdict Step(TPoint p, unsigned now);

private:
  long long DistanceToPopup(TPoint p) const; // squared

  TRect FCircle;
  TRect FPopup;
  std::vector<TPoint> FHull; // the corridor's outline, counter-clockwise
  TPoint FLast;
  unsigned FStart = 0;
  unsigned FLastMove = 0;
};
