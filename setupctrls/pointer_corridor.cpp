/*
 * Decides whether a pointer that has left a circle is still heading for its popup. The constructor
 * wraps the corners of both rectangles in one convex outline, which Contains tests points against.
 * Start must come before Step, because Step measures progress and elapsed time from the point and
 * times stored there and updated by its own waiting results.
 */
#include "setupctrls/pointer_corridor.h"

#include <algorithm>

namespace jumpersetup {

namespace {

long long Cross(TPoint o, TPoint a, TPoint b) {
  return (long long)(a.X - o.X) * (b.Y - o.Y) - (long long)(a.Y - o.Y) * (b.X - o.X);
}

// The convex outline around the points, counter-clockwise (monotone chain).
std::vector<TPoint> ConvexHull(std::vector<TPoint> points) {
  std::sort(points.begin(), points.end(),
            [](TPoint a, TPoint b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
  std::vector<TPoint> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    // Popping on zero as well drops duplicate and collinear points, leaving only true corners.
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
      --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
      --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the point the lower one began with, so that repeat is cut off.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

void AddCorners(std::vector<TPoint>& points, const TRect& r) {
  points.insert(points.end(),
                {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
}

} // namespace

TPointerCorridor::TPointerCorridor(const TRect& circle, const TRect& popup)
    : FCircle(circle), FPopup(popup) {
  std::vector<TPoint> corners;
  AddCorners(corners, circle);
  AddCorners(corners, popup);
  FHull = ConvexHull(std::move(corners));
}

bool TPointerCorridor::Contains(TPoint p) const {
  if (FCircle.Contains(p) || FPopup.Contains(p) || FHull.size() < 3) return false;
  for (size_t i = 0; i < FHull.size(); ++i)
    if (Cross(FHull[i], FHull[(i + 1) % FHull.size()], p) < 0) return false;
  return true;
}

long long TPointerCorridor::DistanceToPopup(TPoint p) const {
  // Right is exclusive: with Left 100 and Right 200, X 205 gives max(-105, 0, 6) = 6.
  const long long dx = std::max({FPopup.Left - p.X, 0, p.X - (FPopup.Right - 1)});
  const long long dy = std::max({FPopup.Top - p.Y, 0, p.Y - (FPopup.Bottom - 1)});
  return dx * dx + dy * dy;
}

void TPointerCorridor::Start(TPoint p, unsigned now) {
  FLast = p;
  FStart = FLastMove = now;
}

TPointerCorridor::TVerdict TPointerCorridor::Step(TPoint p, unsigned now) {
  if (FPopup.Contains(p)) return pvArrived;
  // Arrival is tested first, so it counts even after GraceTime. Unsigned subtraction keeps the
  // elapsed time right if the clock wraps to zero.
  if (now - FStart >= GraceTime || !Contains(p)) return pvGiveUp;
  const long long distance = DistanceToPopup(p), before = DistanceToPopup(FLast);
  if (distance > before) return pvGiveUp;
  FLast = p;
  // Along the popup's edge or on the spot, it comes no nearer.
  if (distance == before) return now - FLastMove >= StallTime ? pvGiveUp : pvWait;
  FLastMove = now;
  return pvWait;
}

} // namespace jumpersetup
