/*
 * Checks what the command line parser accepts, reports, prints and passes on to Qt. Each parse
 * uses a new Program, whose option handlers write into its own fields, and string streams that
 * catch both outputs. Parse returns no status when the program should go on, 0 when help or the
 * version was asked for, and 2 after a mistake.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace jumpersetup {

namespace {

// A command line with one option that takes a value and one that does not, as a program adds them.
struct Program {
  // Optional, so that an option never given differs from one given an empty value.
  std::optional<std::string> Card;
  bool Verbose = false;
  TCommandLine Line{{.Name = "prog", .Version = "1.2.3", .Summary = "Does one thing."}};
  Program() {
    // The second field decides whether an option takes a value: "FILE" means it does and is shown
    // in the help, an empty one means it does not. The handlers capture this, so a Program must
    // stay where it was made.
    Line.Add(
        {"card", "FILE", "read the card from FILE", [this](const std::string& v) { Card = v; }});
    Line.Add({"verbose", "", "say more", [this](const std::string&) { Verbose = true; }});
  }
};

// The full text expected for a mistake, with the program's name in front and the pointer to --help
// after it.
std::string Hint(const std::string& message) {
  return "prog: " + message + "\nTry 'prog --help' for more information.\n";
}

} // namespace

TEST(CommandLine, ReadsOptionsAndReportsMistakes) {
  using Args = std::vector<std::string>;
  // The last three fields have defaults, so rows that end the program can leave them out. A value
  // is taken as it stands even when it looks like an option: "--card -x" stores "-x", and "-style
  // --help" goes on to Qt without showing help.
  struct Case {
    Args args;
    std::optional<int> status;
    std::string error; // all of standard error
    Args toolkit = {};
    std::optional<std::string> card = std::nullopt;
    bool verbose = false;
  } cases[] = {
      {{}, std::nullopt, ""},
      {{"--card", "a.desc"}, std::nullopt, "", {}, "a.desc"},
      {{"--card=b.desc", "--verbose"}, std::nullopt, "", {}, "b.desc", true},
      {{"--card", "-x"}, std::nullopt, "", {}, "-x"},
      // Qt's options pass on as given, in either dash form, values included.
      {{"-platform", "xcb", "--style=Fusion", "--reverse", "-display", ":1"},
       std::nullopt,
       "",
       {"-platform", "xcb", "--style=Fusion", "--reverse", "-display", ":1"}},
      {{"-style", "--help"}, std::nullopt, "", {"-style", "--help"}},
      {{"--bogus"}, 2, Hint("unknown option '--bogus'")},
      {{"-card", "a.desc"}, 2, Hint("unknown option '-card'")},
      {{"--"}, 2, Hint("unknown option '--'")},
      {{"stray"}, 2, Hint("unexpected argument 'stray'")},
      {{"-"}, 2, Hint("unexpected argument '-'")},
      // Bytes that are not text are shown, not sent to the terminal.
      {{"--b\x1b[31mogus\xff"}, 2, Hint("unknown option '--b#27[31mogus\\xFF'")},
      {{"--card"}, 2, Hint("option '--card' needs a value")},
      {{"--verbose=yes"}, 2, Hint("option '--verbose' takes no value")},
      {{"--help=all"}, 2, Hint("option '--help' takes no value")},
      {{"-platform"}, 2, Hint("option '-platform' needs a value")},
      {{"--platform=xcb"}, 2, Hint("option '--platform' takes its value as the next argument")},
      {{"-reverse=1"}, 2, Hint("option '-reverse' takes no value")},
      // The first word that ends the program decides.
      {{"--bogus", "--help"}, 2, Hint("unknown option '--bogus'")},
      {{"--version", "--bogus"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Program p;
    std::ostringstream out, err;
    EXPECT_EQ(p.Line.Parse(c.args, out, err), c.status);
    EXPECT_EQ(err.str(), c.error);
    // Only help and version may write to standard output. An empty status also counts as different
    // from 0, so cases that go on are checked here too.
    if (c.status != 0) {
      EXPECT_EQ(out.str(), "");
    }
    // The stored values matter only when the program goes on.
    if (!c.status) {
      EXPECT_EQ(p.Line.ToolkitArguments(), c.toolkit);
      EXPECT_EQ(p.Card, c.card);
      EXPECT_EQ(p.Verbose, c.verbose);
    }
  }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (std::string flag : {"--help", "-h"}) {
    Program p;
    std::ostringstream out, err;
    EXPECT_EQ(p.Line.Parse({flag}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    // The built-in options come first, then the added ones in the order of their Add calls. The
    // descriptions line up two spaces after the longest entry, "--card FILE".
    EXPECT_EQ(out.str(), "Usage: prog [OPTION]...\n"
                         "Does one thing.\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help       show this help and exit\n"
                         "      --version    show the version and exit\n"
                         "      --card FILE  read the card from FILE\n"
                         "      --verbose    say more\n"
                         "\n"
                         "Qt's own options, such as -platform NAME, -display DISPLAY and -style "
                         "NAME, are passed on to Qt.\n");
    EXPECT_FALSE(p.Card);
  }
  Program p;
  std::ostringstream out, err;
  EXPECT_EQ(p.Line.Parse({"--version"}, out, err), 0);
  EXPECT_EQ(out.str(), "prog 1.2.3\n");
}

} // namespace jumpersetup
