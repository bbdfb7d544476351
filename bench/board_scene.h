#pragma once
// What the benchmarks that need the main window's board share: the board placed as the main
// window's description places it, with a patterned 600 x 206 picture and twelve circles in three
// groups, and a main() that runs them under Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/application.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"

namespace jumpersetup {

// Fills `board` (already on its form) and returns its circles in creation order; circle i has
// the title of group i % 3.
inline std::vector<TBoardHighlight*> SetUpBoard(TBoardImage* board) {
  board->SetAutoSize(false);
  board->SetBounds(150, 184, 600, 206);
  auto picture = std::make_unique<TBitmap>(600, 206);
  for (int y = 0; y < 206; ++y)
    for (int x = 0; x < 600; ++x)
      picture->Canvas().SetPixel(x, y, RGB(x & 255, y, (x ^ y) & 255));
  board->Picture()->SetGraphic(std::move(picture));
  const char* titles[] = {"&Output Termination", "&Input Termination", "Clock &Rate"};
  std::vector<TBoardHighlight*> circles;
  for (int i = 0; i < 12; ++i) {
    auto* h = new TBoardHighlight(board->Owner());
    h->SetBounds(20 + 45 * i, 40 + 10 * (i % 3), 32, 18);
    h->SetParent(board);
    h->SetTitle(titles[i % 3]);
    circles.push_back(h);
  }
  return circles;
}

inline int RunOffscreenBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DoneApplication();
  return 0;
}

} // namespace jumpersetup
