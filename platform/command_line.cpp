#include "platform/command_line.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "platform/backend.h"
#include "platform/utf8.h"

namespace {

const TToolkitOption* FindToolkitOption(std::string_view name) {
  for (const TToolkitOption& option : backend::ToolkitOptions())
    if (option.Name == name) return &option;
  return nullptr;
}

} // namespace

TCommandLine::TCommandLine(TProgramInfo program) : FProgram(std::move(program)) {}

void TCommandLine::Add(TCommandOption option) {
  FOptions.push_back(std::move(option));
}

std::optional<int> TCommandLine::Parse(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) {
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
    bool ownForm = arg.starts_with("--");
    size_t equals = arg.find('=');
    bool joined = equals != std::string::npos;
    std::string given = arg.substr(0, equals); // without its value
    std::string name = given.substr(ownForm ? 2 : 1);

    if (ownForm && (name == "help" || name == "version"))
      return fail("option '", given, "' takes no value");
    auto own = std::find_if(FOptions.begin(), FOptions.end(),
                            [&](const TCommandOption& o) { return o.Name == name; });
    if (ownForm && own != FOptions.end()) {
      if (own->ValueName.empty()) {
        if (joined) return fail("option '", given, "' takes no value");
        own->Apply({});
      } else if (joined) {
        own->Apply(arg.substr(equals + 1));
      } else {
        if (i + 1 == args.size()) return fail("option '", given, "' needs a value");
        own->Apply(args[++i]);
      }
      continue;
    }

    // The toolkit reads "--name" as "-name"; it gets its options exactly as they were given.
    if (const TToolkitOption* option = FindToolkitOption(name)) {
      if (joined && option->Value == TOptionValue::None)
        return fail("option '", given, "' takes no value");
      if (joined && option->Value == TOptionValue::Next)
        return fail("option '", given, "' takes its value as the next argument");
      FToolkitArguments.push_back(arg);
      if (option->Value != TOptionValue::None && !joined) {
        if (i + 1 == args.size()) return fail("option '", given, "' needs a value");
        FToolkitArguments.push_back(args[++i]);
      }
      continue;
    }
    return fail("unknown option '", arg, "'");
  }
  return std::nullopt;
}

std::optional<int> TCommandLine::Parse(int argc, char** argv) {
  std::vector<std::string> args;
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
