#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

// The light desktop scheme most users know, indexed like the system colour constants.
constexpr TColor ClassicColors[SystemColorCount] = {
    0xC8C8C8, // clScrollBar
    0x000000, // clBackground
    0xD1B499, // clActiveCaption
    0xDBCDBF, // clInactiveCaption
    0xF0F0F0, // clMenu
    0xFFFFFF, // clWindow
    0x646464, // clWindowFrame
    0x000000, // clMenuText
    0x000000, // clWindowText
    0x000000, // clCaptionText
    0xB4B4B4, // clActiveBorder
    0xFCF7F4, // clInactiveBorder
    0xABABAB, // clAppWorkSpace
    0xD77800, // clHighlight
    0xFFFFFF, // clHighlightText
    0xF0F0F0, // clBtnFace
    0xA0A0A0, // clBtnShadow
    0x6D6D6D, // clGrayText
    0x000000, // clBtnText
    0x000000, // clInactiveCaptionText
    0xFFFFFF, // clBtnHighlight
    0x696969, // cl3DDkShadow
    0xE3E3E3, // cl3DLight
    0x000000, // clInfoText
    0xE1FFFF, // clInfoBk
};

std::unique_ptr<TTextBackend>& InstalledTextBackend() {
  static std::unique_ptr<TTextBackend> backend;
  return backend;
}

TTextBackend& RequireTextBackend() {
  TTextBackend* backend = TextBackend();
  if (!backend)
    throw Exception("No text backend is installed, so text cannot be measured or drawn");
  return *backend;
}

TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

TRect Offset(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// a * b / c rounded half away from zero, as font size conversions always did.
int MulDiv(int a, int b, int c) {
  const int64_t n = int64_t(a) * b;
  const int64_t q = (std::abs(n) + c / 2) / c;
  return int(n < 0 ? -q : q);
}

// A few pixels one by one, then copies of what is done, doubling: wide spans (a window's
// background) fill at the speed of memcpy.
void FillPixels(uint32_t* to, size_t count, uint32_t pixel) {
  size_t done = std::min<size_t>(count, 16);
  std::fill(to, to + done, pixel);
  while (done < count) {
    const size_t step = std::min(done, count - done);
    std::memcpy(to + done, to, step * sizeof(uint32_t));
    done += step;
  }
}

// Shapes accept their corners in any order.
void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Colours, pen, brush, font

namespace {
std::vector<TColor>& DesktopColors() {
  static std::vector<TColor> colors(std::begin(ClassicColors), std::end(ClassicColors));
  return colors;
}
} // namespace

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  const size_t index = size_t(color & 0xFF);
  const std::vector<TColor>& colors = DesktopColors();
  return index < colors.size() ? colors[index] : clBlack;
}

void SetSystemColors(const std::vector<TColor>& colors) {
  if (colors.empty())
    DesktopColors().assign(std::begin(ClassicColors), std::end(ClassicColors));
  else
    DesktopColors() = colors;
}

double ContrastRatio(TColor a, TColor b) {
  auto luminance = [](TColor color) {
    const TColor c = ColorToRGB(color);
    auto linear = [](int channel) {
      const double v = channel / 255.0;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
           0.0722 * linear(GetBValue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor text, TColor background) {
  const TColor resolved = ColorToRGB(text);
  if (!IsSystemColor(text) && !IsSystemColor(background)) return resolved;
  if (ContrastRatio(resolved, background) >= 4.5) return resolved;
  return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack
                                                                                  : clWhite;
}

uint32_t ColorToPixel(TColor color) {
  const TColor c = ColorToRGB(color);
  return kPixelOpaque | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 |
         uint32_t(GetBValue(c));
}

void TPen::Assign(const TPen& source) {
  if (FColor == source.FColor && FWidth == source.FWidth && FStyle == source.FStyle) return;
  FColor = source.FColor;
  FWidth = source.FWidth;
  FStyle = source.FStyle;
  Changed();
}

void TBrush::Assign(const TBrush& source) {
  if (FColor == source.FColor && FStyle == source.FStyle) return;
  FColor = source.FColor;
  FStyle = source.FStyle;
  Changed();
}

int TFont::Size() const {
  return -MulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int points) {
  SetHeight(-MulDiv(points, PixelsPerInch, 72));
}

void TFont::Assign(const TFont& source) {
  if (FName == source.FName && FHeight == source.FHeight && FColor == source.FColor &&
      FStyle == source.FStyle && FCharset == source.FCharset)
    return;
  FName = source.FName;
  FHeight = source.FHeight;
  FColor = source.FColor;
  FStyle = source.FStyle;
  FCharset = source.FCharset;
  Changed();
}

std::unique_ptr<TTextBackend> SetTextBackend(std::unique_ptr<TTextBackend> backend) {
  std::swap(InstalledTextBackend(), backend);
  return backend;
}

TTextBackend* TextBackend() {
  return InstalledTextBackend().get();
}

// ---------------------------------------------------------------------------------------------
// Canvas: surface, clipping, pixels

void TCanvas::Attach(const TSurface& surface, TPoint origin, const TRect& clip, int scale) {
  FSurface = surface;
  FOrigin = origin;
  FClip = surface.Empty() ? TRect{} : Intersect(clip, surface.BoundsRect());
  FScale = std::max(scale, 1);
}

TRect TCanvas::ClipRect() const {
  if (FClip.IsEmpty()) return {};
  const TRect r = Offset(FClip, -FOrigin.X, -FOrigin.Y);
  auto down = [k = FScale](int v) { return v >= 0 ? v / k : -((-v + k - 1) / k); };
  auto up = [&](int v) { return -down(-v); };
  return {down(r.Left), down(r.Top), up(r.Right), up(r.Bottom)};
}

TRect TCanvas::ToSurface(const TRect& r) const {
  return {r.Left * FScale + FOrigin.X, r.Top * FScale + FOrigin.Y, r.Right * FScale + FOrigin.X,
          r.Bottom * FScale + FOrigin.Y};
}

void TCanvas::FillSpan(int y, int x1, int x2, uint32_t pixel) {
  const int top = std::max(y * FScale + FOrigin.Y, FClip.Top);
  const int bottom = std::min((y + 1) * FScale + FOrigin.Y, FClip.Bottom);
  x1 = std::max(x1 * FScale + FOrigin.X, FClip.Left);
  x2 = std::min(x2 * FScale + FOrigin.X, FClip.Right);
  if (x1 >= x2) return;
  for (int row = top; row < bottom; ++row)
    FillPixels(FSurface.Row(row) + x1, size_t(x2 - x1), pixel);
}

TColor TCanvas::Pixels(int x, int y) const {
  const TPoint p{x * FScale + FOrigin.X, y * FScale + FOrigin.Y};
  if (!FClip.Contains(p)) return clNone;
  return PixelToColor(FSurface.Row(p.Y)[p.X]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  FillSpan(y, x, x + 1, ColorToPixel(color));
}

void TCanvas::FillRect(const TRect& r) {
  if (FBrush.Style() == bsClear) return;
  const uint32_t pixel = ColorToPixel(FBrush.Color());
  for (int y = r.Top; y < r.Bottom; ++y)
    FillSpan(y, r.Left, r.Right, pixel);
}

// ---------------------------------------------------------------------------------------------
// Canvas: shapes. A shape is a list of row spans inside its bounding rectangle; the pen ring is
// the shape minus the shape eroded once per pen pixel.

TCanvas::TSpan TCanvas::EllipseRow(int w, int h, int j) {
  // Pixel (i, j) is inside when (2i+1-w)^2 h^2 + (2j+1-h)^2 w^2 <= w^2 h^2: its centre lies in the
  // inscribed ellipse. Integers keep this exact and symmetric; t = |2i+1-w| has w+1's parity.
  using Wide = __int128;
  // Thin ellipses would otherwise miss a side: the middle rows stay full and every row keeps
  // the middle column(s).
  const int tMin = w % 2 == 0 ? 1 : 0;
  const int dy = 2 * j + 1 - h;
  int t = w - 1;
  if (std::abs(dy) > 1) {
    const Wide ww = Wide(w) * w, hh = Wide(h) * h;
    const Wide room = ww * hh - Wide(dy) * dy * ww;
    auto fits = [&](int v) { return Wide(v) * v * hh <= room; };
    t = room <= 0 ? tMin : std::max(tMin, int(std::sqrt(double(room)) / h));
    if ((t - tMin) % 2 != 0) --t;
    while (t + 2 <= w - 1 && fits(t + 2))
      t += 2;
    while (t - 2 >= tMin && !fits(t))
      t -= 2;
  }
  return {(w - 1 - t) / 2, (w - 1 + t) / 2 + 1};
}

TCanvas::TSpan TCanvas::RoundRectRow(int w, int h, int ew, int eh, int j) {
  ew = std::min(ew, w);
  eh = std::min(eh, h);
  const int fromEdge = std::min(j, h - 1 - j);
  if (ew <= 0 || fromEdge >= eh / 2) return {0, w};
  // Each corner is a quarter of the ew x eh ellipse, mirrored into place.
  const int inset = EllipseRow(ew, eh, fromEdge).L;
  return {inset, w - inset};
}

TCanvas::TSpans TCanvas::Erode(const TSpans& s) {
  // A pixel stays when it and its four neighbours are inside; rows beyond the list are empty.
  TSpans out(s.size());
  for (size_t j = 1; j + 1 < s.size(); ++j) {
    const int l = std::max({s[j].L + 1, s[j - 1].L, s[j + 1].L});
    const int r = std::min({s[j].R - 1, s[j - 1].R, s[j + 1].R});
    if (l < r) out[j] = {l, r};
  }
  return out;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  const int w = x2 - x1;
  DrawShape(x1, y1, x2, y2, [w](int) { return TSpan{0, w}; });
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int ew, int eh) {
  Order(x1, x2);
  Order(y1, y2);
  const int w = x2 - x1, h = y2 - y1;
  DrawShape(x1, y1, x2, y2, [=](int j) { return RoundRectRow(w, h, ew, eh, j); });
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  const int w = x2 - x1, h = y2 - y1;
  DrawShape(x1, y1, x2, y2, [=](int j) { return EllipseRow(w, h, j); });
}

void TCanvas::DrawShape(int x1, int y1, int x2, int y2, const std::function<TSpan(int)>& row) {
  const int h = y2 - y1;
  if (x2 <= x1 || h <= 0 || FSurface.Empty()) return;
  // A huge shape is built only near the clip (the pen reaches PenWidth rows inward, so those
  // rows come out right); ordinary ones whole, so broken lines keep their phase when clipped.
  const int penWidth = std::max(1, FPen.Width());
  int from = 0, to = h;
  if (h > 4096) {
    const int reach = std::min(penWidth, h) + 1;
    const TRect clip = ClipRect();
    from = std::clamp(clip.Top - y1 - reach, 0, h);
    to = std::clamp(clip.Bottom - y1 + reach, 0, h);
  }
  TSpans shape;
  for (int j = from; j < to; ++j)
    shape.push_back(row(j));
  const int top = y1 + from;

  const bool brush = FBrush.Style() != bsClear;
  const uint32_t brushPixel = ColorToPixel(FBrush.Color());
  auto fill = [&](const TSpans& spans, uint32_t pixel) {
    for (size_t j = 0; j < spans.size(); ++j)
      FillSpan(top + int(j), x1 + spans[j].L, x1 + spans[j].R, pixel);
  };
  if (FPen.Style() == psClear) {
    if (brush) fill(shape, brushPixel);
    return;
  }
  // Broken lines are a 1-pixel pen's look; wider pens draw solid.
  const bool broken = penWidth == 1 && FPen.Style() != psSolid;
  // Past half the rows everything is eroded, so a giant pen costs no more than that.
  TSpans inner = shape;
  for (int k = 0; k < std::min(penWidth, int(shape.size() / 2) + 1); ++k)
    inner = Erode(inner);
  if (broken) {
    if (brush) fill(shape, brushPixel); // the gaps of the line show the brush
    DrawBrokenOutline(Rect(x1, y1, x2, y2), top, shape, inner);
    return;
  }
  if (brush) fill(inner, brushPixel);
  const uint32_t penPixel = ColorToPixel(FPen.Color());
  for (size_t j = 0; j < shape.size(); ++j) {
    const int y = top + int(j);
    const TSpan s = shape[j], in = inner[j];
    if (in.L >= in.R) {
      FillSpan(y, x1 + s.L, x1 + s.R, penPixel);
    } else {
      FillSpan(y, x1 + s.L, x1 + in.L, penPixel);
      FillSpan(y, x1 + in.R, x1 + s.R, penPixel);
    }
  }
}

void TCanvas::DrawBrokenOutline(const TRect& bounds, int top, const TSpans& shape,
                                const TSpans& inner) {
  // Walk the ring clockwise from the top-left corner (shapes are convex, so the angle around
  // the centre orders it) and switch the pen on and off along the way.
  struct TRingPixel {
    double Angle;
    int X, Y;
  };
  // A repaint inside a large frame (a designed board's) touches none of its ring: nothing to walk.
  const TRect clip = ClipRect();
  bool touches = false;
  for (int y = std::max(clip.Top, top);
       !touches && y < std::min(clip.Bottom, top + int(shape.size())); ++y) {
    const size_t j = size_t(y - top);
    const int l = std::max(clip.Left, bounds.Left + shape[j].L),
              r = std::min(clip.Right, bounds.Left + shape[j].R);
    touches = l < r && (inner[j].L >= inner[j].R || l < bounds.Left + inner[j].L ||
                        r > bounds.Left + inner[j].R);
  }
  if (!touches) return;
  const double cx = bounds.Width() / 2.0, cy = bounds.Height() / 2.0;
  const double start = std::atan2(-cy, -cx);
  std::vector<TRingPixel> ring;
  for (size_t j = 0; j < shape.size(); ++j)
    for (int i = shape[j].L; i < shape[j].R; ++i) {
      if (i >= inner[j].L && i < inner[j].R) continue;
      const int y = top + int(j);
      double a = std::atan2(y - bounds.Top + 0.5 - cy, i + 0.5 - cx) - start;
      if (a < 0) a += 2 * std::numbers::pi;
      ring.push_back({a, bounds.Left + i, y});
    }
  std::stable_sort(ring.begin(), ring.end(),
                   [](const TRingPixel& a, const TRingPixel& b) { return a.Angle < b.Angle; });
  const int on = FPen.Style() == psDash ? 18 : 1; // dash: 18 on, 6 off; dot: 1 on, 1 off
  const int period = FPen.Style() == psDash ? 24 : 2;
  const uint32_t penPixel = ColorToPixel(FPen.Color());
  for (size_t k = 0; k < ring.size(); ++k)
    if (int(k % size_t(period)) < on) FillSpan(ring[k].Y, ring[k].X, ring[k].X + 1, penPixel);
}

// ---------------------------------------------------------------------------------------------
// Canvas: copies

void TCanvas::CopyRect(const TRect& dest, const TCanvas& src, const TRect& source) {
  Copy(dest, src, source, nullptr);
}

void TCanvas::CopyRectTransparent(const TRect& dest, const TCanvas& src, const TRect& source,
                                  TColor transparent) {
  const uint32_t key = ColorToPixel(transparent);
  Copy(dest, src, source, &key);
}

void TCanvas::Copy(const TRect& dest, const TCanvas& src, const TRect& source,
                   const uint32_t* key) {
  if (dest.IsEmpty() || source.IsEmpty() || FSurface.Empty() || src.FSurface.Empty()) return;
  const TRect d = ToSurface(dest);
  const TRect s = src.ToSurface(source);
  if (!key && d.Width() == s.Width() && d.Height() == s.Height())
    CopySameSize(d, src.FSurface, {s.Left - d.Left, s.Top - d.Top});
  else if (!key && FStretchFilter == sfSmooth)
    CopySmooth(d, src.FSurface, s);
  else
    CopyStretched(d, src.FSurface, s, key);
}

void TCanvas::CopySameSize(const TRect& d, const TSurface& s, TPoint from) {
  // Only destination pixels inside our clip whose source lies on the source surface.
  const TRect area = Intersect(Intersect(d, FClip), Offset(s.BoundsRect(), -from.X, -from.Y));
  if (area.IsEmpty()) return;
  // Copying down within one surface runs bottom-up, so no row is overwritten before it is read;
  // memmove covers the sideways overlap.
  const bool same = s.Bits == FSurface.Bits;
  const size_t bytes = size_t(area.Width()) * sizeof(uint32_t);
  // Whole rows on both sides are one contiguous block: a single copy.
  if (!same && area.Width() == FSurface.Stride && area.Width() == s.Stride) {
    std::memcpy(FSurface.Row(area.Top), s.Row(area.Top + from.Y), bytes * size_t(area.Height()));
    return;
  }
  const bool bottomUp = same && from.Y < 0;
  for (int k = 0; k < area.Height(); ++k) {
    const int y = bottomUp ? area.Bottom - 1 - k : area.Top + k;
    uint32_t* to = FSurface.Row(y) + area.Left;
    const uint32_t* in = s.Row(y + from.Y) + area.Left + from.X;
    if (same)
      std::memmove(to, in, bytes);
    else
      std::memcpy(to, in, bytes);
  }
}

void TCanvas::CopyStretched(const TRect& d, const TSurface& s, const TRect& source,
                            const uint32_t* key) {
  const TRect area = Intersect(d, FClip);
  const TRect readable = Intersect(source, s.BoundsRect());
  if (area.IsEmpty() || readable.IsEmpty()) return;
  std::vector<uint32_t> snapshot;
  TPoint shift{}; // source coordinates minus coordinates in `from`
  const TSurface from = Readable(s, readable, snapshot, shift);
  // Nearest neighbour: each destination pixel takes the source pixel under its centre.
  auto sourceOf = [](int i, int destSize, int srcStart, int srcSize) {
    return srcStart + int((2 * int64_t(i) + 1) * srcSize / (2 * int64_t(destSize)));
  };
  std::vector<int> columns(size_t(area.Width()));
  for (int x = area.Left; x < area.Right; ++x)
    columns[size_t(x - area.Left)] = sourceOf(x - d.Left, d.Width(), source.Left, source.Width());
  for (int y = area.Top; y < area.Bottom; ++y) {
    const int sy = sourceOf(y - d.Top, d.Height(), source.Top, source.Height());
    if (sy < readable.Top || sy >= readable.Bottom) continue;
    const uint32_t* in = from.Row(sy - shift.Y) - shift.X;
    uint32_t* out = FSurface.Row(y);
    for (int x = area.Left; x < area.Right; ++x) {
      const int sx = columns[size_t(x - area.Left)];
      if (sx < readable.Left || sx >= readable.Right) continue;
      const uint32_t pixel = in[sx];
      if (!key || ((pixel ^ *key) & 0xFFFFFF) != 0) out[x] = pixel;
    }
  }
}

namespace {

// Weights of the smooth filter are fractions of this.
constexpr int kWeightBits = 12;
constexpr uint32_t kWeightOne = 1u << kWeightBits;

// The source pixels one destination pixel blends along an axis, and their weights, which add up
// to kWeightOne. Indexes count from the source rectangle's start and may lie past its ends.
struct TTap {
  int Index;
  uint32_t Weight;
};
struct TAxisTaps {
  std::vector<TTap> Taps;
  std::vector<size_t> Start; // destination pixel i's taps are Taps[Start[i]] .. Taps[Start[i+1]-1]
};

// For destination pixels from .. from + count - 1 of destSize, over srcSize source pixels.
// Enlarging, a pixel's centre falls between two source centres and takes both, each by its
// nearness. Reducing, a pixel covers a stretch of source pixels and takes each by how much of it
// lies in the stretch. Whole numbers throughout, so every machine shows the same pixels.
TAxisTaps AxisTaps(int destSize, int srcSize, int from, int count) {
  TAxisTaps axis;
  const int64_t D = destSize, S = srcSize;
  for (int i = from; i < from + count; ++i) {
    axis.Start.push_back(axis.Taps.size());
    if (D >= S) {
      // The centre in source pixels is ((2i + 1) S - D) / 2D: a whole part j and a fraction r / 2D.
      const int64_t num = (2 * int64_t(i) + 1) * S - D;
      int64_t j = num / (2 * D);
      if (num < 0 && num % (2 * D) != 0) --j;
      const int64_t r = num - j * 2 * D;
      const auto far = uint32_t((r * kWeightOne + D) / (2 * D));
      axis.Taps.push_back({int(j), kWeightOne - far});
      axis.Taps.push_back({int(j + 1), far});
    } else {
      // Source pixel k spans k D .. (k + 1) D; the destination pixel spans i S .. (i + 1) S.
      const int64_t lo = int64_t(i) * S, hi = lo + S;
      uint32_t given = 0;
      size_t largest = axis.Taps.size();
      int64_t most = -1;
      for (int64_t k = lo / D; k * D < hi; ++k) {
        const int64_t overlap = std::min(hi, (k + 1) * D) - std::max(lo, k * D);
        const auto weight = uint32_t((overlap * kWeightOne + S / 2) / S);
        if (overlap > most) {
          most = overlap;
          largest = axis.Taps.size();
        }
        axis.Taps.push_back({int(k), weight});
        given += weight;
      }
      // Rounding leaves the sum a little off: the largest share takes the difference.
      axis.Taps[largest].Weight += kWeightOne - given;
    }
  }
  axis.Start.push_back(axis.Taps.size());
  return axis;
}

} // namespace

TSurface TCanvas::Readable(const TSurface& s, const TRect& readable,
                           std::vector<uint32_t>& snapshot, TPoint& shift) const {
  if (s.Bits != FSurface.Bits) return s;
  // Reading and writing one surface would read pixels already written: read from a copy.
  snapshot.resize(size_t(readable.Width()) * size_t(readable.Height()));
  for (int y = readable.Top; y < readable.Bottom; ++y)
    std::memcpy(&snapshot[size_t(y - readable.Top) * size_t(readable.Width())],
                s.Row(y) + readable.Left, size_t(readable.Width()) * sizeof(uint32_t));
  shift = {readable.Left, readable.Top};
  return {snapshot.data(), readable.Width(), readable.Height(), readable.Width()};
}

void TCanvas::CopySmooth(const TRect& d, const TSurface& s, const TRect& source) {
  const TRect area = Intersect(d, FClip);
  const TRect readable = Intersect(source, s.BoundsRect());
  if (area.IsEmpty() || readable.IsEmpty()) return;
  std::vector<uint32_t> snapshot;
  TPoint shift{};
  const TSurface from = Readable(s, readable, snapshot, shift);
  TAxisTaps columns = AxisTaps(d.Width(), source.Width(), area.Left - d.Left, area.Width());
  TAxisTaps rows = AxisTaps(d.Height(), source.Height(), area.Top - d.Top, area.Height());
  // A neighbour beyond the readable source is taken from the nearest pixel that is readable.
  for (TTap& t : columns.Taps)
    t.Index = std::clamp(source.Left + t.Index, readable.Left, readable.Right - 1) - shift.X;
  for (TTap& t : rows.Taps)
    t.Index = std::clamp(source.Top + t.Index, readable.Top, readable.Bottom - 1) - shift.Y;

  // Source rows blended across, three channels a pixel, each row once: the rows a destination row
  // takes follow on from those of the row above, so only those from its first on are kept.
  const size_t width = size_t(area.Width());
  std::vector<std::vector<uint32_t>> across, spare; // rows firstRow, firstRow + 1, ...
  int firstRow = 0;
  const bool twoColumns = d.Width() >= source.Width();
  auto blendRow = [&](int sy) {
    std::vector<uint32_t> blended;
    if (!spare.empty()) {
      blended = std::move(spare.back());
      spare.pop_back();
    }
    blended.resize(3 * width);
    const uint32_t* in = from.Row(sy);
    uint32_t* to = blended.data();
    if (twoColumns) { // enlarging: two source pixels each, kept tight
      const TTap* t = columns.Taps.data();
      for (size_t x = 0; x < width; ++x, to += 3, t += 2) {
        const uint32_t p = in[t[0].Index], q = in[t[1].Index], u = t[0].Weight, v = t[1].Weight;
        to[0] = (p & 255) * u + (q & 255) * v;
        to[1] = (p >> 8 & 255) * u + (q >> 8 & 255) * v;
        to[2] = (p >> 16 & 255) * u + (q >> 16 & 255) * v;
      }
      across.push_back(std::move(blended));
      return;
    }
    for (size_t x = 0; x < width; ++x, to += 3) {
      uint32_t b = 0, g = 0, r = 0;
      for (size_t t = columns.Start[x]; t < columns.Start[x + 1]; ++t) {
        const uint32_t pixel = in[columns.Taps[t].Index], w = columns.Taps[t].Weight;
        b += (pixel & 255) * w;
        g += (pixel >> 8 & 255) * w;
        r += (pixel >> 16 & 255) * w;
      }
      to[0] = b;
      to[1] = g;
      to[2] = r;
    }
    across.push_back(std::move(blended));
  };
  std::vector<const uint32_t*> taps;
  std::vector<uint32_t> weights;
  for (int y = area.Top; y < area.Bottom; ++y) {
    const size_t j = size_t(y - area.Top);
    const int lowest = rows.Taps[rows.Start[j]].Index;
    const int highest = rows.Taps[rows.Start[j + 1] - 1].Index;
    // Rows above this one's first are not asked for again.
    while (!across.empty() && firstRow < lowest) {
      spare.push_back(std::move(across.front()));
      across.erase(across.begin());
      ++firstRow;
    }
    if (across.empty()) firstRow = lowest;
    while (firstRow + int(across.size()) <= highest)
      blendRow(firstRow + int(across.size()));
    taps.clear();
    weights.clear();
    for (size_t t = rows.Start[j]; t < rows.Start[j + 1]; ++t) {
      taps.push_back(across[size_t(rows.Taps[t].Index - firstRow)].data());
      weights.push_back(rows.Taps[t].Weight);
    }
    // Each channel is at most 255 * kWeightOne * kWeightOne, which an unsigned 32 bits hold.
    constexpr uint32_t half = 1u << (2 * kWeightBits - 1);
    uint32_t* out = FSurface.Row(y) + area.Left;
    auto put = [out](size_t x, uint32_t b, uint32_t g, uint32_t r) {
      out[x] = kPixelOpaque | (r >> (2 * kWeightBits)) << 16 | (g >> (2 * kWeightBits)) << 8 |
               b >> (2 * kWeightBits);
    };
    if (taps.size() == 2) { // enlarging: two rows, the common case, kept tight
      const uint32_t *p = taps[0], *q = taps[1], u = weights[0], v = weights[1];
      for (size_t x = 0; x < width; ++x, p += 3, q += 3)
        put(x, half + p[0] * u + q[0] * v, half + p[1] * u + q[1] * v, half + p[2] * u + q[2] * v);
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      uint32_t b = half, g = half, r = half;
      for (size_t k = 0; k < taps.size(); ++k) {
        const uint32_t* p = taps[k] + 3 * x;
        b += p[0] * weights[k];
        g += p[1] * weights[k];
        r += p[2] * weights[k];
      }
      put(x, b, g, r);
    }
  }
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  StretchDraw(Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
  if (!graphic.Empty()) graphic.Draw(*this, r);
}

// ---------------------------------------------------------------------------------------------
// Canvas: text

TTextSize TCanvas::TextExtent(std::string_view text) const {
  return RequireTextBackend().Measure(FFont, text);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const TTextSize size = TextExtent(text);
  FillRect(Bounds(x, y, size.Width, size.Height));
  DrawText(FClip, x, y, text);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  RequireTextBackend();
  FillRect(r);
  DrawText(Intersect(FClip, ToSurface(r)), x, y, text);
}

void TCanvas::DrawText(const TRect& clip, int x, int y, std::string_view text) {
  TTextBackend& backend = RequireTextBackend();
  if (clip.IsEmpty() || FSurface.Empty() || text.empty()) return;
  if (FScale == 1) return backend.Draw(FSurface, clip, x + FOrigin.X, y + FOrigin.Y, FFont, text);
  TFont font; // the same letters, as large in surface pixels as they are in ours
  font.Assign(FFont);
  font.SetHeight(FFont.Height() * FScale);
  backend.Draw(FSurface, clip, x * FScale + FOrigin.X, y * FScale + FOrigin.Y, font, text);
}

// ---------------------------------------------------------------------------------------------
// Graphics

void TGraphic::SetTransparent(bool value) {
  if (FTransparent == value) return;
  FTransparent = value;
  Changed();
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), kPixelOpaque); // black
  const int w = std::min(width, FWidth);
  for (int y = 0; y < std::min(height, FHeight); ++y)
    std::memcpy(&pixels[size_t(y) * size_t(width)], &FPixels[size_t(y) * size_t(FWidth)],
                size_t(w) * sizeof(uint32_t));
  Adopt(std::move(pixels), width, height);
}

void TBitmap::Adopt(std::vector<uint32_t>&& pixels, int width, int height) {
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
  FCanvas.Attach(Surface());
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (FPixelFormat == value) return;
  FPixelFormat = value;
  Changed();
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= FHeight) throw EInvalidGraphic("Scan line index out of range");
  return reinterpret_cast<const uint8_t*>(FPixels.data() + size_t(y) * size_t(FWidth));
}

uint8_t* TBitmap::ScanLine(int y) {
  return const_cast<uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

TSurface TBitmap::Surface() const {
  // The view is writable: the bitmap's canvas draws through it.
  return {const_cast<uint32_t*>(FPixels.data()), FWidth, FHeight, FWidth};
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) const {
  if (Empty()) return;
  const TRect all = Rect(0, 0, FWidth, FHeight);
  if (Transparent())
    canvas.CopyRectTransparent(r, FCanvas, all,
                               PixelToColor(FPixels[size_t(FHeight - 1) * size_t(FWidth)]));
  else
    canvas.CopyRect(r, FCanvas, all);
}

void TBitmap::Assign(const TGraphic& source) {
  if (&source == this) return;
  if (auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    FPixelFormat = bitmap->FPixelFormat;
    SetTransparent(bitmap->Transparent());
    Adopt(std::vector<uint32_t>(bitmap->FPixels), bitmap->FWidth, bitmap->FHeight);
    return;
  }
  // Any other graphic: render it at its own size.
  FPixelFormat = pf32bit;
  TBitmap image(source.Width(), source.Height());
  source.Draw(image.FCanvas, Rect(0, 0, image.FWidth, image.FHeight));
  SetTransparent(source.Transparent());
  Adopt(std::move(image.FPixels), image.FWidth, image.FHeight);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(*this);
  return copy;
}

void TPicture::SetGraphic(const TGraphic* value) {
  SetGraphic(value ? value->Clone() : nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
  FGraphic = std::move(value);
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Fire(OnChange, this); };
  Fire(OnChange, this);
}

void TPicture::Assign(const TPicture* source) {
  if (source != this) SetGraphic(source ? source->Graphic() : nullptr);
}

const std::vector<std::pair<std::string, TColor>>& ColorNames() {
  static const std::vector<std::pair<std::string, TColor>> names = {
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clNone", clNone},
      {"clScrollBar", clScrollBar},
      {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption},
      {"clMenu", clMenu},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clMenuText", clMenuText},
      {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText},
      {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder},
      {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText},
      {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk},
  };
  return names;
}

} // namespace jumpersetup
