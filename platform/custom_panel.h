#pragma once
// Panels: a windowed control that holds others, framed by bevels, a border and a caption.

#include "platform/controls.h"
#include "platform/enum_names.h"

namespace jumpersetup {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
inline constexpr TEnumName<TBevelCut> BevelCutNames[] = {
    T_ENUM_NAME(bvNone), T_ENUM_NAME(bvLowered), T_ENUM_NAME(bvRaised), T_ENUM_NAME(bvSpace)};
static_assert(NamesEveryValue(BevelCutNames, bvSpace));

class TCustomPanel : public TCustomControl {
  T_CLASS(TCustomPanel)
public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // A band of the panel's colour between the outer and the inner bevel.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  // bsSingle draws a frame around the panel, sunken when Ctl3D is on; other values draw none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  // Kept for descriptions; a resized panel here always repaints whole.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool value) { FFullRepaint = value; }
  void Paint() override;

protected:
  void AdjustClientRect(TRect& rect) const override;

private:
  int BorderEdge() const;
  void FrameChanged(); // repaints, and re-aligns the children inside the new frame
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  TAlignment FAlignment = taCenter;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
};

class TPanel : public TCustomPanel {
  T_CLASS(TPanel)
public:
  using TCustomPanel::TCustomPanel;
};

} // namespace jumpersetup
