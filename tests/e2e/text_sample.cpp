// Draws a line of text the way a label of the program draws it, black on white, and writes it as a
// PPM picture, so that an end-to-end test can look for exactly that text in a screenshot.
// Arguments: font name, size in points, "bold" or "regular", the text, the output file.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"

namespace jumpersetup {} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FONT POINTS bold|regular TEXT OUT.ppm\n", argv[0]);
    return 2;
  }
  Application->Initialize();
  TBitmap bitmap;
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName(argv[1]);
  canvas.Font().SetSize(std::atoi(argv[2]));
  canvas.Font().SetStyle(std::string(argv[3]) == "bold" ? TFontStyles{fsBold} : TFontStyles{});
  canvas.Font().SetColor(clBlack);
  const std::string text = argv[4];
  bitmap.SetSize(canvas.TextWidth(text), canvas.TextHeight(text));
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(0, 0, text);

  FILE* out = std::fopen(argv[5], "wb");
  if (!out) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* pixel = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, pixel += 4) {
      const unsigned char rgb[3] = {pixel[2], pixel[1], pixel[0]};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  std::fclose(out);
  DoneApplication();
  return 0;
}
