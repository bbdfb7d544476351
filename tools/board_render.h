#pragma once
// Renders the photograph of the four-port RS-422/485 PCI card that the setup program shows, and
// its application icon. Plain C++ with a seeded generator of our own, so one build always produces
// the same pixels and, through libjpeg's integer DCT, the same JPEG bytes.

#include <cstdint>
#include <vector>

namespace board {

inline constexpr int kPhotoWidth = 600;
inline constexpr int kPhotoHeight = 206;
// Chosen so that the photograph's file lands close to 19,750 bytes.
inline constexpr int kPhotoQuality = 60;

// Row-major RGB, three bytes a pixel, no padding.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// The board seen from its component side, kPhotoWidth x kPhotoHeight.
RgbImage RenderBoardPhoto();

// A square close-up of one clock header under a glowing yellow ring, size x size pixels.
RgbImage RenderIcon(int size);

// Baseline JFIF 1.01, Y sampled 2x2 against Cb and Cr, density 1 x 1 dpi, integer DCT.
std::vector<std::uint8_t> EncodeJpeg(const RgbImage& image, int quality);

// RenderBoardPhoto() encoded at kPhotoQuality: the bytes of assets/board.jpg.
std::vector<std::uint8_t> BoardPhotoJpeg();

} // namespace board
