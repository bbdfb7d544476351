#pragma once
// A card's setup program in one call: the command line, messages and exit statuses of
// jumper-setup for pages of the program's own form class.
//
//   int main(int argc, char** argv) {
//     return CardProgramMain<TMyForm>(argc, argv, {
//         .Info = {.Name = "my-setup", .Version = "1.0", .Summary = "Sets up my card."},
//         .Description = "card.desc",
//         .Register = RegisterMyForm,
//     });
//   }
//
// Options: --card FILE shows the page that FILE describes instead of the program's own,
// --watch (with --card) shows it anew at each save, --check FILE prints the faults of FILE as
// FILE:LINE:COLUMN: error: message (or warning:) without a window, --warnings-as-errors (with
// --check) lets warnings fail it too, --help and --version; the toolkit's own are passed on.
// Exit statuses: 0; 1 for a fault (a description's or a picture's that does not read, errors of
// --check, no display, a mistake in the program's use of the kit); 2 for a mistake on the
// command line. Every fault is one line on standard error; at a fault of the page a dialog
// shows it too.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

// A mode of the program's own, such as a tool of its own, chosen by one of its Options: it goes
// with none of the kit's options, and runs in place of showing a page once the application is
// initialised; its status ends the program.
struct TCardMode {
  std::string Option{};           // the option that chooses it, for the message that refuses it
  std::function<bool()> Chosen{}; // whether the command line chose it
  std::function<int()> Run{};
};

// Every member may be left out.
struct TCardProgram {
  // The program's name, version and summary for --help, its desktop file and icons.
  TProgramInfo Info{};
  // The file name of the program's own page, a description of its form class. It is looked
  // for beside the program, then in its data folder (PREFIX/share/NAME/ for a program installed
  // as PREFIX/bin/NAME), never in the current folder, which is wherever the program was started.
  std::string Description{};
  // Registers the form class, its handlers and fields with the class registry; called once,
  // before any page is made.
  std::function<void()> Register{};
  // Options of the program's own, after the kit's.
  std::vector<TCommandOption> Options{};
  // The modes those options choose.
  std::vector<TCardMode> Modes{};
  // Called with the page once it is read, before it shows: a status ends the program there.
  std::function<std::optional<int>(TForm& Page)> Started{};
  // Makes the program's own page in place of reading Description, for a program whose page is
  // built in (with Application->CreateForm).
  std::function<TForm*()> OwnPage{};
};

// The program's main function: reads the command line and does what it asks. Never lets an
// exception out.
int RunCardProgram(int argc, char** argv, const TCardProgram& Program, const TPageClass& Page);

template <class TPage> int CardProgramMain(int argc, char** argv, const TCardProgram& Program) {
  return RunCardProgram(argc, argv, Program, TPageClass::Of<TPage>());
}

// What is wrong with a page class as a program gives it to the kit, once its registration has
// run: no T_CLASS of its own, not registered, registered under a parent other than TCardForm, a
// published handler that no event takes, a constructor that reads a page itself or fails. One
// line that says what to do; empty when nothing is.
std::string PageClassMisuse(const TPageClass& Page);

// Where a program finds the description of its own page: beside the program, then in its data
// folder. Raises EFOpenError, naming both places, when it is in neither.
std::string FindOwnDescription(const std::string& ProgramName, const std::string& Description);

} // namespace jumpersetup
