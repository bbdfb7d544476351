// One application per test binary, under Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  Application->Initialize();
  int result = RUN_ALL_TESTS();
  DoneApplication();
  return result;
}
