#pragma once
// What Qt needs before its application object exists: which of its window-system plugins to ask
// for, and which command-line options are its own. Plain C++, so both can be tested without
// starting Qt.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace jumpersetup {

namespace qtstartup {

// Reads one environment variable; null when it is not set.
using TGetEnv = std::function<const char*(const char* name)>;

// The value to give QT_QPA_PLATFORM, or empty to leave Qt's own choice alone.
std::string ChoosePlatform(const TGetEnv& getenv);

// Whether the compositor, not the program, places windows on this platform and decides what
// stays on top.
bool CompositorPlacesWindows(std::string_view platformName);

// What to tell the user, in one line, when Qt finds no display to show windows on.
std::string NoDisplayMessage(std::string_view program, const TGetEnv& getenv);

// What to tell the user, in one line, when Qt starts none of its window-system plugins: those
// asked for that are not installed, by name, and the display that the ones it found could not
// reach. `notes` are Qt's own messages as it tried.
std::string NoPlatformMessage(std::string_view program, std::span<const std::string> notes,
                              const TGetEnv& getenv);

// The options that Qt's application object takes from the command line.
std::span<const TToolkitOption> Options();

} // namespace qtstartup

} // namespace jumpersetup
