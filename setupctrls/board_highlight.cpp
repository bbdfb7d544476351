#include "setupctrls/board_highlight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/published.h"
#include "platform/streaming.h"
#include "setupctrls/board_image.h"
#include "setupctrls/radio_panel.h"

namespace {

bool IdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IdentChar(char c) {
  return IdentStart(c) || (c >= '0' && c <= '9');
}

// The ring's coordinate of each pixel along one axis, -1 at the first pixel to +1 at the last.
// A single pixel has no step: it lies on the ring's axis, so the ring collapses to its centre line.
std::vector<float> AxisCoordinates(int last, int count) {
  std::vector<float> coords(size_t(std::max(count, 0)), 0.0f);
  if (last <= 0) return coords;
  const float step = float(2.0 / last);
  for (int i = 0; i < count; ++i)
    coords[size_t(i)] = float(double(i) * step - 1.0);
  return coords;
}

} // namespace

TBoardHighlight::TBoardHighlight(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Not opaque: the parent draws the photograph under the ring first.
  SetControlStyle(ControlStyle() | csReplicatable);
  SetWidth(65);
  SetHeight(65);
  FLit = false;
  FPrepared = false;
  FPopup = nullptr;
  FBoardMenu = nullptr;
  FCreatePopup = true;
  for (auto* bitmap : {&FPlainBitmap, &FHotBitmap, &FLitBitmap}) {
    *bitmap = std::make_unique<TBitmap>();
    (*bitmap)->SetPixelFormat(pf32bit);
    TCanvas& canvas = (*bitmap)->Canvas();
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(3);
  }
  // The stored type starts as htOptions, so this applies the settings look.
  SetHighlightType(htSettings);
}

// The bitmaps go with the members; the inherited destructor then frees the popup we own.
TBoardHighlight::~TBoardHighlight() = default;

namespace {
// Each kind's ring colour and its strengths in the plain, lit and hot images.
struct TLook {
  TColor Color;
  float Plain, Lit, Hot;
};
constexpr TLook kLooks[] = {
    {TColor(0x00FF0000), 0.25f, 0.5f, 1.0f},  // htOptions: blue
    {TColor(0x0000FFFF), 0.5f, 0.75f, 1.0f},  // htSettings: yellow
    {TColor(0x000000FF), 0.5f, 0.75f, 1.0f},  // htCalibration: red
};
} // namespace

void TBoardHighlight::SetHighlightType(THighlightType value) {
  if (value == FHighlightType) return;
  FHighlightType = value;
  const TLook& look = kLooks[value];
  FGlowColor = look.Color;
  FPlainAlpha = look.Plain;
  FLitAlpha = look.Lit;
  FHotAlpha = look.Hot;
  // The images stay as rendered at the first paint; only the designer renders them again.
  Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& value) {
  if (value == FTitle) return;
  FTitle = value;
  FPopupCaption = TitleToCaption(value);
  FTitleIdent = TitleToIdent(value);
}

void TBoardHighlight::PrepareImages() {
  const struct {
    TBitmap& bitmap;
    float alpha;
    bool hot;
  } images[] = {{*FPlainBitmap, FPlainAlpha, false},
                {*FHotBitmap, FHotAlpha, true},
                {*FLitBitmap, FLitAlpha, false}};
  const TRect area = Rect(0, 0, Width(), Height());
  for (const auto& image : images) {
    image.bitmap.SetSize(Width(), Height());
    // Our canvas is the parent's back buffer: this takes the photograph (and any earlier
    // overlapping sibling) as it lies under us.
    image.bitmap.Canvas().CopyRect(area, Canvas(), area);
    ShadeGlow(image.bitmap, Width() - 1, Height() - 1, image.alpha, FGlowColor, image.hot);
  }
}

void TBoardHighlight::SetupOnFirstPaint() {
  PrepareImages();
  TWinControl* parent = Parent();
  auto* board =
      parent && parent->ClassNameIs("TBoardImage") ? dynamic_cast<TBoardImage*>(parent) : nullptr;
  FBoardMenu = board ? board->Menu() : nullptr;
}

const TBitmap& TBoardHighlight::ShownImage() const {
  if (FLit && FPopupActive) return *FHotBitmap;
  if (FLit || FPopupActive) return *FLitBitmap;
  return *FPlainBitmap;
}

void TBoardHighlight::Paint() {
  if (IsDesigning()) {
    PrepareImages(); // a type change in the designer shows at once
  } else if (!FPrepared) {
    SetupOnFirstPaint();
    FPrepared = true;
  }
  const TRect area = Rect(0, 0, Width(), Height());
  Canvas().CopyRect(area, ShownImage().Canvas(), area);
}

std::string TitleToCaption(const std::string& Title) {
  std::string caption = Title;
  std::erase(caption, '&');
  return caption;
}

std::string TitleToIdent(const std::string& Title) {
  if (Title.empty() || IsValidIdent(Title)) return Title;
  std::string ident = Title;
  while (!ident.empty() && !IdentStart(ident.front()))
    ident.erase(0, 1);
  if (ident.size() > 1)
    ident.erase(
        std::remove_if(ident.begin() + 1, ident.end(), [](char c) { return !IdentChar(c); }),
        ident.end());
  return ident;
}

void ShadeGlow(TBitmap& Bitmap, int A, int B, float Alpha, TColor Color, bool Hot) {
  // Never past the bitmap, whatever A and B say.
  const int columns = std::min(A + 1, Bitmap.Width());
  const int rows = std::min(B + 1, Bitmap.Height());
  if (columns <= 0 || rows <= 0) return;
  // The colour in pixel byte order: blue, green, red.
  const double glow[3] = {double(GetBValue(Color)), double(GetGValue(Color)),
                          double(GetRValue(Color))};
  const std::vector<float> xs = AxisCoordinates(A, columns);
  const std::vector<float> ys = AxisCoordinates(B, rows);
  for (int r = 0; r < rows; ++r) {
    uint8_t* pixel = Bitmap.ScanLine(r);
    const double yy = double(ys[size_t(r)]) * ys[size_t(r)];
    for (int c = 0; c < columns; ++c, pixel += 4) {
      const double x = xs[size_t(c)];
      const float d = float(x * x + yy);
      if (d >= 1.0f) continue;
      float h;
      if (d < 0.5929) {
        h = 0.16f; // the inner disc's flat level, not doubled when hot
      } else {
        h = float(std::sqrt(double(d)));
        h = float(1.0 - std::fabs(double(h) - 0.875) * 8.0);
        if (Hot) {
          h = 2 * h;
          if (h > 1) {
            // Folded: from white at the ring's centre line back to the colour.
            pixel[0] = pixel[1] = pixel[2] = 0xFF;
            pixel[3] = 0;
            h = float(2.0 - h);
          }
        }
      }
      const float k = float(double(h) * Alpha);
      const float m = float(1.0 - k);
      for (int i = 0; i < 3; ++i)
        pixel[i] = uint8_t(Round(pixel[i] * double(m) + glow[i] * double(k)));
    }
  }
}

void RegisterBoardHighlight() {
  using namespace published;
  using H = Published<TBoardHighlight>;
  static const TEnumInfo kHighlightType{"THighlightType",
                                        {"htOptions", "htSettings", "htCalibration"}};
  TClassRegistry::Instance().Register(
      {"TBoardHighlight", "TControl", Factory<TBoardHighlight>(),
       Join({{H::Boolean(
                  "CreatePopup", [](TBoardHighlight& h) { return h.CreatePopup(); },
                  [](TBoardHighlight& h, bool v) { h.SetCreatePopup(v); }, true),
              H::Enum(
                  "HighlightType", kHighlightType,
                  [](TBoardHighlight& h) { return h.HighlightType(); },
                  [](TBoardHighlight& h, int64_t v) { h.SetHighlightType(THighlightType(v)); },
                  htSettings),
              H::Reference<TRadioPanel>(
                  "RadioPanel", [](TBoardHighlight& h) { return h.RadioPanel(); },
                  [](TBoardHighlight& h, TRadioPanel* p) { h.SetRadioPanel(p); }),
              H::String(
                  "Title", [](TBoardHighlight& h) { return h.Title(); },
                  [](TBoardHighlight& h, std::string v) { h.SetTitle(v); }, std::string()),
              Align(), Anchors(), Enabled()},
             Constraints(),
             {Visible(), OnClick()}})});
}
