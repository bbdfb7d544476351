// One application per test binary, under Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"

namespace jumpersetup {} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  Application->Initialize();
  int result = RUN_ALL_TESTS();
  DoneApplication();
  return result;
}
