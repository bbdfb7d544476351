/*
 * Runs the platform's class registration, then the controls' own, on the first call only.
 */
#include "setupctrls/setupctrls.h"

#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

void RegisterSetupCtrls() {
  static bool done = false;
  if (done) return;
  // Set before the registrations: if one throws, a later call returns at once without trying
  // again.
  done = true;
  RegisterPlatformClasses();
  RegisterBoardImage();
  RegisterBoardHighlight();
  RegisterRadioPanel();
  RegisterJumpers();
  RegisterSetupSupporter();
}

} // namespace jumpersetup
