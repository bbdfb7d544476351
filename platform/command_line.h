#pragma once
// The program's command line: its own options, --help and --version, and the toolkit's options
// (-platform, -style, -display ...), which are passed on to the toolkit untouched.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace jumpersetup {

// What the program says about itself, on the command line and to the desktop.
struct TProgramInfo {
  std::string Name{}; // the command, as messages name it
  std::string Version{};
  std::string Summary{}; // one line under the usage in --help
  // The name of the program's .desktop file without ".desktop": the desktop finds the program's
  // icon through it.
  std::string DesktopFileName{};
  // The windows' own icon, which X11 window managers show: embedded PNG images of it, one per size.
  std::vector<std::string> IconResources{};
};

struct TCommandOption {
  std::string Name;      // the long name without its dashes
  std::string ValueName; // how --help calls the value; empty when the option takes none
  std::string Help;
  std::function<void(const std::string& value)> Apply;
};

class TCommandLine {
public:
  explicit TCommandLine(TProgramInfo program);
  void Add(TCommandOption option);

  // Reads the arguments that follow the program's name. Returns the exit status when the program
  // should end here: 0 after --help or --version, 2 after a mistake, which is reported on `err`.
  std::optional<int> Parse(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);
  // The same on the process's own command line and standard streams; when the program goes on,
  // the toolkit gets its options and the program's identity.
  std::optional<int> Parse(int argc, char** argv);

  // The toolkit's options as they stood on the command line, values included, in order.
  const std::vector<std::string>& ToolkitArguments() const { return FToolkitArguments; }
  std::string Usage() const;

private:
  TProgramInfo FProgram;
  std::vector<TCommandOption> FOptions;
  std::vector<std::string> FToolkitArguments;
};

} // namespace jumpersetup
