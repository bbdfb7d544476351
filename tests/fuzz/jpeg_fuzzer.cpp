// The JPEG loader against any bytes. A refused load leaves the picture empty. An accepted one
// keeps the bytes and writes every pixel: decoding again onto pixels filled with another value
// must give the same picture, or some pixel was left as it started.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/jpeg.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TJPEGImage image;
  try {
    image.LoadFromBytes(data, size);
  } catch (const EInvalidGraphic&) {
    if (!image.Empty() || !image.Data().empty()) Finding("a refused load left a picture behind");
    return 0;
  }
  if (image.Empty()) Finding("an accepted load gave an empty picture");
  if (image.Data().size() != size || std::memcmp(image.Data().data(), data, size) != 0)
    Finding("the picture does not keep the bytes it was loaded from");
  std::unique_ptr<TBitmap> other = DecodeJpeg(data, size, 0xFFFFFFFF);
  const TBitmap& decoded = image.Bitmap();
  if (other->Width() != decoded.Width() || other->Height() != decoded.Height())
    Finding("the same bytes decoded to another size");
  for (int y = 0; y < decoded.Height(); ++y)
    if (std::memcmp(decoded.ScanLine(y), other->ScanLine(y), size_t(decoded.Width()) * 4) != 0)
      Finding("pixels the decoder never wrote: they kept the value they started with");
  return 0;
}

} // namespace jumpersetup
