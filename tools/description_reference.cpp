// Writes the reference of the card description format from the class registry, so that it lists
// exactly what the reader takes: every class a description may name, its published properties in
// order with their types, declared defaults and allowed values, its events with the shape of
// handler each takes, and the card page's handlers. The worked examples are description files,
// put in as they stand (their leading comment is the text above them).
//
//   description_reference [-o OUTPUT] EXAMPLE.desc...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

namespace {

// The card page, whose description is the root of every card.
constexpr const char* kRootClass = "TCardForm";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string Code(const std::string& text) {
  return "`" + text + "`";
}

// The values, each with what it means where the registry says.
std::string Names(const TEnumInfo& info) {
  std::string out;
  for (size_t i = 0; i < info.Names.size(); ++i) {
    out += (out.empty() ? "" : ", ") + Code(info.Names[i]);
    if (i < info.Meanings.size() && !info.Meanings[i].empty()) out += " (" + info.Meanings[i] + ")";
  }
  return out;
}

std::string TypeOf(const TPropInfo& p) {
  const TTypeWords type = TypeWords(p);
  return type.Words + (type.Name.empty() ? "" : Code(type.Name));
}

std::string DefaultOf(const TPropInfo& p) {
  if (p.Kind == TPropKind::Collection) return "no items";
  if (p.Kind == TPropKind::Reference || p.Kind == TPropKind::Event || p.Kind == TPropKind::Resource)
    return "none";
  if (!p.Default) return "—";
  return Code(FormatValue(p, *p.Default));
}

std::string ValuesOf(const TPropInfo& p) {
  std::string values;
  switch (p.Kind) {
  case TPropKind::Integer:
    // Appended piece by piece: GCC 12 at -O3 warns falsely of overlap in a concatenation.
    values.append("`").append(std::to_string(p.Range.Min)).append("` to `");
    values.append(std::to_string(p.Range.Max)).append("`");
    break;
  case TPropKind::Enum:
  case TPropKind::Set:
    values = Names(*p.Enum);
    break;
  case TPropKind::Boolean:
    values = "`True`, `False`";
    break;
  case TPropKind::Color:
    values = "a colour name or `$00BBGGRR`";
    break;
  case TPropKind::Resource:
    values = "a file in the description's folder or below it";
    if (p.CompanionName)
      values += "; beside it, " + Code(p.CompanionName("board.jpg")) + " for " + Code("board.jpg") +
                " at twice the resolution, if there";
    break;
  default:
    break;
  }
  if (p.Stored) values += std::string(values.empty() ? "" : "; ") + "the parent's until given";
  return values;
}

// Cells hold no pipe: it would end the cell.
std::string Cell(const std::string& text) {
  return Replaced(text, "|", "\\|");
}

void PropertyTable(std::ostream& out, const std::vector<const TPropInfo*>& props) {
  out << "| Property | Type | Default | Values |\n|---|---|---|---|\n";
  for (const TPropInfo* p : props) {
    if (p->Kind == TPropKind::Event) continue;
    out << "| " << Code(p->Name) << " | " << TypeOf(*p) << " | " << Cell(DefaultOf(*p)) << " | "
        << Cell(ValuesOf(*p)) << " |\n";
  }
  for (const TPropInfo* p : props) {
    if (p->Kind != TPropKind::Collection) continue;
    out << "\nEach item of " << Code(p->Name) << " (`" << p->Name << " = < item ... end >`):\n\n";
    std::vector<const TPropInfo*> items;
    for (const TPropInfo& item : p->Collection->Properties)
      items.push_back(&item);
    PropertyTable(out, items);
  }
}

void EventTable(std::ostream& out, const std::vector<const TPropInfo*>& props) {
  bool any = false;
  for (const TPropInfo* p : props) {
    if (p->Kind != TPropKind::Event) continue;
    if (!any) out << "\n| Event | Handler |\n|---|---|\n";
    any = true;
    out << "| " << Code(p->Name) << " | " << Code(HandlerShape(*p->EventType)) << " |\n";
  }
}

// The ancestors that give a class its properties, nearest first.
std::string Lineage(const TClassInfo& info) {
  std::string out;
  TClassRegistry& registry = TClassRegistry::Instance();
  for (const TClassInfo* up = registry.Find(info.Parent); up; up = registry.Find(up->Parent)) {
    out += " → " + Code(up->Name);
    if (up->Parent.empty()) break;
  }
  return out;
}

void ClassSection(std::ostream& out, const TClassInfo& info) {
  out << "\n### " << Code(info.Name) << "\n\n" << Code(info.Name) << Lineage(info) << "\n\n";
  const std::vector<const TPropInfo*> props = TClassRegistry::Instance().Properties(info.Name);
  PropertyTable(out, props);
  EventTable(out, props);
}

// A worked example: its leading comment lines as text, then the description.
void Example(std::ostream& out, const std::string& path) {
  std::istringstream lines(ReadTextFile(path));
  std::string line, heading, text, code;
  bool inComment = true;
  while (std::getline(lines, line)) {
    if (inComment && line.starts_with("//")) {
      std::string words = line.substr(line.size() > 2 && line[2] == ' ' ? 3 : 2);
      if (heading.empty())
        heading = words;
      else
        text += (text.empty() ? "" : " ") + words;
      continue;
    }
    inComment = false;
    code += line + "\n";
  }
  if (heading.empty()) throw EReadError(path + ": an example starts with a comment, its heading");
  out << "\n### " << heading << "\n\n";
  if (!text.empty()) out << text << "\n\n";
  out << "```\n" << code << "```\n";
}

const char* const kIntroduction = R"(# The card description format

<!-- Written by tools/description_reference from the classes the program knows: do not edit.
     After a change, regenerate it with: cmake --build build --target description-format -->

`jumper-setup --card FILE` shows the card that FILE describes; the pictures it names are files in
FILE's folder or below it. A card maker writes the description as text and needs no code: the
description is read into the card page `TCardForm`, whose handlers serve any card's panels.

The board's photograph may have a companion at twice the resolution beside it, named as desktops
name them, with `@2x` before the extension: `board@2x.jpg` beside `board.jpg`. When it is there,
the board shows it above actual size (View, Zoom In) and on screens of twice the density
(a desktop scale of 2), so that the board stays sharp. It is read
by the same rules as the photograph, from the same folder, and must be exactly twice its width and
height; a fault in it is the photograph's fault, at the photograph's line.

- `jumper-setup --check FILE` reads the description and its pictures without opening a window.
  It prints nothing when all is well, and otherwise one line per fault, `FILE:LINE:COLUMN: error:
  message`, as compilers do, so that an editor can go to each one. A description that reads is
  then checked for what cannot work as its author means (below): each finding is a line
  `FILE:LINE:COLUMN: warning: message` at the property or object concerned. Errors end with
  status 1; warnings alone with status 0, or 1 with `--warnings-as-errors`, for a card maker's
  build. `--card` and `--watch` report a fault in the same form. A UTF-8 byte-order mark at the
  start of the file is read as blank space; columns count bytes, the mark's too.
- `jumper-setup --card FILE --watch` shows the card and shows it anew whenever FILE or one of its
  pictures is saved. A save that cannot be read leaves the last good card on screen and shows the
  fault in the window's status line until the next good save.
- `jumper-setup --design FILE` opens the description in the card designer: the circles placed,
  moved and sized by pointing at the photograph, panels added and edited as their popups show
  them, and the description saved with only what changed; a FILE that does not exist yet is a
  new card, begun from a photograph.

## Writing a description

A description holds one `object Name: TClass` ... `end` block per component, nested as the
controls stand in each other, with one `Property = value` line per property in between. The
outermost object is the card page, of class `TCardForm`. Names of classes, properties and values
are read without regard to case; `//` starts a comment that runs to the end of the line.

Values are written as follows:

| Kind | Written as |
|---|---|
| integer | `12`, `-3`, `$FF` |
| number | `1.5`, `2e-3`, or an integer |
| Boolean | `True`, `False` |
| text | `'quoted'`, with `''` for a quote; `#13#10` or `#8364` is a character by its Unicode number; `+` joins pieces |
| name of a value | one of the names the table lists, e.g. `htSettings` |
| set | `[akLeft, akTop]`, or `[]` |
| colour | a name such as `clWhite` or `clBtnFace`, or `$00BBGGRR` |
| name of a component | the `Name` of another object of the description |
| handler | the name of one of the card page's handlers, below |
| list of texts | `('one' 'two')` |
| picture file | `'board.jpg'`, a JPEG file in the description's folder or below it |
| collection | `< item ... end item ... end >`, each item with its own properties |

A description holds at most @COMPONENTS@ components, @ITEMS@ list items (the texts of lists, the
elements of sets and the items of collections, all together) and @LINES@ lines (a property
counts as a line however the text lays it out); a photograph has at most @PIXELS@ pixels, and
@SIDE@ along either side. One beyond a limit is refused with a message that names the limit.

A property left out keeps the value the component starts with, which for most properties is the
default the tables give (— marks one without a declared default). Circles (`TBoardHighlight`)
stand inside the board (`TBoardImage`), in photograph pixels; circles with equal `Title` and
`HighlightType` form a group that shares one popup, and a group's `RadioPanel` is the panel its
popup shows. A group's popup is found among the open windows by its title (without "&") and its
kind, and the card page is one of them: a page whose `Caption` is a title of an `htOptions`
group (kind 0, as the page's `Tag`) stands in for that group's popup, which then never opens.
`TSetupSupporter` adds the title above the board and the help, support and installed-cards
windows.

## What `--check` warns of

A description that reads may still not show what its author means. `--check` warns of:

- a circle outside the photograph, partly outside it (its ring is cut), or less than 2 pixels
  wide or high; a circle without a `Title`; a `TBoardHighlight` outside a `TBoardImage`;
- a board without a `Picture`, a board whose circles no menu lists (`Menu`) or whose menu is not
  the page's, a board without `First` (the help window's Start opens no popup);
- circles of one group (one `Title` and `HighlightType`) naming different panels, a panel named
  by circles of two groups, groups whose titles differ only in "&" (one popup caption), a page
  whose `Caption` is an information group's title;
- a panel that no circle shows, one `Visible = True` (shown on the page), a panel with a list and
  a jumper but no `OnEnter = PanelEnter`;
- a jumper without a list beside it, a jumper's `OnClick` or a list's `OnChange` not given, a list
  with more items than its jumper has settings or fewer (a two-pin jumper has two, closed and
  open; a three-pin one two or three, the left pair, the right pair and, unless `AllowOpen =
  False`, open), `JumperState = jsOpen` with `AllowOpen = False`, a second list or jumper in a
  panel whose handlers pair only the first;
- a menu item with neither `OnClick` nor items, a `TMainMenu` that the page does not show;
- `OnCreate = FormCreate`, `HelpClick` or `SupportClick` without a `TSetupSupporter`, a supporter
  that nothing starts, a second supporter, an empty card name or `CompanyName`, a card name that
  ends in "Series" while `bSeries` adds it again, and a `CallHow` that is empty or a sentence of
  its own.

## Worked examples

One per kind of circle, and a whole card with its menus and its supporter's texts, each a whole
description that `--check` passes without a warning beside the photograph `board.jpg` of the
eight-port card in the program's tests (`tests/fixtures/eight_port/`, 800 × 300).
)";

int Run(int argc, char** argv) {
  std::string output;
  std::vector<std::string> examples;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (!arg.starts_with("-"))
      examples.push_back(arg);
    else {
      std::fprintf(stderr, "usage: %s [-o OUTPUT] EXAMPLE.desc...\n", argv[0]);
      return 2;
    }
  }
  RegisterCardForm();
  TClassRegistry& registry = TClassRegistry::Instance();
  std::ostringstream out;
  // The limits as the reader and the decoder keep them.
  std::string introduction = kIntroduction;
  for (const auto& [mark, value] : {std::pair{"@COMPONENTS@", TReadLimits::Components},
                                    {"@ITEMS@", TReadLimits::ListItems},
                                    {"@LINES@", TReadLimits::Lines},
                                    {"@PIXELS@", TJPEGImage::MaxPixels},
                                    {"@SIDE@", int64_t(TJPEGImage::MaxDimension)}})
    introduction = Replaced(introduction, mark, std::to_string(value));
  out << introduction;
  for (const std::string& example : examples)
    Example(out, example);

  const TClassInfo* root = registry.Find(kRootClass);
  out << "\n## The card page: " << Code(root->Name) << "\n\n"
      << "The outermost object of every description. Its handlers, which the events of the "
         "components name, and the shape of event each fits:\n\n"
      << "| Handler | Shape | What it does |\n|---|---|---|\n";
  for (const TClassInfo* up = root; up; up = registry.Find(up->Parent)) {
    for (const TMethodInfo& method : up->Methods)
      out << "| " << Code(method.Name) << " | " << Code(HandlerShape(*method.Type)) << " | "
          << Cell(method.Help) << " |\n";
    if (up->Parent.empty()) break;
  }
  for (const TClassInfo* up = root; up; up = registry.Find(up->Parent)) {
    for (const TFieldInfo& field : up->Fields)
      out << "\nThe description must hold a " << Code(field.ClassName) << " named "
          << Code(field.Name) << ".\n";
    if (up->Parent.empty()) break;
  }
  out << "\nIts properties" << Lineage(*root) << ":\n\n";
  const std::vector<const TPropInfo*> rootProps = registry.Properties(root->Name);
  PropertyTable(out, rootProps);
  EventTable(out, rootProps);

  out << "\n## The components\n\nEvery class an object inside the card page may be, with its "
         "ancestors; properties are listed in the order the program writes them, inherited ones "
         "first.\n";
  for (const TClassInfo* info : registry.Classes())
    if (info->Create) ClassSection(out, *info);

  if (output.empty()) {
    std::cout << out.str();
    return std::cout.flush() ? 0 : 1;
  }
  std::ofstream file(output, std::ios::binary);
  file << out.str();
  if (!file.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
    return 1;
  }
  return 0;
}

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "description_reference: %s\n", e.what());
    return 1;
  }
}
