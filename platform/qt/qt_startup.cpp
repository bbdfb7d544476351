#include "platform/qt/qt_startup.h"

#include <cctype>
#include <optional>
#include <vector>

#include "platform/utf8.h"

namespace jumpersetup {

namespace qtstartup {

namespace {

// The displays named by the environment, or what says that none is: the values are the user's,
// quoted with their bytes made printable.
std::string DisplayTrouble(const TGetEnv& getenv) {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    named += named.empty() ? " " : " or ";
    named += std::string(name) + "=" + PrintableText(value);
  }
  if (named.empty())
    return "no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "cannot open the display named by" + named;
}

// The text between `before` and the next quote, where a note says `before`.
std::optional<std::string> QuotedAfter(const std::string& note, std::string_view before) {
  const size_t at = note.find(before);
  if (at == std::string::npos) return {};
  const size_t start = at + before.size(), end = note.find('"', start);
  return note.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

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
  return std::string(program) + ": " + DisplayTrouble(getenv);
}

std::string NoPlatformMessage(std::string_view program, std::span<const std::string> notes,
                              const TGetEnv& getenv) {
  std::vector<std::string> missing;
  std::string installed;
  bool foundButFailed = false;
  for (const std::string& note : notes) {
    if (auto name = QuotedAfter(note, "Could not find the Qt platform plugin \""))
      missing.push_back(*name);
    foundButFailed = foundButFailed || note.find("even though it was found") != std::string::npos;
    const std::string_view list = "Available platform plugins are: ";
    if (const size_t at = note.find(list); at != std::string::npos) {
      installed = note.substr(at + list.size());
      while (!installed.empty() && (installed.back() == '.' ||
                                    std::isspace(static_cast<unsigned char>(installed.back()))))
        installed.pop_back();
    }
  }
  if (missing.empty()) return NoDisplayMessage(program, getenv);
  std::string text = std::string(program) + ": no Qt platform plugin named ";
  for (size_t i = 0; i < missing.size(); ++i)
    text += (i ? " or \"" : "\"") + PrintableText(missing[i]) + "\"";
  if (!installed.empty()) text += " (installed: " + PrintableText(installed) + ")";
  if (foundButFailed) text += ", and " + DisplayTrouble(getenv);
  return text;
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

} // namespace jumpersetup
