// Hovering a circle until its popup shows: the first time (the popup and its window are made)
// and afterwards (shown again), timed per event beside one full repaint of the 600 x 206 board
// with its twelve rings in the same loop. Counters: enter_us, repaint_us and their ratio.
// Goals: shown again in under 2 ms of our code; first shown within one display frame (16.7 ms),
// Qt's window creation included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board_scene.h"
#include "platform/stdctrls.h"
#include "setupctrls/radio_panel.h"

namespace jumpersetup {

namespace {

using Clock = std::chrono::steady_clock;

// The main window's setting: the board with twelve circles in three groups, a panel with a list,
// a label and three lines of text for the first group.
struct TScene {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TBoardImage* board = new TBoardImage(form.get());
  TBoardHighlight* first = nullptr;
  TBitmap surface{600, 206};

  TScene() {
    form->SetBounds(0, 0, 900, 700);
    board->SetParent(form.get());
    const std::vector<TBoardHighlight*> circles = SetUpBoard(board);
    first = circles.front();
    auto* panel = new TRadioPanel(form.get());
    panel->SetBounds(248, 24, 225, 65);
    panel->SetParent(form.get());
    panel->Lines().SetItems(
        {"Installing a jumper applies loads across the lines.", "", "NOTE: some cards only."});
    auto* box = new TComboBox(form.get());
    box->Items().SetItems({"Termination on", "Termination off"});
    box->SetBounds(17, 16, 131, 21);
    box->SetParent(panel);
    auto* label = new TLabel(form.get());
    label->SetCaption("LDO");
    label->SetBounds(175, 6, 22, 13);
    label->SetParent(panel);
    for (size_t i = 0; i < circles.size(); i += 3)
      circles[i]->SetRadioPanel(panel);
    form->Show();
    Repaint();
  }
  void Repaint() { board->PaintWindow(surface.Surface(), Rect(0, 0, 600, 206)); }
};

void Report(benchmark::State& state, Clock::duration enterTime, Clock::duration repaintTime) {
  const double n = double(state.iterations());
  state.counters["enter_us"] = std::chrono::duration<double, std::micro>(enterTime).count() / n;
  state.counters["repaint_us"] = std::chrono::duration<double, std::micro>(repaintTime).count() / n;
  state.counters["ratio"] =
      double(enterTime.count()) / double(std::max<Clock::rep>(1, repaintTime.count()));
}

Clock::duration Timed(auto&& work) {
  const auto t0 = Clock::now();
  work();
  return Clock::now() - t0;
}

// Every iteration a new scene, so the enter creates the popup and its window.
void BM_FirstShow(benchmark::State& state) {
  Clock::duration enterTime{}, repaintTime{};
  for (auto _ : state) {
    TScene scene;
    Application->ProcessMessages();
    enterTime += Timed([&] { scene.first->Perform(CM_MOUSEENTER, 0, 0); });
    repaintTime += Timed([&] { scene.Repaint(); });
    Application->ProcessMessages();
  }
  Report(state, enterTime, repaintTime);
}

// One scene: the enter shows the hidden popup again; the leave (not timed) closes it.
void BM_ShowAgain(benchmark::State& state) {
  TScene scene;
  SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  scene.first->Perform(CM_MOUSEENTER, 0, 0);
  scene.first->Perform(CM_MOUSELEAVE, 0, 0);
  Clock::duration enterTime{}, repaintTime{};
  for (auto _ : state) {
    Application->ProcessMessages();
    enterTime += Timed([&] { scene.first->Perform(CM_MOUSEENTER, 0, 0); });
    repaintTime += Timed([&] { scene.Repaint(); });
    scene.first->Perform(CM_MOUSELEAVE, 0, 0);
  }
  SetCursorPosProvider({});
  Report(state, enterTime, repaintTime);
}

BENCHMARK(BM_FirstShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAgain)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  return RunOffscreenBenchmarks(argc, argv);
}
