#pragma once
// Runs the real message loop in tests: timers tick, posted messages arrive, and the application's
// idle handler fires whenever the queue runs empty.

#include <QEventLoop>
#include <QTimer>

inline void RunLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the loop until `done` holds, at most a few seconds; tells whether it came to hold.
template <class Pred> bool RunLoopUntil(Pred done) {
  for (int i = 0; i < 300 && !done(); ++i)
    RunLoopFor(10);
  return done();
}
