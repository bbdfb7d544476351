// The designer's commands on generated cards of 12, 48 and 192 circles, each against reading the
// same card's description once (what opening it costs), timed side by side in one loop. What a
// card maker waits for after each arrow key or drag is a command and its undo; what each pointer
// move during a drag costs before its repaint is the preview.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "board_layout.h"
#include "designer/design_session.h"
#include "platform/application.h"
#include "scale/scale_card.h"
#include "setupctrls/card_form.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A folder with a generated card of `circles` circles over the eight-port card's photograph
// (where its circles lie on it makes no difference to what is measured).
struct TCard {
  explicit TCard(int circles) {
    folder = fs::temp_directory_path() / ("designer-bench-" + std::to_string(circles));
    fs::create_directories(folder);
    fs::copy_file(PHOTO, folder / "board.jpg", fs::copy_options::overwrite_existing);
    const int side = circles <= 12 ? 600 : circles <= 48 ? 1200 : 2400;
    text = ScaleCardDescription(board::GeneratedCard(side, side * 206 / 600, circles), "board.jpg");
    std::ofstream(folder / "card.desc") << text;
  }
  ~TCard() { fs::remove_all(folder); }
  std::string Path() const { return (folder / "card.desc").string(); }
  fs::path folder;
  std::string text;
};

double Ratio(Clock::duration a, Clock::duration b) {
  return std::chrono::duration<double>(a).count() / std::chrono::duration<double>(b).count();
}

template <class Command> void AgainstReading(benchmark::State& state, Command command) {
  TCard card(int(state.range(0)));
  TDesignSession session(card.Path());
  session.Select(session.Page().FindComponent("Circle0"));
  Clock::duration reading{}, commanding{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      TCardForm page(nullptr, TCardFile{card.Path()});
      benchmark::DoNotOptimize(page.ComponentCount());
    }
    const auto t1 = Clock::now();
    command(session);
    commanding += Clock::now() - t1;
    reading += t1 - t0;
  }
  const double n = double(state.iterations());
  state.counters["read_ms"] = std::chrono::duration<double, std::milli>(reading).count() / n;
  state.counters["command_ms"] = std::chrono::duration<double, std::milli>(commanding).count() / n;
  state.counters["ratio"] = Ratio(commanding, reading);
}

void MoveAndUndo(benchmark::State& state) {
  AgainstReading(state, [](TDesignSession& s) {
    s.MoveSelection(1, 0);
    s.Undo();
  });
}

void SetTitleAndUndo(benchmark::State& state) {
  AgainstReading(state, [](TDesignSession& s) {
    s.SetProperty(s.Selection(), "Title", "'Renamed'");
    s.Undo();
  });
}

void AddCircleAndUndo(benchmark::State& state) {
  AgainstReading(state, [](TDesignSession& s) {
    s.AddCircle(htSettings, Rect(10, 10, 30, 30));
    s.Undo();
  });
}

// Forty pointer moves of a drag, then the drag put back.
void DragPreview(benchmark::State& state) {
  AgainstReading(state, [](TDesignSession& s) {
    for (int step = 1; step <= 40; ++step) s.PreviewMove(step, step / 2);
    s.EndPreview();
  });
}

} // namespace

BENCHMARK(MoveAndUndo)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(SetTitleAndUndo)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(AddCircleAndUndo)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(DragPreview)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  Application->Initialize();
  benchmark::RunSpecifiedBenchmarks();
  DoneApplication();
  return 0;
}
