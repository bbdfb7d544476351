/*
 * Keeps a description's text together with a parsed tree of spans into it, and turns changes to
 * properties and objects into small text replacements. An editing method reads the spans to work
 * out offsets, shapes the new text in the file's style and hands its replacements to Commit, which
 * orders them and passes them to Apply. Apply changes the text, then either shifts the stored
 * spans or parses afresh, and on failure restores the earlier text and tree. The flat object list
 * points into the tree, so an index or a reference taken before an edit must not be relied on
 * after it.
 */
#include "designer/description_document.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

} // namespace

TDescriptionDocument::TDescriptionDocument(std::string text) : FText(std::move(text)) {
  Parse();
  // The first line break decides for the whole file; the check that it is not at offset 0 keeps
  // the look at the character before it inside the text.
  if (size_t lf = FText.find('\n'); lf != std::string::npos && lf > 0 && FText[lf - 1] == '\r')
    FLineBreak = "\r\n";
  // One level: how far the root's first line inside it stands in from the root's own.
  size_t first = std::string::npos;
  if (!FRoot.Properties.empty()) first = FRoot.Properties.front().NameSpan.Begin;
  // With no properties `first` is still npos, the largest size_t, so min simply takes the child's
  // place.
  if (!FRoot.Children.empty()) first = std::min(first, FRoot.Children.front().Span.Begin);
  if (first != std::string::npos && IndentOf(first).size() == first - LineStart(first)) {
    // The unit is what the inner indentation adds to the root's: a root at the margin with a first
    // property behind one tab gives a unit of one tab. If the inner one does not begin with the
    // outer one, as when tabs and spaces are mixed, the default of two spaces stays.
    const std::string outer = IndentOf(FRoot.Span.Begin), inner = IndentOf(first);
    if (inner.size() > outer.size() && inner.starts_with(outer))
      FIndentUnit = inner.substr(outer.size());
  }
}

void TDescriptionDocument::Parse() {
  // Parsed into a local first, so a text that raises leaves the present tree and list as they
  // were. Once FRoot is replaced the old entries point at objects that are gone, hence the
  // rebuilding of the list straight after.
  TSourceObject root = ParseDescriptionSource(FText);
  FRoot = std::move(root);
  FObjects.clear();
  Index(FRoot, npos, 0);
}

void TDescriptionDocument::Index(const TSourceObject& object, size_t parent, size_t position) {
  const size_t index = FObjects.size();
  // Entered before its children, which gives the parent-first order; the size of 1 is provisional
  // until the children are in.
  FObjects.push_back({&object, parent, position, 1});
  for (size_t i = 0; i < object.Children.size(); ++i)
    Index(object.Children[i], index, i);
  // Reached by index, not through a reference kept from above, because the recursion can make the
  // vector reallocate.
  FObjects[index].Size = FObjects.size() - index;
}

// The first child sits right after its parent, and the next sibling one whole subtree further on.
// For parent 0 with children of sizes 3 and 1, position 2 gives 1 + 3 + 1 = 5, the index just past
// them; a larger position gives the same.
size_t TDescriptionDocument::IndexAt(size_t parent, size_t position) const {
  const size_t count = Object(parent).Children.size();
  size_t index = parent + 1;
  for (size_t i = 0; i < std::min(position, count); ++i)
    index += SubtreeSize(index);
  return index;
}

size_t TDescriptionDocument::FindObject(std::string_view name) const {
  if (name.empty()) return npos;
  for (size_t i = 0; i < FObjects.size(); ++i)
    if (SameTextAscii(FObjects[i].Object->Name, name)) return i;
  return npos;
}

const TSourceProperty* TDescriptionDocument::FindProperty(size_t object,
                                                          std::string_view name) const {
  const TSourceProperty* found = nullptr;
  for (const TSourceProperty& p : Object(object).Properties)
    if (SameTextAscii(p.Name, name)) found = &p;
  return found;
}

std::string_view TDescriptionDocument::TextOf(const TSourceSpan& span) const {
  return std::string_view(FText).substr(span.Begin, span.End - span.Begin);
}

// Lines and columns count from 1, and a column below 1 is taken as 1. The walk starts at the root
// and steps into the child whose span holds the offset until none does.
std::pair<size_t, std::string> TDescriptionDocument::Locate(int line, int column) const {
  size_t offset = 0;
  for (int l = 1; l < line; ++l) {
    offset = FText.find('\n', offset);
    if (offset == std::string::npos) return {npos, {}};
    ++offset;
  }
  offset += size_t(std::max(column, 1) - 1);
  auto contains = [&](const TSourceSpan& span) {
    return offset >= span.Begin && offset < span.End;
  };
  if (!contains(FRoot.Span)) return {npos, {}};
  size_t index = 0;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const TSourceObject& object = Object(index);
    for (size_t i = 0; i < object.Children.size(); ++i)
      if (contains(object.Children[i].Span)) {
        index = IndexAt(index, i);
        deeper = true;
        break;
      }
  }
  // A property claims its lines in full, from the indentation before its name to the line break
  // after its value, so a comment behind the value counts too. Where two share a line, the first
  // one written is returned.
  for (const TSourceProperty& p : Object(index).Properties)
    if (offset >= LineStart(p.NameSpan.Begin) && offset < LineEnd(p.ValueSpan.End))
      return {index, p.Name};
  return {index, {}};
}

size_t TDescriptionDocument::LineStart(size_t offset) const {
  // At offset 0, `offset - 1` would wrap round to npos and rfind would search the whole text.
  // Starting one before the offset also makes a line break belong to the line it ends.
  const size_t lf = offset == 0 ? std::string::npos : FText.rfind('\n', offset - 1);
  return lf == std::string::npos ? 0 : lf + 1;
}

size_t TDescriptionDocument::LineEnd(size_t offset) const {
  const size_t lf = FText.find('\n', offset);
  return lf == std::string::npos ? FText.size() : lf + 1;
}

std::string TDescriptionDocument::IndentOf(size_t offset) const {
  size_t at = LineStart(offset), end = at;
  while (end < FText.size() && IsBlank(FText[end]))
    ++end;
  return FText.substr(at, end - at);
}

// Follows a neighbour that begins its own line: the first property, else the first child. Failing
// both, as in an object written on one line, it is one unit deeper than the line the object begins
// on.
std::string TDescriptionDocument::PropertyIndent(size_t object) const {
  const TSourceObject& o = Object(object);
  auto startsLine = [&](size_t at) { return IndentOf(at).size() == at - LineStart(at); };
  if (!o.Properties.empty() && startsLine(o.Properties.front().NameSpan.Begin))
    return IndentOf(o.Properties.front().NameSpan.Begin);
  if (!o.Children.empty() && startsLine(o.Children.front().Span.Begin))
    return IndentOf(o.Children.front().Span.Begin);
  return IndentOf(o.Span.Begin) + FIndentUnit;
}

std::string TDescriptionDocument::ChildIndent(size_t object) const {
  const TSourceObject& o = Object(object);
  if (!o.Children.empty()) {
    const size_t at = o.Children.front().Span.Begin;
    if (IndentOf(at).size() == at - LineStart(at)) return IndentOf(at);
  }
  return PropertyIndent(object);
}

size_t TDescriptionDocument::EndKeyword(size_t object) const {
  // Relies on the object's span ending right after its closing `end`, three letters long.
  return Object(object).Span.End - 3;
}

std::string TDescriptionDocument::Restyle(const std::string& lines, const std::string& indent,
                                          bool indentFirst) const {
  std::string out;
  size_t at = 0;
  // `<=` lets an empty string count as one empty line and gives a trailing line break an empty
  // line after it, which is why InsertObject trims its block first.
  for (bool first = true; at <= lines.size(); first = false) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string_view line(lines.data() + at, end - at);
    if (!first) out += FLineBreak;
    if (first && !indentFirst) {
      out += line;
    } else {
      size_t spaces = 0;
      while (spaces < line.size() && line[spaces] == ' ')
        ++spaces;
      out += indent;
      // Two writer's spaces make one level, and an odd one is kept: five spaces under a tab unit
      // become `indent`, two tabs and one space.
      for (size_t level = 0; level < spaces / 2; ++level)
        out += FIndentUnit;
      if (spaces % 2) out += ' ';
      out += line.substr(spaces);
    }
    at = end + 1;
  }
  return out;
}

TTextEdit TDescriptionDocument::InsertLines(size_t object, size_t offset,
                                            const std::string& lines) const {
  const size_t end = EndKeyword(object);
  // An offset past `end` comes about when the object closes on the line the new ones should
  // follow, as in an object written on a single line.
  if (offset <= end && (offset == 0 || FText[offset - 1] == '\n')) return {offset, "", lines};
  // The object's `end` stands on the line before which the lines would go: it gets a line of
  // its own after them.
  return {end, "", FLineBreak + lines + IndentOf(Object(object).Span.Begin)};
}

// Gives one of three edits: whole lines go when just blanks or a comment share them; text that
// follows closes up; text that stands before is kept. Taking `Left = 1` out of `Left = 1 Top = 2`
// also removes the blank after it and leaves `Top = 2`.
TTextEdit TDescriptionDocument::RemoveStretch(size_t begin, size_t end) const {
  const size_t lineStart = LineStart(begin);
  const bool aloneBefore = IndentOf(begin).size() == begin - lineStart;
  size_t after = end;
  while (after < FText.size() && IsBlank(FText[after]))
    ++after;
  const size_t blanksEnd = after;
  // When the comment is on the last line, find returns npos and min turns that into the text's
  // end.
  if (FText.compare(after, 2, "//") == 0) after = std::min(FText.find('\n', after), FText.size());
  if (after < FText.size() && FText[after] == '\r') ++after;
  const bool aloneAfter = after >= FText.size() || FText[after] == '\n';
  if (aloneBefore && aloneAfter)
    return {lineStart, FText.substr(lineStart, LineEnd(end) - lineStart), ""};
  // Something else follows on the line: it moves up to where the removed part began.
  if (!aloneAfter) return {begin, FText.substr(begin, blanksEnd - begin), ""};
  // Something stands before it: the line keeps that, and a comment after it.
  size_t from = begin;
  while (from > lineStart && IsBlank(FText[from - 1]))
    --from;
  return {from, FText.substr(from, end - from), ""};
}

void TDescriptionDocument::Splice(const TTextEdit& edit) {
  // The offset is tested first because compare throws std::out_of_range, not EReadError, for a
  // start beyond the text.
  if (edit.Offset > FText.size() ||
      FText.compare(edit.Offset, edit.Removed.size(), edit.Removed) != 0)
    throw EReadError("the edit does not fit the description as it stands");
  FText.replace(edit.Offset, edit.Removed.size(), edit.Inserted);
}

std::vector<TTextEdit> TDescriptionDocument::Commit(std::vector<TTextEdit> edits) {
  // The last first, so each one's offset still holds when it is made; of two at one place the
  // one given first ends up first.
  std::vector<size_t> order(edits.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Sorting indexes leaves `edits` unmoved while the comparison reads it. With `a` and then `b`
  // both inserted at 10, `b` goes in first and `a` then lands before it, giving `ab`.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return edits[a].Offset > edits[b].Offset || (edits[a].Offset == edits[b].Offset && a > b);
  });
  std::vector<TTextEdit> made;
  for (size_t i : order)
    made.push_back(std::move(edits[i]));
  Apply(made);
  return made;
}

bool TDescriptionDocument::ReplaceValue(const TTextEdit& edit) {
  const TSourceProperty* replaced = nullptr;
  for (const TEntry& entry : FObjects)
    for (const TSourceProperty& p : entry.Object->Properties)
      if (p.ValueSpan.Begin == edit.Offset &&
          p.ValueSpan.End - p.ValueSpan.Begin == edit.Removed.size())
        replaced = &p;
  if (!replaced || FText.compare(edit.Offset, edit.Removed.size(), edit.Removed) != 0) return false;
  // What goes in must be one value and nothing else.
  try {
    // The text before the value is 16 characters long: 11 for the first line, 1 for its break, 4
    // for `A = `. A value that really is one value must therefore span exactly from 16 to 16 plus
    // its length; anything left over or added shows up as a different end or another property.
    const TSourceObject probe =
        ParseDescriptionSource("object A: T\nA = " + edit.Inserted + "\nend");
    if (probe.Properties.size() != 1 || probe.Properties[0].ValueSpan.Begin != 16 ||
        probe.Properties[0].ValueSpan.End != 16 + edit.Inserted.size())
      return false;
  } catch (const EReadError&) {
    return false;
  }
  Splice(edit);
  // `end` is in the old text, where the stored spans still are, while `inserted` is in the new
  // one. Putting `120` for `5` at offset 40 gives end 41 and shift 2, so a span from 50 to 54
  // becomes 52 to 56.
  const size_t end = edit.Offset + edit.Removed.size(),
               inserted = edit.Offset + edit.Inserted.size();
  const auto count = [](const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); };
  const int lines = count(edit.Inserted) - count(edit.Removed);
  // Signed, since a shorter value moves the places after it back.
  const std::ptrdiff_t shift =
      std::ptrdiff_t(edit.Inserted.size()) - std::ptrdiff_t(edit.Removed.size());
  const size_t lineBreak = FText.find('\n', inserted);
  auto move = [&](TSourceSpan& span) {
    if (span.Begin >= end) {
      span.Begin = size_t(std::ptrdiff_t(span.Begin) + shift);
      span.End = size_t(std::ptrdiff_t(span.End) + shift);
      span.Line += lines;
      // On the line where the new value ends, the column moves too.
      if (lineBreak == std::string::npos || span.Begin <= lineBreak)
        span.Column = int(span.Begin - LineStart(span.Begin)) + 1;
    } else if (span.End >= end) {
      span.End = size_t(std::ptrdiff_t(span.End) + shift);
    }
  };
  for (const TEntry& entry : FObjects) {
    // The entries point into FRoot, which is not const itself, so writing through the cast is
    // allowed. The list needs no rebuilding, because swapping a value neither adds nor removes
    // objects.
    auto& object = const_cast<TSourceObject&>(*entry.Object);
    move(object.Span);
    move(object.NameSpan);
    move(object.ClassSpan);
    for (TSourceProperty& p : object.Properties) {
      move(p.NameSpan);
      move(p.ValueSpan);
    }
  }
  return true;
}

void TDescriptionDocument::Apply(const std::vector<TTextEdit>& edits) {
  const std::string before = FText;
  try {
    // Values replaced move the places after them; anything else is parsed anew.
    bool parse = false;
    // After the first plain splice the spans no longer match the text, so ReplaceValue, which
    // depends on them, is not tried again in this batch.
    for (const TTextEdit& edit : edits)
      if (parse || !ReplaceValue(edit)) {
        Splice(edit);
        parse = true;
      }
    if (parse) Parse();
  } catch (...) {
    FText = before;
    // Needed even when the new text never got parsed, since values replaced earlier in the batch
    // have already moved the spans.
    Parse();
    throw;
  }
}

void TDescriptionDocument::Revert(const std::vector<TTextEdit>& edits) {
  std::vector<TTextEdit> inverse;
  // An edit's offset holds for the text as it was when that edit was made, so they must be undone
  // from the last back.
  for (auto it = edits.rbegin(); it != edits.rend(); ++it)
    inverse.push_back(it->Inverse());
  Apply(inverse);
}

std::vector<TTextEdit> TDescriptionDocument::SetProperty(size_t object, const std::string& name,
                                                         const std::string& value) {
  if (const TSourceProperty* found = FindProperty(object, name)) {
    const std::string text = Restyle(value, IndentOf(found->NameSpan.Begin), false);
    // Compared after restyling, so setting a value that is already there makes no edit.
    if (TextOf(found->ValueSpan) == text) return {};
    return Commit({{found->ValueSpan.Begin, std::string(TextOf(found->ValueSpan)), text}});
  }
  // After the nearest property that the class declares before this one, else first of all.
  const TSourceObject& o = Object(object);
  const std::vector<const TPropInfo*> declared = TClassRegistry::Instance().Properties(o.ClassName);
  // A property's place in its class's declared order; an unknown one ranks after all of them.
  auto rank = [&](std::string_view property) {
    for (size_t i = 0; i < declared.size(); ++i)
      if (SameTextAscii(declared[i]->Name, property)) return i;
    return declared.size();
  };
  const size_t own = rank(name);
  const TSourceProperty* before = nullptr;
  size_t beforeRank = 0;
  for (const TSourceProperty& p : o.Properties) {
    const size_t r = rank(p.Name);
    // Takes the highest rank below this one, and the later line among equals. If the class
    // declares Left, Top, Width, Height and the object sets Left and Height, a new Width goes
    // after the line of Left.
    if (r < own && (!before || r >= beforeRank)) before = &p, beforeRank = r;
  }
  const size_t offset = LineEnd(before ? before->ValueSpan.End : o.ClassSpan.End);
  const std::string indent = PropertyIndent(object);
  const std::string line = indent + name + " = " + Restyle(value, indent, false) + FLineBreak;
  return Commit({InsertLines(object, offset, line)});
}

std::vector<TTextEdit> TDescriptionDocument::RemoveProperty(size_t object,
                                                            const std::string& name) {
  std::vector<TTextEdit> edits;
  // Repeated lines must all go, because FindProperty reads the last one and an earlier one would
  // otherwise take effect again.
  for (const TSourceProperty& p : Object(object).Properties)
    if (SameTextAscii(p.Name, name))
      edits.push_back(RemoveStretch(p.NameSpan.Begin, p.ValueSpan.End));
  if (edits.empty()) return {};
  return Commit(std::move(edits));
}

std::vector<TTextEdit> TDescriptionDocument::InsertObject(size_t parent, size_t position,
                                                          const std::string& block) {
  const TSourceObject& p = Object(parent);
  position = std::min(position, p.Children.size());
  size_t offset;
  if (position > 0) {
    offset = LineEnd(p.Children[position - 1].Span.End);
  } else {
    // After the properties that stand before what it holds, else after its first line.
    const size_t limit = p.Children.empty() ? EndKeyword(parent) : p.Children.front().Span.Begin;
    size_t last = p.ClassSpan.End;
    // Properties written after the first child are passed over; following one of those would put
    // the new object behind that child instead of at position 0.
    for (const TSourceProperty& prop : p.Properties)
      if (prop.ValueSpan.End <= limit) last = std::max(last, prop.ValueSpan.End);
    offset = LineEnd(last);
  }
  std::string lines = block;
  while (!lines.empty() && lines.back() == '\n')
    lines.pop_back();
  return Commit(
      {InsertLines(parent, offset, Restyle(lines, ChildIndent(parent), true) + FLineBreak)});
}

std::vector<TTextEdit> TDescriptionDocument::RemoveObject(size_t object) {
  if (object == 0) throw EReadError("the description's own object cannot be taken away");
  const TSourceObject& o = Object(object);
  return Commit({RemoveStretch(o.Span.Begin, o.Span.End)});
}

std::vector<TTextEdit> TDescriptionDocument::RenameObject(size_t object, const std::string& name) {
  const TSourceObject& o = Object(object);
  // With no name to replace, one is put in front of the class: `object TLabel` becomes `object
  // Title: TLabel`.
  if (o.Name.empty()) return Commit({{o.ClassSpan.Begin, "", name + ": "}});
  // An exact comparison, unlike the lookup by name, so a change of letter case alone is still
  // made.
  if (o.Name == name) return {};
  return Commit({{o.NameSpan.Begin, o.Name, name}});
}

} // namespace jumpersetup
