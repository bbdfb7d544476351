/*
 * Reads the program's arguments, applying its own options and collecting the toolkit's. Parse
 * walks the list once: SplitOption takes an argument apart, then ApplyOwn or PassOn handles it and
 * may move the shared index on past a separate value. Both hand back a fault text, which Parse
 * turns into a message and status 2. Own options take effect as they are read, so those before a
 * mistake have already been applied when it is reported. The backend gets the collected options
 * only when the whole line was accepted.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "platform/backend.h"
#include "platform/utf8.h"

namespace jumpersetup {

namespace {

// A null result makes Parse report the option as unknown.
const TToolkitOption* FindToolkitOption(std::string_view name) {
  for (const TToolkitOption& option : backend::ToolkitOptions())
    if (option.Name == name) return &option;
  return nullptr;
}

// An option as given: "--name", "-name" or either with "=value".
struct TGivenOption {
  bool OwnForm;      // "--name": the form the program's own options take
  bool Joined;       // with "=value"
  std::string Given; // without its value
  std::string Name;
  std::string Value; // when joined
};

// Needs an argument that starts with '-' and has at least two characters, which Parse checks
// first; otherwise the substr for Name could start past the end. The first '=' divides:
// "--size=3=4" gives Given "--size", Name "size" and Value "3=4".
TGivenOption SplitOption(const std::string& arg) {
  TGivenOption option;
  option.OwnForm = arg.starts_with("--");
  const size_t equals = arg.find('=');
  option.Joined = equals != std::string::npos;
  option.Given = arg.substr(0, equals);
  option.Name = option.Given.substr(option.OwnForm ? 2 : 1);
  if (option.Joined) option.Value = arg.substr(equals + 1);
  return option;
}

// The argument after the one at `at`, which moves on to it; nothing at the end of the line.
const std::string* NextArgument(const std::vector<std::string>& args, size_t& at) {
  // The value is taken whatever it looks like, so in "--name --help" the second word is the value
  // of "name" and no help is shown.
  if (at + 1 == args.size()) return nullptr;
  return &args[++at];
}

// What is wrong with how one of the program's own options is given, or nothing once it is
// applied.
std::optional<std::string> ApplyOwn(const TCommandOption& own, const TGivenOption& option,
                                    const std::vector<std::string>& args, size_t& at) {
  if (own.ValueName.empty()) {
    if (option.Joined) return "takes no value";
    own.Apply({});
  } else if (option.Joined) {
    // "--name=" counts as joined and applies an empty value; it does not reach for the next
    // argument.
    own.Apply(option.Value);
  } else if (const std::string* value = NextArgument(args, at)) {
    own.Apply(*value);
  } else {
    return "needs a value";
  }
  return std::nullopt;
}

// The toolkit reads "--name" as "-name"; it gets its options exactly as they were given.
std::optional<std::string> PassOn(const TToolkitOption& toolkit, const TGivenOption& option,
                                  const std::vector<std::string>& args, size_t& at,
                                  std::vector<std::string>& passed) {
  if (option.Joined && toolkit.Value == TOptionValue::None) return "takes no value";
  if (option.Joined && toolkit.Value == TOptionValue::Next)
    return "takes its value as the next argument";
  // Pushed before the value is looked for, because NextArgument moves `at` on and args[at] would
  // then be the value.
  passed.push_back(args[at]);
  if (toolkit.Value == TOptionValue::None || option.Joined) return std::nullopt;
  const std::string* value = NextArgument(args, at);
  if (!value) return "needs a value";
  passed.push_back(*value);
  return std::nullopt;
}

} // namespace

TCommandLine::TCommandLine(TProgramInfo program) : FProgram(std::move(program)) {}

void TCommandLine::Add(TCommandOption option) {
  FOptions.push_back(std::move(option));
}

std::optional<int> TCommandLine::Parse(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) {
  // A second Parse starts afresh rather than adding to the options of the first.
  FToolkitArguments.clear();
  auto fail = [&](const auto&... message) {
    err << FProgram.Name << ": ";
    ((err << PrintableText(message)), ...); // the arguments quoted may hold any bytes
    err << "\nTry '" << FProgram.Name << " --help' for more information.\n";
    return 2;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') return fail("unexpected argument '", arg, "'");
    if (arg == "-h" || arg == "--help") {
      out << Usage();
      return 0;
    }
    if (arg == "--version") {
      out << FProgram.Name << ' ' << FProgram.Version << '\n';
      return 0;
    }
    const TGivenOption option = SplitOption(arg);
    // Plain "--help" and "--version" have returned above, so what arrives here under these names
    // carries "=value".
    if (option.OwnForm && (option.Name == "help" || option.Name == "version"))
      return fail("option '", option.Given, "' takes no value");
    auto own = std::find_if(FOptions.begin(), FOptions.end(),
                            [&](const TCommandOption& o) { return o.Name == option.Name; });
    std::optional<std::string> fault;
    // Own options match with two dashes only. If both sides know a name, "--name" goes to the
    // program and "-name" to the toolkit.
    if (option.OwnForm && own != FOptions.end())
      fault = ApplyOwn(*own, option, args, i);
    else if (const TToolkitOption* toolkit = FindToolkitOption(option.Name))
      fault = PassOn(*toolkit, option, args, i, FToolkitArguments);
    else
      return fail("unknown option '", arg, "'");
    if (fault) return fail("option '", option.Given, "' ", *fault);
  }
  return std::nullopt;
}

std::optional<int> TCommandLine::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1, since argv[0] is the program's name.
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  if (auto status = Parse(args, std::cout, std::cerr)) return status;
  backend::SetProgram(FProgram, FToolkitArguments);
  return std::nullopt;
}

std::string TCommandLine::Usage() const {
  std::vector<std::pair<std::string, std::string>> rows = {
      {"-h, --help", "show this help and exit"}, {"    --version", "show the version and exit"}};
  for (const TCommandOption& o : FOptions)
    rows.emplace_back("    --" + o.Name + (o.ValueName.empty() ? "" : " " + o.ValueName), o.Help);
  // The widest left column sets where the help texts start. With just the two built-in rows it is
  // 13, so "-h, --help", 10 long, gets 13 - 10 + 2 = 5 spaces. No row is wider than `width`, so
  // the subtraction cannot wrap.
  size_t width = 0;
  for (const auto& row : rows)
    width = std::max(width, row.first.size());
  std::ostringstream text;
  text << "Usage: " << FProgram.Name << " [OPTION]...\n" << FProgram.Summary << "\n\nOptions:\n";
  for (const auto& [left, help] : rows)
    text << "  " << left << std::string(width - left.size() + 2, ' ') << help << '\n';
  text
      << "\nQt's own options, such as -platform NAME, -display DISPLAY and -style NAME, are passed "
         "on to Qt.\n";
  return text.str();
}

} // namespace jumpersetup
