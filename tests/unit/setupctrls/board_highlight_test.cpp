#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setupctrls.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"

namespace jumpersetup {

namespace {

using Probe = TBoardHighlightProbe;

constexpr uint32_t kWhite = 0xFFFFFFFF; // opaque, as every pixel

// The whole 32-bit pixel, byte 3 included.
uint32_t Pixel(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + 4 * x;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The ring's coordinates as defined: step 2 / (n - 1) and coordinate i * step - 1, each a float.
float Coord(int i, int n) {
  return float(i * double(float(2.0 / (n - 1))) - 1.0);
}
float Dist(int c, int r, int w, int h) {
  const double x = Coord(c, w), y = Coord(r, h);
  return float(x * x + y * y);
}

// A pixel blended toward colour with strength h: k = h * alpha, m = 1 - k (floats), each channel
// the nearest integer to P * m + C * k, halves to even.
uint32_t Blend(uint32_t p, TColor colour, float h, float alpha) {
  const float k = float(double(h) * alpha), m = float(1.0 - k);
  const int glow[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  uint32_t out = p & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const double v = double((p >> (8 * i)) & 255) * m + glow[i] * double(k);
    out |= uint32_t(std::nearbyint(v)) << (8 * i);
  }
  return out;
}

// Every pixel of an image, byte 3 included, row by row.
std::vector<uint32_t> PixelsOf(const TBitmap& b) {
  std::vector<uint32_t> all;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      all.push_back(Pixel(b, x, y));
  return all;
}

// A picture in which every pixel differs from its neighbours.
TColor Gradient(int x, int y) {
  return RGB(2 * x + 7, 3 * y + 5, (x * 5 + y * 11) & 255);
}

std::unique_ptr<TBitmap> GradientBitmap(int w, int h) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bitmap->Canvas().SetPixel(x, y, Gradient(x, y));
  return bitmap;
}

struct TypeLook {
  const char* name;
  bool setType; // false: the constructor's type, as when none is stored
  THighlightType type;
  TColor colour;
  float plain, lit, hot;
};
const TypeLook kLooks[] = {
    {"unset", false, htSettings, TColor(0x0000FFFF), 0.5f, 0.75f, 1.0f},
    {"options", true, htOptions, TColor(0x00FF0000), 0.25f, 0.5f, 1.0f},
    {"settings", true, htSettings, TColor(0x0000FFFF), 0.5f, 0.75f, 1.0f},
    {"calibration", true, htCalibration, TColor(0x000000FF), 0.5f, 0.75f, 1.0f},
};

// A board image showing the gradient picture at its own size, with highlights on it.
struct BoardHighlightFixture : testing::Test {
  std::unique_ptr<TBoardImage> board = std::make_unique<TBoardImage>(nullptr);
  TBitmap surface;

  BoardHighlightFixture() {
    board->SetCenterOnForm(false);
    board->Picture()->SetGraphic(GradientBitmap(140, 90));
  }
  // A circle of the card's clock and, over its right part, one of its output terminations.
  std::pair<TBoardHighlight*, TBoardHighlight*> AddOverlappingPair() {
    return {AddHighlight(20, 10, 32, 18), AddHighlight(40, 14, 14, 22)};
  }
  TBoardHighlight* AddHighlight(int left, int top, int w = 65, int h = 65) {
    auto* highlight = new TBoardHighlight(board.get());
    highlight->SetParent(board.get());
    highlight->SetBounds(left, top, w, h);
    return highlight;
  }
  void PaintBoard() {
    surface.SetSize(board->Width(), board->Height());
    board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
  }
  // Pixels of the painted surface over the highlight that differ from image.
  int Differences(const TBoardHighlight& h, const TBitmap& image) const {
    int n = 0;
    for (int y = 0; y < h.Height(); ++y)
      for (int x = 0; x < h.Width(); ++x)
        n += Pixel(surface, h.Left() + x, h.Top() + y) != Pixel(image, x, y);
    return n;
  }
};

} // namespace

TEST(BoardHighlight, ConstructionGivesTheDeclaredStart) {
  TBoardHighlight h(nullptr);
  EXPECT_EQ(h.Width(), 65);
  EXPECT_EQ(h.Height(), 65);
  EXPECT_TRUE(h.HasStyle(csReplicatable));
  EXPECT_FALSE(h.HasStyle(csOpaque));
  EXPECT_TRUE(h.CreatePopup());
  EXPECT_EQ(h.HighlightType(), htSettings);
  EXPECT_EQ(h.Title(), "");
  EXPECT_EQ(h.RadioPanel(), nullptr);
  EXPECT_FALSE(Probe::Prepared(h));
}

TEST_F(BoardHighlightFixture, EachTypeRingsInItsColourAndStrengths) {
  for (const TypeLook& look : kLooks) {
    SCOPED_TRACE(look.name);
    TBoardHighlight* h = AddHighlight(30, 12);
    if (look.setType) h->SetHighlightType(look.type);
    EXPECT_EQ(h->HighlightType(), look.type);
    PaintBoard();
    const TBitmap &plain = Probe::Plain(*h), &lit = Probe::LitImage(*h), &hot = Probe::Hot(*h);
    auto bg = [&](int x, int y) { return ColorToPixel(Gradient(30 + x, 12 + y)); };
    // Centre: the flat inner level, undoubled in the hot image too.
    EXPECT_EQ(Pixel(plain, 32, 32), Blend(bg(32, 32), look.colour, 0.16f, look.plain));
    EXPECT_EQ(Pixel(lit, 32, 32), Blend(bg(32, 32), look.colour, 0.16f, look.lit));
    EXPECT_EQ(Pixel(hot, 32, 32), Blend(bg(32, 32), look.colour, 0.16f, look.hot));
    // Radius 0.875 on all four axes: the peak, and the white core of the hot image.
    for (auto [x, y] : {std::pair{60, 32}, {4, 32}, {32, 60}, {32, 4}}) {
      EXPECT_EQ(Pixel(plain, x, y), Blend(bg(x, y), look.colour, 1.0f, look.plain))
          << x << "," << y;
      EXPECT_EQ(Pixel(lit, x, y), Blend(bg(x, y), look.colour, 1.0f, look.lit)) << x << "," << y;
      EXPECT_EQ(Pixel(hot, x, y), kWhite) << x << "," << y;
    }
    // Radii 0.8125 and 0.9375: profile 1 - 0.0625 * 8 = 0.5, doubled to 1 in the hot image.
    for (int x : {58, 62}) {
      EXPECT_EQ(Pixel(plain, x, 32), Blend(bg(x, 32), look.colour, 0.5f, look.plain)) << x;
      EXPECT_EQ(Pixel(hot, x, 32), Blend(bg(x, 32), look.colour, 1.0f, look.hot)) << x;
    }
    // Radius 0.84375: profile 1 - 0.03125 * 8 = 0.75; hot folds 1.5 back to 0.5 from white.
    EXPECT_EQ(Pixel(lit, 59, 32), Blend(bg(59, 32), look.colour, 0.75f, look.lit));
    EXPECT_EQ(Pixel(hot, 59, 32), Blend(kWhite, look.colour, 0.5f, look.hot));
    delete h;
  }
}

TEST(HighlightShadeGlow, PixelsOnOrOutsideTheEllipseKeepTheBackground) {
  // Sizes of the card's circles, the default and the smallest with a step.
  const struct { int w, h; } sizes[] = {{65, 65}, {14, 22}, {22, 14}, {32, 18}, {2, 2}};
  for (auto [w, h] : sizes) {
    for (bool hot : {false, true}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << (hot ? " hot" : ""));
      auto bitmap = GradientBitmap(w, h);
      auto original = GradientBitmap(w, h);
      ShadeGlow(*bitmap, w - 1, h - 1, 1.0f, TColor(0x0000FFFF), hot);
      for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        ASSERT_GE(Dist(x, y, w, h), 1.0f); // the corners are among the pixels checked
      int outside = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (Dist(x, y, w, h) >= 1.0f) {
            ++outside;
            EXPECT_EQ(Pixel(*bitmap, x, y), Pixel(*original, x, y)) << x << "," << y;
          }
      EXPECT_GE(outside, 4);
    }
  }
}

// One pixel as the shading steps define it: floats exactly where a step rounds, doubles elsewhere.
uint32_t DefinedPixel(uint32_t p, int c, int r, int w, int h, float alpha, TColor colour,
                      bool hot) {
  const float d = Dist(c, r, w, h);
  if (d >= 1.0f) return p;
  float strength = 0.16f;
  if (!(d < 0.5929)) {
    const float radius = float(std::sqrt(double(d)));
    strength = float(1.0 - std::fabs(radius - 0.875) * 8.0);
    if (hot && 2 * strength > 1) {
      p = kWhite;
      strength = float(2.0 - 2 * strength);
    } else if (hot) {
      strength = 2 * strength;
    }
  }
  return Blend(p, colour, strength, alpha);
}

TEST(HighlightShadeGlow, EveryPixelFollowsTheDefinedSteps) {
  // At 61 and 69 some channels change when x, y, d or h is carried in double instead of being
  // rounded to a float; 14 x 22 and 32 x 18 are circles of the card.
  const struct { int w, h; } sizes[] = {{65, 65}, {61, 61}, {69, 69}, {14, 22}, {32, 18}};
  for (auto [w, h] : sizes)
    for (float alpha : {0.25f, 0.5f, 0.75f, 1.0f})
      for (bool hot : {false, true}) {
        auto bitmap = GradientBitmap(w, h);
        ShadeGlow(*bitmap, w - 1, h - 1, alpha, TColor(0x0000FFFF), hot);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const uint32_t p = ColorToPixel(Gradient(x, y));
            wrong +=
                Pixel(*bitmap, x, y) != DefinedPixel(p, x, y, w, h, alpha, TColor(0x0000FFFF), hot);
          }
        EXPECT_EQ(wrong, 0) << w << "x" << h << " alpha " << alpha << (hot ? " hot" : "");
      }
}

TEST(HighlightShadeGlow, TheHotCoreIsWhiteWhateverTheAlphaAndClearsByteThree) {
  for (float alpha : {0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    TBitmap bitmap(65, 65);
    for (int y = 0; y < 65; ++y)
      for (int x = 0; x < 65; ++x) {
        bitmap.Canvas().SetPixel(x, y, Gradient(x, y));
        bitmap.ScanLine(y)[4 * x + 3] = 0x5A; // an unseen byte the shading must keep
      }
    const uint32_t centre = Pixel(bitmap, 32, 32);
    ShadeGlow(bitmap, 64, 64, alpha, TColor(0x00FF0000), true);
    EXPECT_EQ(Pixel(bitmap, 60, 32), kWhite) << alpha;
    EXPECT_EQ(Pixel(bitmap, 32, 4), kWhite) << alpha;
    EXPECT_EQ(Pixel(bitmap, 32, 32), Blend(centre, TColor(0x00FF0000), 0.16f, alpha)) << alpha;
    EXPECT_EQ(Pixel(bitmap, 32, 32) >> 24, 0x5Au);
  }
}

TEST(HighlightShadeGlow, ChannelHalvesRoundToTheEvenNeighbour) {
  // Hot, radius 0.84375: from white with k = m = 0.5, so each channel is (255 + C) / 2.
  // Colour R 2, G 4, B 1: red 128.5 -> 128, green 129.5 -> 130, blue 128 exactly.
  TBitmap bitmap(65, 65);
  ShadeGlow(bitmap, 64, 64, 1.0f, RGB(2, 4, 1), true);
  EXPECT_EQ(Pixel(bitmap, 59, 32), 0xFF808280u);
}

TEST(HighlightShadeGlow, OnePixelAxesLieOnTheRingsCentreLineAndEmptyOnesShadeNothing) {
  const TColor colour = TColor(0x000000FF);
  const uint32_t bg = ColorToPixel(Gradient(0, 0));
  struct Case {
    int w, h; // bitmap size; A = w - 1, B = h - 1
    int x, y; // pixel looked at
    bool hot;
    uint32_t expected;
  } cases[] = {
      {1, 1, 0, 0, false, Blend(bg, colour, 0.16f, 0.5f)}, // the centre: flat level
      {1, 65, 0, 32, false, Blend(bg, colour, 0.16f, 0.5f)},
      {1, 65, 0, 60, true, kWhite}, // y = 0.875 on the axis
      {1, 65, 0, 0, true, bg},      // y = -1: on the ellipse
      {65, 1, 60, 0, true, kWhite},
      {65, 1, 0, 0, false, bg},
      {65, 1, 58, 0, false, Blend(bg, colour, 0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    TBitmap bitmap(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        bitmap.Canvas().SetPixel(x, y, Gradient(0, 0));
    ShadeGlow(bitmap, c.w - 1, c.h - 1, 0.5f, colour, c.hot);
    EXPECT_EQ(Pixel(bitmap, c.x, c.y), c.expected)
        << c.w << "x" << c.h << " at " << c.x << "," << c.y;
  }
  // Width or height 0: A or B is -1 and no pixel is shaded.
  for (auto [a, b] : {std::pair{-1, 4}, {4, -1}}) {
    auto bitmap = GradientBitmap(5, 5);
    ShadeGlow(*bitmap, a, b, 1.0f, colour, true);
    auto original = GradientBitmap(5, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Pixel(*bitmap, x, y), Pixel(*original, x, y));
  }
}

TEST_F(BoardHighlightFixture, AOnePixelWideHighlightPaintsItsCentreLine) {
  TBoardHighlight* h = AddHighlight(40, 10, 1, 65);
  PaintBoard();
  EXPECT_EQ(Pixel(surface, 40, 10 + 60),
            Blend(ColorToPixel(Gradient(40, 70)), TColor(0x0000FFFF), 1.0f, 0.5f));
  EXPECT_EQ(Pixel(surface, 40, 10), ColorToPixel(Gradient(40, 10)));
  EXPECT_EQ(Differences(*h, Probe::Plain(*h)), 0);
}

TEST(BoardHighlightTitle, CaptionDropsEveryAmpersand) {
  const std::pair<std::string, std::string> cases[] = {{"Clock &Rate", "Clock Rate"},
                                                       {"&&Output", "Output"},
                                                       {"a&&&b&", "ab"},
                                                       {"", ""},
                                                       {"Plain", "Plain"}};
  for (const auto& [title, caption] : cases)
    EXPECT_EQ(TitleToCaption(title), caption) << title;
}

TEST(BoardHighlightTitle, IdentKeepsLettersDigitsAndUnderscores) {
  const std::pair<std::string, std::string> cases[] = {
      {"&Output Termination", "OutputTermination"},
      {"&Input Termination", "InputTermination"},
      {"Clock &Rate", "ClockRate"},
      {"", ""},
      {"_Valid1", "_Valid1"},     // already an identifier: unchanged
      {"12 Volt-Out", "VoltOut"}, // leading digits go too
      {"a1 2_b", "a12_b"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "Gre"}, // only ASCII letters count
      {"&& 42", ""},
  };
  for (const auto& [title, ident] : cases)
    EXPECT_EQ(TitleToIdent(title), ident) << title;
}

TEST(BoardHighlightTitle, TheWriterDerivesCaptionAndIdent) {
  TBoardHighlight h(nullptr);
  h.SetTitle("Clock &Rate");
  EXPECT_EQ(h.Title(), "Clock &Rate");
  EXPECT_EQ(Probe::PopupCaption(h), "Clock Rate");
  EXPECT_EQ(Probe::TitleIdent(h), "ClockRate");
}

TEST_F(BoardHighlightFixture, ImagesAreRenderedFromWhatTheParentPaintedBeneath) {
  TBoardHighlight* first = AddHighlight(20, 10);
  TBoardHighlight* second = AddHighlight(50, 10); // overlaps the right part of the first
  PaintBoard();
  const TBitmap& plain = Probe::Plain(*first);
  EXPECT_EQ(Pixel(plain, 0, 0), ColorToPixel(Gradient(20, 10)));
  EXPECT_EQ(Pixel(plain, 64, 64), ColorToPixel(Gradient(84, 74)));
  EXPECT_EQ(Pixel(plain, 32, 32),
            Blend(ColorToPixel(Gradient(52, 42)), TColor(0x0000FFFF), 0.16f, 0.5f));
  // The second takes the first's ring as its background: board (80, 42) is the first's peak and
  // lies in the second's inner disc.
  EXPECT_EQ(Pixel(Probe::Plain(*second), 30, 32),
            Blend(Pixel(plain, 60, 32), TColor(0x0000FFFF), 0.16f, 0.5f));
  EXPECT_EQ(Differences(*second, Probe::Plain(*second)), 0);
}

TEST_F(BoardHighlightFixture, AtEveryZoomTheRingsFollowTheDefinitionOverThePhotographAsShown) {
  TBoardHighlight *first, *second;
  std::tie(first, second) = AddOverlappingPair();
  PaintBoard();
  TBitmap actual;
  actual.Assign(Probe::Plain(*first));
  struct Row {
    double zoom;
    TRect first, second;
  } rows[] = {
      {0.5, Bounds(10, 5, 16, 9), Bounds(20, 7, 7, 11)},
      {1.5, Bounds(30, 15, 48, 27), Bounds(60, 21, 21, 33)},
      {2, Bounds(40, 20, 64, 36), Bounds(80, 28, 28, 44)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zoom);
    board->SetZoom(row.zoom);
    // The photograph as the board shows it at this zoom, with no circle over it.
    first->SetVisible(false);
    second->SetVisible(false);
    PaintBoard();
    TBitmap photo;
    photo.Assign(surface);
    first->SetVisible(true);
    second->SetVisible(true);
    PaintBoard();
    ASSERT_EQ(first->BoundsRect(), row.first);
    ASSERT_EQ(second->BoundsRect(), row.second);
    // Under the second lies the photograph and, where they overlap, the first's plain ring.
    auto under = [&](const TBoardHighlight& h, int x, int y) {
      const TPoint at{h.Left() + x, h.Top() + y};
      if (&h == second && first->BoundsRect().Contains(at))
        return Pixel(Probe::Plain(*first), at.X - first->Left(), at.Y - first->Top());
      return Pixel(photo, at.X, at.Y);
    };
    for (TBoardHighlight* h : {first, second}) {
      const struct {
        const TBitmap& image;
        float alpha;
        bool hot;
      } images[] = {{Probe::Plain(*h), 0.5f, false},
                    {Probe::LitImage(*h), 0.75f, false},
                    {Probe::Hot(*h), 1.0f, true}};
      for (const auto& image : images) {
        ASSERT_EQ(image.image.Width(), h->Width());
        ASSERT_EQ(image.image.Height(), h->Height());
        int wrong = 0;
        for (int y = 0; y < h->Height(); ++y)
          for (int x = 0; x < h->Width(); ++x)
            wrong += Pixel(image.image, x, y) != DefinedPixel(under(*h, x, y), x, y, h->Width(),
                                                              h->Height(), image.alpha,
                                                              TColor(0x0000FFFF), image.hot);
        EXPECT_EQ(wrong, 0) << (h == first ? "first" : "second") << " alpha " << image.alpha;
      }
    }
    EXPECT_EQ(Differences(*second, Probe::Plain(*second)), 0); // the one on top, as painted
  }
  // Back at actual size, the rings of the first paint, as they were, though the first now lies
  // over the second (as an active popup's group is brought to the front).
  first->BringToFront();
  board->SetZoom(1);
  PaintBoard();
  EXPECT_EQ(PixelsOf(Probe::Plain(*first)), PixelsOf(actual));
}

TEST_F(BoardHighlightFixture, ABoardStartedZoomedShowsAtActualSizeTheRingsOfOneStartedThere) {
  TBoardHighlight *first, *second;
  std::tie(first, second) = AddOverlappingPair();
  board->SetZoom(1.5);
  PaintBoard();
  board->SetZoom(1);
  PaintBoard();
  struct Scene : BoardHighlightFixture {
    void TestBody() override {}
  } plain; // another board, started at actual size
  TBoardHighlight *plainFirst, *plainSecond;
  std::tie(plainFirst, plainSecond) = plain.AddOverlappingPair();
  plain.PaintBoard();
  EXPECT_EQ(PixelsOf(Probe::Plain(*first)), PixelsOf(Probe::Plain(*plainFirst)));
  EXPECT_EQ(PixelsOf(Probe::Hot(*second)), PixelsOf(Probe::Hot(*plainSecond)));
  EXPECT_EQ(Differences(*second, Probe::Plain(*plainSecond)), 0);
  // Lit at a zoom, a circle shows its lit ring at that size.
  board->SetZoom(2);
  Probe::SetState(*second, true, false);
  PaintBoard();
  EXPECT_EQ(Probe::LitImage(*second).Width(), 28);
  EXPECT_EQ(Differences(*second, Probe::LitImage(*second)), 0);
}

TEST_F(BoardHighlightFixture, OnAScreenOfTwiceTheDensityTheFinerPhotographAndRingsAreShown) {
  TBoardHighlight *first, *second;
  std::tie(first, second) = AddOverlappingPair();
  PaintBoard();
  TBitmap actual;
  actual.Assign(Probe::Plain(*second));
  auto paintTwice = [&] {
    surface.SetSize(2 * board->Width(), 2 * board->Height());
    board->PaintWindow(surface.Surface(), Rect(0, 0, surface.Width(), surface.Height()), 2);
  };
  auto fine = std::make_unique<TBitmap>(280, 180);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 280; ++x)
      fine->Canvas().SetPixel(x, y, RGB((x * 5 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
  TPicture twice;
  twice.SetGraphic(std::move(fine));
  board->SetPicture2x(&twice);
  const TBitmap& photo = *static_cast<const TBitmap*>(board->Picture2x()->Graphic());
  paintTwice();
  // The finer photograph pixel for pixel, the rings shaded at twice the size over it (and over
  // the first's ring, where the second lies on it).
  int wrong = 0;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      if (!first->BoundsRect().Contains({x / 2, y / 2}) &&
          !second->BoundsRect().Contains({x / 2, y / 2}))
        wrong += Pixel(surface, x, y) != Pixel(photo, x, y);
  EXPECT_EQ(wrong, 0);
  for (TBoardHighlight* h : {first, second}) {
    const TBitmap& plain = Probe::Plain(*h);
    ASSERT_EQ(plain.Width(), 2 * h->Width());
    ASSERT_EQ(plain.Height(), 2 * h->Height());
    wrong = 0;
    for (int y = 0; y < plain.Height(); ++y)
      for (int x = 0; x < plain.Width(); ++x) {
        const TPoint at{2 * h->Left() + x, 2 * h->Top() + y};
        const TRect below = Bounds(2 * first->Left(), 2 * first->Top(), 64, 36);
        const uint32_t under =
            h == second && below.Contains(at)
                ? Pixel(Probe::Plain(*first), at.X - below.Left, at.Y - below.Top)
                : Pixel(photo, at.X, at.Y);
        wrong += Pixel(plain, x, y) != DefinedPixel(under, x, y, plain.Width(), plain.Height(),
                                                    0.5f, TColor(0x0000FFFF), false);
      }
    EXPECT_EQ(wrong, 0) << (h == first ? "first" : "second");
  }
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 28; ++x)
      wrong += Pixel(surface, 80 + x, 28 + y) != Pixel(Probe::Plain(*second), x, y);
  EXPECT_EQ(wrong, 0);
  // Back on a screen of the usual density, the first paint's rings.
  PaintBoard();
  EXPECT_EQ(PixelsOf(Probe::Plain(*second)), PixelsOf(actual));
  EXPECT_EQ(Differences(*second, actual), 0);
  // Without a finer photograph, the photograph is enlarged smoothly: not each pixel made four.
  board->SetPicture2x(nullptr);
  paintTwice();
  int blended = 0;
  for (int y = 0; y < surface.Height(); y += 7)
    for (int x = 0; x < surface.Width(); x += 7)
      blended += !first->BoundsRect().Contains({x / 2, y / 2}) &&
                 !second->BoundsRect().Contains({x / 2, y / 2}) &&
                 Pixel(surface, x, y) != ColorToPixel(Gradient(x / 2, y / 2));
  EXPECT_GT(blended, 100);
}

TEST_F(BoardHighlightFixture, EachPairOfStateFlagsShowsItsImage) {
  TBoardHighlight* h = AddHighlight(20, 10);
  PaintBoard();
  enum Shown { plain, lit, hot };
  const struct {
    bool lit, active;
    Shown shown;
  } cases[] = {{false, false, plain}, {true, false, lit}, {false, true, lit}, {true, true, hot}};
  const TBitmap* images[] = {&Probe::Plain(*h), &Probe::LitImage(*h), &Probe::Hot(*h)};
  // The three differ at the ring's peak, so showing the wrong one cannot pass.
  ASSERT_NE(Pixel(*images[0], 60, 32), Pixel(*images[1], 60, 32));
  ASSERT_NE(Pixel(*images[1], 60, 32), Pixel(*images[2], 60, 32));
  for (const auto& c : cases) {
    Probe::SetState(*h, c.lit, c.active);
    PaintBoard();
    EXPECT_EQ(Differences(*h, *images[c.shown]), 0) << c.lit << c.active;
  }
}

TEST_F(BoardHighlightFixture, ARunTimeChangeRepaintsWithTheFirstPaintsImages) {
  TBoardHighlight* h = AddHighlight(20, 10);
  PaintBoard();
  TBitmap first;
  first.Assign(Probe::Plain(*h));
  h->SetHighlightType(htCalibration);
  board->Picture()->SetGraphic(std::make_unique<TBitmap>(140, 90)); // a black picture now
  PaintBoard();
  EXPECT_EQ(Differences(*h, first), 0);                   // still yellow over the old picture
  EXPECT_EQ(Pixel(surface, 0, 0), ColorToPixel(clBlack)); // while the board did repaint
}

TEST_F(BoardHighlightFixture, InTheDesignerEveryPaintRendersAndTheMenuIsLeftAlone) {
  TMainMenu menu(nullptr);
  board->SetMenu(&menu);
  TBoardHighlight* h = AddHighlight(20, 10);
  board->SetDesigning(true);
  PaintBoard();
  const uint32_t bg = ColorToPixel(Gradient(80, 42));
  EXPECT_EQ(Pixel(surface, 80, 42), Blend(bg, TColor(0x0000FFFF), 1.0f, 0.5f));
  h->SetHighlightType(htCalibration);
  PaintBoard();
  EXPECT_EQ(Pixel(surface, 80, 42), Blend(bg, TColor(0x000000FF), 1.0f, 0.5f));
  EXPECT_FALSE(Probe::Prepared(*h));
  EXPECT_EQ(Probe::BoardMenu(*h), nullptr);
}

namespace {
class TOtherBoard : public TBoardImage {
  T_CLASS(TOtherBoard)
public:
  using TBoardImage::TBoardImage;
};
} // namespace

TEST(BoardHighlight, TheFirstPaintTakesTheMenuOfABoardImageParentOnly) {
  TMainMenu menu(nullptr);
  auto board = std::make_unique<TBoardImage>(nullptr);
  auto derived = std::make_unique<TOtherBoard>(nullptr);
  auto panel = std::make_unique<TPanel>(nullptr);
  board->SetMenu(&menu);
  derived->SetMenu(&menu);
  const struct {
    const char* what;
    TWinControl* parent;
    TMainMenu* expected;
  } cases[] = {{"board image", board.get(), &menu},
               {"derived class", derived.get(), nullptr},
               {"panel", panel.get(), nullptr}};
  for (const auto& c : cases) {
    auto* h = new TBoardHighlight(c.parent);
    h->SetParent(c.parent);
    TBitmap surface(c.parent->Width(), c.parent->Height());
    c.parent->PaintWindow(surface.Surface(), surface.Surface().BoundsRect());
    EXPECT_TRUE(Probe::Prepared(*h)) << c.what;
    EXPECT_EQ(Probe::BoardMenu(*h), c.expected) << c.what;
  }
}

namespace {
class TCountingHighlight : public TBoardHighlight {
public:
  using TBoardHighlight::TBoardHighlight;
  void Invalidate() override { ++Invalidations; }
  int Invalidations = 0;
};
} // namespace

TEST(BoardHighlight, OnlyANewTypeInvalidates) {
  TCountingHighlight h(nullptr);
  h.SetHighlightType(htSettings);
  EXPECT_EQ(h.Invalidations, 0);
  h.SetHighlightType(htOptions);
  EXPECT_EQ(h.Invalidations, 1);
  h.SetHighlightType(htOptions);
  EXPECT_EQ(h.Invalidations, 1);
}

TEST(BoardHighlight, StoredDescriptionsCarryOnlyValuesOffTheirDefaults) {
  RegisterSetupCtrls();
  TForm form(nullptr);
  ReadComponent(&form, R"(object HighlightForm: TForm
  object BoardImage1: TBoardImage
    object Plain: TBoardHighlight
      Left = 52
      Top = 115
      Width = 14
      Height = 22
      RadioPanel = Panel1
      Title = '&Output Termination'
    end
    object Calib: TBoardHighlight
      CreatePopup = False
      HighlightType = htCalibration
    end
  end
  object Panel1: TRadioPanel
  end
end
)");
  auto* plain = dynamic_cast<TBoardHighlight*>(form.FindComponent("Plain"));
  auto* calib = dynamic_cast<TBoardHighlight*>(form.FindComponent("Calib"));
  ASSERT_TRUE(plain && calib);
  EXPECT_EQ(plain->HighlightType(), htSettings);
  EXPECT_TRUE(plain->CreatePopup());
  EXPECT_EQ(static_cast<TComponent*>(plain->RadioPanel()), form.FindComponent("Panel1"));
  EXPECT_EQ(Probe::PopupCaption(*plain), "Output Termination");
  EXPECT_EQ(plain->BoundsRect(), Bounds(52, 115, 14, 22));
  EXPECT_EQ(calib->HighlightType(), htCalibration);
  EXPECT_FALSE(calib->CreatePopup());

  const std::string written = WriteComponent(&form);
  const size_t split = written.find("object Calib");
  ASSERT_NE(split, std::string::npos) << written;
  const std::string plainText = written.substr(0, split), calibText = written.substr(split);
  EXPECT_EQ(plainText.find("HighlightType"), std::string::npos) << written;
  EXPECT_EQ(plainText.find("CreatePopup"), std::string::npos) << written;
  EXPECT_NE(plainText.find("Title = '&Output Termination'"), std::string::npos) << written;
  EXPECT_NE(plainText.find("RadioPanel = Panel1"), std::string::npos) << written;
  EXPECT_NE(calibText.find("HighlightType = htCalibration"), std::string::npos) << written;
  EXPECT_NE(calibText.find("CreatePopup = False"), std::string::npos) << written;
  EXPECT_EQ(calibText.find("Title"), std::string::npos) << written;
}

} // namespace jumpersetup
