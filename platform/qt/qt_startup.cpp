#include "platform/qt/qt_startup.h"

namespace qtstartup {

std::string ChoosePlatform(const TGetEnv& getenv) {
  auto given = [&](const char* name) {
    const char* value = getenv(name);
    return value && *value;
  };
  if (given("QT_QPA_PLATFORM") || !given("WAYLAND_DISPLAY")) return {};
  // Popups go to exact screen positions and stay on top, which Wayland lets no client do, so a
  // Wayland session runs the program through XWayland. Qt tries the entries in order: an X
  // display that cannot be reached falls through to Wayland.
  return given("DISPLAY") ? "xcb;wayland" : "wayland";
}

bool CompositorPlacesWindows(std::string_view platformName) {
  return platformName.starts_with("wayland");
}

std::string NoDisplayMessage(std::string_view program, const TGetEnv& getenv) {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    named += named.empty() ? " " : " or ";
    named += std::string(name) + "=" + value;
  }
  std::string text(program);
  if (named.empty())
    return text + ": no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)";
  return text + ": cannot open the display named by" + named;
}

std::span<const TToolkitOption> Options() {
  using enum TOptionValue;
  // Those of Qt's core, GUI and widgets, and of its X11 plugin. Qt reads "--name" as "-name".
  static constexpr TToolkitOption options[] = {
      {"platform", Next},
      {"platformpluginpath", Next},
      {"platformtheme", Next},
      {"plugin", Next},
      {"qwindowgeometry", Next},
      {"geometry", Next},
      {"qwindowtitle", Next},
      {"title", Next},
      {"qwindowicon", Next},
      {"icon", Next},
      {"session", Next},
      {"display", Next},
      {"name", Next},
      {"visual", Next},
      {"style", NextOrJoined},
      {"stylesheet", NextOrJoined},
      {"qmljsdebugger", NextOrJoined},
      {"reverse", None},
      {"widgetcount", None},
      {"testability", None},
      {"nograb", None},
      {"dograb", None},
  };
  return options;
}

} // namespace qtstartup
