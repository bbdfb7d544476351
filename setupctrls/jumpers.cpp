#include "setupctrls/jumpers.h"

#include <algorithm>
#include <cstring>

#include "platform/published.h"
#include "platform/streaming.h"
#include "setupctrls/radio_panel.h"

namespace jumpersetup {

namespace {

bool Vertical(TOrientationType o) {
  return o == otLeft || o == otRight;
}

// An orientation change across axes asks the next paint to exchange Width and Height. A second
// change across axes before that paint takes the request back: the size already fits again.
void ChangeOrientation(TGraphicControl& control, TOrientationType& field, bool& swapPending,
                       TOrientationType value) {
  if (value == field) return;
  if (Vertical(field) != Vertical(value)) swapPending = !swapPending;
  field = value;
  control.Invalidate();
}

template <class T> void Store(TGraphicControl& control, T& field, T value) {
  if (value == field) return;
  field = value;
  control.Invalidate();
}

// The working image always lies horizontally, so a control standing on its side draws it with
// its width and height exchanged.
void SizeWorkBitmap(const TControl& control, TOrientationType o, TBitmap& work) {
  if (Vertical(o))
    work.SetSize(control.Height(), control.Width());
  else
    work.SetSize(control.Width(), control.Height());
}

// On a radio panel the drawing takes the panel's colour; elsewhere the usual face colour.
TColor BackgroundColor(const TControl& control) {
  const TWinControl* parent = control.Parent();
  return parent && parent->ClassNameIs(TRadioPanel::StaticClassName) ? parent->Color() : clBtnFace;
}

// Keeps the canvas's pen and brush for the length of a drawing and puts them back afterwards.
class TKeptTools {
public:
  explicit TKeptTools(TCanvas& canvas) : FCanvas(canvas) {
    FPen.Assign(canvas.Pen());
    FBrush.Assign(canvas.Brush());
  }
  ~TKeptTools() {
    FCanvas.Pen().Assign(FPen);
    FCanvas.Brush().Assign(FBrush);
  }
  TKeptTools(const TKeptTools&) = delete;
  TKeptTools& operator=(const TKeptTools&) = delete;

private:
  TCanvas& FCanvas;
  TPen FPen;
  TBrush FBrush;
};

void FillBackground(const TControl& control, TCanvas& canvas, int w, int h) {
  const TColor back = BackgroundColor(control);
  canvas.Brush().SetColor(back);
  canvas.Pen().SetColor(back);
  canvas.Rectangle(0, 0, w, h);
}

// Fills `turned` from the horizontal working image in the control's orientation.
void Turn(const TBitmap& work, TOrientationType o, TBitmap& turned) {
  const int w = work.Width(), h = work.Height();
  if (Vertical(o))
    turned.SetSize(h, w);
  else
    turned.SetSize(w, h);
  if (work.Empty()) return;
  const TSurface src = work.Surface(), dst = turned.Surface();
  switch (o) {
  case otUp:
    std::memcpy(dst.Bits, src.Bits, size_t(w) * size_t(h) * sizeof(uint32_t));
    break;
  case otDown: // a half turn, not a mirror
    for (int y = 0; y < h; ++y) {
      const uint32_t* from = src.Row(y);
      uint32_t* to = dst.Row(h - 1 - y);
      for (int x = 0; x < w; ++x)
        to[w - 1 - x] = from[x];
    }
    break;
  case otLeft: // counter-clockwise: the right end points up
    for (int y = 0; y < h; ++y) {
      const uint32_t* from = src.Row(y);
      for (int x = 0; x < w; ++x)
        dst.Row(w - 1 - x)[y] = from[x];
    }
    break;
  case otRight: // clockwise: the right end points down
    for (int y = 0; y < h; ++y) {
      const uint32_t* from = src.Row(y);
      for (int x = 0; x < w; ++x)
        dst.Row(x)[h - 1 - y] = from[x];
    }
    break;
  }
}

// Turns the working image, exchanges the size a change across axes asked for, and shows the
// result. A control that has never painted already has the size its description gave it.
void TurnAndShow(TGraphicControl& control, TOrientationType o, const TBitmap& work, TBitmap& turned,
                 bool& swapPending, bool& painted) {
  Turn(work, o, turned);
  if (swapPending) {
    swapPending = false;
    if (painted) {
      const int w = control.Width(), h = control.Height();
      control.SetWidth(h);
      control.SetHeight(w);
    }
  }
  const TRect block = Rect(0, 0, control.Width(), control.Height());
  control.Canvas().CopyRect(block, turned.Canvas(), block);
  painted = true;
}

// A reader hears a drawing's new setting; a click's once the click is over, as the panel or
// the click's handler may move the jumper on before it ends, and only when it ends elsewhere
// than it began.
void SettingChanged(TGraphicControl& jumper, int clicking) {
  if (clicking > 0) return;
  if (auto* panel = dynamic_cast<TRadioPanel*>(jumper.Parent()))
    panel->DrawingChanged(jumper); // which names the drawing by its setting
  else
    jumper.Announce(jumper.AccessibleValue());
}

template <class S> class TClickTold {
public:
  TClickTold(TGraphicControl& jumper, int& clicking, const S& setting)
      : FJumper(jumper), FClicking(clicking), FSetting(setting), FBefore(setting) {
    ++FClicking;
  }
  ~TClickTold() {
    if (--FClicking == 0 && FSetting != FBefore) SettingChanged(FJumper, FClicking);
  }
  TClickTold(const TClickTold&) = delete;
  TClickTold& operator=(const TClickTold&) = delete;

private:
  TGraphicControl& FJumper;
  int& FClicking;
  const S& FSetting;
  const S FBefore;
};

TJumperState NextState(TJumperState state, bool allowOpen) {
  switch (state) {
  case jsOpen:
    return jsLeft;
  case jsLeft:
    return jsRight;
  case jsRight:
    break;
  }
  return allowOpen ? jsOpen : jsLeft;
}

} // namespace

// --- TTwoJumper ---

TTwoJumper::TTwoJumper(TComponent* AOwner)
    : TGraphicControl(AOwner), FTurnedBitmap(std::make_unique<TBitmap>()),
      FWorkBitmap(std::make_unique<TBitmap>()) {
  SetControlStyle(ControlStyle() | csReplicatable);
  SetWidth(34);
  SetHeight(18);
}

TTwoJumper::~TTwoJumper() = default;

void TTwoJumper::SetClosed(bool value) {
  if (value == FClosed) return;
  Store(*this, FClosed, value);
  SettingChanged(*this, FClicking);
}

std::string TTwoJumper::AccessibleValue() const {
  return FClosed ? "closed" : "open";
}

void TTwoJumper::SetBaseColor(TColor value) {
  Store(*this, FBaseColor, value);
}
void TTwoJumper::SetPinColor(TColor value) {
  Store(*this, FPinColor, value);
}
void TTwoJumper::SetJumperColor(TColor value) {
  Store(*this, FJumperColor, value);
}
void TTwoJumper::SetBorderStyle(TBorderStyle value) {
  Store(*this, FBorderStyle, value);
}

void TTwoJumper::SetOrientation(TOrientationType value) {
  ChangeOrientation(*this, FOrientation, FSwapPending, value);
}

void TTwoJumper::Click() {
  TClickTold told(*this, FClicking, FClosed);
  FClosed = !FClosed;
  Invalidate();
  // The panel may close this jumper again and open its siblings; OnClick sees the outcome.
  if (Parent() && Parent()->ClassNameIs(TRadioPanel::StaticClassName))
    if (auto* panel = dynamic_cast<TRadioPanel*>(Parent()); panel && panel->RadioEnabled())
      panel->SelectJumper(this);
  TGraphicControl::Click();
}

void TTwoJumper::Paint() {
  SizeWorkBitmap(*this, FOrientation, *FWorkBitmap);
  const int w = FWorkBitmap->Width(), h = FWorkBitmap->Height();
  TCanvas& canvas = FWorkBitmap->Canvas();
  {
    TKeptTools kept(canvas);
    FillBackground(*this, canvas, w, h);
    canvas.Pen().SetStyle(psSolid);
    if (FClosed) {
      // The cap covers the whole header.
      canvas.Pen().SetColor(FBorderStyle == bsSingle ? clBlack : FJumperColor);
      canvas.Brush().SetColor(FJumperColor);
      canvas.Rectangle(0, 0, w, h);
    } else {
      canvas.Pen().SetColor(FBorderStyle == bsSingle ? clBlack : FBaseColor);
      canvas.Brush().SetColor(FBaseColor);
      canvas.RoundRect(1, 1, w - 1, h - 1, h / 2, h / 2);
    }
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(FPinColor);
    const int a = Round(w / 3.5);
    const int r = std::min(a / 3, Round(h / 4.0));
    const int cy = h / 2;
    for (int cx : {a + 1, w - a - 1})
      canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  TurnAndShow(*this, FOrientation, *FWorkBitmap, *FTurnedBitmap, FSwapPending, FPainted);
}

// --- TThreeJumper ---

TThreeJumper::TThreeJumper(TComponent* AOwner)
    : TGraphicControl(AOwner), FTurnedBitmap(std::make_unique<TBitmap>()),
      FWorkBitmap(std::make_unique<TBitmap>()) {
  SetControlStyle(ControlStyle() | csReplicatable);
  SetWidth(43);
  SetHeight(18);
}

TThreeJumper::~TThreeJumper() = default;

void TThreeJumper::SetBaseColor(TColor value) {
  Store(*this, FBaseColor, value);
}
void TThreeJumper::SetPinColor(TColor value) {
  Store(*this, FPinColor, value);
}
void TThreeJumper::SetJumperColor(TColor value) {
  Store(*this, FJumperColor, value);
}
void TThreeJumper::SetBorderStyle(TBorderStyle value) {
  Store(*this, FBorderStyle, value);
}

void TThreeJumper::SetOrientation(TOrientationType value) {
  ChangeOrientation(*this, FOrientation, FSwapPending, value);
}

void TThreeJumper::SetJumperState(TJumperState value) {
  if (value == FJumperState || (value == jsOpen && !FAllowOpen)) return;
  Store(*this, FJumperState, value);
  SettingChanged(*this, FClicking);
}

std::string TThreeJumper::AccessibleValue() const {
  switch (FJumperState) {
  case jsLeft:
    return "left pair";
  case jsRight:
    return "right pair";
  default:
    return "open";
  }
}

void TThreeJumper::SetAllowOpen(bool value) {
  if (value == FAllowOpen) return;
  FAllowOpen = value;
  if (!FAllowOpen && FJumperState == jsOpen) SetJumperState(jsLeft);
  Invalidate();
}

void TThreeJumper::Click() {
  TClickTold told(*this, FClicking, FJumperState);
  SetJumperState(NextState(FJumperState, FAllowOpen));
  TGraphicControl::Click();
}

void TThreeJumper::Paint() {
  SizeWorkBitmap(*this, FOrientation, *FWorkBitmap);
  const int w = FWorkBitmap->Width(), h = FWorkBitmap->Height();
  TCanvas& canvas = FWorkBitmap->Canvas();
  {
    TKeptTools kept(canvas);
    FillBackground(*this, canvas, w, h);
    const int a = Round((w - 2) / 4.5);
    const int x1 = a + 1;
    const int r = std::min(a / 3, Round((h - 2) / 4.0));
    const int cy = h / 2, xm = w / 2;
    const int g = xm - x1 + 2;
    // The base shows in every state; the cap covers only part of it.
    canvas.Pen().SetColor(FBorderStyle == bsSingle ? clBlack : FBaseColor);
    canvas.Brush().SetColor(FBaseColor);
    canvas.RoundRect(1, 1, w - 1, h - 1, h / 2, h / 2);
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(FJumperColor);
    if (FJumperState == jsLeft) canvas.Rectangle(0, 0, xm + g / 2, h);
    if (FJumperState == jsRight) canvas.Rectangle(xm - g / 2, 0, w, h);
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(FPinColor);
    for (int cx : {x1, xm, w - x1})
      canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  TurnAndShow(*this, FOrientation, *FWorkBitmap, *FTurnedBitmap, FSwapPending, FPainted);
}

// --- Registration ---

namespace {

using namespace published;

const TEnumInfo kOrientation{"TOrientationType", Names(OrientationTypeNames)};
const TEnumInfo kJumperState{
    "TJumperState",
    Names(JumperStateNames),
    {"open, no cap, off", "cap on the left pair", "cap on the right pair"}};

// The colour, orientation and border properties both jumpers publish, in their shared order.
template <class T> Props Appearance() {
  using P = Published<T>;
  return {
      P::Color(
          "BaseColor", [](T& j) { return j.BaseColor(); },
          [](T& j, int64_t v) { j.SetBaseColor(TColor(v)); }, clGray),
      P::Color(
          "PinColor", [](T& j) { return j.PinColor(); },
          [](T& j, int64_t v) { j.SetPinColor(TColor(v)); }, clYellow),
      P::Color(
          "JumperColor", [](T& j) { return j.JumperColor(); },
          [](T& j, int64_t v) { j.SetJumperColor(TColor(v)); }, clMaroon),
      P::Enum(
          "Orientation", kOrientation, [](T& j) { return j.Orientation(); },
          [](T& j, int64_t v) { j.SetOrientation(TOrientationType(v)); }, otUp),
      P::Enum(
          "BorderStyle", kBorderStyle, [](T& j) { return j.BorderStyle(); },
          [](T& j, int64_t v) { j.SetBorderStyle(TBorderStyle(v)); }, bsSingle),
  };
}

} // namespace

void RegisterJumpers() {
  using J2 = Published<TTwoJumper>;
  using J3 = Published<TThreeJumper>;
  TClassRegistry& r = TClassRegistry::Instance();
  r.Register({"TTwoJumper", "TControl", Factory<TTwoJumper>(),
              Join({{J2::Boolean(
                        "Closed", [](TTwoJumper& j) { return j.Closed(); },
                        [](TTwoJumper& j, bool v) { j.SetClosed(v); }, false)},
                    Appearance<TTwoJumper>(),
                    {OnClick(), Align(), Anchors(), Enabled()},
                    Constraints(),
                    {ParentShowHint(), ShowHint(), Visible()},
                    MouseEvents()})});
  r.Register(
      {"TThreeJumper", "TControl", Factory<TThreeJumper>(),
       Join({{J3::Enum(
                 "JumperState", kJumperState, [](TThreeJumper& j) { return j.JumperState(); },
                 [](TThreeJumper& j, int64_t v) { j.SetJumperState(TJumperState(v)); }, jsOpen)},
             Appearance<TThreeJumper>(),
             {J3::Boolean(
                  "AllowOpen", [](TThreeJumper& j) { return j.AllowOpen(); },
                  [](TThreeJumper& j, bool v) { j.SetAllowOpen(v); }, true),
              Align(), Anchors(), Enabled()},
             Constraints(),
             {ParentShowHint(), ShowHint(), Visible()},
             MouseEvents(),
             {OnClick()}})});
}

} // namespace jumpersetup
