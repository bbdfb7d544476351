// The message loop's life: it runs until the main form closes. One run per process.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/backend.h"

namespace jumpersetup {

TEST(ApplicationRun, ClosingTheMainFormEndsRunUnlessOnCloseRefuses) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  TForm* second = nullptr;
  Application->CreateForm(second);
  ASSERT_EQ(Application->MainForm(), main);
  int asked = 0;
  main->OnClose = [&](TObject*, TCloseAction& action) {
    if (++asked == 1) action = caNone; // the first close is refused
  };
  // Two closes reach the loop in turn; only the second may end it.
  Application->OnIdle = [&](TObject*, bool&) {
    Application->OnIdle = nullptr;
    backend::PostTask([&] { main->Close(); });
    backend::PostTask([&] {
      EXPECT_FALSE(Application->Terminated());
      main->Close();
    });
  };
  Application->Run();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(main->Visible());
}

} // namespace jumpersetup
