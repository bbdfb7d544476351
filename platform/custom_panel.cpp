#include "platform/custom_panel.h"

#include <algorithm>
#include <cstdint>

#include "platform/sysutils.h"

namespace jumpersetup {

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                  csDoubleClicks | csReplicatable;
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  FrameChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int value) {
  if (value < 0) throw EComponentError("a bevel width cannot be negative");
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  FrameChanged();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int value) {
  if (value < 0) throw EComponentError("a border width cannot be negative");
  if (value == FBorderWidth) return;
  FBorderWidth = value;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  FrameChanged();
}

void TCustomPanel::FrameChanged() {
  Invalidate();
  Realign();
}

// The frame's width: two pixels sunken when three-dimensional, else one dark line.
int TCustomPanel::BorderEdge() const {
  if (FBorderStyle != bsSingle) return 0;
  return Ctl3D() ? 2 : 1;
}

void TCustomPanel::AdjustClientRect(TRect& rect) const {
  // Summed wide: the widths a description gives may add up past int.
  int64_t inset = int64_t(BorderEdge()) + FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  // A frame wider than the panel fills it: the children keep its centre, never more than the panel.
  const int dx = int(std::min<int64_t>(inset, rect.Width() / 2));
  const int dy = int(std::min<int64_t>(inset, rect.Height() / 2));
  rect = {rect.Left + dx, rect.Top + dy, rect.Right - dx, rect.Bottom - dy};
}

void TCustomPanel::Paint() {
  TCanvas& canvas = Canvas();
  TRect area = ClientRect();
  canvas.Pen().SetStyle(psClear);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(area);
  // One ring of a frame: its top and left in one colour, its bottom and right in another.
  auto ring = [&](TColor topLeft, TColor bottomRight) {
    canvas.Brush().SetColor(topLeft);
    canvas.FillRect({area.Left, area.Top, area.Right, area.Top + 1});
    canvas.FillRect({area.Left, area.Top, area.Left + 1, area.Bottom});
    canvas.Brush().SetColor(bottomRight);
    canvas.FillRect({area.Left, area.Bottom - 1, area.Right, area.Bottom});
    canvas.FillRect({area.Right - 1, area.Top, area.Right, area.Bottom});
    area = {area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
  };
  if (BorderEdge() == 1) ring(clWindowFrame, clWindowFrame);
  if (BorderEdge() == 2) {
    ring(clBtnShadow, clBtnHighlight);
    ring(cl3DDkShadow, cl3DLight);
  }
  // Each bevel is a frame: light on the top and left, shadow on the bottom and right (or reversed).
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    TColor topLeft = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottomRight = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    for (int i = 0; i < FBevelWidth && !area.IsEmpty(); ++i) {
      if (cut != bvSpace)
        ring(topLeft, bottomRight);
      else
        area = {area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
    }
  };
  bevel(FBevelOuter);
  area = {area.Left + FBorderWidth, area.Top + FBorderWidth, area.Right - FBorderWidth,
          area.Bottom - FBorderWidth};
  bevel(FBevelInner);
  if (Caption().empty()) return;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(Font());
  int x = area.Left;
  int width = canvas.TextWidth(Caption());
  if (FAlignment == taCenter) x = area.Left + (area.Width() - width) / 2;
  if (FAlignment == taRightJustify) x = area.Right - width;
  canvas.TextOut(x, area.Top + (area.Height() - canvas.TextHeight(Caption())) / 2, Caption());
}

} // namespace jumpersetup
