#include "platform/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "platform/sysutils.h"
#include "platform/utf8.h"

namespace jumpersetup {

namespace {

// libjpeg reports through these callbacks. Errors and warnings (warnings mean corrupt data) both
// end the decode with a longjmp back into the step that is running. The steps hold only plain C
// data, and nothing of C++ is thrown through libjpeg's frames.
struct TJpegErrors {
  jpeg_error_mgr Pub;
  jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

struct TJpegDecoder {
  jpeg_decompress_struct Info;
  TJpegErrors Errors;
};

[[noreturn]] void Abort(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

void OnErrorExit(j_common_ptr info) {
  Abort(info);
}

void OnEmitMessage(j_common_ptr info, int level) {
  if (level < 0) Abort(info); // a warning: the data is corrupt or cut short
}

void OnOutputMessage(j_common_ptr) {} // never print; the message travels in the exception

bool IsInk(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Step 1: create the decoder and read the header. False on failure, with Errors.Message set.
bool ReadHeader(TJpegDecoder* d, const uint8_t* data, size_t size) {
  if (setjmp(d->Errors.Jump)) return false;
  jpeg_create_decompress(&d->Info);
  jpeg_mem_src(&d->Info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->Info, TRUE);
  // Our pixel layout, bytes B, G, R, x; the decoder gives print inks (CMYK, and YCCK made CMYK)
  // only as they are, four bytes a pixel too, which we then mix into light.
  d->Info.out_color_space = IsInk(d->Info) ? JCS_CMYK : JCS_EXT_BGRX;
  d->Info.dct_method = JDCT_ISLOW;
  d->Info.do_fancy_upsampling = TRUE;
  jpeg_calc_output_dimensions(&d->Info);
  return true;
}

// Four bytes of ink a pixel become B, G, R, 255 in place. Adobe's programs write each ink
// inverted (255 is none), and files that carry Adobe's marker are taken to be so.
void InkToLight(uint8_t* row, size_t pixels, bool inverted) {
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = row + i * 4;
    const unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    // What each ink leaves of its light, times what black leaves: 255 * (1 - ink) * (1 - black).
    auto light = [&](unsigned ink) {
      const unsigned lit = inverted ? ink * k : (255 - ink) * (255 - k);
      return uint8_t((lit + 127) / 255);
    };
    const uint8_t r = light(c), g = light(m), b = light(y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = 255;
  }
}

// Step 2: decode every row into pixels (rowBytes apart). False on failure.
bool Decompress(TJpegDecoder* d, uint8_t* pixels, size_t rowBytes) {
  if (setjmp(d->Errors.Jump)) return false;
  jpeg_start_decompress(&d->Info);
  const bool ink = d->Info.out_color_space == JCS_CMYK;
  const bool inverted = d->Info.saw_Adobe_marker;
  while (d->Info.output_scanline < d->Info.output_height) {
    JSAMPROW row = pixels + size_t(d->Info.output_scanline) * rowBytes;
    jpeg_read_scanlines(&d->Info, &row, 1);
    if (ink) InkToLight(row, d->Info.output_width, inverted);
  }
  jpeg_finish_decompress(&d->Info);
  return true;
}

// Frees libjpeg's memory on every way out; safe on a decoder that was never created.
struct TDecoderGuard {
  TJpegDecoder& D;
  ~TDecoderGuard() { jpeg_destroy_decompress(&D.Info); }
};

} // namespace

std::unique_ptr<TBitmap> DecodeJpeg(const uint8_t* data, size_t size, uint32_t fill) {
  TJpegDecoder d{};
  d.Info.err = jpeg_std_error(&d.Errors.Pub);
  d.Errors.Pub.error_exit = OnErrorExit;
  d.Errors.Pub.emit_message = OnEmitMessage;
  d.Errors.Pub.output_message = OnOutputMessage;
  TDecoderGuard guard{d};

  if (!ReadHeader(&d, data, size)) throw EInvalidGraphic(d.Errors.Message);
  const int64_t w = d.Info.output_width, h = d.Info.output_height;
  if (w > TJPEGImage::MaxDimension || h > TJPEGImage::MaxDimension || w * h > TJPEGImage::MaxPixels)
    throw EInvalidGraphic("JPEG image too large (at most " + std::to_string(TJPEGImage::MaxPixels) +
                          " pixels, " + std::to_string(TJPEGImage::MaxDimension) +
                          " a side): " + std::to_string(w) + " x " + std::to_string(h) + " pixels");

  auto bitmap = std::make_unique<TBitmap>(int(w), int(h));
  bitmap->SetPixelFormat(pf24bit);
  if (fill != kPixelOpaque) // a new bitmap is opaque black already
    for (int y = 0; y < int(h); ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(bitmap->ScanLine(y)), w, fill);
  // libjpeg writes byte x as 255, as our pixels have it.
  if (!Decompress(&d, bitmap->ScanLine(0), size_t(w) * 4)) throw EInvalidGraphic(d.Errors.Message);
  return bitmap;
}

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) {}

void TJPEGImage::LoadFromBytes(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::unique_ptr<TBitmap> bitmap = DecodeJpeg(bytes.data(), bytes.size());
  FData = std::move(bytes);
  FBitmap = std::move(bitmap);
  Changed();
}

void TJPEGImage::LoadFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw Exception("Cannot open file \"" + PrintableText(fileName) + "\"");
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  LoadFromBytes(bytes.data(), bytes.size());
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& r) const {
  FBitmap->Draw(canvas, r);
}

void TJPEGImage::Assign(const TGraphic& source) {
  if (&source == this) return;
  auto* jpeg = dynamic_cast<const TJPEGImage*>(&source);
  if (!jpeg)
    throw EInvalidGraphic(std::string("Cannot assign a ") + source.ClassName() +
                          " to a TJPEGImage");
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(*jpeg->FBitmap);
  FData = jpeg->FData;
  FBitmap = std::move(bitmap);
  Changed();
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->Assign(*this);
  return copy;
}

} // namespace jumpersetup
