#pragma once
// Colours, pens, brushes, fonts, the canvas that draws on 32-bit pixel memory, and the graphics
// that a canvas can draw (bitmaps, JPEG pictures through TPicture).
//
// Pixels are 32-bit values 0xFFRRGGBB, so in memory a pixel is the bytes B, G, R, x. Byte x is
// never shown; everything drawn here sets it to 255, which is what a window's buffer takes for
// opaque, so pixels go there as they are.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/enum_names.h"
#include "platform/events.h"
#include "platform/object.h"
#include "platform/types.h"

namespace jumpersetup {

// ---------------------------------------------------------------------------------------------
// Colours

// $00BBGGRR: red in the low byte. Negative values name system colours (see ColorToRGB).
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// System colours: the top bit set and the colour's index in the low byte.
constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | unsigned(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr int SystemColorCount = 25;
// The colours by the names a description gives them, in the order above.
const std::vector<std::pair<std::string, TColor>>& ColorNames();

// A system colour resolved through the desktop's colours (unknown indexes give black); any other
// value is returned unchanged.
TColor ColorToRGB(TColor color);
// The desktop's colours, indexed like the system colours, as the window system layer reads them
// from the desktop; until then (and with an empty list) the light scheme most users know.
void SetSystemColors(const std::vector<TColor>& colors);

constexpr bool IsSystemColor(TColor color) {
  return color < 0;
}
// How far apart two colours stand for reading, 1 (alike) to 21 (black and white), by their
// relative luminance as accessibility guidelines reckon it.
double ContrastRatio(TColor a, TColor b);
// The colour to draw text of this colour in on this background. Where both are the author's own
// they stay as chosen; where the desktop gives one of them (a system colour), the desktop may have
// turned it light or dark without the other: the text keeps its colour only while it reads
// (4.5 : 1), else it turns black or white, whichever reads better. Resolved, never a system colour.
TColor ReadableTextColor(TColor text, TColor background);

constexpr TColor RGB(int r, int g, int b) {
  return TColor((r & 255) | (g & 255) << 8 | (b & 255) << 16);
}
constexpr int GetRValue(TColor c) {
  return c & 255;
}
constexpr int GetGValue(TColor c) {
  return (c >> 8) & 255;
}
constexpr int GetBValue(TColor c) {
  return (c >> 16) & 255;
}

// TColor (system colours resolved) to the 0xFFRRGGBB pixel value, and back (byte x ignored).
uint32_t ColorToPixel(TColor color);
// Byte x of every pixel drawn here.
constexpr uint32_t kPixelOpaque = 0xFF000000u;
constexpr TColor PixelToColor(uint32_t pixel) {
  return RGB(int(pixel >> 16) & 255, int(pixel >> 8) & 255, int(pixel) & 255);
}

// ---------------------------------------------------------------------------------------------
// Pen, brush, font: plain values whose setters fire OnChange when a value really changes.

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
inline constexpr TEnumName<TFontStyle> FontStyleNames[] = {
    T_ENUM_NAME(fsBold), T_ENUM_NAME(fsItalic), T_ENUM_NAME(fsUnderline), T_ENUM_NAME(fsStrikeOut)};
static_assert(NamesEveryValue(FontStyleNames, fsStrikeOut));

// A set of TFontStyle values.
class TFontStyles {
public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles)
      FBits |= Bit(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
  constexpr void Include(TFontStyle s) { FBits |= Bit(s); }
  constexpr void Exclude(TFontStyle s) { FBits &= uint8_t(~Bit(s)); }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
  static constexpr uint8_t Bit(TFontStyle s) { return uint8_t(1u << s); }
  uint8_t FBits = 0;
};

// Shared by TPen, TBrush and TFont: the change event and "assign fires once".
class TGraphicsObject : public TObject {
  T_CLASS(TGraphicsObject)
public:
  TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) = delete;
  TGraphicsObject& operator=(const TGraphicsObject&) = delete;
  TNotifyEvent OnChange;

protected:
  // Stores value into field and fires OnChange when it differs.
  template <class T> void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed() { Fire(OnChange, this); }
};

class TPen : public TGraphicsObject {
  T_CLASS(TPen)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { Store(FColor, value); }
  // Pixels drawn inward from the shape's edge; 0 draws like 1.
  int Width() const { return FWidth; }
  void SetWidth(int value) { Store(FWidth, value); }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value) { Store(FStyle, value); }
  void Assign(const TPen& source);

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

class TBrush : public TGraphicsObject {
  T_CLASS(TBrush)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { Store(FColor, value); }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value) { Store(FStyle, value); }
  void Assign(const TBrush& source);

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TEnumName<TFontCharset> FontCharsetNames[] = {T_ENUM_NAME(ANSI_CHARSET),
                                                               T_ENUM_NAME(DEFAULT_CHARSET)};
static_assert(NamesEveryValue(FontCharsetNames, DEFAULT_CHARSET));

class TFont : public TGraphicsObject {
  T_CLASS(TFont)
public:
  // Font resolution assumed for converting Size (points) to Height (pixels).
  static constexpr int PixelsPerInch = 96;
  // The tallest a font is drawn, in pixels: beyond it a line of text no longer fits in a window,
  // and the toolkit's own font measures give out not far above.
  static constexpr int MaxHeight = 4096;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { Store(FName, value); }
  // Negative: the character height in pixels; positive: the cell height (with leading).
  int Height() const { return FHeight; }
  void SetHeight(int value) { Store(FHeight, value); }
  // Points; derived from Height so the two never disagree.
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { Store(FColor, value); }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value) { Store(FStyle, value); }
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value) { Store(FCharset, value); }
  void Assign(const TFont& source);

private:
  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
};

// ---------------------------------------------------------------------------------------------
// Surfaces and text

// A view of someone else's 32-bit pixels; Stride counts pixels per row.
struct TSurface {
  uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  uint32_t* Row(int y) const { return Bits + ptrdiff_t(y) * Stride; }
  TRect BoundsRect() const { return Rect(0, 0, Width, Height); }
  bool Empty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
};

struct TTextSize {
  int Width = 0;
  int Height = 0;
};

// Measures and draws UTF-8 text; the toolkit backend installs one with SetTextBackend.
class TTextBackend {
public:
  virtual ~TTextBackend() = default;
  // Advance width and cell height (ascent + descent) of text in font.
  virtual TTextSize Measure(const TFont& font, std::string_view text) = 0;
  // Draws the glyphs in the font's colour with the text cell's top-left at (x, y), touching only
  // pixels inside clip (surface coordinates, already within the surface). Draws no background.
  virtual void Draw(const TSurface& surface, const TRect& clip, int x, int y, const TFont& font,
                    std::string_view text) = 0;
};

// Installs the text backend (nullptr removes it); returns the previous one.
std::unique_ptr<TTextBackend> SetTextBackend(std::unique_ptr<TTextBackend> backend);
TTextBackend* TextBackend();

// ---------------------------------------------------------------------------------------------
// Canvas

class TGraphic;

// How a copy between rectangles of different sizes picks its pixels: the source pixel under each
// destination pixel's centre (sharp edges, uneven steps), or a smooth blend of the source pixels
// around it (linear between neighbours when enlarging, the mean of the covered pixels when
// reducing), as a photograph is shown at another size.
enum TStretchFilter { sfNearest, sfSmooth };

// Draws on a surface it does not own. Canvas coordinates are relative to Origin (a point of the
// surface); every write is clipped to the clip rectangle and to the surface. A canvas of Scale k
// draws on a surface of k surface pixels to each of its own in each direction, as a screen of
// twice the density has them: shapes, fills and single pixels cover k x k surface pixels for
// each of theirs, text is drawn at k times its size, and a copy fills the surface pixels of its
// destination, so a source of k times the destination's size lands on them one to one.
//
// Shapes take a bounding rectangle (X1, Y1, X2, Y2) covering columns X1..X2-1 and rows Y1..Y2-1.
// The brush fills the inside unless its style is bsClear. A solid pen of width w draws the w
// outermost layers of the shape's pixels (a pixel is outermost when a 4-neighbour lies outside);
// psDash and psDot draw a 1-pixel broken outline; psClear draws none and the brush fills the
// whole shape. An ellipse holds the pixels whose centres lie in the ellipse inscribed in the
// bounding rectangle (and always touches all four sides).
class TCanvas : public TObject {
  T_CLASS(TCanvas)
public:
  TCanvas() = default;
  explicit TCanvas(const TSurface& surface) { Attach(surface); }
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // origin: the canvas's (0, 0) in surface coordinates; clip: surface coordinates.
  void Attach(const TSurface& surface, TPoint origin, const TRect& clip, int scale = 1);
  void Attach(const TSurface& surface) { Attach(surface, TPoint{}, surface.BoundsRect()); }
  void Detach() { Attach(TSurface{}); }
  const TSurface& Surface() const { return FSurface; }
  TPoint Origin() const { return FOrigin; }
  int Scale() const { return FScale; }
  // The clip rectangle in canvas coordinates (empty when detached), every canvas pixel that
  // touches it; and in surface coordinates, exactly.
  TRect ClipRect() const;
  TRect SurfaceClip() const { return FClip; }

  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  // Kept across attachments, as the pen and the brush are; copies of the same size are exact
  // whatever it says.
  TStretchFilter StretchFilter() const { return FStretchFilter; }
  void SetStretchFilter(TStretchFilter value) { FStretchFilter = value; }

  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // ew, eh: width and height of the ellipse whose quarters round the corners.
  void RoundRect(int x1, int y1, int x2, int y2, int ew, int eh);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Fills r with the brush; the pen is not used.
  void FillRect(const TRect& r);

  // Copies source (src's canvas coordinates) into dest, through the stretch filter when the sizes
  // differ. Source pixels outside src's surface leave the destination as it was (the smooth
  // filter takes the nearest readable pixel for neighbours that lie beyond). src may share the
  // surface, overlapping areas included. Empty or inverted rectangles copy nothing.
  void CopyRect(const TRect& dest, const TCanvas& src, const TRect& source);
  // As CopyRect, but source pixels of colour transparent are skipped; always nearest-neighbour.
  void CopyRectTransparent(const TRect& dest, const TCanvas& src, const TRect& source,
                           TColor transparent);
  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& r, const TGraphic& graphic);

  // Outside the clip rectangle or the surface: clNone.
  TColor Pixels(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // Text needs an installed text backend; without one these raise Exception.
  // TextOut fills the text cell with the brush unless the brush is clear.
  void TextOut(int x, int y, std::string_view text);
  // Like TextOut, clipped to r; a solid brush fills all of r.
  void TextRect(const TRect& r, int x, int y, std::string_view text);
  TTextSize TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).Width; }
  int TextHeight(std::string_view text) const { return TextExtent(text).Height; }

private:
  struct TSpan {
    int L = 0, R = 0; // columns [L, R) relative to the shape's left edge
  };
  using TSpans = std::vector<TSpan>; // one span per row of a shape

  // Row j's span of a w x h shape.
  static TSpan EllipseRow(int w, int h, int j);
  static TSpan RoundRectRow(int w, int h, int ew, int eh, int j);
  static TSpans Erode(const TSpans& s);
  void DrawShape(int x1, int y1, int x2, int y2, const std::function<TSpan(int)>& row);
  // shape and inner hold rows from surface row `top` on.
  void DrawBrokenOutline(const TRect& bounds, int top, const TSpans& shape, const TSpans& inner);
  void FillSpan(int y, int x1, int x2, uint32_t pixel); // canvas coordinates
  TRect ToSurface(const TRect& r) const;
  void Copy(const TRect& dest, const TCanvas& src, const TRect& source, const uint32_t* key);
  void CopySameSize(const TRect& d, const TSurface& s, TPoint from);
  void CopyStretched(const TRect& d, const TSurface& s, const TRect& source, const uint32_t* key);
  void CopySmooth(const TRect& d, const TSurface& s, const TRect& source);
  // The source surface to read `readable` from: s itself, or a copy in `snapshot` when s is this
  // canvas's own surface; `shift` is then where the copy starts.
  TSurface Readable(const TSurface& s, const TRect& readable, std::vector<uint32_t>& snapshot,
                    TPoint& shift) const;
  void DrawText(const TRect& clip, int x, int y, std::string_view text);

  TSurface FSurface;
  TPoint FOrigin;
  TRect FClip; // surface coordinates, within the surface
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TStretchFilter FStretchFilter = sfNearest;
  int FScale = 1;
};

// ---------------------------------------------------------------------------------------------
// Graphics

using HPALETTE = uintptr_t;

class TGraphic : public TObject {
  T_CLASS(TGraphic)
public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  bool PaletteModified() const { return FPaletteModified; }
  void SetPaletteModified(bool value) { FPaletteModified = value; }
  // There are no palettes on 32-bit surfaces.
  HPALETTE Palette() const { return 0; }
  // Draws the graphic stretched into r.
  virtual void Draw(TCanvas& canvas, const TRect& r) const = 0;
  // Copies source's picture; raises EInvalidGraphic for a kind that cannot be copied.
  virtual void Assign(const TGraphic& source) = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  TNotifyEvent OnChange;

protected:
  void Changed() { Fire(OnChange, this); }

private:
  bool FTransparent = false;
  bool FPaletteModified = false;
};

enum TPixelFormat { pfDevice, pf24bit, pf32bit };

// Pixels are always stored as 32 bits (B, G, R, x in memory) whatever PixelFormat says.
class TBitmap : public TGraphic {
  T_CLASS(TBitmap)
public:
  TBitmap() = default;
  TBitmap(int width, int height) { SetSize(width, height); }

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int value) { SetSize(value, FHeight); }
  void SetHeight(int value) { SetSize(FWidth, value); }
  // Keeps the pixels of the overlap; new pixels are black.
  void SetSize(int width, int height);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value);

  // First byte of row y; raises EInvalidGraphic when y is outside 0..Height-1.
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;
  TSurface Surface() const;
  // A canvas over the bitmap's own pixels; the same object across resizes.
  TCanvas& Canvas() { return FCanvas; }
  const TCanvas& Canvas() const { return FCanvas; }

  // Transparent bitmaps skip the pixels of their bottom-left pixel's colour.
  void Draw(TCanvas& canvas, const TRect& r) const override;
  void Assign(const TGraphic& source) override;
  std::unique_ptr<TGraphic> Clone() const override;

private:
  void Adopt(std::vector<uint32_t>&& pixels, int width, int height);

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  std::vector<uint32_t> FPixels;
  TCanvas FCanvas;
};

// Owns one graphic (or none) and reports every change of it.
class TPicture : public TObject {
  T_CLASS(TPicture)
public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Stores a copy of value (nullptr clears).
  void SetGraphic(const TGraphic* value);
  // Takes value over without copying.
  void SetGraphic(std::unique_ptr<TGraphic> value);
  void Assign(const TPicture* source);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Sender is the picture; also fires when the held graphic changes itself.
  TNotifyEvent OnChange;

private:
  std::unique_ptr<TGraphic> FGraphic;
};

} // namespace jumpersetup
