// The designer's commands on generated cards of 12, 48 and 192 circles, each against reading the
// same card's description once (what opening it costs), timed side by side in one loop. What a
// card maker waits for after each arrow key or drag is a command and its undo; what each pointer
// move during a drag costs before its repaint is the preview; what the window does for one,
// through to its pixels, is timed against a repaint of the whole board shown.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "board_layout.h"
#include "designer/design_session.h"
#include "designer/design_window.h"
#include "designer/property_pane.h"
#include "designer/structure_view.h"
#include "platform/application.h"
#include "platform/custom_panel.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "scale/scale_card.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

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
    for (int step = 1; step <= 40; ++step)
      s.PreviewMove(step, step / 2);
    s.EndPreview();
  });
}

// A drag in the designer's window, shown: each pointer move through the window's designer (the
// preview and the overlays' areas repainted), against the whole board invalidated and repainted
// in the same loop. Both end with the window's pixels painted.
void WindowDrag(benchmark::State& state) {
  TCard card(int(state.range(0)));
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(card.Path()));
  TDesignSession& s = window.Session();
  auto* circle = dynamic_cast<TControl*>(s.Page().FindComponent("Circle0"));
  TBoardImage* board = s.Board();
  if (!circle || !board) {
    state.SkipWithError("no Circle0 on the board");
    return;
  }
  window.Show();
  Application->ProcessMessages();
  const TPoint from{circle->Left() + circle->Width() / 2, circle->Top() + circle->Height() / 2};
  board->WindowMouseDown(mbLeft, from);
  Clock::duration repainting{}, moving{};
  int step = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    board->Invalidate();
    Application->ProcessMessages();
    const auto t1 = Clock::now();
    step = step % 40 + 1;
    board->WindowMouseMove({from.X + 3 + step, from.Y + step / 2}, ssLeft);
    Application->ProcessMessages();
    moving += Clock::now() - t1;
    repainting += t1 - t0;
  }
  board->WindowMouseUp(mbLeft, from);
  const double n = double(state.iterations());
  state.counters["repaint_ms"] = std::chrono::duration<double, std::milli>(repainting).count() / n;
  state.counters["move_ms"] = std::chrono::duration<double, std::milli>(moving).count() / n;
  state.counters["ratio"] = Ratio(moving, repainting);
}

// An arrow key's move and its undo on a session whose structure tree and property inspector are
// told of each change and shown again (the second argument: 1 with every circle selected, the
// inspector showing what they share; 0 with one), against the same command and the same turn of
// the event loop on a session that tells no pane.
void PanesAfterMove(benchmark::State& state) {
  TCard card(int(state.range(0)));
  TDesignSession bare(card.Path()), shown(card.Path());
  auto select = [&](TDesignSession& s) {
    std::vector<TComponent*> chosen;
    for (int i = 0; i < s.Board()->ControlCount(); ++i)
      if (state.range(1) == 1 || i == 0) chosen.push_back(s.Board()->Controls(i));
    s.SelectAll(chosen);
  };
  TForm form(nullptr);
  form.SetBounds(0, 0, 900, 700);
  auto* left = new TPanel(&form);
  left->SetAlign(alLeft);
  left->SetWidth(220);
  left->SetParent(&form);
  auto* right = new TPanel(&form);
  right->SetAlign(alClient);
  right->SetParent(&form);
  {
    TStructureView structure(shown, *left);
    TPropertyPane inspector(shown, *right);
    shown.OnChange = [&] {
      structure.SessionChanged();
      inspector.SessionChanged();
    };
    select(bare);
    select(shown);
    form.Show();
    Application->ProcessMessages();
    Clock::duration alone{}, withPanes{};
    for (auto _ : state) {
      const auto t0 = Clock::now();
      bare.MoveSelection(1, 0);
      bare.Undo();
      Application->ProcessMessages();
      const auto t1 = Clock::now();
      shown.MoveSelection(1, 0);
      shown.Undo();
      Application->ProcessMessages();
      withPanes += Clock::now() - t1;
      alone += t1 - t0;
    }
    shown.OnChange = nullptr;
    const double n = double(state.iterations());
    state.counters["command_ms"] = std::chrono::duration<double, std::milli>(alone).count() / n;
    state.counters["with_panes_ms"] =
        std::chrono::duration<double, std::milli>(withPanes).count() / n;
    state.counters["ratio"] = Ratio(withPanes, alone);
  }
}

} // namespace

BENCHMARK(PanesAfterMove)->ArgsProduct({{12, 48, 192}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(WindowDrag)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveAndUndo)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(SetTitleAndUndo)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(AddCircleAndUndo)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(DragPreview)->Arg(12)->Arg(48)->Arg(192)->Unit(benchmark::kMillisecond);

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  Application->Initialize();
  benchmark::RunSpecifiedBenchmarks();
  DoneApplication();
  return 0;
}
