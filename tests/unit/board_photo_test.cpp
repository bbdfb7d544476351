// The committed card photographs, the program's, the second card's of the tests and the example
// program's: their file format, that the generator still makes exactly these bytes, and that each
// picture shows a jumper header of the right kind under every circle.

#include "board_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

std::vector<std::uint8_t> ReadCommittedPhoto(const std::string& path) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libjpeg's default error handler ends the process, which fails the test loudly enough.
struct Decoder {
  jpeg_decompress_struct Info{};
  jpeg_error_mgr Errors{};
  explicit Decoder(const std::vector<std::uint8_t>& bytes) {
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&Info, TRUE);
  }
  ~Decoder() { jpeg_destroy_decompress(&Info); }
};

// The first start-of-frame marker, found by walking the marker segments.
int FirstFrameMarker(const std::vector<std::uint8_t>& b) {
  std::size_t i = 2; // after SOI
  while (i + 4 <= b.size() && b[i] == 0xFF) {
    const int marker = b[i + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return marker;
    i += 2 + std::size_t((b[i + 2] << 8) | b[i + 3]);
  }
  return -1;
}

struct Picture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;
  const std::uint8_t* At(int x, int y) const { return &Rgb[(std::size_t(y) * Width + x) * 3]; }
};

Picture Decode(const std::vector<std::uint8_t>& bytes) {
  Decoder d(bytes);
  d.Info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d.Info);
  Picture p{int(d.Info.output_width), int(d.Info.output_height), {}};
  p.Rgb.resize(std::size_t(p.Width) * p.Height * 3);
  while (d.Info.output_scanline < d.Info.output_height) {
    JSAMPROW row = &p.Rgb[std::size_t(d.Info.output_scanline) * p.Width * 3];
    jpeg_read_scanlines(&d.Info, &row, 1);
  }
  jpeg_finish_decompress(&d.Info);
  return p;
}

// Solder mask, bare or over copper: clearly green.
bool IsBoardGreen(const std::uint8_t* p) {
  return p[1] > p[0] + 30 && p[1] > p[2] + 20;
}
// Header plastic and jumper caps: dark and colourless, unlike board in shadow.
bool IsDark(const std::uint8_t* p) {
  return p[0] < 70 && p[1] < 70 && p[2] < 70 && p[1] < p[0] + 20;
}
// A header post's lit tip. Too small to keep its gold through the halved chroma, so: bright.
bool IsPost(const std::uint8_t* p) {
  return p[0] > 110 && p[1] > 110 && p[2] > 110;
}
// The broad gold fingers do keep their colour.
bool IsGold(const std::uint8_t* p) {
  return p[0] > 70 && p[0] > p[2] + 40 && p[1] > p[2] + 30;
}

enum class Kind { Ldo, Ldi, Clock };

struct Circle {
  const char* Name;
  Kind Type;
  int Left, Top, Width, Height;
};

// The program's twelve circles, whose rectangles must each lie over a header.
const std::vector<Circle> kFourPortCircles = {
    {"TermoutHighlight1", Kind::Ldo, 52, 115, 14, 22},
    {"TerminHighlight1", Kind::Ldi, 63, 64, 22, 14},
    {"ClockHighlight", Kind::Clock, 300, 77, 32, 18},
    {"TermoutHighlight0", Kind::Ldo, 52, 63, 14, 22},
    {"TerminHighlight0", Kind::Ldi, 62, 8, 22, 14},
    {"BoardHighlight1", Kind::Ldo, 52, 7, 14, 22},
    {"BoardHighlight2", Kind::Ldi, 62, 115, 22, 14},
    {"BoardHighlight3", Kind::Ldo, 178, 6, 14, 22},
    {"BoardHighlight4", Kind::Ldi, 189, 8, 22, 14},
    {"BoardHighlight5", Kind::Clock, 339, 77, 32, 18},
    {"BoardHighlight6", Kind::Clock, 377, 77, 32, 18},
    {"BoardHighlight7", Kind::Clock, 417, 77, 32, 18},
};

// The circles of the second card's description that stand over jumpers.
const std::vector<Circle> kEightPortCircles = {
    {"TermoutHighlight1", Kind::Ldo, 60, 20, 14, 22},
    {"TermoutHighlight2", Kind::Ldo, 60, 80, 14, 22},
    {"TermoutHighlight3", Kind::Ldo, 60, 140, 14, 22},
    {"TermoutHighlight4", Kind::Ldo, 60, 200, 14, 22},
    {"TerminHighlight1", Kind::Ldi, 84, 24, 22, 14},
    {"TerminHighlight2", Kind::Ldi, 84, 84, 22, 14},
    {"TerminHighlight3", Kind::Ldi, 84, 144, 22, 14},
    {"TerminHighlight4", Kind::Ldi, 84, 204, 22, 14},
    {"ClockHighlight1", Kind::Clock, 470, 70, 32, 18},
    {"ClockHighlight2", Kind::Clock, 560, 70, 32, 18},
    {"TxModeHighlight1", Kind::Clock, 470, 180, 32, 18},
    {"TxModeHighlight2", Kind::Clock, 560, 180, 32, 18},
    {"LoopbackHighlight", Kind::Ldi, 640, 180, 22, 14},
};

// The circles of the example program's description.
const std::vector<Circle> kTwoPortCircles = {
    {"TermoutHighlight1", Kind::Ldo, 52, 115, 14, 22},
    {"TermoutHighlight2", Kind::Ldo, 52, 63, 14, 22},
    {"TerminHighlight1", Kind::Ldi, 63, 64, 22, 14},
    {"TerminHighlight2", Kind::Ldi, 62, 8, 22, 14},
    {"ClockHighlight", Kind::Clock, 300, 77, 32, 18},
};

struct Card {
  const char* Path; // committed, in the source tree
  board::CardLayout (*Layout)();
  int Width, Height;
  const std::vector<Circle>& Circles;
};

const Card kCards[] = {
    {"assets/board.jpg", board::FourPortCard, 600, 206, kFourPortCircles},
    {"tests/fixtures/eight_port/board.jpg", board::EightPortCard, 800, 300, kEightPortCircles},
    {"examples/host/board.jpg", board::TwoPortCard, 460, 206, kTwoPortCircles},
};

struct Extent {
  int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1, Count = 0;
  int W() const { return X1 - X0 + 1; }
  int H() const { return Y1 - Y0 + 1; }
};

template <class Pred> Extent Find(const Picture& p, int x0, int y0, int x1, int y1, Pred pred) {
  Extent e;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pred(p.At(x, y))) {
        e.X0 = std::min(e.X0, x), e.Y0 = std::min(e.Y0, y);
        e.X1 = std::max(e.X1, x), e.Y1 = std::max(e.Y1, y);
        ++e.Count;
      }
  return e;
}

// The dark part (moulding or cap) nearest the rectangle's centre, as one 4-connected piece, so
// that a neighbouring header reaching into the rectangle does not count.
Extent DarkPieceAtCentre(const Picture& p, const Circle& c) {
  const int cx = c.Left + c.Width / 2, cy = c.Top + c.Height / 2;
  auto inside = [&](int x, int y) {
    return x >= c.Left && x < c.Left + c.Width && y >= c.Top && y < c.Top + c.Height;
  };
  int sx = -1, sy = -1;
  for (int r = 0; r <= 4 && sx < 0; ++r)
    for (int y = cy - r; y <= cy + r && sx < 0; ++y)
      for (int x = cx - r; x <= cx + r && sx < 0; ++x)
        if (IsDark(p.At(x, y))) sx = x, sy = y;
  Extent e;
  if (sx < 0) return e;
  std::vector<char> seen(std::size_t(c.Width) * c.Height, 0);
  std::vector<std::pair<int, int>> todo{{sx, sy}};
  seen[std::size_t(sy - c.Top) * c.Width + (sx - c.Left)] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    e.X0 = std::min(e.X0, x), e.Y0 = std::min(e.Y0, y);
    e.X1 = std::max(e.X1, x), e.Y1 = std::max(e.Y1, y);
    ++e.Count;
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : next) {
      if (!inside(n[0], n[1])) continue;
      char& s = seen[std::size_t(n[1] - c.Top) * c.Width + (n[0] - c.Left)];
      if (!s && IsDark(p.At(n[0], n[1]))) {
        s = 1;
        todo.push_back({n[0], n[1]});
      }
    }
  }
  return e;
}

TEST(BoardPhoto, CommittedFileIsBaselineJfifOfTheExpectedShape) {
  EXPECT_NEAR(double(ReadCommittedPhoto(kCards[0].Path).size()), 19750.0, 19750.0 * 0.15);
  for (const Card& card : kCards) {
    SCOPED_TRACE(card.Path);
    const std::vector<std::uint8_t> bytes = ReadCommittedPhoto(card.Path);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(FirstFrameMarker(bytes), 0xC0) << "baseline sequential DCT frame";

    Decoder d(bytes);
    const jpeg_decompress_struct& h = d.Info;
    EXPECT_TRUE(h.saw_JFIF_marker);
    EXPECT_EQ(h.JFIF_major_version, 1);
    EXPECT_EQ(h.JFIF_minor_version, 1);
    EXPECT_EQ(h.density_unit, 1);
    EXPECT_EQ(h.X_density, 1);
    EXPECT_EQ(h.Y_density, 1);
    EXPECT_EQ(h.data_precision, 8);
    EXPECT_FALSE(h.progressive_mode);
    EXPECT_FALSE(h.arith_code);
    EXPECT_EQ(h.image_width, unsigned(card.Width));
    EXPECT_EQ(h.image_height, unsigned(card.Height));
    ASSERT_EQ(h.num_components, 3);
    EXPECT_EQ(h.jpeg_color_space, JCS_YCbCr);
    const int sampling[3][2] = {{2, 2}, {1, 1}, {1, 1}};
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(h.comp_info[c].h_samp_factor, sampling[c][0]) << "component " << c;
      EXPECT_EQ(h.comp_info[c].v_samp_factor, sampling[c][1]) << "component " << c;
    }
  }
}

TEST(BoardPhoto, GeneratorReproducesTheCommittedBytes) {
  for (const Card& card : kCards) {
    const std::vector<std::uint8_t> committed = ReadCommittedPhoto(card.Path);
    const std::vector<std::uint8_t> rendered = board::PhotoJpeg(card.Layout());
    EXPECT_EQ(rendered.size(), committed.size()) << card.Path;
    EXPECT_TRUE(rendered == committed) << "regenerate " << card.Path << " with board_photo_gen";
  }
}

TEST(BoardPhoto, EveryCircleLiesOverAHeaderOfItsKind) {
  for (const Card& card : kCards) {
    const Picture p = Decode(ReadCommittedPhoto(card.Path));
    ASSERT_EQ(p.Width, card.Width);
    for (const Circle& c : card.Circles) {
      SCOPED_TRACE(std::string(card.Path) + ": " + c.Name);
      const int cx = c.Left + c.Width / 2, cy = c.Top + c.Height / 2;
      // The centre is header or cap, not bare board.
      const Extent green = Find(p, cx - 2, cy - 2, cx + 3, cy + 3, IsBoardGreen);
      EXPECT_EQ(green.Count, 0);
      // A dark moulding lies in the middle of the rectangle and is shaped like the header.
      const Extent dark = DarkPieceAtCentre(p, c);
      ASSERT_GT(dark.Count, c.Width * c.Height / 5);
      EXPECT_NEAR((dark.X0 + dark.X1) / 2.0, cx, 3.0);
      EXPECT_NEAR((dark.Y0 + dark.Y1) / 2.0, cy, 3.0);
      switch (c.Type) {
      case Kind::Ldo: // two pins standing
        EXPECT_GT(dark.H(), dark.W() * 3 / 2);
        break;
      case Kind::Ldi: // two pins lying
        EXPECT_GT(dark.W(), dark.H() * 3 / 2);
        break;
      case Kind::Clock: // three pins in a row
        EXPECT_GT(dark.W(), dark.H() * 2);
        break;
      }
    }
  }
}

TEST(BoardPhoto, JumperCapsShowBothSettings) {
  const Picture p = Decode(ReadCommittedPhoto(kCards[0].Path));
  // Posts show as bright tips along the header's middle line, clear of the silk outline around
  // it; a cap hides the posts it joins.
  auto postsIn = [&](int x0, int y0, int x1, int y1) {
    return Find(p, x0, y0, x1, y1, IsPost).Count;
  };
  int capped = 0, open = 0;
  for (const Circle& c : kFourPortCircles) {
    const int cx = c.Left + c.Width / 2, cy = c.Top + c.Height / 2;
    if (c.Type == Kind::Ldo)
      (postsIn(cx - 1, cy - 7, cx + 2, cy + 8) == 0 ? capped : open) += 1;
    else if (c.Type == Kind::Ldi)
      (postsIn(cx - 7, cy - 1, cx + 8, cy + 2) == 0 ? capped : open) += 1;
  }
  EXPECT_GT(capped, 0);
  EXPECT_GT(open, 0);

  // Clock headers: the X4 post always shows; exactly one header wears its cap on the X1 pair.
  int onX1 = 0;
  for (const Circle& c : kFourPortCircles) {
    if (c.Type != Kind::Clock) continue;
    SCOPED_TRACE(c.Name);
    const int cx = c.Left + c.Width / 2, cy = c.Top + c.Height / 2;
    EXPECT_GT(postsIn(cx + 6, cy - 1, cx + 12, cy + 2), 0);
    if (postsIn(cx - 12, cy - 1, cx + 4, cy + 2) == 0) ++onX1;
  }
  EXPECT_EQ(onX1, 1);
}

TEST(BoardPhoto, ShowsTheEdgeConnectorAndTheCableConnector) {
  for (const Card& card : kCards) {
    SCOPED_TRACE(card.Path);
    const Picture p = Decode(ReadCommittedPhoto(card.Path));
    // Gold fingers along the bottom edge, interrupted by the key notch.
    const int fingerRow = p.Height - 8;
    const Extent fingers = Find(p, 0, p.Height - 13, p.Width, p.Height - 3, IsGold);
    EXPECT_GT(fingers.Count, 500);
    EXPECT_GT(fingers.W(), p.Width / 3);
    int widestGap = 0;
    for (int x = fingers.X0, gap = 0; x <= fingers.X1; ++x) {
      gap = IsGold(p.At(x, fingerRow)) ? 0 : gap + 1;
      widestGap = std::max(widestGap, gap);
    }
    EXPECT_GE(widestGap, 6) << "the key notch";
    EXPECT_LE(widestGap, 16);
    // Plated metal (bright, colourless) down the left edge for the bracket and connector shell.
    const Extent metal = Find(p, 0, 0, 10, p.Height, [](const std::uint8_t* q) {
      return q[0] > 120 && std::abs(q[0] - q[1]) < 15 && std::abs(q[1] - q[2]) < 15;
    });
    EXPECT_GT(metal.H(), p.Height * 3 / 4);
  }
}

} // namespace

// The cards the scale benchmark makes: every header on the board, none over another, each of the
// three kinds where a cell has room for it.
TEST(BoardPhoto, GeneratedCardsHoldEveryHeaderApart) {
  for (const auto& [width, height] : {std::pair{600, 206}, {1200, 412}, {2400, 824}})
    for (const int count : {12, 48, 192}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " +
                   std::to_string(count));
      const board::CardLayout card = board::GeneratedCard(width, height, count);
      ASSERT_EQ(int(card.Headers.size()), count);
      int pins[4] = {};
      for (size_t i = 0; i < card.Headers.size(); ++i) {
        const board::Header& h = card.Headers[i];
        ++pins[h.Pins];
        EXPECT_TRUE(h.Left >= 0 && h.Top >= 0 && h.Left + h.Width <= card.BoardRight &&
                    h.Top + h.Height <= card.BoardBottom)
            << "header " << i;
        for (size_t j = 0; j < i; ++j) {
          const board::Header& o = card.Headers[j];
          EXPECT_TRUE(h.Left >= o.Left + o.Width || o.Left >= h.Left + h.Width ||
                      h.Top >= o.Top + o.Height || o.Top >= h.Top + h.Height)
              << "headers " << j << " and " << i << " overlap";
        }
      }
      EXPECT_GT(pins[2], 0);
      if (width >= 1200) {
        EXPECT_GT(pins[3], 0) << "no three-pin header where there is room";
      }
    }
  // More than the board holds apart is refused, not drawn one over another.
  EXPECT_THROW(board::GeneratedCard(600, 206, 400), std::invalid_argument);
}
