// The program's identity and Qt's own options reach Qt through the command line, as in main().
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include "platform/application.h"
#include "platform/command_line.h"

namespace jumpersetup {

TEST(ProgramIdentity, QtKnowsTheProgramAndGetsItsOptions) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Identity");
  EXPECT_EQ(QCoreApplication::applicationName(), "identity-test");
  EXPECT_EQ(QCoreApplication::applicationVersion(), "4.5.6");
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft); // from --reverse
}

TEST(ProgramIdentity, WindowsGetTheIconEmbeddedInTheProgram) {
  const QImage image(":/identity-icon.png");
  ASSERT_FALSE(image.isNull());
  // It comes once the first window has painted, not before.
  EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
  QWidget window;
  window.resize(100, 80);
  window.show();
  // Each wait for events ends at the next tick, and the program is idle before each.
  QTimer tick;
  tick.start(10);
  for (int i = 0; i < 200 && QGuiApplication::windowIcon().isNull(); ++i)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ASSERT_TRUE(window.windowHandle()->isExposed());
  const QIcon icon = QGuiApplication::windowIcon();
  // The image that the program lacks is passed over.
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{image.size()});
  EXPECT_EQ(icon.pixmap(image.size()).toImage().convertToFormat(image.format()), image);
  // Other sizes are scaled from it.
  EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
}

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  char name[] = "identity-test", reverse[] = "--reverse";
  char* args[] = {name, reverse, nullptr};
  TCommandLine commandLine({.Name = "identity-test",
                            .Version = "4.5.6",
                            .DesktopFileName = "org.example.Identity",
                            .IconResources = {"missing-icon.png", "identity-icon.png"}});
  if (commandLine.Parse(2, args)) return 1;
  Application->Initialize();
  int result = RUN_ALL_TESTS();
  DoneApplication();
  return result;
}
