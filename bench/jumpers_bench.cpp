// A jumper's Paint in each orientation against a raw memcpy of the same W x H 32-bit pixels,
// timed side by side in one loop; the "ratio" counter is paint time / memcpy time.

#include <benchmark/benchmark.h>

#include "bench/against_memcpy.h"
#include "setupctrls/jumpers.h"

namespace jumpersetup {

namespace {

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
  AgainstMemcpy(state, size_t(w) * size_t(h) * sizeof(uint32_t), [&] { jumper.Paint(); });
  jumper.Canvas().Detach();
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

} // namespace jumpersetup

BENCHMARK_MAIN();
