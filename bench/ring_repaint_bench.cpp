// One ring changing its state (its popup becoming active or inactive), through to the window
// repainted by Qt, in a window of 1280 x 1024 and of 3840 x 2160 under the offscreen platform,
// and on a board zoomed to fill 1920 pixels (320 %). Timed against a memcpy of the ring's own
// pixels in the same loop (against_memcpy.h); the ratio should not grow with the window or the
// zoom. painted_px is the area the board image repainted per change: the ring's rectangle and no
// more.

#include <benchmark/benchmark.h>

#include <memory>

#include "against_memcpy.h"
#include "board_scene.h"

namespace jumpersetup {

namespace {

// Keeps the class name the circles look for; adds up the area of every paint.
class TCountingBoard : public TBoardImage {
public:
  using TBoardImage::TBoardImage;
  void Paint() override {
    const TRect area = Canvas().ClipRect();
    Painted += int64_t(area.Width()) * area.Height();
    TBoardImage::Paint();
  }
  int64_t Painted = 0;
};

// The board with the main window's twelve circles in three groups, and one more circle of a group
// of its own, whose state is the one that changes.
struct TScene {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TCountingBoard* board = new TCountingBoard(form.get());
  TBoardHighlight* ring = new TBoardHighlight(form.get());
  TForm* popup = nullptr;

  TScene(int width, int height, double zoom) {
    form->SetPosition(poDesigned);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, width, height);
    board->SetParent(form.get());
    SetUpBoard(board);
    ring->SetBounds(300, 150, 32, 18);
    ring->SetParent(board);
    ring->SetTitle("&Board Number");
    form->Show();
    Application->ProcessMessages();
    board->SetZoom(zoom);
    Application->ProcessMessages();
    // The first hover makes the popup; with the pointer far away, the leave closes it again.
    SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
    const int before = Screen->FormCount();
    ring->Perform(CM_MOUSEENTER, 0, 0);
    if (Screen->FormCount() > before) popup = Screen->Forms(Screen->FormCount() - 1);
    ring->Perform(CM_MOUSELEAVE, 0, 0);
    Application->ProcessMessages();
  }
  ~TScene() { SetCursorPosProvider({}); }
};

void BM_RingStateChange(benchmark::State& state) {
  TScene scene(int(state.range(0)), int(state.range(1)), double(state.range(2)) / 100);
  if (!scene.popup || scene.form->Width() != state.range(0)) {
    state.SkipWithError("the scene could not be set up");
    return;
  }
  bool active = false;
  int64_t changes = 0;
  const int64_t paintedBefore = scene.board->Painted;
  AgainstMemcpy(state, size_t(scene.ring->Width()) * size_t(scene.ring->Height()) * 4, [&] {
    active = !active;
    scene.popup->Perform(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
    Application->ProcessMessages();
    ++changes;
  });
  state.counters["painted_px"] = double(scene.board->Painted - paintedBefore) / double(changes);
}

BENCHMARK(BM_RingStateChange)
    ->Args({1280, 1024, 100})
    ->Args({3840, 2160, 100})
    ->Args({1920, 1080, 320})
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  return RunOffscreenBenchmarks(argc, argv);
}
