/*
 * Paints a card layout as a photograph or as a close-up icon, and packs pixel images into JPEG
 * bytes. A shape is a signed distance function in board units; Fill, FillSolid and Soft run it
 * over the canvas samples inside a box and colour those it covers. Later drawing covers earlier
 * drawing, so the order of calls in DrawScene is the stacking order. Photo and icon share that
 * scene, differ in origin and scale, and get their finishing touches before Resolve averages the
 * samples into bytes. Noise and grain are seeded from constants, positions and the layout, not
 * from a clock. Encoding runs through Compress, which turns libjpeg errors into exceptions.
 */
#include "board_render.h"

#include "rng.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include <jpeglib.h>

namespace board {
namespace {

// ---------------------------------------------------------------------------------------------
// Colour and numbers

struct Color {
  // Channels run on the 0 to 255 scale but are not limited while drawing: highlights may pass 255
  // and shadows may fall below 0 until Resolve clamps them.
  float r, g, b;
};

constexpr Color Rgb(int r, int g, int b) {
  return {float(r), float(g), float(b)};
}
Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
Color operator*(Color a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
// Gives a at t = 0 and b at t = 1. The weight is not clamped here, so callers keep it between the
// two.
Color Mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}
Color Add(Color a, float v) {
  return {a.r + v, a.g + v, a.b + v};
}
float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}
// Rises from 0 at e0 to 1 at e1 with a flat slope at both ends: a quarter of the way gives 0.156,
// halfway gives 0.5. The two edges must differ, or the division has no meaning.
float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A value in [0, 1) for each lattice point, hashed rather than tabled so any region can be drawn.
float Lattice(int x, int y, std::uint32_t seed) {
  // x fills the upper 32 bits and y the lower. The casts to 32 bits come first because a negative
  // y, widened directly, would set the upper half too and disturb x. The seed is multiplied so
  // that small seeds change bits across the whole key.
  const std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 32) ^ std::uint32_t(y) ^
                            (std::uint64_t(seed) * 0x632BE59BD9B4E019ull);
  Rng r(key);
  return r.Uniform();
}

// Blends the hashed values of the four lattice points around (x, y), so the result stays between
// them. Rounding down instead of toward zero keeps negative coordinates continuous: x = -0.3 lies
// in cell -1 at 0.7 of its width.
float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  // Easing the weights makes the slope zero at the lattice lines; plain linear weights would show
  // creases along them.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Sums four layers of noise, each about twice as fine and half as strong as the one before. The
// strengths 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, which is divided out to bring the sum
// back to the range of a single layer. The factor 2.03 keeps the lattice lines of the layers from
// coinciding as they would at exactly 2.
float Fbm(float x, float y, std::uint32_t seed) {
  float sum = 0, amp = 0.5f;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amp * ValueNoise(x, y, seed + std::uint32_t(octave) * 101u);
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / 0.9375f;
}

// ---------------------------------------------------------------------------------------------
// Shapes as signed distances (negative inside), in board units (one unit = one photo pixel)

float SdBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
  // hw and hh are the half sizes with the rounding included; r must not exceed either. For a 10 by
  // 6 box at the origin with r = 1, the point (7, 0) gives qx = 3 and qy = -2, hence 3 + 0 - 1 = 2
  // units outside; the centre gives -2 - 1 = -3, the way to the nearest edge.
  const float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdCircle(float px, float py, float cx, float cy, float r) {
  return std::hypot(px - cx, py - cy) - r;
}

// Gives the plain distance to the segment, which is not negative inside anything: callers subtract
// half the stroke width to get a shape with round ends. A segment of no length is treated as a
// point, which avoids dividing by zero.
float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A rectangle by its edges, with y growing downward as in the photograph. Hw and Hh are half
// sizes, the form SdBox takes.
struct Box {
  float x0, y0, x1, y1;
  Box Grow(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  Box Shift(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  float Cx() const { return (x0 + x1) / 2; }
  float Cy() const { return (y0 + y1) / 2; }
  float Hw() const { return (x1 - x0) / 2; }
  float Hh() const { return (y1 - y0) / 2; }
};

Box Centered(float cx, float cy, float w, float h) {
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// ---------------------------------------------------------------------------------------------
// A supersampled canvas over a window of the board

class Canvas {
public:
  // Step is the board distance between neighbouring samples. A 48 pixel icon showing 46 units with
  // ss = 4 has 192 by 192 samples about 0.24 units apart. Samples is sized from Sw and Sh, so it
  // must stay declared after them. The samples start out black.
  Canvas(int width, int height, float originX, float originY, float unitsPerPixel, int ss)
      : Width(width), Height(height), Ss(ss), Sw(width * ss), Sh(height * ss), OriginX(originX),
        OriginY(originY), Step(unitsPerPixel / float(ss)), Samples(std::size_t(Sw) * Sh) {}

  float UnitsPerPixel() const { return Step * float(Ss); }

  // Calls f(x, y, colour) for every sample whose centre lies in the box.
  template <class F> void Shade(Box b, F&& f) {
    // The index range is rounded outward and cut to the canvas; a box wholly outside gives an
    // empty loop. Samples slightly beyond the box can be visited: at a step of 0.25 a right edge
    // at 2 still reaches the sample centred on 2.125. The exact edge of a shape therefore has to
    // come from its distance function, and the box merely saves work.
    const int i0 = std::max(0, int(std::floor((b.x0 - OriginX) / Step)));
    const int i1 = std::min(Sw, int(std::ceil((b.x1 - OriginX) / Step)) + 1);
    const int j0 = std::max(0, int(std::floor((b.y0 - OriginY) / Step)));
    const int j1 = std::min(Sh, int(std::ceil((b.y1 - OriginY) / Step)) + 1);
    for (int j = j0; j < j1; ++j) {
      const float y = OriginY + (float(j) + 0.5f) * Step;
      Color* row = &Samples[std::size_t(j) * Sw];
      for (int i = i0; i < i1; ++i)
        f(OriginX + (float(i) + 0.5f) * Step, y, row[i]);
    }
  }

  // Box-filters the samples down and adds a little sensor grain, the last touch of a photograph.
  RgbImage Resolve(float grain, std::uint64_t seed) const {
    RgbImage out{Width, Height, std::vector<std::uint8_t>(std::size_t(Width) * Height * 3)};
    // One generator serves the whole picture in row order, so one more or one fewer draw per pixel
    // changes the grain of all the pixels after it.
    Rng rng(seed);
    const float norm = 1.0f / float(Ss * Ss);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        Color sum{0, 0, 0};
        for (int j = 0; j < Ss; ++j)
          for (int i = 0; i < Ss; ++i)
            sum = sum + Samples[std::size_t(y * Ss + j) * Sw + std::size_t(x * Ss + i)];
        // The sum of three uniform values less 1.5 is centred on zero and favours small amounts,
        // much as real noise does. With a grain of 2.2 it stays within 3.3 levels either way and
        // shifts all three channels together.
        const float n = grain * (rng.Uniform() + rng.Uniform() + rng.Uniform() - 1.5f);
        // A weaker part moves red and blue in opposite directions, which tints the grain. At a
        // grain of 2.2 it is at most 0.44 levels.
        const float chroma = grain * 0.4f * (rng.Uniform() - 0.5f);
        const Color c = sum * norm;
        const float v[3] = {c.r + n + chroma, c.g + n, c.b + n - chroma};
        std::uint8_t* p = &out.Pixels[(std::size_t(y) * Width + x) * 3];
        // The clamp has to come before the conversion to a byte, or an overbright 260 would wrap
        // round to 4.
        for (int k = 0; k < 3; ++k)
          p[k] = std::uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v[k]))));
      }
    return out;
  }

private:
  int Width, Height, Ss, Sw, Sh;
  float OriginX, OriginY, Step;
  std::vector<Color> Samples;
};

// Hard-edged fill; the supersampling does the anti-aliasing.
template <class Sd, class Paint> void Fill(Canvas& c, Box b, Sd&& sd, Paint&& paint) {
  // The paint function runs just for samples inside the shape and replaces what was there, so
  // overlapping fills with the same paint leave no seam.
  c.Shade(b, [&](float x, float y, Color& d) {
    if (sd(x, y) <= 0) d = paint(x, y);
  });
}

template <class Sd> void FillSolid(Canvas& c, Box b, Sd&& sd, Color k, float alpha = 1) {
  // Blends with what is already drawn. Below full alpha, two overlapping fills therefore cover
  // more strongly where they meet.
  c.Shade(b, [&](float x, float y, Color& d) {
    if (sd(x, y) <= 0) d = Mix(d, k, alpha);
  });
}

// Soft-edged darkening or tint: shadows and glows.
template <class Sd> void Soft(Canvas& c, Box b, Sd&& sd, Color k, float alpha, float blur) {
  // The box is widened by blur because the fade reaches that far outside the shape. The strength
  // is full from blur inside the edge, half of alpha on the edge itself, and nothing from blur
  // outside.
  c.Shade(b.Grow(blur), [&](float x, float y, Color& d) {
    const float a = alpha * (1.0f - SmoothStep(-blur, blur, sd(x, y)));
    if (a > 0) d = Mix(d, k, a);
  });
}

// Has to be called before the object casting the shadow is filled, since the shadow also darkens
// the area beneath it. Positive dx and dy move it right and down, in keeping with light from the
// upper left.
void DropShadow(Canvas& c, Box b, float radius, float dx, float dy, float blur, float alpha) {
  const Box s = b.Shift(dx, dy);
  Soft(
      c, s, [&](float x, float y) { return SdBox(x, y, s.Cx(), s.Cy(), s.Hw(), s.Hh(), radius); },
      Rgb(4, 12, 6), alpha, blur);
}

// ---------------------------------------------------------------------------------------------
// Our own bitmap fonts: 5 x 7 for silk-screen labels and big markings, 3 x 5 for small markings

struct Glyph {
  // Rows run from top to bottom. The lowest bit of a row is its rightmost column, and a glyph with
  // five rows leaves the last two entries zero.
  char Ch;
  std::uint8_t Rows[7];
};

constexpr Glyph kFont5x7[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};

// This table has no parentheses and no plus sign, unlike the larger one; a small label that uses
// them shows a gap in their place.
constexpr Glyph kFont3x5[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 7, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}},
};

// Describes a glyph table to the text functions. Rows may not exceed the seven entries a Glyph
// holds.
struct Font {
  const Glyph* Glyphs;
  int Count, Cols, Rows;
};
constexpr Font kBig{kFont5x7, int(std::size(kFont5x7)), 5, 7};
constexpr Font kSmall{kFont3x5, int(std::size(kFont3x5)), 3, 5};

// Null for a character the table lacks, which includes the space and the lower-case letters. Text
// relies on that to leave a gap.
const Glyph* FindGlyph(const Font& f, char ch) {
  for (int i = 0; i < f.Count; ++i)
    if (f.Glyphs[i].Ch == ch) return &f.Glyphs[i];
  return nullptr;
}

// Each character takes its columns and one blank column, and the last blank is not counted: "OSC"
// in the small font is 3 * 4 - 1 = 11 dots wide. The empty string is handled apart because the
// formula would give -1.
float TextWidth(const Font& f, std::string_view s, float dot) {
  return s.empty() ? 0 : (float(s.size()) * float(f.Cols + 1) - 1) * dot;
}

// Each lit dot is a slightly rounded square, so close-ups look printed rather than pixelated.
void Text(Canvas& c, const Font& f, float x, float y, std::string_view s, Color k, float dot = 1,
          float alpha = 1) {
  for (std::size_t n = 0; n < s.size(); ++n) {
    // An unknown character is skipped, yet the next one keeps its place because gx is worked out
    // from the index n. The space in "MHZ OSC" comes about this way.
    const Glyph* g = FindGlyph(f, s[n]);
    if (!g) continue;
    const float gx = x + float(n) * float(f.Cols + 1) * dot;
    for (int row = 0; row < f.Rows; ++row)
      for (int col = 0; col < f.Cols; ++col) {
        // Column 0 is the highest bit in use: with five columns it is found by shifting right by
        // four.
        if (!((g->Rows[row] >> (f.Cols - 1 - col)) & 1)) continue;
        const float cx = gx + (float(col) + 0.5f) * dot, cy = y + (float(row) + 0.5f) * dot;
        // A dot is 1.2 pitches wide, so neighbouring dots overlap and strokes have no gaps. Where
        // they overlap the blend is applied twice: an alpha of 0.85 covers about 0.98 there.
        FillSolid(
            c, Centered(cx, cy, dot * 1.3f, dot * 1.3f),
            [&](float px, float py) {
              return SdBox(px, py, cx, cy, dot * 0.6f, dot * 0.6f, dot * 0.3f);
            },
            k, alpha);
      }
  }
}

void TextCentered(Canvas& c, const Font& f, float cx, float y, std::string_view s, Color k,
                  float dot = 1, float alpha = 1) {
  // Rounding the start puts the dots on whole board units, so letters look equally sharp whatever
  // the width of the text. The y passed in is taken as it is.
  Text(c, f, std::round(cx - TextWidth(f, s, dot) / 2), y, s, k, dot, alpha);
}

// ---------------------------------------------------------------------------------------------
// Materials

constexpr Color kSilk = Rgb(226, 229, 218);
constexpr Color kTin = Rgb(186, 188, 186);
constexpr Color kGold = Rgb(214, 172, 78);
constexpr Color kEpoxy = Rgb(33, 33, 36);

// Green solder mask lit from the upper left, with a faint sheen, mottling and fine grain.
Color MaskColor(const CardLayout& L, float x, float y) {
  const Color base = Rgb(36, 108, 60);
  // The light falls from 1.10 in the upper left corner to 0.80 in the lower right. Dividing by the
  // layout's size gives cards of any size the same range.
  const float light = 1.10f - 0.16f * (x / float(L.Width)) - 0.14f * (y / float(L.Height));
  const float mottle = 1.0f + 0.07f * (Fbm(x / 38.0f, y / 38.0f, 11u) - 0.5f);
  // The sheen is a diagonal band, brightest where x - 0.9 * y is 330: at x = 330 on the top edge
  // and at x = 420 a hundred units down. It is fixed in board units and does not stretch with the
  // card.
  const float d = (x - 0.9f * y - 330.0f) / 150.0f;
  const float sheen = 9.0f * std::exp(-d * d);
  const float grain = 7.0f * (ValueNoise(x * 1.3f, y * 1.3f, 23u) - 0.5f);
  return Add(base * (light * mottle), sheen + grain);
}

// Copper under the mask shows as a lighter, warmer green.
Color TraceColor(const CardLayout& L, float x, float y) {
  // Built on the mask colour of the same point, so light, mottling and sheen run on unbroken
  // across the copper.
  return Mix(MaskColor(L, x, y), Rgb(104, 168, 74), 0.42f);
}

// Brushed or plated metal: a light gradient plus streaks along one axis.
Color MetalColor(float x, float y, Color base, float lightX, float lightY, bool streakAlongX,
                 std::uint32_t seed) {
  // The noise is sampled slowly along the streak and quickly across it, which stretches its cells
  // to about 6.7 by 0.45 units.
  const float streak =
      streakAlongX ? ValueNoise(x * 0.15f, y * 2.2f, seed) : ValueNoise(x * 2.2f, y * 0.15f, seed);
  // lightX and lightY are signed amounts, mostly about half a unit either way; 0.5 and 0.5
  // brighten by 26 levels before the streaks.
  return Add(base, 30.0f * lightX + 22.0f * lightY + 16.0f * (streak - 0.5f));
}

// ---------------------------------------------------------------------------------------------
// Board outline

float KeyX(const EdgeConnector& e) {
  // The middle of the gap that FingerX leaves. With 11 fingers before the key, the neighbours
  // stand at positions 10 and 13, so the notch is centred on 11.5.
  return e.FirstFinger + (float(e.FingersBeforeKey) + 0.5f) * e.Pitch;
}

// Negative on the board material and positive off it, including in the notch and the mounting
// holes. Shadow, mask and traces all use it, so a change to the outline reaches all three.
float SdBoard(const CardLayout& L, float x, float y) {
  const EdgeConnector& e = L.Edge;
  // This box runs from -20 to BoardRight and from -20 to BoardBottom. Its left and top edges
  // therefore lie outside the picture, and no rounded corner shows there.
  const float main = SdBox(x, y, (L.BoardRight - 20.0f) / 2, (L.BoardBottom - 20.0f) / 2,
                           (L.BoardRight + 20.0f) / 2, (L.BoardBottom + 20.0f) / 2, 1.5f);
  const float tab = SdBox(x, y, (e.TabLeft + e.TabRight) / 2, (e.TabTop + e.TabBottom) / 2,
                          (e.TabRight - e.TabLeft) / 2, (e.TabBottom - e.TabTop) / 2, 1.0f);
  // The notch reaches from 13.5 units above the end of the tab to 8.5 below it. Running past the
  // end leaves it open at the bottom, with just its upper corners rounded.
  const float key = SdBox(x, y, KeyX(e), e.TabBottom - 2.5f, 3.1f, 11.0f, 3.0f);
  // The smaller distance joins two shapes, and the larger one with a negated shape cuts that shape
  // out. Subtracting after the join lets the notch cut the tab and the main board alike.
  float d = std::max(std::min(main, tab), -key);
  for (const Point& h : L.MountingHoles)
    d = std::max(d, -SdCircle(x, y, h.X, h.Y, 3.2f));
  return d;
}

// Two positions are left free for the key. With 11 fingers before it, finger 10 stands at 10
// pitches and finger 11 at 13.
float FingerX(const EdgeConnector& e, int n) {
  return e.FirstFinger + (float(n) + (n >= e.FingersBeforeKey ? 2.0f : 0.0f)) * e.Pitch;
}

// ---------------------------------------------------------------------------------------------
// Copper traces (under the mask) and vias

void Trace(Canvas& c, const CardLayout& L, const std::vector<Point>& p, float width) {
  // Each pair of neighbouring points makes one stroke with round ends, which also rounds the
  // bends. Fewer than two points draw nothing.
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    // Plain copies rather than structured bindings: the lambda below captures them.
    const float ax = p[i].X, ay = p[i].Y;
    const float bx = p[i + 1].X, by = p[i + 1].Y;
    const Box b{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    // Copper stops short of the routed edge.
    Fill(
        c, b.Grow(width),
        [&](float x, float y) {
          // Taking the larger distance keeps the part of the stroke that also lies at least 1.2
          // units inside the outline. The same term holds copper away from the notch and the
          // mounting holes.
          return std::max(SdSegment(x, y, ax, ay, bx, by) - width / 2, SdBoard(L, x, y) + 1.2f);
        },
        [&](float x, float y) { return TraceColor(L, x, y); });
  }
}

// Drawn after the trace that ends in it, or the trace would run across the dark hole in its
// middle.
void Via(Canvas& c, const CardLayout& L, float x, float y) {
  Fill(
      c, Centered(x, y, 4, 4), [&](float px, float py) { return SdCircle(px, py, x, y, 1.35f); },
      [&](float px, float py) { return Mix(TraceColor(L, px, py), Rgb(150, 175, 110), 0.35f); });
  FillSolid(
      c, Centered(x, y, 2, 2), [&](float px, float py) { return SdCircle(px, py, x, y, 0.55f); },
      Rgb(18, 52, 28));
}

// Exposed tinned pad with a soft solder highlight.
void Pad(Canvas& c, Box b) {
  Fill(
      c, b, [&](float x, float y) { return SdBox(x, y, b.Cx(), b.Cy(), b.Hw(), b.Hh(), 0.3f); },
      [&](float x, float y) {
        // h is 1 in the centre and falls outward, so the solder shines by 18 levels in the middle
        // and drops to roughly 24 below the base colour in the corners of a large pad.
        const float h =
            1.0f - std::hypot((x - b.Cx()) / (b.Hw() + 0.5f), (y - b.Cy()) / (b.Hh() + 0.5f));
        return Add(kTin, 30.0f * h - 12.0f);
      });
}

// ---------------------------------------------------------------------------------------------
// Components

const Font& FontOf(FontSize size) {
  return size == FontSize::Big ? kBig : kSmall;
}

// A plastic IC. Leads on top/bottom (nx each) and left/right (ny each).
void DrawIc(Canvas& c, const Chip& ic) {
  // Leads go first, then the shadow, then the body. Each lead reaches half a unit under the body,
  // which hides its inner end, and the shadow falls on the leads as well as on the board.
  const Box body = Centered(ic.Cx, ic.Cy, ic.W, ic.H);
  auto lead = [&](Box b) {
    Pad(c, b.Grow(0.25f));
    Fill(
        c, b, [&](float x, float y) { return SdBox(x, y, b.Cx(), b.Cy(), b.Hw(), b.Hh(), 0.15f); },
        [&](float x, float y) {
          const float t = (x - b.x0) / std::max(0.1f, b.x1 - b.x0);
          const float u = (y - b.y0) / std::max(0.1f, b.y1 - b.y0);
          return Add(Rgb(200, 202, 200), 20.0f * (0.5f - std::fabs(t - 0.4f)) - 18.0f * u);
        });
  };
  for (int side = 0; side < 2; ++side) {
    // The leads share the edge less one unit at either end. A body 12 wide with four leads has a
    // pitch of 2.5 and leads 2.25, 4.75, 7.25 and 9.75 from its left side. Zero leads give a pitch
    // of 0 instead of a division by zero.
    const float pitchX = ic.Nx > 0 ? (ic.W - 2.0f) / float(ic.Nx) : 0;
    for (int i = 0; i < ic.Nx; ++i) {
      const float x = body.x0 + 1.0f + (float(i) + 0.5f) * pitchX;
      const float w = std::max(0.7f, pitchX * 0.45f);
      lead(side == 0 ? Box{x - w / 2, body.y0 - ic.Lead, x + w / 2, body.y0 + 0.5f}
                     : Box{x - w / 2, body.y1 - 0.5f, x + w / 2, body.y1 + ic.Lead});
    }
    const float pitchY = ic.Ny > 0 ? (ic.H - 2.0f) / float(ic.Ny) : 0;
    for (int i = 0; i < ic.Ny; ++i) {
      const float y = body.y0 + 1.0f + (float(i) + 0.5f) * pitchY;
      const float h = std::max(0.7f, pitchY * 0.45f);
      lead(side == 0 ? Box{body.x0 - ic.Lead, y - h / 2, body.x0 + 0.5f, y + h / 2}
                     : Box{body.x1 - 0.5f, y - h / 2, body.x1 + ic.Lead, y + h / 2});
    }
  }
  DropShadow(c, body, 1.0f, 1.3f, 1.7f, 1.6f, 0.55f);
  // The grain's seed is taken from the centre, so it changes when the chip is moved in the layout
  // but not from one run to the next.
  const std::uint32_t seed = std::uint32_t(ic.Cx * 7 + ic.Cy * 13);
  Fill(
      c, body,
      [&](float x, float y) {
        return SdBox(x, y, body.Cx(), body.Cy(), body.Hw(), body.Hh(), 0.6f);
      },
      [&](float x, float y) {
        // Each edge value is 1 on its side of the body and fades to 0 within 1.1 units. The upper
        // and left ones brighten and the lower and right ones darken, which makes the flat box
        // look bevelled.
        const float edgeTop = 1.0f - SmoothStep(0.0f, 1.1f, y - body.y0);
        const float edgeLeft = 1.0f - SmoothStep(0.0f, 1.1f, x - body.x0);
        const float edgeBottom = 1.0f - SmoothStep(0.0f, 1.1f, body.y1 - y);
        const float edgeRight = 1.0f - SmoothStep(0.0f, 1.1f, body.x1 - x);
        const float grain = 6.0f * (ValueNoise(x * 1.7f, y * 1.7f, seed) - 0.5f);
        const float light =
            8.0f * (1.0f - (x - body.x0) / ic.W) + 5.0f * (1.0f - (y - body.y0) / ic.H);
        return Add(kEpoxy, grain + light + 26.0f * std::max(edgeTop, edgeLeft) -
                               10.0f * std::max(edgeBottom, edgeRight));
      });
  // Pin-1 mark moulded into the package.
  const float r = std::min(ic.W, ic.H) * (ic.Quad ? 0.07f : 0.1f);
  // A Quad package has the mark in its upper left corner, the other kind in the lower left. Adding
  // r leaves the fixed margin clear outside the circle whatever its size.
  const float mx = ic.Quad ? body.x0 + 2.2f + r : body.x0 + 1.8f + r;
  const float my = ic.Quad ? body.y0 + 2.2f + r : body.y1 - 1.8f - r;
  // The shading is the reverse of the body's: darkest at the upper left, lightest at the lower
  // right. Under light from the upper left the mark looks sunk.
  Fill(
      c, Centered(mx, my, 2 * r + 1, 2 * r + 1),
      [&](float x, float y) { return SdCircle(x, y, mx, my, r); },
      [&](float x, float y) { return Add(kEpoxy, -10.0f + 14.0f * ((x - mx) + (y - my)) / r); });
  const Font& f = FontOf(ic.Marking);
  const float lineH = float(f.Rows + 2);
  // The block of lines is centred as a whole, less the two blank rows below the last line. Two
  // small lines are 2 * 7 - 2 = 12 high and start 6 above the centre.
  float y = std::round(ic.Cy - (float(ic.Lines.size()) * lineH - 2) / 2);
  for (const std::string& line : ic.Lines) {
    TextCentered(c, f, ic.Cx + (ic.Quad ? 0.0f : 1.0f), y, line, Rgb(150, 151, 148), 1.0f, 0.85f);
    y += lineH;
  }
}

// 0805/0603 chip capacitor or resistor.
void DrawPassive(Canvas& c, float cx, float cy, float len, float wid, bool vertical,
                 bool resistor) {
  // len runs along the part whichever way it lies; swapping the two sizes here lets the shading
  // below work along and across instead of in x and y.
  const Box body = vertical ? Centered(cx, cy, wid, len) : Centered(cx, cy, len, wid);
  Pad(c, body.Grow(0.6f));
  DropShadow(c, body, 0.4f, 0.7f, 0.9f, 0.9f, 0.45f);
  const Color bodyColor = resistor ? Rgb(28, 28, 30) : Rgb(172, 142, 104);
  Fill(
      c, body,
      [&](float x, float y) {
        return SdBox(x, y, body.Cx(), body.Cy(), body.Hw(), body.Hh(), 0.3f);
      },
      [&](float x, float y) {
        const float along = vertical ? (y - body.y0) / len : (x - body.x0) / len;
        const float across = vertical ? (x - body.x0) / wid : (y - body.y0) / wid;
        // The terminations take 22 percent of the length at either end, and what lies between gets
        // the body colour.
        const bool end = along < 0.22f || along > 0.78f;
        const Color k = end ? Rgb(196, 198, 196) : bodyColor;
        return Add(k,
                   18.0f * (0.6f - across) + (end ? 10.0f * (0.5f - std::fabs(along - 0.5f)) : 0));
      });
}

void DrawTantalum(Canvas& c, float cx, float cy, std::string_view value) {
  const Box body = Centered(cx, cy, 12, 7);
  Pad(c, body.Grow(0.7f));
  DropShadow(c, body, 0.6f, 1.0f, 1.4f, 1.2f, 0.5f);
  Fill(
      c, body,
      [&](float x, float y) {
        return SdBox(x, y, body.Cx(), body.Cy(), body.Hw(), body.Hh(), 0.6f);
      },
      [&](float x, float y) {
        // t runs from left to right. The outer tenths are metal, the stretch up to 0.24 is the
        // dark polarity band, and the rest is the case. The value is printed 1.5 units right of
        // centre to clear that band.
        const float t = (x - body.x0) / 12.0f;
        if (t < 0.1f || t > 0.9f) return Rgb(190, 190, 186);
        const Color k = t < 0.24f ? Rgb(128, 80, 20) : Rgb(214, 150, 40);
        return Add(k, 16.0f * (0.5f - (y - body.y0) / 7.0f));
      });
  TextCentered(c, kSmall, cx + 1.5f, cy - 2.5f, value, Rgb(90, 54, 12), 1.0f, 0.8f);
}

// Surface-mount aluminium electrolytic: black base, round can with a polarity band and vent cross.
void DrawElectrolytic(Canvas& c, float cx, float cy, float r) {
  const Box base = Centered(cx, cy, 2 * r + 2, 2 * r + 2);
  DropShadow(c, base, 1.5f, 2.5f, 3.0f, 2.5f, 0.55f);
  Fill(
      c, base,
      [&](float x, float y) {
        const float cut =
            (x - base.x0) + (y - base.y0) - 3.0f; // chamfered corner marks the minus side
        // cut grows from the upper left corner, and the negated term removes the triangle whose
        // legs are 3 units long there.
        return std::max(SdBox(x, y, cx, cy, r + 1, r + 1, 0.8f), -cut);
      },
      [&](float, float y) { return Add(Rgb(30, 30, 32), 10.0f * (cy - y) / r); });
  Fill(
      c, Centered(cx, cy, 2 * r, 2 * r),
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        const float dx = (x - cx) / r, dy = (y - cy) / r;
        const float rr = std::sqrt(dx * dx + dy * dy);
        // The top darkens from 78 percent of the radius outward, reaching 25 levels at the rim, so
        // the can looks rounded off.
        const float ring = rr > 0.78f ? -25.0f * (rr - 0.78f) / 0.22f : 0.0f;
        Color k = MetalColor(x, y, Rgb(176, 180, 184), -dx * 0.6f, -dy * 0.6f, true, 5u);
        k = Add(k, ring + 25.0f * std::exp(
                                      -((dx + 0.35f) * (dx + 0.35f) + (dy + 0.35f) * (dy + 0.35f)) *
                                      6.0f));
        // The dark band is the segment beyond a slanting line about 0.64 radii to the upper left
        // of the centre. It replaces the metal shading, so it is worked out last; stopping at 0.95
        // of the radius leaves a rim of metal around it.
        if (dx + dy < -0.9f && rr < 0.95f) k = Add(Rgb(24, 24, 28), 8.0f * (1 - rr));
        return k;
      });
  // Two strokes, one upright and one lying, each 0.9 radii long and 0.7 units wide. They go over
  // the finished can.
  for (int k = 0; k < 2; ++k) {
    const float ax = k ? cx - r * 0.45f : cx, ay = k ? cy : cy - r * 0.45f;
    const float bx = k ? cx + r * 0.45f : cx, by = k ? cy : cy + r * 0.45f;
    FillSolid(
        c, Centered(cx, cy, 2 * r, 2 * r),
        [&](float x, float y) { return SdSegment(x, y, ax, ay, bx, by) - 0.35f; },
        Rgb(120, 124, 128), 0.8f);
  }
}

// SMD resistor network: black body, four terminations along each long side.
void DrawResistorNetwork(Canvas& c, float cx, float cy, bool vertical) {
  // Borrows the chip drawing with a body of 12 by 6 and four leads on each long side, a pitch of
  // 2.5. Turning it swaps the sizes and the two lead counts together; the empty marking leaves the
  // top blank.
  DrawIc(c, Chip{cx,
                 cy,
                 vertical ? 6.0f : 12.0f,
                 vertical ? 12.0f : 6.0f,
                 vertical ? 0 : 4,
                 vertical ? 4 : 0,
                 1.4f,
                 {},
                 FontSize::Small,
                 false});
}

// Pin header, plastic moulding with square gold posts; optionally a shunt over pins [capFirst,
// capFirst + 1].
// One gold post with its shadow.
void DrawPost(Canvas& c, float px, float py) {
  // Long posts throw long thin shadows.
  Soft(
      c, Centered(px + 3.0f, py + 3.6f, 2.2f, 2.2f),
      [&](float x, float y) { return SdBox(x, y, px + 3.0f, py + 3.6f, 1.0f, 1.0f, 0.4f); },
      Rgb(0, 0, 0), 0.45f, 1.2f);
  Fill(
      c, Centered(px, py, 2.6f, 2.6f),
      [&](float x, float y) { return SdBox(x, y, px, py, 1.15f, 1.15f, 0.25f); },
      [&](float x, float y) {
        const float dx = x - px, dy = y - py;
        // Four facets of the pointed tip: light from the upper left.
        const float facet =
            std::fabs(dx) > std::fabs(dy) ? (dx < 0 ? 34.0f : -22.0f) : (dy < 0 ? 24.0f : -30.0f);
        // A bright point on the very tip: 40 levels in the centre, gone half a unit away.
        const float tip = std::max(0.0f, 1.0f - std::hypot(dx, dy) / 0.5f) * 40.0f;
        return Add(kGold, facet + tip);
      });
}

// The shunt over the posts centred at (ax, ay) and (bx, by).
void DrawShunt(Canvas& c, float ax, float ay, float bx, float by, bool vertical, float pitch) {
  const float wid = pitch;
  const float mx = (ax + bx) / 2, my = (ay + by) / 2;
  // The cap is two pitches long with a little over, and is centred between its posts. At a pitch
  // of 7.6 it measures 16 by 8.1 units, slightly more than the moulding's width, so it hides what
  // it covers.
  const Box cap = vertical ? Centered(mx, my, wid + 0.5f, 2 * pitch + 0.8f)
                           : Centered(mx, my, 2 * pitch + 0.8f, wid + 0.5f);
  DropShadow(c, cap, 1.0f, 1.8f, 2.6f, 1.5f, 0.5f);
  Fill(
      c, cap,
      [&](float x, float y) { return SdBox(x, y, cap.Cx(), cap.Cy(), cap.Hw(), cap.Hh(), 1.0f); },
      [&](float x, float y) {
        const float u = (x - cap.x0) / (cap.x1 - cap.x0), v = (y - cap.y0) / (cap.y1 - cap.y0);
        const float edge = std::min({x - cap.x0, cap.x1 - x, y - cap.y0, cap.y1 - y});
        // The rim is strongest within 0.3 units of the nearest edge and ends at 1.5. Where u + v
        // is below 1, the upper left half, it brightens; elsewhere it darkens.
        const float rim = 1.0f - SmoothStep(0.3f, 1.5f, edge);
        const float gloss =
            30.0f * std::exp(-((u - 0.3f) * (u - 0.3f) + (v - 0.3f) * (v - 0.3f)) * 9.0f);
        // The grip ridge along the top of the shunt.
        const float ridgeD = vertical ? std::fabs(x - cap.Cx()) : std::fabs(y - cap.Cy());
        const float ridge = ridgeD < 0.9f ? 12.0f : 0.0f;
        return Add(Rgb(22, 22, 26), gloss + ridge + rim * ((u + v) < 1.0f ? 18.0f : -8.0f));
      });
}

// capFirst is an index from 0, or negative for no cap. The cap also takes the next pin, so
// capFirst + 1 must be below pins: 0 or 1 with three pins, just 0 with two. Nothing here checks
// it.
void DrawHeader(Canvas& c, float cx, float cy, int pins, bool vertical, float pitch, int capFirst) {
  const float len = pitch * float(pins), wid = pitch;
  const Box body = vertical ? Centered(cx, cy, wid, len) : Centered(cx, cy, len, wid);
  auto pinCenter = [&](int i) {
    // Pins are spread evenly about the centre: at a pitch of 7.6, two pins stand 3.8 either side,
    // and three stand at -7.6, 0 and 7.6.
    const float off = (float(i) - float(pins - 1) / 2) * pitch;
    return vertical ? std::pair{cx, cy + off} : std::pair{cx + off, cy};
  };
  // Silk-screen outline just outside the moulding.
  const Box outline = body.Grow(1.1f);
  FillSolid(
      c, outline.Grow(0.5f),
      [&](float x, float y) {
        return std::fabs(
                   SdBox(x, y, outline.Cx(), outline.Cy(), outline.Hw(), outline.Hh(), 0.2f)) -
               0.35f;
      },
      kSilk, 0.9f);
  DropShadow(c, body, 0.5f, 1.8f, 2.3f, 1.8f, 0.6f);
  Fill(
      c, body,
      [&](float x, float y) {
        return SdBox(x, y, body.Cx(), body.Cy(), body.Hw(), body.Hh(), 0.5f);
      },
      [&](float x, float y) {
        // Each pin sits in its own chamfered block; grooves separate the blocks.
        const float along = vertical ? (y - body.y0) : (x - body.x0);
        const float across = vertical ? (x - body.x0) : (y - body.y0);
        // The position within the block of one pin: 10 units along at a pitch of 7.6 is 2.4 into
        // the second block. The edge distance below then counts grooves between blocks as edges,
        // which bevels each block by itself.
        const float inBlock = std::fmod(along, pitch);
        const float edge = std::min({inBlock, pitch - inBlock, across, wid - across});
        const float bevel = 1.0f - SmoothStep(0.2f, 1.4f, edge);
        // Width and pitch are equal here, so the test holds in the left half or the upper half of
        // a block, whichever way the header lies. The bevel is dark in the lower right quarter
        // alone.
        const bool litSide =
            (vertical ? across : inBlock) < wid / 2 || (vertical ? inBlock : across) < pitch / 2;
        const float grain = 5.0f * (ValueNoise(x * 2.0f, y * 2.0f, 31u) - 0.5f);
        return Add(Rgb(30, 30, 33), grain + bevel * (litSide ? 20.0f : -12.0f));
      });
  for (int i = 0; i < pins; ++i) {
    // Posts under the cap are left out, since their long shadows would otherwise show beside it.
    if (capFirst >= 0 && (i == capFirst || i == capFirst + 1)) continue;
    const auto [px, py] = pinCenter(i);
    DrawPost(c, px, py);
  }
  if (capFirst >= 0) {
    const auto [ax, ay] = pinCenter(capFirst);
    const auto [bx, by] = pinCenter(capFirst + 1);
    DrawShunt(c, ax, ay, bx, by, vertical, pitch);
  }
}

// Half-size crystal oscillator in a metal can.
void DrawOscillator(Canvas& c, float cx, float cy) {
  const Box can = Centered(cx, cy, 40, 38);
  DropShadow(c, can, 3.0f, 3.0f, 3.6f, 3.0f, 0.6f);
  Fill(
      c, can,
      [&](float x, float y) {
        // One square corner marks pin 1.
        const float r = (x < cx && y > cy) ? 0.6f : 4.0f;
        return SdBox(x, y, cx, cy, can.Hw(), can.Hh(), r);
      },
      [&](float x, float y) {
        // Depth below the edge, measured with all corners rounded. In the square corner this goes
        // negative, which still counts as the outer rim.
        const float edge = -SdBox(x, y, cx, cy, can.Hw(), can.Hh(), 4.0f);
        const float u = (x - can.x0) / 40.0f, v = (y - can.y0) / 38.0f;
        Color k = MetalColor(x, y, Rgb(172, 176, 180), 0.5f - u, 0.5f - v, true, 77u);
        // Pressed rim and seam around the top face.
        if (edge < 1.2f)
          k = Add(k, (u + v < 1.0f) ? 22.0f : -30.0f);
        else if (edge < 2.4f)
          k = Add(k, (u + v < 1.0f) ? -18.0f : 14.0f);
        return k;
      });
  const Color ink = Rgb(38, 40, 46);
  // The y values are the tops of the lines. Their rows take -11 to -4, -1 to 4 and 6 to 11 around
  // the centre, so a taller font here would need new offsets.
  TextCentered(c, kBig, cx, cy - 11, "7.3728", ink, 1.0f, 0.9f);
  TextCentered(c, kSmall, cx, cy - 1, "MHZ OSC", ink, 1.0f, 0.9f);
  TextCentered(c, kSmall, cx, cy + 6, "K-2231", ink, 1.0f, 0.9f);
  FillSolid(
      c, Centered(cx - 14, cy + 13, 3, 3),
      [&](float x, float y) { return SdCircle(x, y, cx - 14, cy + 13, 1.1f); }, ink, 0.9f);
}

// Right-angle 37-pin D-sub: the bracket edge, the plated shell, the plastic body, and the pin
// rows bending down into the board.
constexpr float kDsubPitch = 8.6f;
// The two pin columns, and the height of the first pin before the layout's shift is added.
constexpr float kDsubRowA = 38.0f, kDsubRowB = 43.5f, kDsubTop = 17.5f;

} // namespace

// Pins 0 to 18 stand in the first column and 19 to 36 in the second, half a pitch lower. Without a
// shift, pin 0 is at y = 17.5, pin 18 at 172.3, pin 19 at 21.8 and pin 36 at 168. It stands
// outside the unnamed namespace, so code elsewhere can ask for the places drawn here.
Point CableConnectorPin(float dy, int n) {
  return n < 19 ? Point{kDsubRowA, kDsubTop + dy + float(n) * kDsubPitch}
                : Point{kDsubRowB, kDsubTop + dy + kDsubPitch / 2 + float(n - 19) * kDsubPitch};
}

namespace {

// Pin tails and their solder joints.
void DrawDsubPins(Canvas& c, float dy) {
  for (int n = 0; n < 37; ++n) {
    const Point pin = CableConnectorPin(dy, n);
    const float px = pin.X, py = pin.Y; // plain floats: the lambdas below capture them
    Fill(
        c, Centered(px, py, 5, 5), [&](float x, float y) { return SdCircle(x, y, px, py, 2.1f); },
        [&](float x, float y) {
          // The highlight is centred half a unit to the upper left of the pin, toward the light.
          const float h = 1.0f - std::hypot(x - px + 0.5f, y - py + 0.5f) / 2.1f;
          return Add(kTin, 45.0f * h - 20.0f);
        });
    // The tail starts at x = 32, a unit inside the body's right side, which is painted afterwards
    // and hides that end. Tails of the second column pass between the joints of the first because
    // of the half pitch.
    Fill(
        c, Box{32, py - 1, px + 1, py + 1},
        [&](float x, float y) { return SdSegment(x, y, 32, py, px, py) - 0.55f; },
        [&](float x, float y) {
          return Add(Rgb(196, 198, 198), 30.0f * (py - y) - 12.0f * (x - 32) / 10.0f);
        });
  }
}

// The moulded body.
void DrawDsubBody(Canvas& c, float dy) {
  // The height takes in the whole pin column, 17.5 to 172.3, and moves with the same dy. A change
  // of pitch or of the first pin's height has to be matched here.
  const Box body{8.0f, 11.0f + dy, 33.0f, 179.0f + dy};
  DropShadow(c, body, 1.0f, 3.0f, 3.5f, 3.0f, 0.6f);
  Fill(
      c, body,
      [&](float x, float y) {
        return SdBox(x, y, body.Cx(), body.Cy(), body.Hw(), body.Hh(), 1.2f);
      },
      [&](float x, float y) {
        const float u = (x - body.x0) / 25.0f;
        // Moulded step between the front flange and the rear block.
        const float step =
            (u > 0.38f && u < 0.44f) ? -10.0f : (u > 0.44f && u < 0.5f ? 10.0f : 0.0f);
        const float grain = 6.0f * (ValueNoise(x * 1.5f, y * 1.5f, 41u) - 0.5f);
        // Counts the left and right sides alone; the last unit before either is darkened by 8
        // levels.
        const float edge = std::min(x - body.x0, body.x1 - x);
        return Add(Rgb(58, 58, 62),
                   step + grain + 10.0f * (1.0f - u) - (edge < 1.0f ? 8.0f : 0.0f));
      });
}

// A board-lock ear with its rivet.
void DrawDsubEar(Canvas& c, const Box& ear) {
  DropShadow(c, ear, 1.0f, 1.5f, 2.0f, 1.5f, 0.5f);
  Fill(
      c, ear,
      [&](float x, float y) { return SdBox(x, y, ear.Cx(), ear.Cy(), ear.Hw(), ear.Hh(), 1.5f); },
      [&](float x, float y) {
        return MetalColor(x, y, Rgb(168, 170, 174), 0.5f - (x - ear.x0) / 22.0f,
                          0.5f - (y - ear.y0) / 16.0f, true, 9u);
      });
  // The rivet's x is fixed, and just its height follows the ear. Ears placed elsewhere across the
  // board would need it changed.
  const float rx = 16.0f, ry = ear.Cy();
  Fill(
      c, Centered(rx, ry, 8, 8), [&](float x, float y) { return SdCircle(x, y, rx, ry, 3.6f); },
      [&](float x, float y) {
        const float dx = (x - rx) / 3.6f, dy = (y - ry) / 3.6f;
        return Add(
            Rgb(150, 152, 156),
            40.0f * (-dx - dy) * 0.5f +
                30.0f * std::exp(-((dx + 0.3f) * (dx + 0.3f) + (dy + 0.3f) * (dy + 0.3f)) * 5.0f));
      });
  FillSolid(
      c, Centered(rx, ry, 3, 3), [&](float x, float y) { return SdCircle(x, y, rx, ry, 1.1f); },
      Rgb(60, 62, 66));
}

// The plated front shell, and the bracket, seen edge-on, the full height of the card.
void DrawDsubFront(Canvas& c, float dy, float height) {
  // Plated front shell.
  const Box shell{4.0f, 5.0f + dy, 9.0f, 185.0f + dy};
  // The shell overlaps the left parts of the body and the ears, so it must be painted after them.
  Fill(
      c, shell,
      [&](float x, float y) {
        return SdBox(x, y, shell.Cx(), shell.Cy(), shell.Hw(), shell.Hh(), 1.0f);
      },
      [&](float x, float y) {
        const float u = (x - shell.x0) / 5.0f;
        return MetalColor(x, y, Rgb(170, 173, 178), 1.2f - 2.4f * std::fabs(u - 0.35f), 0, false,
                          13u);
      });
  // The distance looks at x alone, so the strip has one edge, at x = 4, and is bounded above and
  // below by the box. It does not move with dy because the bracket spans the whole picture.
  Fill(
      c, Box{-1.0f, -2.0f, 4.2f, height + 4.0f}, [&](float x, float) { return x - 4.0f; },
      [&](float x, float y) {
        const float u = (x + 1.0f) / 5.0f;
        return MetalColor(x, y, Rgb(150, 153, 158), 1.0f - 2.0f * std::fabs(u - 0.45f), 0, false,
                          17u);
      });
}

void DrawDsub(Canvas& c, const CardLayout& L) {
  const float dy = L.CableConnectorDy;
  // Drawn from the back to the front: the body hides the inner ends of the tails, the ears lie on
  // the body, and the shell and bracket cover the left edge of both.
  DrawDsubPins(c, dy);
  DrawDsubBody(c, dy);
  // Board-lock ears at both ends.
  for (int end = 0; end < 2; ++end)
    DrawDsubEar(c, end ? Box{4.0f, 172.0f + dy, 26.0f, 188.0f + dy}
                       : Box{4.0f, 2.0f + dy, 26.0f, 18.0f + dy});
  DrawDsubFront(c, dy, float(L.Height));
}

// ---------------------------------------------------------------------------------------------
// The jumper headers, under the program's circles

// A little under 2.54 mm at this scale, so that neighbouring headers and their caps stay apart.
constexpr float kHeaderPitch = 7.6f;

// The centre of the circle's rectangle, so a header stays under its circle when the layout moves
// it. An odd width gives a half unit, which is kept.
float HeaderCx(const Header& h) {
  return float(h.Left) + float(h.Width) / 2;
}
float HeaderCy(const Header& h) {
  return float(h.Top) + float(h.Height) / 2;
}

void DrawHeaders(Canvas& c, const CardLayout& L) {
  for (const Header& h : L.Headers) {
    const float cx = HeaderCx(h), cy = HeaderCy(h);
    DrawHeader(c, cx, cy, h.Pins, h.Vertical, kHeaderPitch, h.CapFirst);
    for (const HeaderLabel& label : h.Labels) {
      // Both kinds measure from the header's centre. Centred text has its x rounded in
      // TextCentered and its y left alone; other text has both rounded here.
      if (label.Centred)
        TextCentered(c, FontOf(label.Size), cx + label.Dx, cy + label.Dy, label.Text, kSilk);
      else
        Text(c, FontOf(label.Size), std::round(cx + label.Dx), std::round(cy + label.Dy),
             label.Text, kSilk);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The whole card

void DrawBackground(Canvas& c, const CardLayout& L) {
  const float w = float(L.Width), h = float(L.Height);
  // Has to come first, as it overwrites whatever a sample holds. The box goes 50 units past the
  // picture, so a close-up near an edge still finds the bench.
  c.Shade(Box{-50, -50, w + 50, h + 50}, [&](float x, float y, Color& d) {
    d = Add(Rgb(226, 226, 222),
            -10.0f * (x / w) - 8.0f * (y / h) + 3.0f * (ValueNoise(x * 0.4f, y * 0.4f, 3u) - 0.5f));
  });
}

void DrawBoardBase(Canvas& c, const CardLayout& L) {
  // Asking SdBoard about a point moved back by 3.5 and 4.5 draws the outline that far to the right
  // and down. That gives the shadow the notch and the holes of the board without a second outline.
  const Box all{-10, -10, float(L.Width) + 10, float(L.Height) + 10};
  // The card lies a few millimetres above the bench: a broad soft shadow.
  Soft(
      c, all, [&](float x, float y) { return SdBoard(L, x - 3.5f, y - 4.5f); }, Rgb(90, 90, 88),
      0.55f, 4.0f);
  Fill(
      c, all, [&](float x, float y) { return SdBoard(L, x, y); },
      [&](float x, float y) {
        // The depth inside the material, negated back to a positive number. The pale strip also
        // follows the notch, since that belongs to the same outline.
        const float d = -SdBoard(L, x, y);
        // The routed edge shows the paler laminate.
        if (d < 0.7f) return Rgb(120, 150, 96);
        return MaskColor(L, x, y);
      });
  // Mounting holes: plated ring, dark barrel.
  for (const Point& h : L.MountingHoles) {
    // The disc of radius 5.4 covers the opening as well as its surround. Inside 3.2, the radius
    // SdBoard cuts out, it paints the barrel, then a thin dark ring up to 3.8, then tinned metal.
    Fill(
        c, Centered(h.X, h.Y, 12, 12),
        [&](float x, float y) { return SdCircle(x, y, h.X, h.Y, 5.4f); },
        [&](float x, float y) {
          const float r = std::hypot(x - h.X, y - h.Y);
          if (r < 3.2f)
            return Mix(Rgb(70, 72, 70), Rgb(200, 200, 196),
                       Clamp01((x - h.X + y - h.Y) / 6.0f + 0.5f));
          if (r < 3.8f) return Rgb(120, 118, 110);
          return Add(kTin, 20.0f * ((h.Y - y) + (h.X - x)) / 5.4f);
        });
  }
}

void DrawFingers(Canvas& c, const CardLayout& L) {
  const EdgeConnector& e = L.Edge;
  for (int n = 0; n < e.Count; ++n) {
    const float x = FingerX(e, n);
    // The finger ends a quarter unit short of the end of the tab and reaches 12.75 above it.
    const Box f = Centered(x, e.TabBottom - 6.5f, 3.0f, 12.5f);
    Fill(
        c, f,
        [&](float px, float py) { return SdBox(px, py, f.Cx(), f.Cy(), f.Hw(), f.Hh(), 0.5f); },
        [&](float px, float py) {
          const float u = (px - f.x0) / 3.0f;
          const float v = (py - f.y0) / 12.5f;
          return Add(kGold, 28.0f * (1.0f - 4.0f * (u - 0.4f) * (u - 0.4f)) - 12.0f * v +
                                8.0f * (ValueNoise(px * 3, py * 0.5f, 7u) - 0.5f) - 10.0f);
        });
    // Each finger leaves through a short trace to a via; every third one carries on upward.
    const float viaY = L.BoardBottom - 5.0f - float(n % 3) * 3.2f;
    // The trace begins just inside the top of the finger, so no mask shows between them. Vias
    // stand 5, 8.2 or 11.4 units above the board's lower edge in turn, which keeps those of
    // neighbouring fingers from crowding.
    Trace(c, L, {{x, e.TabBottom - 12.5f}, {x, viaY}}, 1.0f);
    Via(c, L, x, viaY);
  }
}

void DrawCopper(Canvas& c, const CardLayout& L) {
  // The list order decides what covers what. A kind of copper added to the variant would be passed
  // over silently here until it gets a branch.
  for (const CopperPiece& item : L.Copper) {
    if (const auto* t = std::get_if<CopperTrace>(&item))
      Trace(c, L, t->Points, t->Width);
    else if (const auto* v = std::get_if<CopperVia>(&item))
      Via(c, L, v->X, v->Y);
  }
}

void DrawSticker(Canvas& c, const SerialSticker& s) {
  const Box sticker{s.X0, s.Y0, s.X1, s.Y1};
  const float w = s.X1 - s.X0, h = s.Y1 - s.Y0;
  DropShadow(c, sticker, 0.8f, 0.6f, 0.8f, 1.0f, 0.35f);
  Fill(
      c, sticker,
      [&](float x, float y) {
        return SdBox(x, y, sticker.Cx(), sticker.Cy(), sticker.Hw(), sticker.Hh(), 0.8f);
      },
      [&](float x, float y) {
        return Add(Rgb(236, 236, 230), -6.0f * (x - s.X0) / w - 4.0f * (y - s.Y0) / h);
      });
  // The bars depend on the sticker's own seed, so stickers with different seeds can look
  // different. Each round draws a width and then whether the strip is inked; a blank strip takes
  // up its width all the same.
  Rng bars(s.BarSeed);
  float x = s.X0 + 4.0f;
  while (x < s.X1 - 5.0f) {
    const float bw = 0.6f + float(bars.Below(3)) * 0.55f;
    // The constant distance of -1 counts as inside everywhere, so the box alone shapes the bar.
    if (bars.Below(2))
      FillSolid(
          c, Box{x, s.Y0 + 3.0f, x + bw, s.Y0 + 15.0f}, [](float, float) { return -1.0f; },
          Rgb(30, 30, 34));
    x += bw + 0.6f;
  }
  Text(c, kSmall, s.X0 + 5.0f, s.Y0 + 17.0f, s.Serial, Rgb(40, 40, 44));
}

// A chip LED: white body, coloured lens, silver ends.
void DrawLed(Canvas& c, const Led& led) {
  const Box body = Centered(led.Cx, led.Cy, 6.0f, 3.4f);
  Pad(c, body.Grow(0.6f));
  DropShadow(c, body, 0.4f, 0.7f, 0.9f, 0.9f, 0.45f);
  const Color lens = Rgb(led.R, led.G, led.B);
  Fill(
      c, body,
      [&](float x, float y) {
        return SdBox(x, y, body.Cx(), body.Cy(), body.Hw(), body.Hh(), 0.3f);
      },
      [&](float x, float y) {
        const float along = (x - body.x0) / 6.0f;
        if (along < 0.18f || along > 0.82f) return Rgb(196, 198, 196);
        // A small glint around a point 0.6 left of and 0.5 above the centre, fading out one unit
        // away.
        const float glint = std::max(0.0f, 1.0f - std::hypot(x - led.Cx + 0.6f, y - led.Cy + 0.5f));
        return Add(Mix(Rgb(230, 230, 224), lens, 0.8f), 60.0f * glint);
      });
}

void DrawPart(Canvas& c, const Part& part) {
  // One overload for each kind of part. A kind added to the variant does not compile until it has
  // an overload here.
  struct {
    Canvas& c;
    void operator()(const SilkText& t) const { Text(c, FontOf(t.Size), t.X, t.Y, t.Text, kSilk); }
    void operator()(const SerialSticker& s) const { DrawSticker(c, s); }
    void operator()(const Chip& ic) const { DrawIc(c, ic); }
    void operator()(const ChipPassive& p) const {
      DrawPassive(c, p.Cx, p.Cy, p.Len, p.Wid, p.Vertical, p.Resistor);
    }
    void operator()(const ResistorNetwork& n) const {
      DrawResistorNetwork(c, n.Cx, n.Cy, n.Vertical);
    }
    void operator()(const TantalumCap& t) const { DrawTantalum(c, t.Cx, t.Cy, t.Value); }
    void operator()(const ElectrolyticCap& e) const { DrawElectrolytic(c, e.Cx, e.Cy, e.R); }
    void operator()(const Oscillator& o) const { DrawOscillator(c, o.Cx, o.Cy); }
    void operator()(const Led& led) const { DrawLed(c, led); }
  } draw{c};
  std::visit(draw, part);
}

// The order matters. The bench and board lie under everything, copper goes beneath the parts,
// headers cover parts they overlap, and the cable connector comes last because it stands over the
// left edge.
void DrawScene(Canvas& c, const CardLayout& L) {
  DrawBackground(c, L);
  DrawBoardBase(c, L);
  DrawCopper(c, L);
  DrawFingers(c, L);
  for (const Part& part : L.Parts)
    DrawPart(c, part);
  DrawHeaders(c, L);
  DrawDsub(c, L);
}

// A gentle fall-off toward the corners, as from a real lens.
void Vignette(Canvas& c, Box area) {
  const float cx = area.Cx(), cy = area.Cy(), rx = area.Hw(), ry = area.Hh();
  c.Shade(area, [&](float x, float y, Color& d) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    // Leaves the centre as it is, takes 5 percent off in the middle of each side and 10 percent in
    // the corners.
    d = d * (1.0f - 0.10f * (dx * dx + dy * dy) / 2.0f);
  });
}

// Frees libjpeg's buffer however encoding ends.
struct JpegBuffer {
  // Both start empty, which tells the library to allocate the buffer itself with malloc; hence
  // free here. Freeing a null pointer does nothing, so an early failure needs no special case.
  unsigned char* Data = nullptr;
  unsigned long Size = 0;
  ~JpegBuffer() { std::free(Data); }
};

// libjpeg is C: its errors come back here by longjmp, never as exceptions through its frames.
struct JpegErrors {
  // Must stay the first member: JpegErrorExit gets a pointer to the manager and casts it back to
  // the whole structure.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->Message);
  // The jump needs a setjmp whose function has not returned. Compress makes that call before its
  // first library call that can fail. The message is formatted before the jump, while the
  // library's state is intact.
  std::longjmp(errors->Jump, 1);
}

} // namespace

RgbImage RenderPhoto(const CardLayout& layout) {
  // One board unit is one pixel, with 4 by 4 samples in each. A 600 by 206 card therefore takes
  // 2400 by 824 samples of three floats.
  Canvas c(layout.Width, layout.Height, 0.0f, 0.0f, 1.0f, 4);
  DrawScene(c, layout);
  // Must precede Resolve, which reads the samples; that way the grain added there is not dimmed in
  // the corners.
  Vignette(c, Box{0, 0, float(layout.Width), float(layout.Height)});
  return c.Resolve(2.2f, layout.GrainSeed);
}

RgbImage RenderIcon(int size) {
  // Checked first, because the size is a divisor for the scale and also fixes how many samples are
  // allocated.
  if (size <= 0) throw std::invalid_argument("icon size must be positive");
  // Close-up of the first clock-rate header, the one wearing its jumper.
  const CardLayout card = FourPortCard();
  // Refers into the local card, which therefore has to live until the end. The layout must have at
  // least three headers, and reordering them changes what the icon shows.
  const Header& site = card.Headers[2];
  // The view is 46 units wide, centred 2 units above the header. It shows the same stretch of
  // board at any icon size: about 0.96 units a pixel at 48, 0.18 at 256.
  const float cx = HeaderCx(site), cy = HeaderCy(site) - 2.0f, span = 46.0f;
  Canvas c(size, size, cx - span / 2, cy - span / 2, span / float(size), 4);
  DrawScene(c, card);
  const float hx = HeaderCx(site), hy = HeaderCy(site);
  // Dim the surroundings a little so the ring stands out.
  c.Shade(Box{cx - span, cy - span, cx + span, cy + span}, [&](float x, float y, Color& d) {
    // Measures in ellipses about the header: full brightness out to 21 by 14 units, then a fade to
    // 65 percent at 1.8 times that size.
    const float e = std::hypot((x - hx) / 21.0f, (y - hy) / 14.0f);
    d = d * (1.0f - 0.35f * SmoothStep(1.0f, 1.8f, e));
  });
  auto ring = [&](float x, float y) {
    // e is 1 on an ellipse of 19 by 12 units. One factor for both directions makes the band
    // uneven: a distance of 1.3 is about 1.8 units at the sides and 1.1 at the top and bottom.
    const float e = std::hypot((x - hx) / 19.0f, (y - hy) / 12.0f);
    return std::fabs(e - 1.0f) * 14.0f; // roughly board units from the ring's centre line
  };
  const Box all{cx - span, cy - span, cx + span, cy + span};
  // Three layers from wide to narrow: a faint glow, the solid yellow band, and a pale core. Drawn
  // in another order, the opaque band would hide the core.
  Soft(
      c, all, [&](float x, float y) { return ring(x, y) - 2.5f; }, Rgb(255, 236, 90), 0.55f, 3.5f);
  Soft(
      c, all, [&](float x, float y) { return ring(x, y) - 1.3f; }, Rgb(255, 222, 0), 1.0f, 0.6f);
  Soft(
      c, all, [&](float x, float y) { return ring(x, y) - 0.4f; }, Rgb(255, 250, 200), 0.8f, 0.4f);
  return c.Resolve(1.0f, 0x1C0Bu + std::uint64_t(size));
}

namespace {

// Compresses rows of `components` bytes a pixel, set up by `settings` once the library's defaults
// for the input's colour space are in.
template <class Settings>
std::vector<std::uint8_t> Compress(int width, int height, int components, J_COLOR_SPACE space,
                                   const std::uint8_t* pixels, Settings settings) {
  // Zeroed so that jpeg_destroy_compress can be called even when creating the object fails.
  jpeg_compress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.Manager);
  // Set after jpeg_std_error, which fills in the whole manager. The standard handler would end the
  // program.
  errors.Manager.error_exit = JpegErrorExit;
  JpegBuffer out;
  // Returns 0 at first and 1 when JpegErrorExit jumps back. The exception is then thrown from this
  // function, with no C frame in between. The structures and the buffer are declared above so that
  // they still exist after the jump. Code run below, the settings included, must not hold objects
  // that need destructors, as the jump would skip them.
  if (setjmp(errors.Jump)) {
    jpeg_destroy_compress(&cinfo);
    throw std::runtime_error(errors.Message);
  }
  jpeg_create_compress(&cinfo);
  {
    jpeg_mem_dest(&cinfo, &out.Data, &out.Size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on the input colour space and component count, so those come before.
    // They overwrite the other parameters, so the caller's settings come after.
    jpeg_set_defaults(&cinfo);
    settings(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(width) * std::size_t(components);
    while (cinfo.next_scanline < cinfo.image_height) {
      // The library's row type is not const, though compression just reads the rows. It advances
      // next_scanline itself, which ends the loop.
      JSAMPROW row = const_cast<JSAMPROW>(&pixels[cinfo.next_scanline * stride]);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out what is still buffered and sets the final pointer and size. Reading either
    // earlier would give an incomplete picture.
    jpeg_finish_compress(&cinfo);
  }
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied out, since the library's buffer is freed when this function returns.
  return std::vector<std::uint8_t>(out.Data, out.Data + out.Size);
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality) {
  // Compress reads rows by the stated size without looking at the vector's length, so a mismatch
  // must be stopped here. A 600 by 206 picture needs exactly 370800 bytes.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() != std::size_t(image.Width) * image.Height * 3)
    throw std::invalid_argument("image size does not match its pixels");
  return Compress(image.Width, image.Height, 3, JCS_RGB, image.Pixels.data(), [&](auto& cinfo) {
    // Comes before the single fields because it sets the component table and marker flags itself
    // and would undo them.
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Every choice spelled out, so that a changed library default cannot change the bytes.
    cinfo.data_precision = 8;
    // The integer transform keeps floating-point differences between machines out of the result.
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = FALSE;
    cinfo.arith_code = FALSE;
    cinfo.smoothing_factor = 0;
    cinfo.restart_interval = 0;
    cinfo.restart_in_rows = 0;
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = 1;
    cinfo.Y_density = 1;
    cinfo.write_Adobe_marker = FALSE;
    // Brightness is kept at full resolution, while each colour component holds one value for every
    // 2 by 2 pixels.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int k = 1; k < 3; ++k) {
      cinfo.comp_info[k].h_samp_factor = 1;
      cinfo.comp_info[k].v_samp_factor = 1;
    }
  });
}

std::vector<std::uint8_t> EncodeInkJpeg(const InkImage& image, InkForm form, int quality) {
  // Four bytes a pixel, one for each ink; the length is checked because the encoder does not see
  // it.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Inks.size() != std::size_t(image.Width) * image.Height * 4)
    throw std::invalid_argument("image size does not match its inks");
  const bool adobe = form != InkForm::PlainCmyk;
  // Works on a copy, so the caller's inks keep their values.
  std::vector<std::uint8_t> stored = image.Inks;
  // The forms marked as Adobe store the inks inverted: 200 is written as 55. The marker set below
  // has to agree, since readers use it to tell the two conventions apart.
  if (adobe)
    for (std::uint8_t& ink : stored)
      ink = std::uint8_t(255 - ink);
  return Compress(image.Width, image.Height, 4, JCS_CMYK, stored.data(), [&](auto& cinfo) {
    // The input is handed over as CMYK in either case; for YCCK the library converts the first
    // three components and passes the black through.
    jpeg_set_colorspace(&cinfo, form == InkForm::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    // Has to follow jpeg_set_colorspace, which turns the marker on for CMYK as well as YCCK. The
    // plain form would otherwise carry it.
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    // All four components stay at full resolution, replacing the coarser colour sampling that the
    // YCCK setting brings.
    for (int k = 0; k < 4; ++k) {
      cinfo.comp_info[k].h_samp_factor = 1;
      cinfo.comp_info[k].v_samp_factor = 1;
    }
  });
}

// Renders afresh on each call and uses the quality stored with the layout, so the caller has
// nothing to choose.
std::vector<std::uint8_t> PhotoJpeg(const CardLayout& layout) {
  return EncodeJpeg(RenderPhoto(layout), layout.Quality);
}

} // namespace board
