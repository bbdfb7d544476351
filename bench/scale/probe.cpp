// One card of the scale benchmark, shown by the card page as `jumper-setup --card` shows it:
//   scale_probe start CARD          ends at the first complete picture, the supporter's title
//                                   included (the driver times it and takes its peak memory)
//   scale_probe hover CARD ROUNDS   then points at the first circle ROUNDS times and prints the
//                                   median microseconds the enter takes to show its popup again

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/messages.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace {

template <class T> T* Find(TComponent* owner) {
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* found = dynamic_cast<T*>(owner->Components(i))) return found;
  return nullptr;
}

// The enter that shows the popup again, our code's part (the window system then maps the window
// in its own time); the leave, not timed, closes it.
double MedianShowAgainMicroseconds(TBoardHighlight* circle, int rounds) {
  using Clock = std::chrono::steady_clock;
  SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  circle->Perform(CM_MOUSEENTER, 0, 0); // the first time makes the popup
  Application->ProcessMessages();
  circle->Perform(CM_MOUSELEAVE, 0, 0);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    Application->ProcessMessages();
    const auto start = Clock::now();
    circle->Perform(CM_MOUSEENTER, 0, 0);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    circle->Perform(CM_MOUSELEAVE, 0, 0);
  }
  SetCursorPosProvider({});
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  const bool hover = argc == 4 && std::strcmp(argv[1], "hover") == 0;
  if (!hover && !(argc == 3 && std::strcmp(argv[1], "start") == 0)) {
    std::fprintf(stderr, "usage: %s start CARD | hover CARD ROUNDS\n", argv[0]);
    return 2;
  }
  const int rounds = hover ? std::max(1, std::atoi(argv[3])) : 0;
  Application->Initialize();
  TCardForm* form = nullptr;
  try {
    Application->CreateForm(form, TCardFile{argv[2]});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scale_probe: %s\n", e.what());
    return 1;
  }
  auto* board = Find<TBoardImage>(form);
  auto* supporter = Find<TSetupSupporter>(form);
  auto* circle = dynamic_cast<TBoardHighlight*>(form->FindComponent("Circle0"));
  if (!board || !supporter || !circle) {
    std::fprintf(stderr, "scale_probe: the card lacks its board, supporter or first circle\n");
    return 1;
  }
  double showAgain = 0;
  bool started = false;
  // The supporter's own idle handler is gone once it is ready: the next idle moment after the
  // board has painted ends the start.
  supporter->OnReady = [&](TObject*) {
    Application->OnIdle = [&](TObject*, bool&) {
      if (started || !board->Painted()) return;
      started = true;
      if (hover) showAgain = MedianShowAgainMicroseconds(circle, rounds);
      Application->Terminate();
    };
  };
  Application->Run();
  if (hover) std::printf("%.1f\n", showAgain);
  DoneApplication();
  return 0;
}
