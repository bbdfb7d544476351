// A change of zoom through to the window repainted by Qt, in a window of 1920 x 1080 under the
// offscreen platform: the board and its twelve circles take their new sizes, the circles render
// their rings anew from the photograph as now shown, and the board repaints the photograph
// smoothly scaled. Timed against a memcpy of the window's pixels in the same loop: how many
// window copies one zoom change costs. back_ns is the way back to actual size, where the rings
// of the first paint come back and the photograph is copied as it is.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "board_scene.h"
#include "platform/forms.h"

namespace jumpersetup {

namespace {

void BM_ZoomChange(benchmark::State& state) {
  const double zoom = double(state.range(0)) / 100;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetPosition(poDesigned);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 1920, 1080);
  auto* board = new TBoardImage(form.get());
  board->SetParent(form.get());
  SetUpBoard(board);
  form->Show();
  Application->ProcessMessages();
  board->SetZoom(zoom); // the first change allocates what the later ones reuse
  Application->ProcessMessages();
  board->SetZoom(1);
  Application->ProcessMessages();
  if (board->Width() != 600) {
    state.SkipWithError("the scene could not be set up");
    return;
  }

  using Clock = std::chrono::steady_clock;
  const size_t bytes = size_t(1920) * 1080 * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  Clock::duration zoomTime{}, backTime{}, memcpyTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    board->SetZoom(zoom);
    Application->ProcessMessages();
    const auto t1 = Clock::now();
    board->SetZoom(1);
    Application->ProcessMessages();
    const auto t2 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    memcpyTime += Clock::now() - t2;
    zoomTime += t1 - t0;
    backTime += t2 - t1;
  }
  const double n = double(state.iterations());
  auto ns = [n](Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count() / n;
  };
  state.counters["zoom_ns"] = ns(zoomTime);
  state.counters["back_ns"] = ns(backTime);
  state.counters["memcpy_ns"] = ns(memcpyTime);
  state.counters["ratio"] =
      double(zoomTime.count()) / double(std::max<Clock::rep>(1, memcpyTime.count()));
}

// At 50 %, 150 %, 200 %, fitted to 1920 (320 %) and at the last step, 800 %, where most of the
// board lies outside the window.
BENCHMARK(BM_ZoomChange)
    ->Arg(50)
    ->Arg(150)
    ->Arg(200)
    ->Arg(320)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  return RunOffscreenBenchmarks(argc, argv);
}
