/*
 * Turns presses, moves, releases and keys over a designed container into selections, previews and
 * commands of the session, and draws the overlays that show them. MouseDown chooses a drag kind
 * and keeps it in FDrag, MouseMove previews it against the point of the press in FStart, and
 * MouseUp ends it with one command. A repaint during a drag covers just the areas it touched, so
 * the areas worked out for invalidation have to cover what Paint draws. Group colours are cached,
 * and Invalidate makes them due again.
 */
#include "designer/design_surface.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "designer/design_session.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "setupctrls/board_image.h"

namespace jumpersetup {

namespace {

// A press that moves less than this is a click, not a drag.
constexpr int DragThreshold = 3;

// Group colours: the members of a group share one, neighbouring groups differ.
constexpr TColor GroupColors[] = {TColor(0x000080FF), TColor(0x00FF8000), TColor(0x0000C000),
                                  TColor(0x00C000C0), TColor(0x00C0C000), TColor(0x000000FF),
                                  TColor(0x00808000), TColor(0x00008080)};

TRect Inflated(const TRect& r, int by) {
  return Rect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by);
}

// Where a child's name is written: below it, from its left edge.
constexpr int NameGap = 2, NameHeight = 16, NameCharWidth = 9;

} // namespace

// The empty cases come first because an empty TRect{} would otherwise count as a point and stretch
// the union towards it.
TRect UnionRect(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
}

// The strips come in a fixed order, top, bottom, left, right, so that callers can pair an old
// outline's edges with a new one's by index. Each is two pixels thick: for (10, 10, 50, 40) the
// top strip is (9, 9, 51, 11).
std::vector<TRect> OutlineEdges(const TRect& r) {
  if (r.IsEmpty()) return {};
  return {Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Top + 1),
          Rect(r.Left - 1, r.Bottom - 1, r.Right + 1, r.Bottom + 1),
          Rect(r.Left - 1, r.Top - 1, r.Left + 1, r.Bottom + 1),
          Rect(r.Right - 1, r.Top - 1, r.Right + 1, r.Bottom + 1)};
}

void DrawDashedOutline(TCanvas& canvas, const TRect& r, TColor colour) {
  constexpr int on = 18, period = 24;
  const TRect clip = canvas.ClipRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(colour);
  auto run = [&](int from, int to, auto piece) {
    // From 0 to 50 the dashes are 0-18, 24-42 and 48-50, the last one cut at the end. Dashes count
    // from the rectangle's corner, not from the clip, so pieces repainted separately join up.
    for (int at = from; at < to; at += period) {
      const TRect dash = piece(at, std::min(at + on, to));
      const TRect shown =
          Rect(std::max(dash.Left, clip.Left), std::max(dash.Top, clip.Top),
               std::min(dash.Right, clip.Right), std::min(dash.Bottom, clip.Bottom));
      if (!shown.IsEmpty()) canvas.FillRect(shown);
    }
  };
  if (r.IsEmpty()) return;
  run(r.Left, r.Right, [&](int a, int b) { return Rect(a, r.Top, b, r.Top + 1); });
  run(r.Left, r.Right, [&](int a, int b) { return Rect(a, r.Bottom - 1, b, r.Bottom); });
  run(r.Top, r.Bottom, [&](int a, int b) { return Rect(r.Left, a, r.Left + 1, b); });
  run(r.Top, r.Bottom, [&](int a, int b) { return Rect(r.Right - 1, a, r.Right, b); });
}

THighlightType CircleKind(TDesignTool tool) {
  switch (tool) {
  case TDesignTool::OptionsCircle:
    return htOptions;
  case TDesignTool::CalibrationCircle:
    return htCalibration;
  default:
    return htSettings;
  }
}

TDesignSurface::TDesignSurface(TDesignSession& session, TWinControl& container)
    : FSession(session), FContainer(container) {}

// Walks up the parents; a null control gives false.
bool TDesignSurface::Holds(const TControl* control) const {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == &FContainer) return true;
  return false;
}

// Adds up the offsets of each parent on the way: (2, 3) in a control at (5, 7) of the container
// becomes (7, 10). Call it only for a control that Holds accepts, or the walk runs on past to the
// topmost parent.
TPoint TDesignSurface::ToContainer(const TControl* control, TPoint point) const {
  for (const TControl* c = control; c && c != &FContainer; c = c->Parent())
    point = {point.X + c->Left(), point.Y + c->Top()};
  return point;
}

// Direct children only, and of those just the ones the session knows.
std::vector<TControl*> TDesignSurface::DesignedChildren() const {
  std::vector<TControl*> children;
  for (int i = 0; i < FContainer.ControlCount(); ++i) {
    TControl* c = FContainer.Controls(i);
    if (FSession.IndexOf(c) != TDesignSession::npos) children.push_back(c);
  }
  return children;
}

TRect TDesignSurface::OverlayArea(const TControl& child) const {
  const TRect r = child.BoundsRect();
  // An estimate made without a canvas: a name of 10 characters gets 94 pixels. Were it narrower
  // than the text drawn, a moved name would leave its tail behind.
  const int nameWidth = int(child.Name().size()) * NameCharWidth + 4;
  return UnionRect(Inflated(r, HandleSize),
                   Rect(r.Left - 1, r.Bottom, r.Left + nameWidth, r.Bottom + NameGap + NameHeight));
}

std::vector<TRect> TDesignSurface::SelectionAreas() const {
  std::vector<TRect> areas;
  for (TComponent* c : FSession.Selection()) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control || control->Parent() != &FContainer) continue;
    areas.push_back(OverlayArea(*control));
    // The popup's place is shown for a circle selected alone, the same condition as in Paint.
    if (auto* circle = dynamic_cast<TBoardHighlight*>(control);
        circle && FSession.Selection().size() == 1)
      for (const TRect& edge : OutlineEdges(PopupOutline(*circle).Rect))
        areas.push_back(edge);
  }
  return areas;
}

void TDesignSurface::InvalidateArea(const TRect& area) const {
  if (!area.IsEmpty()) FContainer.InvalidateRect(area);
}

void TDesignSurface::Invalidate() const {
  // InvalidateArea leaves this flag alone, so the steps of a drag reuse the colours already worked
  // out.
  FColoursDue = true;
  FContainer.Invalidate();
}

// Puts the corners in order whichever way the pointer went: from (50, 40) to (20, 60) gives (20,
// 40, 50, 60).
TRect TDesignSurface::DrawnRect() const {
  return Rect(std::min(FStart.X, FNow.X), std::min(FStart.Y, FNow.Y), std::max(FStart.X, FNow.X),
              std::max(FStart.Y, FNow.Y));
}

void TDesignSurface::Status() const {
  if (OnStatus) OnStatus();
}

// The first match wins: a circle tool draws even over a control, then come the handles, then a
// designed control, and whatever is left starts a selection rectangle.
void TDesignSurface::MouseDown(TPoint point, TShiftState shift) {
  FStart = FNow = point;
  FPointer = point;
  if (FTool != TDesignTool::Select) {
    FDrag = TDrag::Draw;
    return;
  }
  const THit hit = HitTest(FContainer, point, FSession.Selection());
  if (hit.Handle != hdNone) {
    FDrag = TDrag::Resize;
    FHandle = hit.Handle;
    return;
  }
  if (hit.Control && FSession.IndexOf(hit.Control) != TDesignSession::npos) {
    const auto& selection = FSession.Selection();
    const bool selected =
        std::find(selection.begin(), selection.end(), hit.Control) != selection.end();
    // A plain press on a control already selected keeps the whole selection, so that several can
    // be dragged together.
    if (shift & ssShift)
      FSession.ToggleSelected(hit.Control);
    else if (!selected)
      FSession.Select(hit.Control);
    // A drag moves what is selected now; a Shift+click that took the control out moves nothing.
    const auto& now = FSession.Selection();
    FDrag =
        std::find(now.begin(), now.end(), hit.Control) != now.end() ? TDrag::Pending : TDrag::None;
    return;
  }
  FDrag = TDrag::Band;
}

void TDesignSurface::MouseMove(TPoint point, TShiftState shift) {
  (void)shift;
  FPointer = point;
  // Taken before FNow changes, so that the old frame is erased along with drawing the new one.
  const TRect drawnBefore = DrawnRect();
  FNow = point;
  const int dx = FNow.X - FStart.X, dy = FNow.Y - FStart.Y;
  // Two pixels right and two down is still a click; three along either axis starts the move. Once
  // begun, it stays a move even if the pointer comes back.
  if (FDrag == TDrag::Pending && std::max(std::abs(dx), std::abs(dy)) >= DragThreshold)
    FDrag = TDrag::Move;
  switch (FDrag) {
  case TDrag::Move:
  case TDrag::Resize: {
    // Must be read before the preview changes the bounds, or the old place would not be repainted.
    const std::vector<TRect> before = SelectionAreas();
    if (FDrag == TDrag::Move)
      FSession.PreviewMove(dx, dy);
    else
      FSession.PreviewResize(FHandle, dx, dy);
    // Each area with where it was: a step of a drag repaints the little between.
    const std::vector<TRect> after = SelectionAreas();
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i)
      InvalidateArea(UnionRect(i < before.size() ? before[i] : TRect{},
                               i < after.size() ? after[i] : TRect{}));
    break;
  }
  case TDrag::Band:
  case TDrag::Draw:
    InvalidateArea(Inflated(UnionRect(drawnBefore, DrawnRect()), 1));
    break;
  default:
    break;
  }
  Status();
}

void TDesignSurface::MouseUp(TPoint point, TShiftState shift) {
  FNow = point;
  const TDrag drag = FDrag;
  // Cleared before any command runs, so that a command that throws leaves no drag held and Paint
  // no longer draws the frame.
  FDrag = TDrag::None;
  const int dx = FNow.X - FStart.X, dy = FNow.Y - FStart.Y;
  const TRect drawn = DrawnRect();
  switch (drag) {
  case TDrag::Move:
  case TDrag::Resize:
    try {
      // Back where it began, the drag gives no command; only the preview is taken off.
      if (dx == 0 && dy == 0)
        FSession.EndPreview();
      else if (drag == TDrag::Move)
        FSession.MoveSelection(dx, dy);
      else
        FSession.ResizeSelection(FHandle, dx, dy);
    } catch (...) {
      FSession.EndPreview();
      Invalidate();
      throw;
    }
    break;
  case TDrag::Band:
    InvalidateArea(Inflated(drawn, 1));
    // Under two pixels both ways counts as a click on empty ground and clears the selection,
    // unless Shift is held. A band 1 by 30 still selects.
    if (drawn.Width() < 2 && drawn.Height() < 2) {
      if (!(shift & ssShift)) FSession.Select(nullptr);
    } else {
      FSession.SelectIn(FContainer, drawn, shift & ssShift);
    }
    break;
  case TDrag::Draw:
    InvalidateArea(Inflated(drawn, 1));
    // The tool is read at the release, so the window goes back to Select only after MouseUp
    // returns.
    FSession.AddCircle(CircleKind(FTool), drawn);
    break;
  default:
    break;
  }
  Status();
}

void TDesignSurface::CancelDrag() {
  // Only a move or a resize has a preview to end; the other kinds have changed no control yet.
  if (FDrag == TDrag::Move || FDrag == TDrag::Resize) FSession.EndPreview();
  FDrag = TDrag::None;
  Invalidate();
}

bool TDesignSurface::KeyDown(unsigned key, TShiftState shift) {
  int x = 0, y = 0;
  switch (key) {
  case VK_LEFT:
    x = -1;
    break;
  case VK_RIGHT:
    x = 1;
    break;
  case VK_UP:
    y = -1;
    break;
  case VK_DOWN:
    y = 1;
    break;
  case VK_ESCAPE:
    // With no drag to end, Esc is left for others to handle.
    if (!Dragging()) return false;
    CancelDrag();
    return true;
  default:
    return false;
  }
  // The arrows are claimed but do nothing during a drag, so that no command runs in the middle of
  // a preview.
  if (Dragging() || FSession.Selection().empty()) return true;
  // Ctrl is tested first: with Ctrl and Shift together the size changes by 1, not 10.
  if (shift & ssCtrl) {
    FSession.GrowSelection(x, y);
  } else {
    const int step = (shift & ssShift) ? 10 : 1;
    FSession.MoveSelection(x * step, y * step);
  }
  Status();
  return true;
}

// Asks the same HitTest as MouseDown, with the tool checked first, so the shape tells what a press
// would begin.
TCursor TDesignSurface::CursorAt(TPoint point) const {
  if (FTool != TDesignTool::Select) return crCross;
  switch (HitTest(FContainer, point, FSession.Selection()).Handle) {
  case hdTopLeft:
  case hdBottomRight:
    return crSizeNWSE;
  case hdTopRight:
  case hdBottomLeft:
    return crSizeNESW;
  case hdTop:
  case hdBottom:
    return crSizeNS;
  case hdLeft:
  case hdRight:
    return crSizeWE;
  default:
    return crDefault;
  }
}

void TDesignSurface::Paint(TCanvas& canvas) const {
  if (FColoursDue) {
    FColours.clear();
    // Only a board has groups; in any other container the map stays empty and the outlines are
    // gray.
    if (auto* board = dynamic_cast<const TBoardImage*>(&FContainer)) {
      const auto groups = HighlightGroups(*board);
      // With eight colours, the ninth group (g = 8) takes the first one again.
      for (size_t g = 0; g < groups.size(); ++g)
        for (const TBoardHighlight* circle : groups[g])
          FColours[circle] = GroupColors[g % std::size(GroupColors)];
    }
    FColoursDue = false;
  }
  const auto& colours = FColours;
  const TRect clip = canvas.ClipRect();
  // A clear brush keeps Rectangle from filling over the controls it outlines.
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetWidth(1);
  for (const TControl* child : DesignedChildren()) {
    const TRect area = OverlayArea(*child);
    if (area.Right <= clip.Left || area.Left >= clip.Right || area.Bottom <= clip.Top ||
        area.Top >= clip.Bottom)
      continue;
    // The map's keys are only compared, never followed, so a key left by a freed circle does no
    // harm before the next rebuild.
    const auto found = colours.find(child);
    const TColor colour = found != colours.end() ? found->second : clGray;
    const TRect r = child->BoundsRect();
    // Outside the control, so that its own pixels (a circle's ring) show as they are.
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(colour);
    canvas.Rectangle(Inflated(r, 1));
    canvas.Font().SetColor(colour);
    canvas.Font().SetHeight(-11);
    canvas.TextOut(r.Left, r.Bottom + NameGap, child->Name());
  }
  const auto& selection = FSession.Selection();
  // A second pass, so that the handles lie above every child's outline and name.
  for (TComponent* c : selection) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control || control->Parent() != &FContainer) continue;
    if (auto* circle = dynamic_cast<TBoardHighlight*>(control); circle && selection.size() == 1) {
      DrawDashedOutline(canvas, PopupOutline(*circle).Rect, clNavy);
    }
    // Set again for each control, since DrawDashedOutline leaves the brush in its own colour.
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWhite);
    for (const TRect& h : HandleRects(*control))
      canvas.Rectangle(h);
  }
  if (FDrag == TDrag::Band || FDrag == TDrag::Draw) {
    // The handles leave a solid white brush, which would fill the frame and hide what is under it.
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetColor(clBlack);
    canvas.Rectangle(DrawnRect());
  }
}

} // namespace jumpersetup
