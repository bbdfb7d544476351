// Canvas copies against a raw memcpy of the same bytes, timed side by side in one loop so that
// both see the same caches and clock; the "ratio" counter is copy time / memcpy time.

#include <benchmark/benchmark.h>

#include "bench/against_memcpy.h"
#include "platform/graphics.h"

namespace jumpersetup {

namespace {

void Paint(TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      bitmap.Canvas().SetPixel(x, y, RGB(x, y, x ^ y));
}

// The board picture drawn into the board image's back buffer at its own size.
void BM_StretchDrawSameSize(benchmark::State& state) {
  TBitmap picture(600, 206), target(600, 206);
  Paint(picture);
  AgainstMemcpy(state, 600 * 206 * 4,
                [&] { target.Canvas().StretchDraw(Rect(0, 0, 600, 206), picture); });
}
BENCHMARK(BM_StretchDrawSameSize);

// A highlight capturing the 65 x 65 block of the picture under it.
void BM_CopyRect65(benchmark::State& state) {
  TBitmap back(600, 206), block(65, 65);
  Paint(back);
  AgainstMemcpy(state, 65 * 65 * 4, [&] {
    block.Canvas().CopyRect(Rect(0, 0, 65, 65), back.Canvas(), Bounds(300, 70, 65, 65));
  });
}
BENCHMARK(BM_CopyRect65);

} // namespace

} // namespace jumpersetup

BENCHMARK_MAIN();
