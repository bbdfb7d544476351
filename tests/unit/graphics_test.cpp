// Pixel-level tests of colours, the canvas, bitmaps, pictures, JPEG decoding and text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <climits>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

#include "board_render.h"
#include "platform/graphics.h"
#include "platform/jpeg.h"
#include "platform/qt/qt_text.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

// The shape and copy tests take a pixel that differs from this as one that was drawn, so nothing
// they draw may have this colour: the pen is black or red, the brush maroon, and NumberedColor
// keeps red at 1 or more where teal has none.
constexpr TColor Background = clTeal;

// The bitmap's own canvas keeps this brush afterwards, so a caller that goes on to fill with
// another colour sets the brush again, as Render does.
std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->Canvas().Brush().SetColor(color);
  bitmap->Canvas().FillRect(Rect(0, 0, w, h));
  return bitmap;
}

// Every pixel a different colour, so a misplaced copy cannot go unnoticed.
TColor NumberedColor(int x, int y) {
  // Red and green name the column and row, and blue mixes both: (3, 2) gives RGB(4, 3, 47). Adding
  // 1 keeps the first row and column apart from the black of a new bitmap. The colours stay
  // distinct while x and y are below 255, so keep the pictures smaller than that.
  return RGB(x + 1, y + 1, (x * 7 + y * 13) & 255);
}

// A picture whose pixel (x, y) is colour(x, y).
std::unique_ptr<TBitmap> PaintedBy(int w, int h, TColor (*colour)(int, int)) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bitmap->Canvas().SetPixel(x, y, colour(x, y));
  return bitmap;
}

std::unique_ptr<TBitmap> Numbered(int w, int h) {
  return PaintedBy(w, h, NumberedColor);
}

// Row by row from the top, so pixel (x, y) is at y * Width + x; the stretch test indexes its
// snapshot that way.
std::vector<TColor> PixelsOf(const TBitmap& b) {
  std::vector<TColor> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      out.push_back(b.Canvas().Pixels(x, y));
  return out;
}

// The two axes are swapped independently, so a box reversed in one direction only also comes out
// right: Rect(30, 20, 3, 2) becomes Rect(3, 2, 30, 20).
TRect Normalized(TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Colours and graphics objects

TEST(Color, SystemColoursResolveAndPixelsAreRedGreenBlue) {
  // A TColor keeps red in its lowest byte: 0xD77800 is blue D7, green 78, red 00, and 65535 is
  // full red and green, which is yellow. Written as RRGGBB these rows would look wrong.
  const struct {
    TColor Color, Rgb;
  } cases[] = {{clBtnFace, 0xF0F0F0},       {clWindow, 0xFFFFFF},       {clWindowText, 0x000000},
               {clBtnShadow, 0xA0A0A0},     {clBtnHighlight, 0xFFFFFF}, {clHighlight, 0xD77800},
               {clHighlightText, 0xFFFFFF}, {clInfoBk, 0xE1FFFF},       {clMaroon, 128},
               {clYellow, 65535},           {clGray, 8421504}};
  for (const auto& c : cases)
    EXPECT_EQ(ColorToRGB(c.Color), c.Rgb) << std::hex << c.Color;

  // The pixel form has red and blue the other way round and an opaque top byte, so clHighlight,
  // 0xD77800 as a colour, is 0xFF0078D7 as a pixel. On the way back the top byte is dropped, as
  // the row with 00 there checks.
  EXPECT_EQ(ColorToPixel(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_EQ(ColorToPixel(clHighlight), 0xFF0078D7u);
  EXPECT_EQ(PixelToColor(0xFF123456u), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(PixelToColor(0x00123456u), RGB(0x12, 0x34, 0x56));
}

TEST(Color, ContrastRunsFromOneForTheSameColourToTwentyOneForBlackAndWhite) {
  // The order of the two colours does not matter, which the two black and white rows check. Mid
  // grey 0x77 is chosen because it falls on either side of 4.5: 4.48 against white and 4.69
  // against black. The test of readable text relies on that pair.
  const struct {
    TColor A, B;
    double Ratio;
  } cases[] = {{clBlack, clWhite, 21.0},
               {clWhite, clBlack, 21.0},
               {clGray, clGray, 1.0},
               {RGB(0x77, 0x77, 0x77), clWhite, 4.48},
               {clBlack, RGB(0x77, 0x77, 0x77), 4.69},
               {RGB(64, 64, 64), RGB(0xDD, 0xDD, 0xDD), 7.63},
               {clRed, clWhite, 4.0},
               {clBlue, clBlack, 2.44}};
  for (const auto& c : cases)
    EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.01) << std::hex << c.A << " on " << c.B;
}

TEST(Color, TextReadsOnItsBackgroundWhereTheDesktopGivesEitherColour) {
  // A dark desktop: light text on dark windows and text boxes.
  std::vector<TColor> dark(SystemColorCount, RGB(0x30, 0x30, 0x30));
  // The low byte of a system colour is its index in the list. The entries not set here keep the
  // grey the list was filled with.
  dark[clBtnFace & 0xFF] = RGB(0x22, 0x20, 0x20);
  dark[clWindow & 0xFF] = RGB(0x3D, 0x3D, 0x3D);
  dark[clWindowText & 0xFF] = clWhite;
  dark[clGrayText & 0xFF] = RGB(0x60, 0x60, 0x60);
  // This replaces the colours for the whole process, so they have to be put back below. The checks
  // in between are EXPECT and not ASSERT: an early return would leave the dark scheme to the tests
  // that follow.
  SetSystemColors(dark);
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0x22, 0x20, 0x20));
  // Two fixed colours are left as they are, however faint. Once either is a system colour, the
  // text colour stays if its contrast reaches 4.5, and otherwise black or white takes its place,
  // whichever reads better. White on 0x777777 has 4.48, so black with 4.69 is wanted; mid grey on
  // the dark face falls short too, and there white wins.
  const struct {
    TColor Text, Background, Want;
    const char* Why;
  } cases[] = {
      {clWindowText, clWindow, clWhite, "the desktop's own pair"},
      {clWindowText, RGB(0xDD, 0xDD, 0xDD), clBlack,
       "the desktop's text on a light colour of ours"},
      {clWindowText, clWhite, clBlack, "the desktop's text on white of ours"},
      {clWindowText, RGB(0x30, 0x30, 0x30), clWhite, "the desktop's text on a dark colour of ours"},
      {clWindowText, RGB(0x77, 0x77, 0x77), clBlack,
       "short of 4.5 : 1 in white, black reads a little better"},
      {clBlack, clBtnFace, clWhite, "our black on the desktop's dark face"},
      {clGray, clBtnFace, clWhite, "our mid grey on the desktop's dark face: too faint"},
      {clYellow, clBtnFace, clYellow, "our yellow reads on the desktop's dark face"},
      {clGrayText, clBtnFace, clWhite, "the desktop's pair, too faint to read"},
      {RGB(64, 64, 64), RGB(0xDD, 0xDD, 0xDD), RGB(64, 64, 64), "both ours"},
      {RGB(255, 255, 64), RGB(0xDD, 0xDD, 0xDD), RGB(255, 255, 64), "both ours, however faint"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadableTextColor(c.Text, c.Background), c.Want) << c.Why;

  SetSystemColors({});
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0) << "an empty list brings back the light scheme";
  EXPECT_EQ(ReadableTextColor(clWindowText, RGB(0xDD, 0xDD, 0xDD)), clBlack);
}

TEST(GraphicsObjects, SettersFireOnRealChangesOnlyAndSizeFollowsHeight) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  };
  // The steps run in order on one font, each starting from what the last one left. A size is 72nds
  // of an inch and a height is pixels at 96 to the inch, negated: size 12 gives -16, size 8 gives
  // -10.67, rounded to -11. Height -13 reads back as size 10 (9.75 rounded), and size 10 gives -13
  // again, so setting it afterwards must not fire.
  const struct {
    std::function<void()> Change;
    int Height, Size;
    bool Fires;
  } steps[] = {
      {[&] { font.SetSize(8); }, -11, 8, false}, // the default already
      {[&] { font.SetSize(12); }, -16, 12, true},
      {[&] { font.SetHeight(-13); }, -13, 10, true},
      {[&] { font.SetSize(10); }, -13, 10, false},
      {[&] {
         font.SetStyle({fsBold, fsUnderline});
       },
       -13, 10, true},
      {[&] {
         // The style is a set, so the same two members in another order are no change.
         font.SetStyle({fsUnderline, fsBold});
       },
       -13, 10, false},
  };
  for (const auto& step : steps) {
    // Taking the difference judges each step alone; one wrong notification does not fail all the
    // steps after it.
    const int before = changes;
    step.Change();
    EXPECT_EQ(font.Height(), step.Height);
    EXPECT_EQ(font.Size(), step.Size);
    EXPECT_EQ(changes - before, step.Fires ? 1 : 0);
  }

  TPen pen, other;
  changes = 0;
  pen.OnChange = [&](TObject*) { ++changes; };
  // Both pens still have their defaults, so this first Assign must stay silent. The second changes
  // colour and width together and fires once, and SetWidth(3) then finds the width already there:
  // one notification in all.
  pen.Assign(other);
  other.SetColor(clRed);
  other.SetWidth(3);
  pen.Assign(other);
  pen.SetWidth(3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pen.Color(), clRed);
  EXPECT_EQ(pen.Width(), 3);
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

TEST(Bitmap, ScanLineHoldsBlueGreenRedThenOpaque) {
  TBitmap bitmap(3, 2);
  bitmap.Canvas().SetPixel(2, 1, RGB(10, 20, 30));
  // Pixel 2 starts at byte 2 * 4 = 8 of its row. Its bytes are read as ints because gmock would
  // print uint8_t values as characters when the check fails.
  const uint8_t* row = bitmap.ScanLine(1);
  EXPECT_THAT(std::vector<int>(row + 8, row + 12), testing::ElementsAre(30, 20, 10, 255));
  // Rows run from the top down without padding, so the next row starts 3 * 4 = 12 bytes later.
  // Code that walks from row to row by pointer depends on both.
  EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), 3 * 4);

  // ScanLine hands out the bitmap's own memory and not a copy: what is written through it shows in
  // Pixels at once.
  bitmap.ScanLine(0)[0] = 200; // blue of pixel (0, 0)
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), RGB(0, 0, 200));
  EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphic);
  EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, CanvasStaysValidAcrossResizesAndNewPixelsAreBlack) {
  TBitmap bitmap(2, 2);
  // The reference is taken before the bitmap is resized and used after it. The canvas has to
  // follow the bitmap to its new pixels, since a caller may hold on to it.
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetPixel(1, 1, clRed);
  bitmap.SetSize(6, 5);
  canvas.SetPixel(5, 4, clLime);
  EXPECT_EQ(bitmap.Canvas().Pixels(5, 4), clLime);
  EXPECT_EQ(canvas.Pixels(3, 3), clBlack);
  EXPECT_EQ(bitmap.ScanLine(3)[3 * 4 + 3], 255); // opaque, as every pixel
  // Reading outside the bitmap gives clNone and does not raise, unlike ScanLine. Column 6 is the
  // first one outside a width of 6.
  EXPECT_EQ(canvas.Pixels(6, 0), clNone);
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 6, 5));
}

// ---------------------------------------------------------------------------------------------
// Shapes

enum class Shape { Rectangle, RoundRect, Ellipse };

struct ShapeCase {
  const char* Name;
  Shape Kind;
  // Right and Bottom lie just outside the shape, and the corners may be given in reverse order.
  TRect Box;
  // Full width and height of the ellipse that rounds a corner, not its radii.
  int Ew, Eh; // RoundRect only
  TPenStyle Pen;
  int PenWidth;
};

// The boxes must fit the 40 by 24 picture that Render makes, because the test compares the extent
// of the drawn pixels with the whole box. Reaching the picture's edge is fine: DistanceToOutside
// counts what lies beyond it as outside.
const ShapeCase ShapeCases[] = {
    {"outermost ring", Shape::Rectangle, Rect(0, 0, 34, 18), 0, 0, psSolid, 1},
    {"corners given in reverse", Shape::Rectangle, Rect(30, 20, 3, 2), 0, 0, psSolid, 1},
    {"wide pen", Shape::Rectangle, Rect(3, 2, 20, 15), 0, 0, psSolid, 3},
    {"pin with clear pen", Shape::Ellipse, Rect(8, 6, 14, 12), 0, 0, psClear, 1},
    {"odd ellipse", Shape::Ellipse, Rect(2, 3, 23, 14), 0, 0, psSolid, 1},
    {"ellipse, wide pen", Shape::Ellipse, Rect(1, 1, 39, 23), 0, 0, psSolid, 2},
    {"jumper base", Shape::RoundRect, Rect(1, 1, 33, 17), 9, 9, psSolid, 1},
    {"uneven corners", Shape::RoundRect, Rect(2, 2, 38, 22), 12, 7, psSolid, 2},
    {"round rect, clear pen", Shape::RoundRect, Rect(0, 0, 40, 24), 16, 10, psClear, 1},
    {"dashed rectangle", Shape::Rectangle, Rect(0, 0, 40, 24), 0, 0, psDash, 1},
    {"dotted ellipse", Shape::Ellipse, Rect(4, 2, 36, 22), 0, 0, psDot, 1},
};

// The pen style comes as an argument and not from the case, so that one shape can be drawn with
// its own pen and with none. Black, maroon and the background then tell pen, brush and untouched
// pixels apart.
std::unique_ptr<TBitmap> Render(const ShapeCase& c, TPenStyle pen, TBrushStyle brush) {
  auto bitmap = Filled(40, 24, Background);
  TCanvas& canvas = bitmap->Canvas();
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetStyle(pen);
  canvas.Pen().SetWidth(c.PenWidth);
  canvas.Brush().SetColor(clMaroon);
  canvas.Brush().SetStyle(brush);
  const TRect& b = c.Box;
  switch (c.Kind) {
  case Shape::Rectangle:
    canvas.Rectangle(b);
    break;
  case Shape::RoundRect:
    canvas.RoundRect(b.Left, b.Top, b.Right, b.Bottom, c.Ew, c.Eh);
    break;
  case Shape::Ellipse:
    canvas.Ellipse(b);
    break;
  }
  return bitmap;
}

// Is the centre of pixel (x, y) inside the ellipse inscribed in box? Exact, in integers.
bool CentreInEllipse(int x, int y, const TRect& box) {
  // Everything is doubled so that pixel centres, which lie on halves, become integers: dx and dy
  // are twice the distance from the box's centre. The ellipse equation is multiplied through by w
  // * w * h * h to avoid dividing. In a 6 by 6 box the corner pixel has dx = dy = -5 and 1800 >
  // 1296, so it is outside; its neighbour with dx = -3 has 1224 and is inside.
  const int64_t w = box.Width(), h = box.Height();
  const int64_t dx = 2 * (x - box.Left) + 1 - w, dy = 2 * (y - box.Top) + 1 - h;
  return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// The expected shape, worked out apart from the canvas code: a pixel belongs to it if its centre
// lies inside.
bool InShape(const ShapeCase& c, int x, int y) {
  const TRect b = Normalized(c.Box);
  if (!b.Contains({x, y})) return false;
  if (c.Kind == Shape::Ellipse) return CentreInEllipse(x, y, b);
  if (c.Kind == Shape::Rectangle) return true;
  // Within half a corner ellipse of a left/right and a top/bottom edge, that corner's ellipse
  // decides.
  const bool left = 2 * x + 1 < 2 * b.Left + c.Ew, right = 2 * x + 1 > 2 * b.Right - c.Ew;
  const bool top = 2 * y + 1 < 2 * b.Top + c.Eh, bottom = 2 * y + 1 > 2 * b.Bottom - c.Eh;
  // A pixel near one edge only lies on a straight side, so it takes both directions to be in a
  // corner. For the box from 1 to 33 with corners 9 wide, left holds for columns 1 to 4 and right
  // for 29 to 32; with an odd width the corner's middle column belongs to neither.
  if (!(left || right) || !(top || bottom)) return true;
  // The corner's ellipse sits flush in its corner of the box. In that same box the right one
  // starts at column 33 - 9 = 24.
  return CentreInEllipse(
      x, y, Bounds(left ? b.Left : b.Right - c.Ew, top ? b.Top : b.Bottom - c.Eh, c.Ew, c.Eh));
}

// 4-neighbour steps from each pixel to the nearest pixel outside mask (1 on the edge).
std::vector<int> DistanceToOutside(const std::vector<bool>& mask, int w, int h) {
  // 0 stands both for a pixel outside the mask and for one not reached yet. The search below tells
  // them apart by asking the mask first.
  std::vector<int> dist(mask.size(), 0);
  std::deque<int> queue;
  // Beyond the picture counts as outside, so a shape that touches the border has its edge there.
  // The range is tested before the mask is indexed; the other order would read out of bounds.
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && mask[size_t(y * w + x)];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) {
        dist[size_t(y * w + x)] = 1;
        queue.push_back(y * w + x);
      }
  // The queue hands out pixels in order of distance, so the first value a pixel gets is its
  // smallest and is never revised. In a 5 by 5 square the outer ring is 1, the next 2 and the
  // centre 3.
  while (!queue.empty()) {
    const int p = queue.front();
    queue.pop_front();
    const int x = p % w, y = p / w;
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
      if (in(nx, ny) && dist[size_t(ny * w + nx)] == 0) {
        dist[size_t(ny * w + nx)] = dist[size_t(p)] + 1;
        queue.push_back(ny * w + nx);
      }
  }
  return dist;
}

TEST(CanvasShapes, BoundingBoxOutlineAndBrushRules) {
  for (const ShapeCase& c : ShapeCases) {
    SCOPED_TRACE(c.Name);
    // Three drawings of one shape: as given, without its pen for the area it covers, and without
    // its brush for what the pen alone does.
    const auto filled = Render(c, c.Pen, bsSolid);
    const auto penless = Render(c, psClear, bsSolid);
    const auto hollow = Render(c, c.Pen, bsClear);
    const int w = filled->Width(), h = filled->Height();

    // The shape's pixels are the same whatever the pen.
    std::vector<bool> mask(size_t(w * h));
    // The box starts inside out so that the first pixel found sets all four sides. If nothing is
    // drawn it stays that way and fails the comparison with the case's box.
    TRect box{w, h, 0, 0};
    int wrongShape = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool in = penless->Canvas().Pixels(x, y) != Background;
        mask[size_t(y * w + x)] = in;
        wrongShape += in != InShape(c, x, y);
        // This holds for broken pens too, since the brush shows in their gaps. A gap that let the
        // background through would count here.
        wrongShape += in != (filled->Canvas().Pixels(x, y) != Background);
        if (in)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
      }
    EXPECT_EQ(wrongShape, 0);
    EXPECT_EQ(box, Normalized(c.Box));

    // The pen covers the PenWidth outermost layers; the brush the rest, unless it is clear.
    const std::vector<int> dist = DistanceToOutside(mask, w, h);
    int wrongColour = 0, penPixels = 0, ringPixels = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y * w + x);
        const TColor solid = filled->Canvas().Pixels(x, y), clear = hollow->Canvas().Pixels(x, y);
        wrongColour += mask[i] && penless->Canvas().Pixels(x, y) != clMaroon;
        // A pen of width 3 covers the pixels at distances 1, 2 and 3 from the outside, so it grows
        // inwards and never past the box. With a clear pen the ring is empty and the brush must
        // reach the edge.
        const bool ring = mask[i] && c.Pen != psClear && dist[i] <= c.PenWidth;
        ringPixels += ring;
        penPixels += solid == clBlack;
        if (!ring) {
          wrongColour += mask[i] && solid != clMaroon;
          // Outside the ring the hollow drawing must be untouched, both within the shape and
          // around it.
          wrongColour += clear != Background;
        } else if (c.Pen == psSolid) {
          wrongColour += solid != clBlack || clear != clBlack;
        } else { // broken line: pen or, in the gaps, the brush / the background
          wrongColour += solid != clBlack && solid != clMaroon;
          // The gaps must fall on the same pixels with and without a brush, so the filled drawing
          // decides what the hollow one should show.
          wrongColour += clear != (solid == clBlack ? clBlack : Background);
        }
      }
    EXPECT_EQ(wrongColour, 0);
    if (c.Pen == psDash || c.Pen == psDot) {
      // How long the dashes are is left open. The pen must cover more than a third of the outline
      // and leave some of it free, which rules out an outline that is solid or nearly gone.
      EXPECT_GT(penPixels, ringPixels / 3);
      EXPECT_LT(penPixels, ringPixels);
    }
  }
}

TEST(CanvasShapes, ThinEllipsesStillTouchAllFourSidesSymmetrically) {
  // One or two pixels across, or a thin strip: here hardly a pixel centre may lie inside the exact
  // ellipse near its tips, yet the shape must still reach its box.
  for (const TRect box : {Rect(0, 0, 30, 2), Rect(3, 1, 5, 21), Rect(1, 1, 39, 4),
                          Rect(10, 2, 11, 9), Rect(2, 5, 38, 6)}) {
    SCOPED_TRACE(testing::Message()
                 << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom);
    const ShapeCase c{"", Shape::Ellipse, box, 0, 0, psClear, 1};
    const auto image = Render(c, psClear, bsSolid);
    auto in = [&](int x, int y) { return image->Canvas().Pixels(x, y) == clMaroon; };
    std::vector<int> rows(size_t(box.Height())), columns(size_t(box.Width()));
    int outside = 0, asymmetric = 0;
    for (int y = 0; y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x) {
        if (!in(x, y)) continue;
        if (!box.Contains({x, y})) {
          ++outside;
          continue;
        }
        ++rows[size_t(y - box.Top)];
        ++columns[size_t(x - box.Left)];
        // The mirror image of column x is Right - 1 - (x - Left): in a box from 3 to 5, column 3
        // answers to 4. Each drawn pixel needs its partner across both axes.
        asymmetric +=
            !in(box.Right - 1 - (x - box.Left), y) || !in(x, box.Bottom - 1 - (y - box.Top));
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(asymmetric, 0);
    // A pixel in the first and last row and in the first and last column means that the shape
    // touches all four sides.
    EXPECT_GT(rows.front(), 0);
    EXPECT_GT(rows.back(), 0);
    EXPECT_GT(columns.front(), 0);
    EXPECT_GT(columns.back(), 0);
  }
}

TEST(CanvasShapes, DottedLineHasShorterRunsThanDashed) {
  // Number of pen runs along the top edge of a 40-pixel-wide rectangle.
  auto runs = [](TPenStyle style) {
    const ShapeCase c{"", Shape::Rectangle, Rect(0, 0, 40, 24), 0, 0, style, 1};
    const auto image = Render(c, style, bsClear);
    int count = 0;
    // A run is counted at its first pixel: black, with a left neighbour that is not. At x = 0 the
    // neighbour is not read, because it would lie outside the picture.
    for (int x = 0; x < 40; ++x)
      count += image->Canvas().Pixels(x, 0) == clBlack &&
               (x == 0 || image->Canvas().Pixels(x - 1, 0) != clBlack);
    return count;
  };
  EXPECT_GE(runs(psDash), 2);
  EXPECT_GT(runs(psDot), 2 * runs(psDash));
}

TEST(CanvasShapes, ABrokenOutlineDrawnInPiecesIsTheOneDrawnWhole) {
  // A frame repainted piece by piece, as a window repaints the parts it was told of: every piece
  // the same as that part of the frame drawn at once, those inside it and those across its edge.
  const TRect frame = Rect(3, 2, 60, 41);
  for (const TPenStyle style : {psDash, psDot}) {
    TBitmap whole;
    whole.SetSize(64, 44);
    whole.Canvas().Pen().SetStyle(style);
    whole.Canvas().Pen().SetColor(clRed);
    whole.Canvas().Brush().SetStyle(bsClear);
    whole.Canvas().Rectangle(frame);
    // The outline runs along columns 3 and 59 and rows 2 and 40. The first piece lies well inside
    // and shows nothing of it, Rect(4, 3, 59, 40) ends just short of it on all sides, and the last
    // holds a single pixel of the left edge. The others cross one side or more.
    const TRect pieces[] = {Rect(10, 10, 50, 30), Rect(0, 0, 64, 3),  Rect(55, 20, 64, 25),
                            Rect(20, 39, 30, 44), Rect(4, 3, 59, 40), Rect(2, 15, 4, 16)};
    for (const TRect& piece : pieces) {
      SCOPED_TRACE(std::to_string(piece.Left) + "," + std::to_string(piece.Top));
      TBitmap part;
      part.SetSize(64, 44);
      TCanvas c;
      // The origin stays at (0, 0), so only the clip differs from the whole drawing. The pattern
      // must therefore be counted from the frame; counted from the clip's edge, dashes would not
      // meet where two pieces join.
      c.Attach(part.Surface(), {0, 0}, piece);
      c.Pen().SetStyle(style);
      c.Pen().SetColor(clRed);
      c.Brush().SetStyle(bsClear);
      c.Rectangle(frame);
      for (int y = piece.Top; y < piece.Bottom; ++y)
        for (int x = piece.Left; x < piece.Right; ++x)
          ASSERT_EQ(part.Canvas().Pixels(x, y), whole.Canvas().Pixels(x, y)) << x << "," << y;
    }
  }
}

TEST(Canvas, OriginAndClipConfineEveryWrite) {
  const TPoint origin{10, 5};
  const TRect clip = Rect(12, 7, 20, 15); // surface coordinates
  const auto source = Numbered(60, 40);
  // Each operation reaches past the clip on all sides and leaves no background colour within it,
  // so one pair of counts serves them all. The huge ellipse is 60 million pixels across: the
  // product w * w * h * h used by CentreInEllipse would be about 1.3e31, far beyond 64 bits.
  const struct {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
  } operations[] = {
      {"Rectangle", [](TCanvas& c) { c.Rectangle(-100, -100, 100, 100); }},
      {"RoundRect", [](TCanvas& c) { c.RoundRect(-20, -20, 40, 40, 8, 8); }},
      {"Ellipse", [](TCanvas& c) { c.Ellipse(-40, -40, 50, 50); }},
      {"huge Ellipse", [](TCanvas& c) { c.Ellipse(-30000000, -30000000, 30000000, 30000000); }},
      {"FillRect", [](TCanvas& c) { c.FillRect(Rect(-50, -50, 50, 50)); }},
      {"SetPixel",
       [](TCanvas& c) {
         for (int y = -20; y < 40; ++y)
           for (int x = -20; x < 40; ++x)
             c.SetPixel(x, y, clRed);
       }},
      {"CopyRect",
       [&](TCanvas& c) {
         c.CopyRect(Rect(-10, -5, 40, 30), source->Canvas(), Rect(0, 0, 50, 35));
       }},
      {"StretchDraw", [&](TCanvas& c) { c.StretchDraw(Rect(-10, -5, 70, 60), *source); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.Name);
    const auto back = Filled(40, 30, Background);
    TCanvas canvas;
    canvas.Attach(back->Surface(), origin, clip);
    canvas.Brush().SetColor(clMaroon);
    op.Draw(canvas);
    int outside = 0, insideUntouched = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        // Two faults are counted apart: a changed pixel outside the clip, and an unchanged one
        // inside it. Without the second count a canvas that drew nothing would pass.
        const bool changed = back->Canvas().Pixels(x, y) != Background;
        (clip.Contains({x, y}) ? insideUntouched : outside) +=
            clip.Contains({x, y}) ? !changed : changed;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(insideUntouched, 0);
  }

  // Canvas coordinates are relative to the origin: a shape at (2, 2) lands at surface (12, 7).
  const auto back = Filled(40, 30, Background);
  TCanvas canvas;
  canvas.Attach(back->Surface(), origin, clip);
  canvas.Brush().SetColor(clMaroon);
  canvas.Rectangle(2, 2, 6, 6);
  // The clip is given in surface coordinates but read back in the canvas's own: 12 - 10 = 2 and 7
  // - 5 = 2 on one side, 20 - 10 and 15 - 5 on the other.
  EXPECT_EQ(canvas.ClipRect(), Rect(2, 2, 10, 10));
  // The rectangle covers surface columns 12 to 15 and rows 7 to 10. Its first and last corner are
  // pen, (13, 8) is brush, and (16, 11) lies just past the excluded edge.
  EXPECT_EQ(back->Canvas().Pixels(12, 7), clBlack);
  EXPECT_EQ(back->Canvas().Pixels(15, 10), clBlack);
  EXPECT_EQ(back->Canvas().Pixels(13, 8), clMaroon);
  EXPECT_EQ(back->Canvas().Pixels(16, 11), Background);
  EXPECT_EQ(canvas.Pixels(3, 3), clMaroon);
  EXPECT_EQ(canvas.Pixels(1, 3), clNone); // outside the clip

  // A shape far taller than the clip still has its pen only on its own edges.
  canvas.Pen().SetWidth(2);
  // The left pen, columns 0 and 1, is clipped away, so the visible part is brush in columns 2 and
  // 3 and pen in 4 and 5. Top and bottom lie thousands of rows off; if the box were cut to the
  // clip before drawing, pen rows would wrongly appear at the clip's edges.
  canvas.Rectangle(0, -5000, 6, 5000);
  int wrong = 0;
  for (int y = 2; y < 10; ++y)
    for (int x = 2; x < 6; ++x)
      wrong += canvas.Pixels(x, y) != (x < 4 ? clMaroon : clBlack);
  EXPECT_EQ(wrong, 0);
}

TEST(Canvas, AtScaleTwoEachOfItsPixelsCoversTwoByTwoOfTheSurface) {
  // What a canvas of scale 1 draws, a canvas of scale 2 draws with each pixel made four: shapes,
  // fills and single pixels, at an origin and within a clip of the surface's own pixels.
  const struct {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
  } operations[] = {
      {"Rectangle", [](TCanvas& c) { c.Rectangle(2, 3, 17, 11); }},
      {"thick pen",
       [](TCanvas& c) {
         c.Pen().SetWidth(2);
         c.Rectangle(1, 1, 12, 9);
       }},
      {"Ellipse", [](TCanvas& c) { c.Ellipse(-4, 1, 15, 13); }},
      {"dotted RoundRect",
       [](TCanvas& c) {
         c.Pen().SetStyle(psDot);
         c.RoundRect(1, 2, 18, 12, 6, 6);
       }},
      {"FillRect", [](TCanvas& c) { c.FillRect(Rect(3, -2, 9, 7)); }},
      {"SetPixel",
       [](TCanvas& c) {
         for (int i = -3; i < 20; i += 3)
           c.SetPixel(i, i / 2, clRed);
       }},
  };
  const TPoint origin{2, 1};             // of the canvas of scale 1: (4, 2) for that of scale 2
  const TRect clip = Rect(3, 2, 17, 12); // of scale 1: Rect(6, 4, 34, 24), and one pixel less
  for (const auto& op : operations) {
    SCOPED_TRACE(op.Name);
    const auto single = Filled(20, 14, Background);
    const auto twice = Filled(40, 28, Background);
    TCanvas one, two;
    one.Attach(single->Surface(), origin, clip);
    // The clip ends at 33 and not 34, so it cuts the last doubled pixel in half: a clip is in
    // surface pixels and need not fall on whole canvas pixels.
    two.Attach(twice->Surface(), {2 * origin.X, 2 * origin.Y}, Rect(6, 4, 33, 24), 2);
    for (TCanvas* c : {&one, &two}) {
      c->Brush().SetColor(clMaroon);
      op.Draw(*c);
    }
    int wrong = 0;
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 40; ++x) {
        // Columns 0 to 32 repeat the small drawing, two for each of its pixels. Column 33 would
        // repeat column 16, which the small clip still shows, but the odd clip edge keeps it at
        // the background.
        const TColor doubled = x < 33 ? single->Canvas().Pixels(x / 2, y / 2) : Background;
        wrong += twice->Canvas().Pixels(x, y) != doubled;
      }
    EXPECT_EQ(wrong, 0);
    // The surface clip less the origin is 2 to 29 across and 2 to 22 down. Halved, 14.5 is rounded
    // outwards to 15, so the half pixel at the edge is still repainted.
    EXPECT_EQ(two.ClipRect(), Rect(1, 1, 15, 11)); // every canvas pixel the clip touches
    EXPECT_EQ(two.Pixels(5, 5), single->Canvas().Pixels(5 + origin.X, 5 + origin.Y));
  }
  // A copy fills the surface pixels of its destination: a source twice its size lands on them
  // one to one.
  const auto fine = Numbered(12, 8);
  const auto back = Filled(20, 14, Background);
  TCanvas two;
  two.Attach(back->Surface(), {2, 2}, back->Surface().BoundsRect(), 2);
  // The destination, six by four canvas pixels, covers surface columns 4 to 15 and rows 4 to 11,
  // just the size of the source. Scaling down to canvas pixels first would lose half the source's
  // columns and rows.
  two.CopyRect(Rect(1, 1, 7, 5), fine->Canvas(), Rect(0, 0, 12, 8));
  int wrong = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = Rect(4, 4, 16, 12).Contains({x, y});
      wrong += back->Canvas().Pixels(x, y) != (inside ? NumberedColor(x - 4, y - 4) : Background);
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Canvas, FillsCoverExactlyTheirSpanAtEveryWidth) {
  // Wide spans are filled by copying what is already filled: widths around the steps of that.
  for (int width : {1, 2, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 100, 257, 1000}) {
    SCOPED_TRACE(width);
    // The span starts at x = 3 and has a row above and one below, so a fill that runs over in any
    // direction shows. The widest span ends at 1003 and leaves 7 columns free.
    const auto back = Filled(1010, 3, Background);
    back->Canvas().Brush().SetColor(clMaroon);
    back->Canvas().FillRect(Rect(3, 1, 3 + width, 2));
    int wrong = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 1010; ++x) {
        const bool inside = y == 1 && x >= 3 && x < 3 + width;
        wrong += back->Canvas().Pixels(x, y) != (inside ? clMaroon : Background);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Copies

TEST(CanvasCopyRect, OverlappingCopyWithinOneSurface) {
  const TRect source = Rect(4, 3, 12, 9);
  // Each shift leaves the destination overlapping the source, in different directions, so a copy
  // that always runs one way would read pixels it has already overwritten. With (5, 0) and (0, -4)
  // the destination also sticks out of the bitmap by one column or row.
  for (const TPoint shift :
       {TPoint{3, 2}, TPoint{-3, -2}, TPoint{5, 0}, TPoint{0, -4}, TPoint{-2, 3}}) {
    SCOPED_TRACE(testing::Message() << shift.X << "," << shift.Y);
    auto bitmap = Numbered(16, 12);
    const TRect dest = Rect(source.Left + shift.X, source.Top + shift.Y, source.Right + shift.X,
                            source.Bottom + shift.Y);
    bitmap->Canvas().CopyRect(dest, bitmap->Canvas(), source);
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        // Worked out from the formula, because the bitmap's own source pixels may already be
        // overwritten.
        const TColor expected =
            dest.Contains({x, y}) ? NumberedColor(x - shift.X, y - shift.Y) : NumberedColor(x, y);
        wrong += bitmap->Canvas().Pixels(x, y) != expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(CanvasCopyRect, StretchTakesThePixelUnderEachCentre) {
  const struct {
    const char* Name;
    TRect Source, Dest;
    bool SameSurface;
  } cases[] = {
      {"twice as large", Rect(0, 0, 4, 3), Rect(0, 0, 8, 6), false},
      {"half as large", Rect(2, 1, 10, 7), Rect(1, 1, 5, 4), false},
      {"odd factors", Rect(1, 2, 6, 6), Rect(3, 0, 16, 7), false},
      {"over its own source", Rect(0, 0, 4, 3), Rect(2, 1, 10, 9), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto src = Numbered(16, 12);
    auto dst = c.SameSurface ? Numbered(16, 12) : Filled(16, 12, Background);
    // Kept for the pixels outside the destination, which must not change. When source and
    // destination share a surface, these are numbered pixels and not the background.
    const std::vector<TColor> before = PixelsOf(*dst);
    dst->Canvas().CopyRect(c.Dest, (c.SameSurface ? *dst : *src).Canvas(), c.Source);
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        TColor expected = before[size_t(y * 16 + x)];
        if (c.Dest.Contains({x, y})) {
          // The centre of the destination pixel is carried back into the source and rounded down.
          // Made twice as large, columns 0, 1 and 2 give 0.25, 0.75 and 1.25, so source columns 0,
          // 0 and 1. Made half as large, the first column gives exactly 1: on a boundary the later
          // pixel is taken.
          const double fx = (x - c.Dest.Left + 0.5) * c.Source.Width() / c.Dest.Width();
          const double fy = (y - c.Dest.Top + 0.5) * c.Source.Height() / c.Dest.Height();
          expected = NumberedColor(c.Source.Left + int(fx), c.Source.Top + int(fy));
        }
        wrong += dst->Canvas().Pixels(x, y) != expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Neighbours differ by much in every channel, so a blend of the wrong pixels shows.
TColor SteepColor(int x, int y) {
  return RGB((x * 37 + y * 11) & 255, (y * 53 + x * 7) & 255, (x * y * 13 + 91) & 255);
}

std::unique_ptr<TBitmap> Steep(int w, int h) {
  return PaintedBy(w, h, SteepColor);
}

// The smooth filter as defined, in floating point: each source pixel's share of destination pixel
// i along an axis. Enlarging, the destination centre falls between two source centres and takes
// each by its nearness, the outermost source pixels standing in beyond the edges; reducing, it
// takes each source pixel by the part of it that the destination pixel covers.
std::vector<double> Shares(int i, int dest, int src) {
  std::vector<double> share(size_t(src), 0.0);
  if (dest >= src) {
    // Two pixels made four: column 1 gives 0.25, so it takes three quarters of pixel 0 and a
    // quarter of pixel 1.
    const double c = (i + 0.5) * src / dest - 0.5;
    // floor and not a plain cast, because the centre can lie before the first source pixel. For
    // column 0 of that example c is -0.25: floor gives j = -1 and f = 0.75, while a cast would
    // give j = 0 and a negative share.
    const int j = int(std::floor(c));
    const double f = c - j;
    // Added and not assigned: beyond an edge both shares fall on the same pixel and must come to
    // one, 0.25 + 0.75 in that example.
    share[size_t(std::clamp(j, 0, src - 1))] += 1 - f;
    share[size_t(std::clamp(j + 1, 0, src - 1))] += f;
  } else {
    // The destination pixel covers the source from lo to hi. Twelve made eight: pixel 0 covers 0
    // to 1.5, all of source pixel 0 and half of pixel 1, and dest / src turns 1 and 0.5 into two
    // thirds and one third. The max drops the source pixels it does not touch.
    const double lo = double(i) * src / dest, hi = double(i + 1) * src / dest;
    for (int k = 0; k < src; ++k)
      share[size_t(k)] =
          std::max(0.0, std::min(hi, k + 1.0) - std::max(lo, double(k))) * dest / src;
  }
  return share;
}

TEST(CanvasCopyRect, SmoothBlendsAsDefinedWithinOneLevel) {
  // Each axis chooses for itself between blending and averaging. The last case does both at once:
  // 6 columns grow to 15 while 12 rows shrink to 4.
  const struct {
    const char* Name;
    int Width, Height; // of the source
    TRect Dest;
  } cases[] = {
      {"twice as large", 6, 5, Rect(0, 0, 12, 10)},
      {"one and a half", 6, 5, Rect(1, 2, 10, 9)},
      {"three times, partly off the surface", 5, 4, Rect(-4, -3, 11, 9)},
      {"half as large", 12, 10, Rect(2, 1, 8, 6)},
      {"two thirds", 12, 9, Rect(0, 0, 8, 6)},
      {"a third less, uneven", 13, 11, Rect(3, 2, 7, 9)},
      {"wider and lower", 6, 12, Rect(0, 1, 15, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto src = Steep(c.Width, c.Height);
    auto dst = Filled(16, 12, Background);
    // The filter belongs to the canvas drawn on, not to the source.
    dst->Canvas().SetStretchFilter(sfSmooth);
    dst->Canvas().CopyRect(c.Dest, src->Canvas(), Rect(0, 0, c.Width, c.Height));
    int wrong = 0, exact = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const TColor shown = dst->Canvas().Pixels(x, y);
        if (!c.Dest.Contains({x, y})) {
          wrong += shown != Background;
          continue;
        }
        const std::vector<double> across = Shares(x - c.Dest.Left, c.Dest.Width(), c.Width);
        const std::vector<double> down = Shares(y - c.Dest.Top, c.Dest.Height(), c.Height);
        double rgb[3] = {};
        for (int v = 0; v < c.Height; ++v)
          for (int u = 0; u < c.Width; ++u) {
            const TColor p = SteepColor(u, v);
            // The filter works on each axis independently, so a source pixel's weight is the
            // product of its two shares.
            const double w = across[size_t(u)] * down[size_t(v)];
            rgb[0] += w * GetRValue(p);
            rgb[1] += w * GetGValue(p);
            rgb[2] += w * GetBValue(p);
          }
        const int got[3] = {GetRValue(shown), GetGValue(shown), GetBValue(shown)};
        bool near = true, same = true;
        for (int k = 0; k < 3; ++k) {
          // Twelve-bit weights: a level off where the exact value lies close to a half.
          near = near && std::abs(got[k] - rgb[k]) <= 0.5 + 1.0 / 16;
          same = same && got[k] == int(std::lround(rgb[k]));
        }
        wrong += !near;
        exact += same;
      }
    EXPECT_EQ(wrong, 0);
    // The tolerance alone would let through a filter that is often a level off, so more than half
    // must be the nearest level. The full destination counts, its hidden part too: the case partly
    // off the surface needs more than 90 exact pixels of the 99 that show.
    EXPECT_GT(exact, c.Dest.Width() * c.Dest.Height() / 2) << "mostly the nearest level";
  }
}

TEST(CanvasCopyRect, SmoothFilterCases) {
  // Two pixels made four: the ends keep theirs, between them a quarter and three quarters.
  auto pair = Filled(2, 1, RGB(0, 0, 0));
  pair->Canvas().SetPixel(1, 0, RGB(200, 40, 8));
  auto four = Filled(4, 1, Background);
  four->Canvas().SetStretchFilter(sfSmooth);
  four->Canvas().CopyRect(Rect(0, 0, 4, 1), pair->Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(PixelsOf(*four),
            (std::vector<TColor>{RGB(0, 0, 0), RGB(50, 10, 2), RGB(150, 30, 6), RGB(200, 40, 8)}));
  // Four made two: each the mean of the two it covers, halves rounded up.
  auto row = Filled(4, 1, RGB(10, 0, 255));
  row->Canvas().SetPixel(1, 0, RGB(21, 4, 255));
  row->Canvas().SetPixel(3, 0, RGB(30, 0, 0));
  auto two = Filled(2, 1, Background);
  two->Canvas().SetStretchFilter(sfSmooth);
  two->Canvas().CopyRect(Rect(0, 0, 2, 1), row->Canvas(), Rect(0, 0, 4, 1));
  // The means are 15.5, 2 and 255, then 20, 0 and 127.5. The halves become 16 and 128, so this row
  // would catch rounding down.
  EXPECT_EQ(PixelsOf(*two), (std::vector<TColor>{RGB(16, 2, 255), RGB(20, 0, 128)}));
  // One colour stays that colour at any size, white too, however many pixels one takes: the
  // shares add up to one.
  const struct {
    TColor Colour;
    int Width, Height;
    TRect Dest;
  } plain[] = {
      {RGB(201, 99, 3), 7, 5, Rect(0, 0, 16, 12)}, {RGB(201, 99, 3), 7, 5, Rect(0, 0, 3, 2)},
      {RGB(201, 99, 3), 7, 5, Rect(1, 1, 12, 4)},  {clWhite, 30, 30, Rect(0, 0, 1, 1)},
      {clWhite, 60, 30, Rect(2, 3, 4, 4)},
  };
  for (const auto& p : plain) {
    // The target starts out in the same colour, so the whole surface can be compared without
    // leaving out what lies around the destination. The temporary source lives until the end of
    // the copy's statement.
    auto out = Filled(16, 12, p.Colour);
    out->Canvas().SetStretchFilter(sfSmooth);
    out->Canvas().CopyRect(p.Dest, Filled(p.Width, p.Height, p.Colour)->Canvas(),
                           Rect(0, 0, p.Width, p.Height));
    EXPECT_EQ(PixelsOf(*out), PixelsOf(*Filled(16, 12, p.Colour)))
        << p.Width << " to " << p.Dest.Width();
  }
  // The same size copies exactly, and a transparent copy never blends.
  auto src = Steep(6, 5);
  auto same = Filled(6, 5, Background);
  same->Canvas().SetStretchFilter(sfSmooth);
  same->Canvas().CopyRect(Rect(0, 0, 6, 5), src->Canvas(), Rect(0, 0, 6, 5));
  EXPECT_EQ(PixelsOf(*same), PixelsOf(*src));
  auto keyed = Filled(12, 10, Background);
  keyed->Canvas().SetStretchFilter(sfSmooth);
  keyed->Canvas().CopyRectTransparent(Rect(0, 0, 12, 10), src->Canvas(), Rect(0, 0, 6, 5), clWhite);
  // Pixel 3 of 12 has its centre at 1.75 in the source, so it is source pixel 1, unblended.
  // Blending would mix the transparent colour into the edges of what is kept.
  EXPECT_EQ(keyed->Canvas().Pixels(3, 3), SteepColor(1, 1));
}

TEST(CanvasCopyRect, SmoothPixelsDependOnlyOnTheirPlaceInTheDestination) {
  // Drawn whole, or drawn moved so that a small surface shows a part of it, each pixel comes
  // out the same: how a circle takes the part of a zoomed photograph that lies under it.
  auto src = Steep(9, 7);
  for (const TRect whole : {Rect(0, 0, 27, 21), Rect(0, 0, 14, 10), Rect(0, 0, 6, 5)}) {
    SCOPED_TRACE(whole.Right);
    auto all = Filled(whole.Right, whole.Bottom, Background);
    all->Canvas().SetStretchFilter(sfSmooth);
    all->Canvas().CopyRect(whole, src->Canvas(), Rect(0, 0, 9, 7));
    // A 4 by 3 window near the top left corner and one flush with the bottom right, where the
    // filter runs out of source pixels.
    for (const TPoint at : {TPoint{1, 1}, TPoint{whole.Right - 4, whole.Bottom - 3}}) {
      auto part = Filled(4, 3, Background);
      part->Canvas().SetStretchFilter(sfSmooth);
      // Moving the destination by -at puts pixel at of the whole drawing at (0, 0) of the small
      // surface. Its size stays the same, and so does the scale; a filter that began anew at the
      // visible part would give other blends.
      part->Canvas().CopyRect(Rect(-at.X, -at.Y, whole.Right - at.X, whole.Bottom - at.Y),
                              src->Canvas(), Rect(0, 0, 9, 7));
      int wrong = 0;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
          wrong += part->Canvas().Pixels(x, y) != all->Canvas().Pixels(at.X + x, at.Y + y);
      EXPECT_EQ(wrong, 0) << at.X << "," << at.Y;
    }
  }
}

TEST(CanvasCopyRect, SourceOffItsSurfaceLeavesTheDestination) {
  auto src = Numbered(4, 4);
  auto dst = Filled(8, 8, Background);
  // Source and destination are both 6 by 6, so nothing is scaled and destination pixel (x, y)
  // stands for source (x - 2, y - 2). (1, 5) and (5, 1) have no source pixel and stay as they
  // were, and the rest must not move to fill the gap.
  dst->Canvas().CopyRect(Rect(0, 0, 6, 6), src->Canvas(), Rect(-2, -2, 4, 4));
  EXPECT_EQ(dst->Canvas().Pixels(1, 5), Background);
  EXPECT_EQ(dst->Canvas().Pixels(5, 1), Background);
  EXPECT_EQ(dst->Canvas().Pixels(2, 2), NumberedColor(0, 0));
  EXPECT_EQ(dst->Canvas().Pixels(5, 5), NumberedColor(3, 3));
}

TEST(CanvasStretchDraw, BitmapSameSizeScaledAndTransparent) {
  const struct {
    const char* Name;
    int Width, Height; // of the picture
    TRect Dest;
    bool Transparent;
  } cases[] = {
      {"same size", 5, 4, Bounds(2, 3, 5, 4), false},
      {"same size, whole rows", 18, 6, Bounds(0, 5, 18, 6), false},
      {"scaled up", 5, 4, Rect(1, 1, 16, 13), false},
      {"scaled down", 5, 4, Rect(0, 0, 3, 2), false},
      {"transparent", 5, 4, Bounds(4, 4, 5, 4), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto picture = Numbered(c.Width, c.Height);
    // The colour of the lower left pixel is the transparent one. Where the picture is opaque, the
    // pixels in that colour must be copied like any others.
    const TColor bottomLeft = NumberedColor(0, c.Height - 1);
    picture->Canvas().SetPixel(2, 1, bottomLeft); // one more pixel of the transparent colour
    picture->Canvas().SetPixel(3, 2, bottomLeft); // and one whose byte x, never shown, is 0
    picture->ScanLine(2)[3 * 4 + 3] = 0;
    picture->SetTransparent(c.Transparent);
    auto target = Filled(18, 14, Background);
    target->Canvas().StretchDraw(c.Dest, *picture);
    int wrong = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 18; ++x) {
        TColor expected = Background;
        if (c.Dest.Contains({x, y})) {
          const int px = int((x - c.Dest.Left + 0.5) * c.Width / c.Dest.Width());
          const int py = int((y - c.Dest.Top + 0.5) * c.Height / c.Dest.Height());
          // Read from the picture after the changes above, so the extra pixels in the transparent
          // colour are part of what is expected.
          const TColor p = picture->Canvas().Pixels(px, py);
          if (!c.Transparent || p != bottomLeft) expected = p;
        }
        wrong += target->Canvas().Pixels(x, y) != expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures and JPEG

std::vector<uint8_t> Fixture() {
  // A file that cannot be opened gives an empty vector and not an error, so the tests check what
  // they got before they use it.
  std::ifstream file(TEST_SOURCE_DIR "/tests/fixtures/rgb_blocks.jpg", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Offset of the first segment with this marker (walking segment lengths), or npos.
size_t FindSegment(const std::vector<uint8_t>& data, uint8_t marker) {
  // Starts behind the two bytes that open a JPEG file.
  size_t i = 2;
  while (i + 4 <= data.size() && data[i] == 0xFF) {
    if (data[i + 1] == marker) return i;
    // The length is stored high byte first and counts its own two bytes but not the two of the
    // marker. A length of 16 therefore puts the next segment 18 bytes on.
    i += 2 + size_t(data[i + 2] << 8 | data[i + 3]);
  }
  return std::string::npos;
}

std::vector<uint8_t> WithSize(std::vector<uint8_t> data, int w, int h) {
  // In this header the marker, length and a one-byte precision take the first five bytes; then
  // come height and width, high byte first. 8193 is stored as 0x20, 0x01. The compressed data
  // stays that of the small picture.
  const size_t sof = FindSegment(data, 0xC0);
  data.at(sof + 5) = uint8_t(h >> 8);
  data.at(sof + 6) = uint8_t(h);
  data.at(sof + 7) = uint8_t(w >> 8);
  data.at(sof + 8) = uint8_t(w);
  return data;
}

TEST(JPEGImage, DecodesSizeAndColours) {
  const std::vector<uint8_t> bytes = Fixture();
  ASSERT_GT(bytes.size(), 100u);
  TJPEGImage jpeg;
  jpeg.LoadFromFile(TEST_SOURCE_DIR "/tests/fixtures/rgb_blocks.jpg");
  EXPECT_EQ(jpeg.Width(), 48);
  EXPECT_EQ(jpeg.Height(), 32);
  // The file's bytes are kept as they were read, not encoded again.
  EXPECT_EQ(jpeg.Data(), bytes);

  // Three 16-pixel blocks red, green, blue over a black-to-white ramp.
  const struct {
    // Taken well inside the blocks, because the compression smears colours across their borders.
    // The ramp rises by 255 / 47 a column: column 2 gives 11 and column 45 gives 244.
    int X, Y, R, G, B;
  } samples[] = {{8, 8, 255, 0, 0},
                 {24, 8, 0, 255, 0},
                 {40, 8, 0, 0, 255},
                 {2, 24, 11, 11, 11},
                 {45, 24, 244, 244, 244}};
  for (const auto& s : samples) {
    const TColor c = jpeg.Bitmap().Canvas().Pixels(s.X, s.Y);
    EXPECT_NEAR(GetRValue(c), s.R, 12) << s.X << "," << s.Y;
    EXPECT_NEAR(GetGValue(c), s.G, 12) << s.X << "," << s.Y;
    EXPECT_NEAR(GetBValue(c), s.B, 12) << s.X << "," << s.Y;
  }
  int notOpaque = 0;
  for (int y = 0; y < jpeg.Height(); ++y)
    for (int x = 0; x < jpeg.Width(); ++x)
      notOpaque += jpeg.Bitmap().ScanLine(y)[x * 4 + 3] != 255;
  EXPECT_EQ(notOpaque, 0);
}

TEST(JPEGImage, BadDataRaisesAndKeepsThePreviousPicture) {
  const std::vector<uint8_t> good = Fixture();
  const size_t scan = FindSegment(good, 0xDA);
  ASSERT_NE(scan, std::string::npos);
  // The first byte of compressed data, behind the scan's own header. The damaged cases cut or
  // overwrite a few bytes further on, so that the headers read well and decoding fails midway.
  const size_t scanData = scan + 2 + size_t(good[scan + 2] << 8 | good[scan + 3]);
  // The sizes lie on both sides of each limit: 8192 and 8193 on a side, and 4096 x 4096 = 16777216
  // pixels against one row more. The message tells which stage refused: "too large" comes from the
  // size check, while "premature end of data segment" shows that the size was accepted.
  const struct {
    const char* Name;
    std::vector<uint8_t> Data;
    const char* Message;
  } cases[] = {
      {"truncated in the scan",
       {good.begin(), good.begin() + long(scanData + 20)},
       "Premature end of JPEG file"},
      {"end marker inside the scan",
       [&] {
         auto d = good;
         d[scanData + 10] = 0xFF;
         d[scanData + 11] = 0xD9;
         return d;
       }(),
       "Corrupt JPEG data"},
      {"not a JPEG",
       [&] {
         auto d = good;
         d[1] = 0x00;
         return d;
       }(),
       "Not a JPEG file"},
      {"empty", {}, "Empty input file"},
      // The header is read first: beyond a limit, nothing is decoded; within it, the decoder finds
      // the data of a smaller picture cut short.
      {"widest", WithSize(good, 8192, 16), "premature end of data segment"},
      {"too wide", WithSize(good, 8193, 16), "too large (at most 16777216 pixels, 8192 a side)"},
      {"too high", WithSize(good, 16, 8193), "too large"},
      {"most pixels", WithSize(good, 4096, 4096), "premature end of data segment"},
      {"too many pixels", WithSize(good, 4096, 4097), "too large"},
      {"far too many pixels", WithSize(good, 16384, 4096), "16384 x 4096 pixels"},
  };
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(good.data(), good.size());
  const std::vector<TColor> before = PixelsOf(jpeg.Bitmap());
  int changes = 0;
  // Set after the good picture is loaded, so that load is not counted.
  jpeg.OnChange = [&](TObject*) { ++changes; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Caught by hand because the message is checked as well. An exception of another type leaves
    // the test and fails it.
    try {
      jpeg.LoadFromBytes(c.Data.data(), c.Data.size());
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.Message));
    }
    // Both the stored bytes and the decoded pixels must still be the good picture's, so a load may
    // replace them only once decoding has succeeded. No change is reported either.
    EXPECT_EQ(jpeg.Data(), good);
    EXPECT_EQ(PixelsOf(jpeg.Bitmap()), before);
  }
  EXPECT_EQ(changes, 0);
}

// Photographs in print inks, as print workflows and some cameras write them, decode to the light
// the inks leave: each ink takes its own colour of light away, black takes all.
TEST(JPEGImage, InksAreMixedIntoLightWhateverFormTheyAreStoredIn) {
  struct TInks {
    uint8_t C, M, Y, K;
    int R, G, B;
  };
  // Each light is (255 - ink) * (255 - K) / 255. The last block checks all four inks together: 191
  // * 223 / 255 = 167, 127 * 223 / 255 = 111 and 63 * 223 / 255 = 55.
  const TInks blocks[] = {
      {0, 0, 0, 0, 255, 255, 255}, {255, 0, 0, 0, 0, 255, 255},      {0, 255, 0, 0, 255, 0, 255},
      {0, 0, 255, 0, 255, 255, 0}, {0, 0, 0, 255, 0, 0, 0},          {0, 0, 0, 128, 127, 127, 127},
      {255, 255, 0, 0, 0, 0, 255}, {64, 128, 192, 32, 167, 111, 55},
  };
  // JPEG codes its pictures in squares of 8 by 8, so each colour is flat within its own square and
  // keeps clear of its neighbours.
  constexpr int kBlock = 8;
  board::InkImage image{kBlock * int(std::size(blocks)), kBlock, {}};
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const TInks& b = blocks[x / kBlock];
      image.Inks.insert(image.Inks.end(), {b.C, b.M, b.Y, b.K});
    }
  // The three forms differ in how the same inks are stored. A decoder that mistook one for another
  // would give inverted or shifted colours, so all must come out as the same light.
  for (board::InkForm form :
       {board::InkForm::AdobeCmyk, board::InkForm::AdobeYcck, board::InkForm::PlainCmyk}) {
    SCOPED_TRACE(int(form));
    const std::vector<uint8_t> data = board::EncodeInkJpeg(image, form, 95);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(data.data(), data.size());
    ASSERT_EQ(jpeg.Width(), image.Width);
    ASSERT_EQ(jpeg.Height(), image.Height);
    for (size_t i = 0; i < std::size(blocks); ++i) {
      SCOPED_TRACE(i);
      const TColor c = jpeg.Bitmap().Canvas().Pixels(int(i) * kBlock + kBlock / 2, kBlock / 2);
      EXPECT_NEAR(GetRValue(c), blocks[i].R, 4);
      EXPECT_NEAR(GetGValue(c), blocks[i].G, 4);
      EXPECT_NEAR(GetBValue(c), blocks[i].B, 4);
      EXPECT_EQ(jpeg.Bitmap().ScanLine(kBlock / 2)[(int(i) * kBlock + kBlock / 2) * 4 + 3], 255);
    }
  }
}

// A print workflow's own file, which stores its inks as Adobe's programs do, made by ImageMagick:
// convert -size 8x8 xc:red xc:lime xc:blue xc:white xc:black +append -colorspace CMYK -quality 95
// photo_cmyk.jpg
TEST(JPEGImage, AnotherProgramsPrintInksAreTheColoursItWasGiven) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(TEST_SOURCE_DIR "/tests/fixtures/photo_cmyk.jpg");
  ASSERT_EQ(jpeg.Width(), 40);
  // In the order of the command above, each 8 pixels wide and read at its centre.
  const TColor colours[] = {clRed, clLime, clBlue, clWhite, clBlack};
  for (size_t i = 0; i < std::size(colours); ++i) {
    const TColor c = jpeg.Bitmap().Canvas().Pixels(int(i) * 8 + 4, 4);
    EXPECT_NEAR(GetRValue(c), GetRValue(colours[i]), 4) << i;
    EXPECT_NEAR(GetGValue(c), GetGValue(colours[i]), 4) << i;
    EXPECT_NEAR(GetBValue(c), GetBValue(colours[i]), 4) << i;
  }
}

TEST(Picture, HoldsACopyAndReportsEveryChange) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &picture);
    ++changes;
  };
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Width(), 0);

  TBitmap bitmap(5, 4);
  picture.SetGraphic(&bitmap);
  // Resizing the original must neither change the picture nor be reported by it, because the
  // picture holds its own copy.
  bitmap.SetSize(9, 9);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.Height(), 4);

  // The cast holds because the picture was given a TBitmap. The held copy's change has to reach
  // the picture's own OnChange, with the picture as sender.
  static_cast<TBitmap*>(picture.Graphic())->SetSize(7, 3); // the held graphic changes itself
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(picture.Width(), 7);

  TJPEGImage jpeg;
  const std::vector<uint8_t> bytes = Fixture();
  jpeg.LoadFromBytes(bytes.data(), bytes.size());
  TPicture other;
  other.SetGraphic(&jpeg);
  // The copy keeps the class of the graphic it was made from, although the picture held a bitmap
  // before, and it is an object of its own: changing one picture leaves the other alone.
  picture.Assign(&other);
  EXPECT_EQ(changes, 3);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_TRUE(picture.Graphic()->ClassNameIs("TJPEGImage"));
  EXPECT_NE(picture.Graphic(), other.Graphic());
  EXPECT_EQ(picture.Width(), 48);

  // Null empties the picture. That counts as a change, and the size goes back to 0.
  picture.SetGraphic(nullptr);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(picture.Height(), 0);
}

// ---------------------------------------------------------------------------------------------
// Text

void UseTextFont(TCanvas& canvas) {
  canvas.Font().SetName("Tahoma");
  canvas.Font().SetHeight(-11);
  canvas.Font().SetColor(clBlack);
}

TEST(CanvasText, DrawsSomethingInsideItsClipAndNothingOutside) {
  const TPoint origin{10, 4};
  const TRect clip = Rect(14, 8, 60, 30); // surface coordinates
  const struct {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    // TextRect is bound by its rectangle and by the clip: Rect(6, 2, 30, 12) moved by the origin
    // is Rect(16, 6, 40, 16), and the clip takes off its top two rows.
    TRect Allowed; // surface coordinates
  } cases[] = {
      {"TextOut", [](TCanvas& c) { c.TextOut(2, 4, "Wide text that runs past the clip"); }, clip},
      {"TextRect", [](TCanvas& c) { c.TextRect(Rect(6, 2, 30, 12), 2, 4, "Wide text runs past"); },
       Rect(16, 8, 40, 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto back = Filled(120, 40, clWhite);
    TCanvas canvas;
    canvas.Attach(back->Surface(), origin, clip);
    UseTextFont(canvas);
    // With a clear brush only the letters change pixels, so what is counted is ink and not a
    // filled cell.
    canvas.Brush().SetStyle(bsClear);
    c.Draw(canvas);
    int inside = 0, outside = 0, notOpaque = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool changed = back->Canvas().Pixels(x, y) != clWhite;
        (c.Allowed.Contains({x, y}) ? inside : outside) += changed;
        // Blending the soft edges of letters must leave the fourth byte opaque.
        notOpaque += back->ScanLine(y)[x * 4 + 3] != 255;
      }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(notOpaque, 0);
  }
}

TEST(CanvasText, AtScaleTwoTheLettersAreTwiceAsLarge) {
  // The ink's height in surface pixels, at scale 1 and 2: letters drawn twice as large, not
  // enlarged pixels (whose edges would all come in pairs).
  auto ink = [](int scale) {
    const auto back = Filled(200, 60, clWhite);
    TCanvas canvas;
    canvas.Attach(back->Surface(), {0, 0}, back->Surface().BoundsRect(), scale);
    UseTextFont(canvas);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(2, 2, "Hg");
    // Starting inside out makes a text that left no ink measure -60, which fails the check that
    // the height is above 5.
    int top = 60, bottom = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x)
        if (back->Canvas().Pixels(x, y) != clWhite) {
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
        }
    return bottom - top;
  };
  const int one = ink(1), two = ink(2);
  EXPECT_GT(one, 5);
  // Letters are fitted to the pixels anew at each size, so the larger ones need not be exactly
  // twice as high.
  EXPECT_NEAR(two, 2 * one, 3);
}

TEST(CanvasText, SolidBrushFillsTheTextCell) {
  const auto back = Filled(60, 30, clWhite);
  TCanvas& canvas = back->Canvas();
  UseTextFont(canvas);
  canvas.Brush().SetColor(clRed);
  canvas.TextOut(5, 6, "Hg");
  const TRect cell = Bounds(5, 6, canvas.TextWidth("Hg"), canvas.TextHeight("Hg"));
  int red = 0, darker = 0, foreign = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor c = canvas.Pixels(x, y);
      // On a red cell, black letters with soft edges give shades with no green or blue. Either one
      // would mean that the letters were blended with the white underneath, or drawn with coloured
      // fringes.
      if (!cell.Contains({x, y})) {
        foreign += c != clWhite;
      } else if (GetGValue(c) != 0 || GetBValue(c) != 0) {
        ++foreign; // inside the cell only red blended with black may appear
      } else {
        (c == clRed ? red : darker) += 1;
      }
    }
  EXPECT_EQ(foreign, 0);
  EXPECT_GT(red, 0);
  EXPECT_GT(darker, 5);
}

TEST(CanvasText, MeasuresGrowWithTextAndFont) {
  // Attached to no surface: measuring must work before there is anything to draw on.
  TCanvas canvas;
  UseTextFont(canvas);
  EXPECT_EQ(canvas.TextWidth(""), 0);
  EXPECT_LT(canvas.TextWidth("W"), canvas.TextWidth("WW"));
  const int small = canvas.TextHeight("Hg");
  EXPECT_GE(small, 11);
  canvas.Font().SetHeight(-22);
  EXPECT_GE(canvas.TextHeight("Hg"), 2 * small - 2);
}

// A font is never taller than the largest a font may be, whatever its height holds: the text is
// measured as at the largest of the same sign.
TEST(CanvasText, AHeightBeyondTheLargestIsMeasuredAsTheLargest) {
  auto height = [](int fontHeight) {
    TCanvas canvas;
    UseTextFont(canvas);
    canvas.Font().SetHeight(fontHeight);
    return canvas.TextExtent("Hg");
  };
  const int most = TFont::MaxHeight;
  const struct {
    int Given, Measured;
  } cases[] = {{INT_MIN, -most}, {-most - 1, -most}, {most + 1, most}, {INT_MAX, most}};
  // INT_MIN has no positive counterpart in an int, so a limit that negated the height first would
  // overflow. The sign is kept because positive and negative heights are compared each with their
  // own largest.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Given);
    EXPECT_EQ(height(c.Given).Height, height(c.Measured).Height);
    EXPECT_EQ(height(c.Given).Width, height(c.Measured).Width);
  }
  // Without this, a measure that gave the same size for every height would pass the rows above.
  EXPECT_GT(height(-most).Height, height(-most / 2).Height);
}

// The set-up script installs the stand-ins, not the classic faces themselves.
TEST(CanvasText, AFaceThatIsNotInstalledIsSetInTheFontThatStandsInForIt) {
  const QStringList installed = QFontDatabase::families();
  const struct {
    const char* face;
    const char* family; // what the text is set in when the face is not installed
  } cases[] = {
      {"MS Sans Serif", "Liberation Sans"}, // metric-compatible, where fontconfig would pick DejaVu
      {"tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"No Such Face", "No Such Face"}, // left to Qt's own fallback
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const bool faceInstalled = installed.contains(c.face, Qt::CaseInsensitive);
    ASSERT_TRUE(faceInstalled || std::string(c.face) == "No Such Face" ||
                installed.contains(c.family));
    const QString expected = faceInstalled ? QString(c.face) : QString(c.family);
    EXPECT_EQ(InstalledFamily(c.face), expected);

    TCanvas canvas;
    canvas.Font().SetName(c.face);
    canvas.Font().SetHeight(-13);
    // The same text measured by Qt directly at 13 pixels, the size that a height of -13 asks for.
    // Equal widths show that the canvas really uses the family, beyond merely naming it.
    QFont font(expected);
    font.setPixelSize(13);
    EXPECT_EQ(canvas.TextWidth("Settings Program"),
              QFontMetrics(font).horizontalAdvance("Settings Program"));
  }
}

TEST(CanvasText, WithoutABackendTextRaises) {
  // Takes the backend out when built and puts it back when the test ends, however it ends. Without
  // that, each later test of text would raise.
  struct Restore {
    std::unique_ptr<TTextBackend> Saved = SetTextBackend(nullptr);
    ~Restore() { SetTextBackend(std::move(Saved)); }
  } restore;
  const auto back = Filled(10, 10, clWhite);
  EXPECT_THROW(back->Canvas().TextWidth("x"), Exception);
  EXPECT_THROW(back->Canvas().TextOut(0, 0, "x"), Exception);
  // TextOut must raise before it fills the text cell, so that a failed call leaves the surface as
  // it was.
  EXPECT_EQ(back->Canvas().Pixels(0, 0), clWhite);
}

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  // Must come before the application object, which picks its platform plugin when it is built. The
  // offscreen one needs no display; a value already set in the environment is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's fonts need this object, so it is made before the text backend is installed and lives
  // until the tests have run.
  QGuiApplication app(argc, argv);
  InstallQtText();
  // Google Test takes its own options out of argc and argv, after Qt has taken out its own.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
