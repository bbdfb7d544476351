// Canvas copies against a raw memcpy of the same bytes, timed side by side in one loop so that
// both see the same caches and clock; the "ratio" counter is copy time / memcpy time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/graphics.h"

namespace {

using Clock = std::chrono::steady_clock;

void Paint(TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      bitmap.Canvas().SetPixel(x, y, RGB(x, y, x ^ y));
}

// Runs copy and a memcpy of bytes each iteration and reports both times and their ratio.
void CompareWithMemcpy(benchmark::State& state, size_t bytes, const std::function<void()>& copy) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  Clock::duration copyTime{}, memcpyTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    copy();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    memcpyTime += Clock::now() - t1;
    copyTime += t1 - t0;
  }
  const double n = double(state.iterations());
  state.counters["copy_ns"] = std::chrono::duration<double, std::nano>(copyTime).count() / n;
  state.counters["memcpy_ns"] = std::chrono::duration<double, std::nano>(memcpyTime).count() / n;
  state.counters["ratio"] =
      double(copyTime.count()) / double(std::max<Clock::rep>(1, memcpyTime.count()));
}

// The board picture drawn into the board image's back buffer at its own size.
void BM_StretchDrawSameSize(benchmark::State& state) {
  TBitmap picture(600, 206), target(600, 206);
  Paint(picture);
  CompareWithMemcpy(state, 600 * 206 * 4,
                    [&] { target.Canvas().StretchDraw(Rect(0, 0, 600, 206), picture); });
}
BENCHMARK(BM_StretchDrawSameSize);

// A highlight capturing the 65 x 65 block of the picture under it.
void BM_CopyRect65(benchmark::State& state) {
  TBitmap back(600, 206), block(65, 65);
  Paint(back);
  CompareWithMemcpy(state, 65 * 65 * 4, [&] {
    block.Canvas().CopyRect(Rect(0, 0, 65, 65), back.Canvas(), Bounds(300, 70, 65, 65));
  });
}
BENCHMARK(BM_CopyRect65);

} // namespace

BENCHMARK_MAIN();
