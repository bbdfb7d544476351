// A jumper's Paint in each orientation against a raw memcpy of the same W x H 32-bit pixels,
// timed side by side in one loop; the "ratio" counter is paint time / memcpy time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "setupctrls/jumpers.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class Jumper> void PaintAgainstMemcpy(benchmark::State& state) {
  const auto o = TOrientationType(state.range(0));
  const bool side = o == otLeft || o == otRight;
  const int w = int(state.range(1)), h = int(state.range(2));
  Jumper jumper(nullptr);
  // Sized for its orientation before the first paint, so no paint exchanges the size.
  jumper.SetBounds(0, 0, side ? h : w, side ? w : h);
  jumper.SetOrientation(o);
  TBitmap target(jumper.Width(), jumper.Height());
  jumper.Canvas().Attach(target.Surface());
  const size_t bytes = size_t(w) * size_t(h) * sizeof(uint32_t);
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  Clock::duration paintTime{}, memcpyTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    jumper.Paint();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    memcpyTime += Clock::now() - t1;
    paintTime += t1 - t0;
  }
  jumper.Canvas().Detach();
  const double n = double(state.iterations());
  state.counters["paint_ns"] = std::chrono::duration<double, std::nano>(paintTime).count() / n;
  state.counters["memcpy_ns"] = std::chrono::duration<double, std::nano>(memcpyTime).count() / n;
  state.counters["ratio"] =
      double(paintTime.count()) / double(std::max<Clock::rep>(1, memcpyTime.count()));
}

void Orientations(benchmark::internal::Benchmark* b, int w, int h) {
  for (int o : {otUp, otDown, otLeft, otRight})
    b->Args({o, w, h});
  b->ArgNames({"orientation", "w", "h"});
}

// The sizes the card page uses.
BENCHMARK(PaintAgainstMemcpy<TTwoJumper>)->Apply([](benchmark::internal::Benchmark* b) {
  Orientations(b, 34, 18);
});
BENCHMARK(PaintAgainstMemcpy<TThreeJumper>)->Apply([](benchmark::internal::Benchmark* b) {
  Orientations(b, 43, 18);
});

} // namespace

BENCHMARK_MAIN();
