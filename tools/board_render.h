#pragma once
// Renders the photograph of a serial card from its layout, and the program's application icon.
// Plain C++ with a seeded generator of our own, so one build always produces the same pixels and,
// through libjpeg's integer DCT, the same JPEG bytes.

#include <cstdint>
#include <vector>

#include "board_layout.h"

namespace board {

// Row-major RGB, three bytes a pixel, no padding.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// The board seen from its component side, layout.Width x layout.Height.
RgbImage RenderPhoto(const CardLayout& layout);

// A square close-up of one clock header of the program's card under a glowing yellow ring, size x
// size pixels.
RgbImage RenderIcon(int size);

// Baseline JFIF 1.01, Y sampled 2x2 against Cb and Cr, density 1 x 1 dpi, integer DCT.
std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality);

// Four inks a pixel, cyan, magenta, yellow and black, 0 for none to 255 for full; row-major.
struct InkImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Inks;
};
// How a print workflow stores its inks: as Adobe's programs write them (the Adobe marker, each ink
// inverted), the same through YCCK, or plainly (no marker, inks as they are).
enum class InkForm { AdobeCmyk, AdobeYcck, PlainCmyk };
// Baseline, every component sampled alike, at the quality given.
std::vector<std::uint8_t> EncodeInkJpeg(const InkImage& image, InkForm form, int quality);

// RenderPhoto(layout) encoded at layout.Quality: the bytes of the card's committed photograph.
std::vector<std::uint8_t> PhotoJpeg(const CardLayout& layout);

// Where pin n (0 .. 36) of the cable connector meets the board, for a connector moved down by dy.
Point CableConnectorPin(float dy, int n);

} // namespace board
