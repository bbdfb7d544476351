// The ring shading of one 65 x 65 highlight against a plain copy of the same pixels, timed side
// by side in one loop so both see the same caches and clock. The copy is also what every later
// paint costs; "ratio" is shading time / copy time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/graphics.h"
#include "setupctrls/board_highlight.h"

namespace jumpersetup {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSize = 65;

// Each iteration restores the photograph (the timed copy) and shades it (the timed ring).
void ShadeAgainstCopy(benchmark::State& state, float alpha, bool hot) {
  TBitmap background(kSize, kSize), image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      background.Canvas().SetPixel(x, y, RGB(3 * x, 3 * y, x ^ y));
  const TRect area = Rect(0, 0, kSize, kSize);
  Clock::duration copyTime{}, shadeTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    image.Canvas().CopyRect(area, background.Canvas(), area);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    ShadeGlow(image, kSize - 1, kSize - 1, alpha, TColor(0x0000FFFF), hot);
    benchmark::DoNotOptimize(image.ScanLine(0));
    benchmark::ClobberMemory();
    shadeTime += Clock::now() - t1;
    copyTime += t1 - t0;
  }
  const double n = double(state.iterations()), pixels = double(kSize * kSize);
  state.counters["shade_ns_per_px"] =
      std::chrono::duration<double, std::nano>(shadeTime).count() / n / pixels;
  state.counters["copy_ns_per_px"] =
      std::chrono::duration<double, std::nano>(copyTime).count() / n / pixels;
  state.counters["ratio"] =
      double(shadeTime.count()) / double(std::max<Clock::rep>(1, copyTime.count()));
}

// The settings look: plain 0.5, lit 0.75, hot 1.0.
void BM_ShadePlain(benchmark::State& state) {
  ShadeAgainstCopy(state, 0.5f, false);
}
void BM_ShadeLit(benchmark::State& state) {
  ShadeAgainstCopy(state, 0.75f, false);
}
void BM_ShadeHot(benchmark::State& state) {
  ShadeAgainstCopy(state, 1.0f, true);
}
BENCHMARK(BM_ShadePlain);
BENCHMARK(BM_ShadeLit);
BENCHMARK(BM_ShadeHot);

} // namespace

} // namespace jumpersetup

BENCHMARK_MAIN();
