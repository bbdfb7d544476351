#pragma once
// JPEG pictures: the compressed bytes are kept, the pixels are decoded once, at load time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace jumpersetup {

// Decodes JPEG data into pixels (bytes B, G, R, 255): colour and grey, and the print inks of CMYK
// and YCCK files mixed into light. The pixels start out as `fill`, and a
// successful decode writes every one of them, so the result never depends on it. Corrupt,
// truncated or oversized data raises EInvalidGraphic, with the decoder's own message where it
// has one.
std::unique_ptr<TBitmap> DecodeJpeg(const uint8_t* data, size_t size, uint32_t fill = kPixelOpaque);

class TJPEGImage : public TGraphic {
  T_CLASS(TJPEGImage)
public:
  // Pictures beyond these are refused from their header, before any pixel memory is taken. A
  // card's photograph is shown pixel for pixel, and twice a 4K screen's pixels is more than any
  // screen shows at once; a photograph at the limit takes 64 MiB decoded.
  static constexpr int MaxDimension = 8192;
  static constexpr int64_t MaxPixels = int64_t(16) << 20;

  TJPEGImage();

  int Width() const override { return FBitmap->Width(); }
  int Height() const override { return FBitmap->Height(); }

  // Decodes data and keeps a copy of it. Data that DecodeJpeg refuses leaves the previous
  // picture as it was.
  void LoadFromBytes(const uint8_t* data, size_t size);
  void LoadFromFile(const std::string& fileName);
  // The compressed bytes of the current picture.
  const std::vector<uint8_t>& Data() const { return FData; }
  // The decoded pixels.
  const TBitmap& Bitmap() const { return *FBitmap; }

  void Draw(TCanvas& canvas, const TRect& r) const override;
  // Only another TJPEGImage can be copied: there is no encoder.
  void Assign(const TGraphic& source) override;
  std::unique_ptr<TGraphic> Clone() const override;

private:
  std::vector<uint8_t> FData;
  std::unique_ptr<TBitmap> FBitmap;
};

} // namespace jumpersetup
