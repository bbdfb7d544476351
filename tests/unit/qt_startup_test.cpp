#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/qt/qt_startup.h"

TEST(QtStartup, WaylandSessionsGoThroughXWaylandUnlessThePlatformIsChosen) {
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
    std::map<std::string, const char*> env = {{"QT_QPA_PLATFORM", c.qpaPlatform},
                                              {"WAYLAND_DISPLAY", c.waylandDisplay},
                                              {"DISPLAY", c.display}};
    auto getenv = [&](const char* name) {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second;
    };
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
  };
  for (const Case& c : cases) {
    auto getenv = [&](const char* name) {
      return std::string(name) == "DISPLAY"           ? c.display
             : std::string(name) == "WAYLAND_DISPLAY" ? c.waylandDisplay
                                                      : nullptr;
    };
    EXPECT_EQ(qtstartup::NoDisplayMessage("jumper-setup", getenv), c.message);
  }
}

TEST(QtStartup, OnlyWaylandLeavesPlacementToTheCompositor) {
  for (const char* name : {"wayland", "wayland-egl"})
    EXPECT_TRUE(qtstartup::CompositorPlacesWindows(name));
  for (const char* name : {"xcb", "offscreen", ""})
    EXPECT_FALSE(qtstartup::CompositorPlacesWindows(name));
}
