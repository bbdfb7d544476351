#pragma once
// The pointer, the keys and the overlays of one designed container: the board with its circles,
// or a panel shown as its popup with its drawings, labels and list. The same piece serves both:
// it knows only a container, the session, and the tool the palette holds.
//
// Places are in the container's client coordinates; the window turns the messages its designer
// hook hears (for the container or any control inside it) into those before handing them here.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "designer/design_geometry.h"
#include "platform/graphics.h"
#include "setupctrls/board_highlight.h"

namespace jumpersetup {

class TDesignSession;
class TWinControl;

// What a press of the left button on empty ground begins.
enum class TDesignTool { Select, SettingsCircle, OptionsCircle, CalibrationCircle };

class TDesignSurface {
public:
  TDesignSurface(TDesignSession& session, TWinControl& container);

  TWinControl& Container() const { return FContainer; }
  // Whether a control is the container or stands inside it.
  bool Holds(const TControl* control) const;
  // A point of `control`'s client area (the container or a control inside it) in the
  // container's client coordinates.
  TPoint ToContainer(const TControl* control, TPoint point) const;

  TDesignTool Tool() const { return FTool; }
  void SetTool(TDesignTool value) { FTool = value; }

  // The pointer over the container. A command the session refuses raises its Exception, with
  // the drag ended and nothing changed.
  void MouseDown(TPoint point, TShiftState shift);
  void MouseMove(TPoint point, TShiftState shift);
  void MouseUp(TPoint point, TShiftState shift);
  // The arrows: move by 1 (Shift: 10), Ctrl: resize. True when the key was one of these.
  bool KeyDown(unsigned key, TShiftState shift);
  // Ends a drag where it began, as Esc does.
  void CancelDrag();
  // Whether a press is held: a move, a resize, a rectangle of selection or of a new circle.
  bool Dragging() const { return FDrag != TDrag::None; }
  // The pointer's shape over a point: the arrows of a handle, a cross for the circle tools.
  TCursor CursorAt(TPoint point) const;

  // Draws the overlays over the container's own painting: the outline and name of every child
  // of the description, in its group's colour, the handles of the selected, the popup's place
  // of a selected circle, and the rectangle being drawn.
  void Paint(TCanvas& canvas) const;
  // Repaints the whole overlay (after a change of the session).
  void Invalidate() const;

  // Where the pointer last was, while it is over the container.
  std::optional<TPoint> Pointer() const { return FPointer; }
  // The pointer moved or the selection changed place; the window's status line follows.
  std::function<void()> OnStatus;

private:
  enum class TDrag { None, Pending, Move, Resize, Band, Draw };
  // The part of the container a child's overlays cover: its outline, handles and name.
  TRect OverlayArea(const TControl& child) const;
  // What the overlays of the selection cover now, the popup's place's edges included: apart, so
  // that a drag repaints around the circles and along the popup's edges, not all between.
  std::vector<TRect> SelectionAreas() const;
  void InvalidateArea(const TRect& area) const;
  TRect DrawnRect() const;
  std::vector<TControl*> DesignedChildren() const;
  void Status() const;

  TDesignSession& FSession;
  TWinControl& FContainer;
  TDesignTool FTool = TDesignTool::Select;
  TDrag FDrag = TDrag::None;
  THandle FHandle = hdNone;
  TPoint FStart, FNow;
  std::optional<TPoint> FPointer;
  // The circles' group colours, worked out again after each change.
  mutable std::map<const TControl*, TColor> FColours;
  mutable bool FColoursDue = true;
};

// The smallest rectangle holding both; an empty one adds nothing.
TRect UnionRect(const TRect& a, const TRect& b);
// The four edges of an outline drawn around a rectangle, each a pixel to either side.
std::vector<TRect> OutlineEdges(const TRect& r);
// A dashed outline of a popup's place, drawn only where the canvas's clip lets it: a repaint
// of a piece of it costs that piece.
void DrawDashedOutline(TCanvas& canvas, const TRect& r, TColor colour);

// The kind of circle a tool draws.
THighlightType CircleKind(TDesignTool tool);

} // namespace jumpersetup
