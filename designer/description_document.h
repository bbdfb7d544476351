#pragma once
// A card description's text as its author wrote it, with where each object and property stands,
// and the edits a designer makes to it. Each edit replaces as little text as it can, in the
// file's own style (its indentation and line breaks), so every line nobody touched stays byte
// for byte: comments, blank lines and the way values were written included.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/streaming.h"

namespace jumpersetup {

// One replacement in the text; its inverse puts the text back.
struct TTextEdit {
  size_t Offset = 0;
  std::string Removed;
  std::string Inserted;
  TTextEdit Inverse() const { return {Offset, Inserted, Removed}; }
  bool operator==(const TTextEdit&) const = default;
};

class TDescriptionDocument {
public:
  static constexpr size_t npos = size_t(-1);

  // Raises EReadError for a fault of the text, as the reader does.
  explicit TDescriptionDocument(std::string text);

  const std::string& Text() const { return FText; }
  const TSourceObject& Root() const { return FRoot; }

  // The objects in the order they are written (each before what it holds), the root first: an
  // object's index. The reader makes the components in this order too.
  size_t ObjectCount() const { return FObjects.size(); }
  const TSourceObject& Object(size_t index) const { return *FObjects.at(index).Object; }
  // The object that holds it (npos for the root), and its place among what that one holds.
  size_t Parent(size_t index) const { return FObjects.at(index).Parent; }
  size_t Position(size_t index) const { return FObjects.at(index).Position; }
  // The object with all it holds: how many indexes it spans from its own.
  size_t SubtreeSize(size_t index) const { return FObjects.at(index).Size; }
  // The index of the object that a new one at `position` inside `parent` would take.
  size_t IndexAt(size_t parent, size_t position) const;
  // The index of the object named so (ASCII case ignored), or npos.
  size_t FindObject(std::string_view name) const;

  // The file's style: its line break ("\n" or "\r\n", as its first one) and one level of
  // indentation (as its first indented line; two spaces when nothing is indented).
  const std::string& LineBreak() const { return FLineBreak; }
  const std::string& IndentUnit() const { return FIndentUnit; }

  // The last line that sets `name` on the object (the one the reader ends with), or null.
  const TSourceProperty* FindProperty(size_t object, std::string_view name) const;
  // The text of a span.
  std::string_view TextOf(const TSourceSpan& span) const;

  // Where a place of the text falls: the innermost object there and the property whose line it
  // is on (empty for the object's own lines); npos outside every object.
  std::pair<size_t, std::string> Locate(int line, int column) const;

  // Edits. A value or a block comes as the writer writes it (lines broken by "\n", each level of
  // indentation two spaces) and goes into the text in the file's style. Each returns the
  // replacements it made, in the order made; none when the text stays as it is.

  // Sets the value of the object's last line for `name`, or adds a line among its properties in
  // the order its class declares them.
  std::vector<TTextEdit> SetProperty(size_t object, const std::string& name,
                                     const std::string& value);
  // Takes away every line of the object that sets `name`: the property reads as its default.
  std::vector<TTextEdit> RemoveProperty(size_t object, const std::string& name);
  // Puts an object (`object Name: TClass ... end`) at `position` among what `parent` holds.
  std::vector<TTextEdit> InsertObject(size_t parent, size_t position, const std::string& block);
  // Takes the object away with all it holds.
  std::vector<TTextEdit> RemoveObject(size_t object);
  // Gives the object another name (an unnamed one gets one).
  std::vector<TTextEdit> RenameObject(size_t object, const std::string& name);

  // Makes replacements again, in order, or takes them back (their inverses, last first).
  // Raises EReadError, leaving the text as it was, when they do not fit it.
  void Apply(const std::vector<TTextEdit>& edits);
  void Revert(const std::vector<TTextEdit>& edits);

private:
  struct TEntry {
    const TSourceObject* Object;
    size_t Parent, Position, Size;
  };
  void Index(const TSourceObject& object, size_t parent, size_t position);
  void Parse();
  // Replaces text without parsing it again.
  void Splice(const TTextEdit& edit);
  // An edit that puts one whole value in place of another: every place after it moves on,
  // which costs far less than parsing the text again. False, doing nothing, for any other edit.
  bool ReplaceValue(const TTextEdit& edit);
  // Makes one batch of replacements, each given against the text before the batch, and parses
  // the result; a text that does not parse is put back.
  std::vector<TTextEdit> Commit(std::vector<TTextEdit> edits);

  size_t LineStart(size_t offset) const;
  // Just after the line break that ends the line holding `offset` (the text's end on the last).
  size_t LineEnd(size_t offset) const;
  std::string IndentOf(size_t offset) const;
  std::string PropertyIndent(size_t object) const;
  std::string ChildIndent(size_t object) const;
  // Where the object's closing `end` begins.
  size_t EndKeyword(size_t object) const;
  // Writer-style lines re-indented from `indent` and broken as the file breaks lines; the first
  // line is left as it is when `indentFirst` is false.
  std::string Restyle(const std::string& lines, const std::string& indent, bool indentFirst) const;
  // Whole lines put in at `offset`, a place just after a line break, or before the object's
  // `end` when the object's lines run on with it.
  TTextEdit InsertLines(size_t object, size_t offset, const std::string& lines) const;
  // The stretch that taking [begin, end) away removes: its whole lines when nothing else stands
  // on them but blanks and a comment.
  TTextEdit RemoveStretch(size_t begin, size_t end) const;

  std::string FText;
  TSourceObject FRoot;
  std::vector<TEntry> FObjects;
  std::string FLineBreak = "\n";
  std::string FIndentUnit = "  ";
};

} // namespace jumpersetup
