#pragma once
// Clickable drawings of jumper headers seen from above: a two-pin jumper that is on or off, and a
// three-pin jumper whose cap sits on the left pair, the right pair or nowhere. Both draw lying
// horizontally on a working bitmap and turn the image into their orientation before showing it.

#include <memory>

#include "platform/controls.h"
#include "platform/enum_names.h"
#include "platform/graphics.h"

namespace jumpersetup {

enum TOrientationType { otUp, otDown, otLeft, otRight };
inline constexpr TEnumName<TOrientationType> OrientationTypeNames[] = {
    T_ENUM_NAME(otUp), T_ENUM_NAME(otDown), T_ENUM_NAME(otLeft), T_ENUM_NAME(otRight)};
static_assert(NamesEveryValue(OrientationTypeNames, otRight));
enum TJumperState { jsOpen, jsLeft, jsRight };
inline constexpr TEnumName<TJumperState> JumperStateNames[] = {
    T_ENUM_NAME(jsOpen), T_ENUM_NAME(jsLeft), T_ENUM_NAME(jsRight)};
static_assert(NamesEveryValue(JumperStateNames, jsRight));

class TTwoJumper : public TGraphicControl {
  T_CLASS(TTwoJumper)
public:
  explicit TTwoJumper(TComponent* AOwner);
  ~TTwoJumper() override;

  bool Closed() const { return FClosed; }
  void SetClosed(bool value);
  TColor BaseColor() const { return FBaseColor; }
  void SetBaseColor(TColor value);
  TColor PinColor() const { return FPinColor; }
  void SetPinColor(TColor value);
  TColor JumperColor() const { return FJumperColor; }
  void SetJumperColor(TColor value);
  TOrientationType Orientation() const { return FOrientation; }
  void SetOrientation(TOrientationType value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  void Click() override;
  void Paint() override;
  // A screen reader's action moves the jumper as a click does. Every change of the setting is
  // told to a reader, a click's once it is over.
  std::string AccessibleValue() const override;
  bool HasAccessibleAction() const override { return true; }
  void DoAccessibleAction() override { PerformClick(); }

private:
  int FClicking = 0;
  TOrientationType FOrientation = otUp;
  bool FClosed = false;
  std::unique_ptr<TBitmap> FTurnedBitmap;
  std::unique_ptr<TBitmap> FWorkBitmap;
  bool FSwapPending = false;
  bool FPainted = false;
  TColor FBaseColor = clGray;
  TColor FJumperColor = clMaroon;
  TColor FPinColor = clYellow;
  TBorderStyle FBorderStyle = bsSingle;
};

class TThreeJumper : public TGraphicControl {
  T_CLASS(TThreeJumper)
public:
  explicit TThreeJumper(TComponent* AOwner);
  ~TThreeJumper() override;

  TJumperState JumperState() const { return FJumperState; }
  // Drops jsOpen while AllowOpen is off.
  void SetJumperState(TJumperState value);
  TColor BaseColor() const { return FBaseColor; }
  void SetBaseColor(TColor value);
  TColor PinColor() const { return FPinColor; }
  void SetPinColor(TColor value);
  TColor JumperColor() const { return FJumperColor; }
  void SetJumperColor(TColor value);
  TOrientationType Orientation() const { return FOrientation; }
  void SetOrientation(TOrientationType value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool AllowOpen() const { return FAllowOpen; }
  void SetAllowOpen(bool value);

  void Click() override;
  void Paint() override;
  // A screen reader's action moves the jumper as a click does. Every change of the setting is
  // told to a reader, a click's once it is over.
  std::string AccessibleValue() const override;
  bool HasAccessibleAction() const override { return true; }
  void DoAccessibleAction() override { PerformClick(); }

private:
  int FClicking = 0;
  TOrientationType FOrientation = otUp;
  TJumperState FJumperState = jsOpen;
  std::unique_ptr<TBitmap> FTurnedBitmap;
  std::unique_ptr<TBitmap> FWorkBitmap;
  bool FSwapPending = false;
  bool FPainted = false;
  TColor FBaseColor = clGray;
  TColor FJumperColor = clMaroon;
  TColor FPinColor = clYellow;
  TBorderStyle FBorderStyle = bsSingle;
  bool FAllowOpen = true;
};

// Registers TTwoJumper and TThreeJumper with the description registry.
void RegisterJumpers();

} // namespace jumpersetup
