// The program's identity and Qt's own options reach Qt through the command line, as in main().
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

#include "platform/application.h"
#include "platform/command_line.h"

TEST(ProgramIdentity, QtKnowsTheProgramAndGetsItsOptions) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Identity");
  EXPECT_EQ(QCoreApplication::applicationName(), "identity-test");
  EXPECT_EQ(QCoreApplication::applicationVersion(), "4.5.6");
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft); // from --reverse
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  char name[] = "identity-test", reverse[] = "--reverse";
  char* args[] = {name, reverse, nullptr};
  TCommandLine commandLine(
      {.Name = "identity-test", .Version = "4.5.6", .DesktopFileName = "org.example.Identity"});
  if (commandLine.Parse(2, args)) return 1;
  Application->Initialize();
  int result = RUN_ALL_TESTS();
  DoneApplication();
  return result;
}
