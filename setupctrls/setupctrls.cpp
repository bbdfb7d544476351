#include "setupctrls/setupctrls.h"

#include "platform/streaming.h"
#include "setupctrls/board_image.h"

void RegisterSetupCtrls() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlatformClasses();
  RegisterBoardImage();
}
