/*
 * Pins down how the platform choice and the startup error lines follow from the environment and
 * from Qt's own notes. The functions under test take a lookup function in place of the real
 * environment, so each table row supplies its own variables and no display is opened. The first
 * test covers the choice before startup, the next two the message after a failure, and the last a
 * rule that goes by platform name alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/qt/qt_startup.h"

namespace jumpersetup {

TEST(QtStartup, WaylandSessionsGoThroughXWaylandUnlessThePlatformIsChosen) {
  // Null stands for a variable that is not set, as getenv reports it, and "" for one set to
  // nothing. The rows hold both because they must give the same answer: an empty WAYLAND_DISPLAY
  // is no Wayland session, and an empty DISPLAY leaves "wayland" without "xcb" before it.
  const char* unset = nullptr;
  struct Case {
    const char* qpaPlatform;
    const char* waylandDisplay;
    const char* display;
    std::string platform; // empty: Qt's own choice
  } cases[] = {
      {unset, unset, ":0", ""},
      {unset, unset, unset, ""},
      {unset, "", ":0", ""},
      {unset, "wayland-0", ":0", "xcb;wayland"},
      {unset, "wayland-0", unset, "wayland"},
      {unset, "wayland-0", "", "wayland"},
      {"", "wayland-0", ":0", "xcb;wayland"},
      {"wayland", "wayland-0", ":0", ""},
      {"offscreen", "wayland-0", unset, ""},
      {"xcb", unset, ":0", ""},
  };
  for (const Case& c : cases) {
    // An unset variable is stored as a null value, so the lookup gives null for it just as for a
    // name that is not in the map.
    std::map<std::string, const char*> env = {{"QT_QPA_PLATFORM", c.qpaPlatform},
                                              {"WAYLAND_DISPLAY", c.waylandDisplay},
                                              {"DISPLAY", c.display}};
    auto getenv = [&](const char* name) {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second;
    };
    // The trace prints "-" for an unset variable, which keeps it apart from an empty one.
    EXPECT_EQ(qtstartup::ChoosePlatform(getenv), c.platform)
        << (c.qpaPlatform ? c.qpaPlatform : "-") << " "
        << (c.waylandDisplay ? c.waylandDisplay : "-") << " " << (c.display ? c.display : "-");
  }
}

TEST(QtStartup, WithoutADisplayOneLineSaysWhichWasTried) {
  struct Case {
    const char* display;
    const char* waylandDisplay;
    std::string message;
  } cases[] = {
      {nullptr, nullptr,
       "jumper-setup: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {"", "",
       "jumper-setup: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {":99", nullptr, "jumper-setup: cannot open the display named by DISPLAY=:99"},
      {":99", "wayland-9",
       "jumper-setup: cannot open the display named by DISPLAY=:99 or WAYLAND_DISPLAY=wayland-9"},
      {nullptr, "wayland-9",
       "jumper-setup: cannot open the display named by WAYLAND_DISPLAY=wayland-9"},
      // The user's value is quoted as every message quotes what comes from outside.
      {"\x1b]0;owned\x07:1", "wayland-\xff",
       "jumper-setup: cannot open the display named by DISPLAY=#27]0;owned#7:1 or "
       "WAYLAND_DISPLAY=wayland-\\xFF"},
  };
  for (const Case& c : cases) {
    auto getenv = [&](const char* name) {
      // Any other name reads as unset, so a message can draw on these two variables only.
      return std::string(name) == "DISPLAY"           ? c.display
             : std::string(name) == "WAYLAND_DISPLAY" ? c.waylandDisplay
                                                      : nullptr;
    };
    // In the last row byte 27 becomes #27 and byte 7 becomes #7, while the lone byte FF, which is
    // not UTF-8, becomes \xFF.
    EXPECT_EQ(qtstartup::NoDisplayMessage("jumper-setup", getenv), c.message);
  }
}

// Qt's notes as it tried, the last its own fatal one: a plugin asked for that is not installed is
// named, with those that are; a display is blamed only when a plugin that was found met none.
TEST(QtStartup, APlatformPluginThatIsNotInstalledIsNamed) {
  // The installed plugins are read from the end of this text: the expected messages list them in
  // the same order, without the closing full stop and line break.
  const std::string fatal =
      "This application failed to start because no Qt platform plugin could be initialized. "
      "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
      "offscreen, xcb, wayland.\n";
  const std::string notFound = "Could not find the Qt platform plugin \"nonsense\" in \"\"";
  const std::string noDisplay = "could not connect to display :77";
  // This note also quotes a plugin name, but xcb was found, so it must not be reported as one that
  // is not installed.
  const std::string foundButFailed =
      "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.";
  const struct {
    const char* Name;
    std::vector<std::string> Notes;
    std::string Message;
  } cases[] = {
      {"not installed",
       {notFound, fatal},
       "jumper-setup: no Qt platform plugin named \"nonsense\" (installed: offscreen, xcb, "
       "wayland)"},
      {"not installed, and one found without a display",
       {noDisplay, foundButFailed, notFound, fatal},
       "jumper-setup: no Qt platform plugin named \"nonsense\" (installed: offscreen, xcb, "
       "wayland), and cannot open the display named by DISPLAY=:77"},
      {"two not installed, one with bytes that are not text",
       {notFound, "Could not find the Qt platform plugin \"x\x1b[2Jy\" in \"\"", fatal},
       "jumper-setup: no Qt platform plugin named \"nonsense\" or \"x#27[2Jy\" (installed: "
       "offscreen, xcb, wayland)"},
      {"found, without a display",
       {noDisplay, foundButFailed, fatal},
       "jumper-setup: cannot open the display named by DISPLAY=:77"},
      {"nothing said", {fatal}, "jumper-setup: cannot open the display named by DISPLAY=:77"},
  };
  // Only DISPLAY is set, so a message that blames a display names :77 and says nothing of
  // WAYLAND_DISPLAY. The row with the fatal note alone shows that this is also the answer when no
  // plugin is named.
  auto getenv = [](const char* name) { return std::string(name) == "DISPLAY" ? ":77" : nullptr; };
  for (const auto& c : cases)
    EXPECT_EQ(qtstartup::NoPlatformMessage("jumper-setup", c.Notes, getenv), c.Message) << c.Name;
}

// The rule must hold for the EGL variant too, and an empty name counts as a platform where the
// program places its own windows.
TEST(QtStartup, OnlyWaylandLeavesPlacementToTheCompositor) {
  for (const char* name : {"wayland", "wayland-egl"})
    EXPECT_TRUE(qtstartup::CompositorPlacesWindows(name));
  for (const char* name : {"xcb", "offscreen", ""})
    EXPECT_FALSE(qtstartup::CompositorPlacesWindows(name));
}

} // namespace jumpersetup
