/*
 * Runs a card setup program from its command line to its exit status. RunCardProgram parses the
 * options, refuses combinations that clash, and then hands over to one of the program's own modes,
 * to Check, which prints faults without a window, or to Show, which makes a page and runs the
 * message loop. Both Check and the description path of Show register the classes and test the page
 * class before they read a description. Misuse of the kit travels as EKitMisuse to RunCardProgram,
 * which prints it as one line, while Show itself reports a broken page and adds a dialog.
 */
#include "setupctrls/card_program.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

#include "platform/application.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"
#include "setupctrls/card_watch.h"

namespace jumpersetup {

namespace fs = std::filesystem;

namespace {

// The C++ name of a class as its author wrote it, without its namespaces.
std::string OwnName(const std::type_info& type) {
  // __cxa_demangle returns memory from malloc, hence the free deleter. When it fails the pointer
  // is null, so status decides whether the raw type name is used instead.
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 ? name.get() : type.name();
  // Cuts after the last "::": in "jumpersetup::TMyForm" it is found at 11, so 13 characters go and
  // "TMyForm" stays.
  if (const size_t colons = text.rfind("::"); colons != std::string::npos)
    text.erase(0, colons + 2);
  return text;
}

// The shapes of handler that the registered events take.
std::set<std::string> EventShapes() {
  // Shapes are kept as type names, to be compared with those of a class's methods. The set
  // reflects what is registered at the time of the call, so registration has to come first.
  std::set<std::string> shapes;
  TClassRegistry& registry = TClassRegistry::Instance();
  for (const TClassInfo* info : registry.Classes())
    for (const TPropInfo* p : registry.Properties(info->Name)) {
      if (p->Kind == TPropKind::Event) shapes.insert(p->EventType->name());
      // The items of a collection have events of their own, which the class's own property list
      // doesn't show.
      if (p->Kind == TPropKind::Collection)
        for (const TPropInfo& item : p->Collection->Properties)
          if (item.Kind == TPropKind::Event) shapes.insert(item.EventType->name());
    }
  return shapes;
}

// Resolves symbolic links, so a program started through a link looks beside its real file. A
// failure gives an empty path and no exception.
fs::path ProgramFolder() {
  std::error_code error;
  const fs::path self = fs::canonical("/proc/self/exe", error);
  return error ? fs::path() : self.parent_path();
}

// A mistake in the program's use of the kit, or a page that is not where it belongs: told in one
// line, before any window, with no dialog.
class EKitMisuse : public Exception {
  using Exception::Exception;
};

// An empty string means that the option was not given.
struct TOptions {
  std::string Card, Check;
  bool Watch = false, WarningsAsErrors = false;
};

// Both registrations come before the check, which looks the page class up in the registry and
// follows its parents to TCardForm.
void Registered(const TCardProgram& program, const TPageClass& page) {
  if (program.Register) program.Register();
  RegisterCardForm();
  if (std::string misuse = PageClassMisuse(page); !misuse.empty()) throw EKitMisuse(misuse);
}

// --check: each fault of the description on standard error in the form compilers use, so that
// an editor can go to it; status 1 when there is an error, or with --warnings-as-errors a
// warning. No window, no display needed.
int Check(const TCardProgram& program, const TPageClass& page, const TOptions& options) {
  Application->Initialize(TWindowSystem::None);
  Registered(program, page);
  int status = 0;
  for (const TCardFault& fault : TCardForm::Check(TCardFile{options.Check}, page)) {
    std::cerr << FaultLine(options.Check, fault) << '\n';
    if (fault.Severity == TFaultSeverity::Error || options.WarningsAsErrors) status = 1;
  }
  return status;
}

int Show(const TCardProgram& program, const TPageClass& page, const TOptions& options) {
  Application->Initialize();
  // --card wins over a built-in page: with both present, the description file is shown.
  const bool ownPage = options.Card.empty() && program.OwnPage;
  // A page built in needs no look at the page class, which would cost each start an empty page.
  if (ownPage) {
    if (program.Register) program.Register();
  } else {
    Registered(program, page);
  }
  const std::string& name = program.Info.Name;
  TForm* shown = nullptr;
  TCardForm* card = nullptr;
  // Declared outside the try block so that watching lasts through Run below; it refers to the
  // card, which has to outlive it.
  std::unique_ptr<TCardWatch> watch;
  try {
    if (ownPage) {
      shown = program.OwnPage();
    } else {
      const TCardFile file{options.Card.empty() ? FindOwnDescription(name, program.Description)
                                                : options.Card};
      card = TCardForm::Make(page, Application, file);
      Application->FormMade(card);
      shown = card;
      // Made only after the page has been read, as the watch takes its first list of files from
      // the card.
      if (options.Watch) watch = std::make_unique<TCardWatch>(*card, file, name);
    }
  } catch (const EKitMisuse&) {
    // Passed on untouched, or the catch-all below would report it here and show a dialog.
    throw;
  } catch (const EFOpenError& e) {
    // A description that is not there reads as no other fault: one line, whoever is told.
    if (options.Card.empty()) throw EKitMisuse(e.Message());
    std::cerr << name << ": " << PrintableText(e.Message()) << '\n';
    Application->HandleException(Application);
    return 1;
  } catch (...) {
    // A broken page is reported, on standard error and in a dialog, and the program ends without
    // a half-built window.
    try {
      // Thrown again only to sort it by type. The inner handlers print their line, then all cases
      // share the dialog and status below.
      throw;
    } catch (const ECardFault& e) {
      // Printed without the program's name, since editors expect the line to begin with
      // FILE:LINE:COLUMN.
      std::cerr << e.Message() << '\n';
    } catch (const std::exception& e) {
      std::cerr << name << ": " << PrintableText(e.what()) << '\n';
    } catch (...) {
      std::cerr << name << ": unknown error\n";
    }
    Application->HandleException(Application);
    return 1;
  }
  // The test is whether a status is present, not its value: a returned 0 also ends the program
  // before the message loop.
  if (program.Started)
    if (std::optional<int> status = program.Started(*shown)) return *status;
  Application->Run();
  return 0;
}

// The first chosen mode in list order wins, and one without a Chosen function is passed over. The
// result points into program.Modes, or is null when no mode was chosen.
const TCardMode* ChosenMode(const TCardProgram& program) {
  for (const TCardMode& mode : program.Modes)
    if (mode.Chosen && mode.Chosen()) return &mode;
  return nullptr;
}

} // namespace

std::string FindOwnDescription(const std::string& ProgramName, const std::string& Description) {
  if (Description.empty())
    throw EKitMisuse("the program names no description of its page: give its file name as "
                     "TCardProgram::Description");
  // An absolute path is taken as it stands, with no search in the program's folders.
  if (fs::path(Description).is_absolute()) {
    if (fs::is_regular_file(Description)) return Description;
    throw EFOpenError("no page description " + Description);
  }
  const fs::path folder = ProgramFolder();
  const fs::path beside = folder / Description;
  // For /usr/bin/my-setup and card.desc this gives /usr/share/my-setup/card.desc.
  const fs::path data = folder.parent_path() / "share" / ProgramName / Description;
  for (const fs::path& place : {beside, data})
    if (fs::is_regular_file(place)) return place.string();
  throw EFOpenError("no " + Description + " beside the program in " + folder.string() +
                    " nor in its data folder " + data.parent_path().string() +
                    ": install the page's description there, or show one with --card FILE");
}

// The checks run in order and the first failure is returned. Later ones build on earlier ones: the
// registry lookup needs the right name, and the walk up the parents needs a registered class.
std::string PageClassMisuse(const TPageClass& Page) {
  // A class without its own T_CLASS inherits StaticClassName from its base, so the two names
  // differ.
  const std::string own = OwnName(*Page.Type);
  if (own != Page.Name)
    return own + " declares no T_CLASS(" + own + "): its pages call themselves " + Page.Name +
           ", and no description of " + own + " reads; put T_CLASS(" + own + ") first in its class";
  std::unique_ptr<TCardForm> blank;
  try {
    // Made without an owner, so the unique_ptr alone deletes this trial page.
    blank.reset(Page.Create(nullptr));
  } catch (const std::exception& e) {
    return "an empty " + own + " could not be made (" + PrintableText(e.what()) +
           "): its constructor makes an empty page and reads nothing, the kit reads its page";
  }
  if (blank->ComponentCount() > 0)
    return "the constructor of " + own +
           " reads a page itself: leave that to the kit, which reads the program's description";
  TClassRegistry& registry = TClassRegistry::Instance();
  const TClassInfo* info = registry.Find(own);
  if (!info)
    return own + " is not registered: call TClassRegistry::Instance().Register({\"" + own +
           "\", \"TCardForm\", {}, {}, {its T_METHODs}, {its T_FIELDs}}) in the program's Register";
  bool card = false;
  // Starts at the class itself, so TCardForm passes too. An empty or unregistered parent ends the
  // walk with card still false.
  for (const TClassInfo* up = info; up && !card;
       up = up->Parent.empty() ? nullptr : registry.Find(up->Parent))
    card = up->Name == TCardForm::StaticClassName;
  if (!card)
    return own + " is registered as a kind of " +
           (info->Parent.empty() ? "nothing" : info->Parent) +
           ": register it with \"TCardForm\" as its parent, so that its pages have the card page's "
           "handlers too";
  const std::set<std::string> shapes = EventShapes();
  // Looks only at the methods registered for this class, not at those of its parents.
  for (const TMethodInfo& method : info->Methods)
    if (!shapes.count(method.Type->name()))
      return "the handler " + own + "::" + method.Name + " is " + HandlerShape(*method.Type) +
             ", which no event calls: declare it void " + method.Name +
             "(TObject* Sender), as OnClick, OnChange and OnEnter call their handlers";
  return {};
}

int RunCardProgram(int argc, char** argv, const TCardProgram& Program, const TPageClass& Page) {
  const std::string& name = Program.Info.Name;
  // Options that do not go together, reported as the command line reports its own mistakes.
  auto misuse = [&](const std::string& message) {
    std::cerr << name << ": " << message << "\nTry '" << name << " --help' for more information.\n";
    return 2;
  };
  int status = 1;
  try {
    TCommandLine commandLine(Program.Info);
    TOptions options;
    commandLine.Add({"card", "FILE",
                     "show the card that FILE describes instead of the program's own",
                     [&](const std::string& value) { options.Card = value; }});
    commandLine.Add({"watch", "",
                     "with --card: show the card anew whenever FILE or a picture it names is saved",
                     [&](const std::string&) { options.Watch = true; }});
    commandLine.Add({"check", "FILE",
                     "read the card description FILE and its pictures without showing them, print "
                     "each fault as FILE:LINE:COLUMN: error: message (or warning:), and exit",
                     [&](const std::string& value) { options.Check = value; }});
    commandLine.Add({"warnings-as-errors", "", "with --check: end with status 1 on warnings too",
                     [&](const std::string&) { options.WarningsAsErrors = true; }});
    for (const TCommandOption& option : Program.Options)
      commandLine.Add(option);
    // A status from the parser ends the program at once; no value means carry on.
    if (std::optional<int> parsed = commandLine.Parse(argc, argv)) return *parsed;
    if (!options.Check.empty() && (!options.Card.empty() || options.Watch))
      return misuse("option '--check' goes with no other option of the program");
    if (options.WarningsAsErrors && options.Check.empty())
      return misuse("option '--warnings-as-errors' goes with '--check FILE'");
    if (options.Watch && options.Card.empty())
      return misuse("option '--watch' needs '--card FILE'");
    // Asked only after parsing, when the options have had their effect on what Chosen reports.
    const TCardMode* mode = ChosenMode(Program);
    // --watch and --warnings-as-errors need no test here: the checks above already refuse them
    // without --card or --check.
    if (mode && (!options.Check.empty() || !options.Card.empty()))
      return misuse("option '--" + mode->Option + "' goes with no other option of the program");
    if (mode) {
      // A mode runs without Program.Register or the page class check. An empty Run throws, which
      // the handlers below turn into status 1.
      Application->Initialize();
      status = mode->Run();
    } else {
      status = options.Check.empty() ? Show(Program, Page, options) : Check(Program, Page, options);
    }
  } catch (const std::exception& e) {
    std::cerr << name << ": " << PrintableText(e.what()) << '\n';
    status = 1;
  } catch (...) {
    std::cerr << name << ": unknown error\n";
    status = 1;
  }
  // The program's last step, whatever happened: its windows go while the toolkit is whole.
  DoneApplication();
  return status;
}

} // namespace jumpersetup
