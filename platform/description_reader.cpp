#include "platform/streaming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/nearest_name.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"

namespace jumpersetup {

namespace {

// --- characters ---

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
bool IsSurrogate(uint32_t code) {
  return code >= 0xD800 && code <= 0xDFFF;
}

// --- tokens ---

enum class TTok { End, Ident, Int, Float, Str, Symbol };

struct TToken {
  TTok Kind = TTok::End;
  std::string Text; // identifier, symbol, number as written, or the decoded string
  int64_t Int = 0;
  double Float = 0;
  int Line = 1, Column = 1;
  size_t Begin = 0, End = 0; // where it stands in the text, in bytes
};

// The message, then the offending word, then what may follow it (the names meant).
[[noreturn]] void Fail(int line, int column, const std::string& message, const std::string& word,
                       const std::string& after = "") {
  // The word is input: what is not printable text is escaped.
  throw EDescriptionFault(
      {line, column,
       (word.empty() ? message : message + " '" + PrintableText(word) + "'") + after});
}

// What follows a wrong name: the one meant, when it is close, or else the names there are when
// they are few enough to read in one line.
std::string Meant(const std::string& nearest, const std::vector<std::string>& names,
                  const std::string& takes) {
  if (!nearest.empty()) return "; did you mean '" + nearest + "'?";
  if (names.empty() || names.size() > 8) return "";
  return "; " + takes + " " + NamesInWords(names);
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

class TLexer {
public:
  // A byte-order mark is passed over as blank space: places count the text's bytes as the file
  // has them.
  explicit TLexer(const std::string& text) : FText(text) {
    if (FText.starts_with("\xEF\xBB\xBF")) FPos = 3, FColumn = 4;
  }

  TToken Next() {
    SkipBlanks();
    const size_t begin = FPos;
    TToken t = Scan();
    t.Begin = begin;
    t.End = FPos;
    return t;
  }

private:
  TToken Scan() {
    TToken t;
    t.Line = FLine;
    t.Column = FColumn;
    if (FPos >= FText.size()) return t;
    if (FLine > TReadLimits::Lines)
      Fail(FLine, FColumn,
           "more than " + std::to_string(TReadLimits::Lines) + " lines in one description", "");
    char c = FText[FPos];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Identifier(t);
    if (IsDigit(c) || (c == '$' && IsHexDigit(At(1))) ||
        (c == '-' && (IsDigit(At(1)) || (At(1) == '$' && IsHexDigit(At(2))))))
      return Number(t);
    if (c == '\'' || c == '#') return String(t);
    if (std::string("=:[](),+<>").find(c) != std::string::npos) {
      t.Kind = TTok::Symbol;
      t.Text = std::string(1, c);
      Advance();
      return t;
    }
    Fail(t.Line, t.Column, "unexpected character", std::string(1, c));
  }

  char At(size_t ahead) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0'; }
  void Advance() {
    if (FText[FPos] == '\n') {
      ++FLine;
      FColumn = 1;
    } else {
      ++FColumn;
    }
    ++FPos;
  }
  void SkipBlanks() {
    while (FPos < FText.size()) {
      char c = FText[FPos];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        Advance();
      else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/')
        while (FPos < FText.size() && FText[FPos] != '\n')
          Advance();
      else
        break;
    }
  }
  TToken Identifier(TToken t) {
    t.Kind = TTok::Ident;
    while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) ||
                                   FText[FPos] == '_' || FText[FPos] == '.'))
      t.Text += FText[FPos], Advance();
    return t;
  }
  void TakeWhile(std::string& into, bool (*accept)(char)) {
    while (FPos < FText.size() && accept(FText[FPos]))
      into += FText[FPos], Advance();
  }
  // Decimal or $hex integers, and decimal numbers with a fraction or an exponent.
  TToken Number(TToken t) {
    t.Kind = TTok::Int;
    const bool negative = FText[FPos] == '-';
    if (negative) t.Text += '-', Advance();
    std::string digits;
    if (FText[FPos] == '$') {
      t.Text += '$';
      Advance();
      TakeWhile(digits, IsHexDigit);
      t.Text += digits;
      uint64_t value = 0;
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
      if (error != std::errc() || end != digits.data() + digits.size() ||
          value > uint64_t(INT64_MAX))
        Fail(t.Line, t.Column, "number out of range", t.Text);
      t.Int = negative ? -int64_t(value) : int64_t(value);
      return t;
    }
    TakeWhile(digits, IsDigit);
    if (FPos < FText.size() && FText[FPos] == '.' && IsDigit(At(1))) {
      t.Kind = TTok::Float;
      digits += '.';
      Advance();
      TakeWhile(digits, IsDigit);
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E') &&
        (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
      t.Kind = TTok::Float;
      digits += FText[FPos];
      Advance();
      if (FText[FPos] == '+' || FText[FPos] == '-') digits += FText[FPos], Advance();
      TakeWhile(digits, IsDigit);
    }
    t.Text += digits;
    const char* first = t.Text.data();
    const char* last = first + t.Text.size();
    const auto [end, error] = t.Kind == TTok::Float ? std::from_chars(first, last, t.Float)
                                                    : std::from_chars(first, last, t.Int);
    if (error != std::errc() || end != last) Fail(t.Line, t.Column, "number out of range", t.Text);
    return t;
  }
  // 'quoted' pieces and #code characters, side by side, form one string. A code is a Unicode
  // character (a pair of surrogate codes makes one too); the string holds UTF-8.
  TToken String(TToken t) {
    t.Kind = TTok::Str;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '#') {
        uint32_t code = CharacterCode(t);
        if (code >= 0xD800 && code <= 0xDBFF && FPos < FText.size() && FText[FPos] == '#') {
          const uint32_t low = CharacterCode(t);
          if (low < 0xDC00 || low > 0xDFFF)
            Fail(t.Line, t.Column, "bad character code", "#" + std::to_string(low));
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (IsSurrogate(code))
          Fail(t.Line, t.Column, "bad character code", "#" + std::to_string(code));
        AppendUtf8(t.Text, code);
        continue;
      }
      Advance();
      for (;;) {
        if (FPos >= FText.size() || FText[FPos] == '\n')
          Fail(t.Line, t.Column, "unterminated string", t.Text);
        if (FText[FPos] == '\'') {
          Advance();
          if (FPos < FText.size() && FText[FPos] == '\'') {
            t.Text += '\'';
            Advance();
            continue;
          }
          break;
        }
        t.Text += FText[FPos];
        Advance();
      }
    }
    return t;
  }
  uint32_t CharacterCode(const TToken& t) {
    Advance(); // '#'
    std::string digits;
    TakeWhile(digits, IsDigit);
    uint32_t code = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (digits.empty() || error != std::errc() || code > kMaxCodePoint)
      Fail(t.Line, t.Column, "bad character code", "#" + digits);
    return code;
  }

  const std::string& FText;
  size_t FPos = 0;
  int FLine = 1, FColumn = 1;
};

// --- the parsed description ---

struct TPropNode;

struct TItemNode {
  std::vector<TPropNode> Props;
};

// The elements of a set or a list and the items of a collection: kept apart, as few values have
// them and every property line has a value.
struct TValueParts {
  std::vector<std::string> Items;
  std::vector<TItemNode> Entries;
};

struct TValueNode {
  enum TKind : uint8_t { VInt, VFloat, VStr, VIdent, VSet, VList, VCollection } Kind = VInt;
  int Line = 0, Column = 0;
  union {
    int64_t Int = 0;
    double Float;
  };
  std::string Text;
  std::unique_ptr<TValueParts> Parts; // sets, lists and collections
  TValueParts& Made() {
    if (!Parts) Parts = std::make_unique<TValueParts>();
    return *Parts;
  }
};

struct TPropNode {
  std::string Name;
  TValueNode Value;
  int Line = 0, Column = 0;
};

struct TObjectNode {
  std::string Name, ClassName; // no name: an unnamed component
  int Line = 0, Column = 0, ClassLine = 0, ClassColumn = 0;
  std::vector<TPropNode> Props;
  std::vector<std::unique_ptr<TObjectNode>> Children;
  // The name an error shows.
  const std::string& Word() const { return Name.empty() ? ClassName : Name; }
};

constexpr int kMaxDepth = 64;

class TParser {
public:
  explicit TParser(const std::string& text) : FLexer(text) {}

  // The whole description, or raises its first fault. With `source`, where each object and
  // property stands goes there too, in a tree of its own: the reader's nodes carry no places,
  // as they are many and the reader has no use for them.
  std::unique_ptr<TObjectNode> Parse(TSourceObject* source = nullptr) {
    auto root = std::make_unique<TObjectNode>();
    Take();
    Object(0, *root, source);
    if (FTok.Kind != TTok::End)
      Fail(FTok.Line, FTok.Column, "text after the end of the description", FTok.Text);
    return root;
  }

  // What stands before the first fault of the text, which goes to `cut`; whether the root
  // object was read to its end.
  bool ParseUpTo(TObjectNode& root, std::optional<TReadFault>& cut) {
    bool whole = false;
    try {
      Take();
      Object(0, root, nullptr);
      whole = true;
      if (FTok.Kind != TTok::End)
        Fail(FTok.Line, FTok.Column, "text after the end of the description", FTok.Text);
    } catch (const EDescriptionFault& e) {
      cut = e.Fault;
    }
    return whole;
  }

  // One value standing alone, as a property's value is written.
  TValueNode LoneValue() {
    Take();
    TValueNode v = Value(0);
    if (FTok.Kind != TTok::End) Fail(FTok.Line, FTok.Column, "text after the value", FTok.Text);
    return v;
  }

  // Objects side by side, as they stand inside another object.
  std::vector<std::unique_ptr<TObjectNode>> Objects() {
    std::vector<std::unique_ptr<TObjectNode>> objects;
    Take();
    while (FTok.Kind != TTok::End) {
      objects.push_back(std::make_unique<TObjectNode>());
      Object(1, *objects.back(), nullptr);
    }
    return objects;
  }

private:
  void Take() {
    FLastEnd = FTok.End;
    FTok = FLexer.Next();
  }
  // The token at hand.
  TSourceSpan Here() const { return {FTok.Begin, FTok.End, FTok.Line, FTok.Column}; }
  bool IsKeyword(const char* word) const {
    return FTok.Kind == TTok::Ident && SameTextAscii(FTok.Text, word);
  }
  bool IsSymbol(char c) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == c; }
  [[noreturn]] void Expected(const std::string& what) const {
    if (FTok.Kind == TTok::End)
      Fail(FTok.Line, FTok.Column, "unexpected end of description, expected " + what, "");
    Fail(FTok.Line, FTok.Column, "expected " + what + " but found", FTok.Text);
  }
  std::string Ident(const std::string& what) {
    if (FTok.Kind != TTok::Ident) Expected(what);
    std::string text = FTok.Text;
    Take();
    return text;
  }
  void Nest(int depth) const {
    if (depth > kMaxDepth) Fail(FTok.Line, FTok.Column, "objects nested too deeply", FTok.Text);
  }

  // object Name: TClass ... end, or object TClass ... end for an unnamed one. The node holds
  // what has been read when a fault stops the reading: its class is known once it is named.
  void Object(int depth, TObjectNode& node, TSourceObject* source) {
    Nest(depth);
    if (!IsKeyword("object")) Expected("'object'");
    node.Line = FTok.Line;
    node.Column = FTok.Column;
    if (++FComponents > TReadLimits::Components)
      Fail(node.Line, node.Column,
           "more than " + std::to_string(TReadLimits::Components) +
               " components in one description",
           "");
    TSourceSpan whole = Here();
    Take();
    int line = FTok.Line, column = FTok.Column;
    TSourceSpan name = Here(), type = name;
    std::string first = Ident("a component name");
    if (IsSymbol(':')) {
      Take();
      line = FTok.Line, column = FTok.Column;
      type = Here();
      node.Name = first;
      first = Ident("a class name");
    } else {
      name.End = name.Begin; // an unnamed component: no name, at its class
    }
    node.ClassLine = line;
    node.ClassColumn = column;
    node.ClassName = first;
    if (source) {
      source->Name = node.Name;
      source->ClassName = first;
      source->NameSpan = name;
      source->ClassSpan = type;
    }
    while (!IsKeyword("end")) {
      if (FTok.Kind == TTok::End) Fail(node.Line, node.Column, "object without 'end'", node.Word());
      if (IsKeyword("object")) {
        node.Children.push_back(std::make_unique<TObjectNode>());
        Object(depth + 1, *node.Children.back(),
               source ? &source->Children.emplace_back() : nullptr);
        continue;
      }
      node.Props.push_back(Property(depth, source ? &source->Properties.emplace_back() : nullptr));
    }
    node.Props.shrink_to_fit();
    whole.End = FTok.End;
    if (source) source->Span = whole;
    Take();
  }

  // A list gathered in pieces, then held in one piece of just its size: a long list costs no more
  // than twice its texts on the way, whatever its length.
  static std::vector<std::string> Gathered(std::deque<std::string>& items) {
    return {std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())};
  }

  void CountListItem() {
    if (++FListItems > TReadLimits::ListItems)
      Fail(FTok.Line, FTok.Column,
           "more than " + std::to_string(TReadLimits::ListItems) + " list items in one description",
           "");
  }

  TPropNode Property(int depth, TSourceProperty* source) {
    TPropNode p;
    p.Line = FTok.Line;
    p.Column = FTok.Column;
    // However the text lays them out, each property counts as a line.
    if (++FProperties > TReadLimits::Lines)
      Fail(p.Line, p.Column,
           "more than " + std::to_string(TReadLimits::Lines) + " properties in one description",
           "");
    const TSourceSpan name = Here();
    p.Name = Ident("a property name");
    if (!IsSymbol('=')) Expected("'='");
    Take();
    TSourceSpan value = Here();
    p.Value = Value(depth);
    value.End = FLastEnd;
    if (source) *source = {p.Name, name, value};
    return p;
  }

  TValueNode Value(int depth) {
    TValueNode v;
    v.Line = FTok.Line;
    v.Column = FTok.Column;
    switch (FTok.Kind) {
    case TTok::Int:
    case TTok::Float:
      v.Kind = FTok.Kind == TTok::Int ? TValueNode::VInt : TValueNode::VFloat;
      if (v.Kind == TValueNode::VInt)
        v.Int = FTok.Int;
      else
        v.Float = FTok.Float;
      v.Text = FTok.Text;
      Take();
      return v;
    case TTok::Str:
      v.Kind = TValueNode::VStr;
      v.Text = JoinedString();
      return v;
    case TTok::Ident:
      v.Kind = TValueNode::VIdent;
      v.Text = FTok.Text;
      Take();
      return v;
    default:
      break;
    }
    if (IsSymbol('[')) {
      v.Kind = TValueNode::VSet;
      Take();
      std::deque<std::string> items;
      while (!IsSymbol(']')) {
        CountListItem();
        items.push_back(Ident("a set element or ']'"));
        if (IsSymbol(','))
          Take();
        else if (!IsSymbol(']'))
          Expected("',' or ']'");
      }
      Take();
      v.Made().Items = Gathered(items);
      return v;
    }
    if (IsSymbol('(')) {
      v.Kind = TValueNode::VList;
      Take();
      std::deque<std::string> items;
      while (!IsSymbol(')')) {
        if (FTok.Kind != TTok::Str) Expected("a string or ')'");
        CountListItem();
        items.push_back(JoinedString());
      }
      Take();
      v.Made().Items = Gathered(items);
      return v;
    }
    if (IsSymbol('<')) {
      v.Kind = TValueNode::VCollection;
      Take();
      auto& entries = v.Made().Entries;
      while (!IsSymbol('>')) {
        if (!IsKeyword("item")) Expected("'item' or '>'");
        Nest(depth + 1);
        CountListItem();
        Take();
        TItemNode item;
        while (!IsKeyword("end"))
          item.Props.push_back(Property(depth + 1, nullptr));
        Take();
        entries.push_back(std::move(item));
      }
      Take();
      return v;
    }
    Expected("a value");
  }

  std::string JoinedString() {
    std::string text = FTok.Text;
    Take();
    while (IsSymbol('+')) {
      Take();
      if (FTok.Kind != TTok::Str) Expected("a string after '+'");
      text += FTok.Text;
      Take();
    }
    return text;
  }

  TLexer FLexer;
  TToken FTok;
  size_t FLastEnd = 0; // where the token before FTok ends
  int64_t FComponents = 0, FListItems = 0, FProperties = 0;
};

// --- building components from the parsed description ---

// A reference or handler, resolved once every component exists: what it names, and where.
struct TFixup {
  TComponent* Component;
  const TPropInfo* Prop;
  std::string Name;
  int Line, Column;
};

// Where a reader that goes on after a fault keeps the faults. Reaching the most it takes ends
// the reading.
struct TFaultSink {
  std::vector<TReadFault>& Faults;
  size_t Most;
  // The text was cut short by a fault: what it names may stand after the cut.
  bool Cut = false;
};
struct TEnoughFaults {};

class TBuilder {
public:
  TBuilder(TComponent* root, TResourceReader resources, TFaultSink* sink = nullptr,
           TSourceMap* places = nullptr)
      : FRoot(root), FResources(std::move(resources)), FSink(sink), FPlaces(places) {}

  // The nodes' lists are moved into the components as they are read.
  void Build(TObjectNode& node) {
    if (!SameTextAscii(node.ClassName, FRoot->ClassName()))
      Fail(node.ClassLine, node.ClassColumn,
           std::string("the description is for another class than ") + FRoot->ClassName(),
           node.ClassName);
    if (!FRoot->Name().empty() && !SameTextAscii(node.Name, FRoot->Name()))
      Fail(node.Line, node.Column, "the description names another component", node.Word());
    FRoot->SetLoading(true);
    FLoading.push_back(FRoot);
    TClassRegistry& registry = TClassRegistry::Instance();
    for (const TClassInfo* info = registry.Find(FRoot->ClassName()); info;
         info = info->Parent.empty() ? nullptr : registry.Find(info->Parent))
      for (const TFieldInfo& field : info->Fields)
        FFieldNames.insert(FoldedAscii(field.Name));
    try {
      GoOn([&] {
        if (FRoot->Name().empty() && !node.Name.empty()) {
          if (!IsValidIdent(node.Name) ||
              (FRoot->Owner() && FRoot->Owner()->FindComponent(node.Name)))
            Fail(node.Line, node.Column, "invalid or duplicate component name", node.Name);
          FRoot->SetName(node.Name);
        }
      });
      Place(node, FRoot);
      Fill(FRoot, node);
      for (const TFixup& f : FFixups)
        GoOn([&] { Resolve(f); });
      BindFields(node);
      if (FSink && !FSink->Faults.empty()) throw TEnoughFaults{};
    } catch (...) {
      // Nothing half-built stays behind: the components made so far go, last first.
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
        delete *it;
      if (FPlaces)
        for (TObjectPlace& place : *FPlaces)
          place.Component = nullptr;
      FRoot->SetLoading(false);
      throw;
    }
    for (TComponent* c : FLoading)
      c->Loaded();
  }

  // One property of a component that exists already, set as a line of its description sets it.
  void SetOne(TComponent* component, TPropNode& p) {
    Assign(component, p);
    for (const TFixup& f : FFixups)
      Resolve(f);
  }

  // New components inside `container`, among those the root has already; the components made,
  // in the order read. The nodes go as they are built, as in Build.
  std::vector<TComponent*> BuildInto(TComponent* container,
                                     std::vector<std::unique_ptr<TObjectNode>> nodes) {
    try {
      for (const auto& node : nodes) {
        bool made = false;
        Create(container, *node, made);
      }
      for (const TFixup& f : FFixups)
        Resolve(f);
    } catch (...) {
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
        delete *it;
      throw;
    }
    for (TComponent* c : FLoading)
      c->Loaded();
    return FCreated;
  }

private:
  // Runs one step of the reading. A reader that goes on notes the step's fault and leaves the
  // step undone; otherwise the fault ends the reading.
  template <class Step> void GoOn(Step&& step) {
    if (!FSink) return step();
    try {
      step();
    } catch (const EDescriptionFault& e) {
      FSink->Faults.push_back(e.Fault);
      if (FSink->Faults.size() >= FSink->Most) throw TEnoughFaults{};
    }
  }

  // Whether a missing component is one whose fault has been noted already, or may stand where
  // the text was cut short: no fault of its own.
  bool Excused(const std::string& name) const {
    return FSink && (FSink->Cut || FAbsent.count(FoldedAscii(name)));
  }
  void NoteAbsent(const TObjectNode& node) {
    if (!node.Name.empty()) FAbsent.insert(FoldedAscii(node.Name));
    for (const auto& child : node.Children)
      NoteAbsent(*child);
  }

  // What is built goes from the text's tree as it is built, so that the two are never held whole
  // together: references and handlers wait in the fixups with what they name.
  void Fill(TComponent* component, TObjectNode& node) {
    for (TPropNode& p : node.Props)
      GoOn([&] { Assign(component, p); });
    node.Props = std::vector<TPropNode>();
    for (auto& child : node.Children) {
      // An object cut short before its class leaves nothing to make.
      if (child->ClassName.empty()) continue;
      bool made = false;
      GoOn([&] { Create(component, *child, made); });
      if (!made) {
        NoteAbsent(*child);
        Place(*child, nullptr);
      }
      child.reset();
    }
  }

  // Makes the component and what it holds; `made` tells whether it stands where the
  // description puts it (a reader that goes on leaves out what could not).
  void Create(TComponent* container, TObjectNode& node, bool& made) {
    const TClassInfo* info = TClassRegistry::Instance().Find(node.ClassName);
    if (!info || !info->Create) {
      std::vector<std::string> classes;
      for (const TClassInfo* known : TClassRegistry::Instance().Classes())
        if (known->Create) classes.push_back(known->Name);
      Fail(node.ClassLine, node.ClassColumn, "unknown class", node.ClassName,
           Meant(NearestName(node.ClassName, classes), {}, ""));
    }
    TComponent* component = info->Create(FRoot);
    FCreated.push_back(component);
    component->SetLoading(true);
    FLoading.push_back(component);
    if (!node.Name.empty()) {
      if (!IsValidIdent(node.Name))
        Fail(node.Line, node.Column, "invalid component name", node.Name);
      if (FRoot->FindComponent(node.Name) || SameTextAscii(node.Name, FRoot->Name()))
        Fail(node.Line, node.Column, "duplicate component name", node.Name);
      component->SetName(node.Name);
    }
    if (FFieldNames.count(FoldedAscii(node.Name)))
      FClassPlaces[component] = {node.ClassLine, node.ClassColumn};
    // The component decides where it can stand: a control on a windowed control, an item in a
    // menu, anything else only in the root.
    try {
      component->SetParentComponent(container);
    } catch (const EComponentError& e) {
      Fail(node.Line, node.Column, e.Message(), node.Word());
    }
    made = true;
    Place(node, component);
    Fill(component, node);
  }

  // Notes where the object and its properties stand, before its values go to the component.
  void Place(const TObjectNode& node, TComponent* component) {
    if (!FPlaces) return;
    TObjectPlace& place = FPlaces->emplace_back();
    place.Name = node.Name;
    place.ClassName = node.ClassName;
    place.Place = {node.Line, node.Column};
    place.Class = {node.ClassLine, node.ClassColumn};
    place.Component = component;
    place.Properties.reserve(node.Props.size());
    for (const TPropNode& p : node.Props) {
      const bool scalar = p.Value.Kind != TValueNode::VSet && p.Value.Kind != TValueNode::VList &&
                          p.Value.Kind != TValueNode::VCollection;
      place.Properties.push_back({p.Name,
                                  {p.Line, p.Column},
                                  {p.Value.Line, p.Value.Column},
                                  scalar ? p.Value.Text : std::string()});
    }
  }

  void Assign(TComponent* component, TPropNode& p) {
    const TPropInfo* prop = TClassRegistry::Instance().Property(component->ClassName(), p.Name);
    if (!prop)
      Fail(p.Line, p.Column, std::string("unknown property of ") + component->ClassName(), p.Name,
           PropertyMeant(p.Name, TClassRegistry::Instance().Properties(component->ClassName())));
    if (prop->Kind == TPropKind::Reference || prop->Kind == TPropKind::Event) {
      if (p.Value.Kind != TValueNode::VIdent) WrongType(*prop, p.Value);
      FFixups.push_back({component, prop, p.Value.Text, p.Value.Line, p.Value.Column});
      return;
    }
    if (prop->Kind == TPropKind::Resource) {
      TPropValue value = Convert(*prop, p.Value);
      component->StoredNames()[prop->Name] = p.Value.Text;
      try {
        value = FResources ? FResources(p.Value.Text) : ReadResourceData(p.Value.Text);
      } catch (const Exception& e) {
        // The reader's message names the data it could not find.
        Fail(p.Value.Line, p.Value.Column, e.Message(), "");
      }
      try {
        prop->Set(component, std::move(value));
      } catch (const Exception& e) {
        Fail(p.Value.Line, p.Value.Column, e.Message() + " in", p.Value.Text);
      }
      if (prop->CompanionName) SetCompanion(component, *prop, p.Value);
      return;
    }
    SetValue(component, *prop, p.Value);
  }

  // The data that may stand beside named data: read as the named data is, missing without a
  // fault; a fault of it is told at the named data's place.
  void SetCompanion(TComponent* component, const TPropInfo& prop, const TValueNode& v) {
    const std::string name = prop.CompanionName(v.Text);
    std::optional<std::vector<uint8_t>> data;
    try {
      if (FResources)
        data = FResources(name);
      else
        data = backend::ReadResource(name);
    } catch (const EFileNotFound&) {
      return;
    } catch (const Exception& e) {
      Fail(v.Line, v.Column, e.Message(), "");
    }
    if (!data) return;
    try {
      prop.SetCompanion(component, *data);
    } catch (const Exception& e) {
      Fail(v.Line, v.Column, e.Message() + " in", name);
    }
  }

  // A plain value, or a whole collection, of a component or of a collection's item.
  static void SetValue(TObject* target, const TPropInfo& prop, TValueNode& v) {
    if (prop.Kind == TPropKind::Collection) return FillCollection(target, prop, v);
    TPropValue value = Convert(prop, v);
    try {
      prop.Set(target, std::move(value));
    } catch (const Exception& e) {
      Fail(v.Line, v.Column, "cannot set " + prop.Name + ": " + e.Message() + ", value",
           ValueText(v));
    }
  }

  static void FillCollection(TObject* owner, const TPropInfo& prop, TValueNode& v) {
    if (v.Kind != TValueNode::VCollection) WrongType(prop, v);
    const TCollectionInfo& info = *prop.Collection;
    try {
      info.Clear(owner);
      for (TItemNode& entry : v.Parts->Entries) {
        TObject* item = info.Add(owner);
        for (TPropNode& p : entry.Props) {
          const TPropInfo* itemProp = nullptr;
          for (const TPropInfo& candidate : info.Properties)
            if (SameTextAscii(candidate.Name, p.Name)) itemProp = &candidate;
          if (!itemProp) {
            std::vector<const TPropInfo*> props;
            for (const TPropInfo& candidate : info.Properties)
              props.push_back(&candidate);
            Fail(p.Line, p.Column, "unknown property of an item of " + prop.Name, p.Name,
                 PropertyMeant(p.Name, props));
          }
          SetValue(item, *itemProp, p.Value);
        }
      }
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      Fail(v.Line, v.Column, "cannot set " + prop.Name + ": " + e.Message(), "");
    }
  }

  // What a property takes, in words.
  static std::string KindOf(const TPropInfo& prop) {
    switch (prop.Kind) {
    case TPropKind::Integer:
      return "an integer";
    case TPropKind::Float:
      return "a number";
    case TPropKind::Boolean:
      return "True or False";
    case TPropKind::String:
      return "a quoted text";
    case TPropKind::Enum:
      return "one of " + NamesInWords(prop.Enum->Names);
    case TPropKind::Set:
      return "a set of " + prop.Enum->TypeName + " values in [ ]";
    case TPropKind::Color:
      return "a colour name or $00BBGGRR";
    case TPropKind::Reference:
      return "the name of a " + prop.TargetClass;
    case TPropKind::Event:
      return "the name of a handler";
    case TPropKind::Strings:
      return "a list of quoted texts in ( )";
    case TPropKind::Resource:
      return "the quoted name of a picture file";
    case TPropKind::Collection:
      return "a collection < item ... end >";
    }
    return "another kind of value";
  }

  // The property meant by a wrong name: a close one, or the one of which it is the first part
  // ("Items" for Items.Strings).
  static std::string PropertyMeant(const std::string& word,
                                   const std::vector<const TPropInfo*>& props) {
    std::vector<std::string> names, longer;
    for (const TPropInfo* p : props) {
      names.push_back(p->Name);
      if (p->Name.size() > word.size() && p->Name[word.size()] == '.' &&
          SameTextAscii(std::string_view(p->Name).substr(0, word.size()), word))
        longer.push_back(p->Name);
    }
    std::string nearest = NearestName(word, names);
    if (nearest.empty() && longer.size() == 1) nearest = longer[0];
    return Meant(nearest, {}, "");
  }

  [[noreturn]] static void WrongType(const TPropInfo& prop, const TValueNode& v) {
    Fail(v.Line, v.Column, prop.Name + " takes " + KindOf(prop) + ", not", ValueText(v));
  }

  static std::string ValueText(const TValueNode& v) {
    switch (v.Kind) {
    case TValueNode::VSet:
      return "[";
    case TValueNode::VList:
      return "(";
    case TValueNode::VCollection:
      return "<";
    default:
      return v.Text;
    }
  }

  static std::string UnknownColour(const std::string& word) {
    std::vector<std::string> names;
    for (const auto& [name, color] : ColorNames())
      names.push_back(name);
    const std::string nearest = NearestName(word, names);
    return nearest.empty() ? "; a colour is a name such as clWhite or clBtnFace, or $00BBGGRR"
                           : "; did you mean '" + nearest + "'?";
  }

  static int64_t Ordinal(const TPropInfo& prop, const std::string& name, const TValueNode& v) {
    const auto& names = prop.Enum->Names;
    for (size_t i = 0; i < names.size(); ++i)
      if (SameTextAscii(names[i], name)) return int64_t(i);
    Fail(v.Line, v.Column, "unknown " + prop.Enum->TypeName + " value", name,
         Meant(NearestValue(name, names, prop.Enum->Meanings), names, prop.Name + " takes"));
  }

  static TPropValue Convert(const TPropInfo& prop, TValueNode& v) {
    switch (prop.Kind) {
    case TPropKind::Integer:
      if (v.Kind != TValueNode::VInt) WrongType(prop, v);
      if (v.Int < prop.Range.Min || v.Int > prop.Range.Max)
        Fail(v.Line, v.Column,
             prop.Name + " takes " + std::to_string(prop.Range.Min) + " to " +
                 std::to_string(prop.Range.Max) + ", not",
             v.Text);
      return v.Int;
    case TPropKind::Float:
      if (v.Kind == TValueNode::VInt) return double(v.Int);
      if (v.Kind != TValueNode::VFloat) WrongType(prop, v);
      return v.Float;
    case TPropKind::Boolean:
      if (v.Kind == TValueNode::VIdent && SameTextAscii(v.Text, "True")) return true;
      if (v.Kind == TValueNode::VIdent && SameTextAscii(v.Text, "False")) return false;
      WrongType(prop, v);
    case TPropKind::String:
    case TPropKind::Resource:
      if (v.Kind != TValueNode::VStr) WrongType(prop, v);
      return v.Text;
    case TPropKind::Enum:
      if (v.Kind != TValueNode::VIdent) WrongType(prop, v);
      return Ordinal(prop, v.Text, v);
    case TPropKind::Set: {
      if (v.Kind != TValueNode::VSet) WrongType(prop, v);
      int64_t bits = 0;
      for (const std::string& item : v.Parts->Items)
        bits |= int64_t(1) << Ordinal(prop, item, v);
      return bits;
    }
    case TPropKind::Color:
      // $00BBGGRR as written, or the same 32 bits as a signed number (system colours).
      if (v.Kind == TValueNode::VInt) {
        if (v.Int < INT32_MIN || v.Int > int64_t(UINT32_MAX))
          Fail(v.Line, v.Column, "number out of range for " + prop.Name, v.Text);
        return int64_t(TColor(uint32_t(v.Int)));
      }
      if (v.Kind != TValueNode::VIdent) WrongType(prop, v);
      for (const auto& [name, color] : ColorNames())
        if (SameTextAscii(name, v.Text)) return int64_t(color);
      Fail(v.Line, v.Column, "unknown colour", v.Text, UnknownColour(v.Text));
    case TPropKind::Strings:
      if (v.Kind != TValueNode::VList) WrongType(prop, v);
      return std::move(v.Parts->Items);
    default:
      WrongType(prop, v);
    }
  }

  void Resolve(const TFixup& f) {
    if (f.Prop->Kind == TPropKind::Event) {
      TClassRegistry& registry = TClassRegistry::Instance();
      const TMethodInfo* method = registry.Method(FRoot->ClassName(), f.Name);
      if (!method) {
        std::vector<std::string> all, fitting;
        for (const TClassInfo* info = registry.Find(FRoot->ClassName()); info;
             info = info->Parent.empty() ? nullptr : registry.Find(info->Parent))
          for (const TMethodInfo& m : info->Methods) {
            all.push_back(m.Name);
            if (*m.Type == *f.Prop->EventType) fitting.push_back(m.Name);
          }
        Fail(f.Line, f.Column, std::string("unknown handler of ") + FRoot->ClassName(), f.Name,
             Meant(NearestName(f.Name, all), fitting, f.Prop->Name + " takes"));
      }
      if (*method->Type != *f.Prop->EventType)
        Fail(f.Line, f.Column, "the handler", f.Name,
             " is " + HandlerShape(*method->Type) + ", but " + f.Prop->Name + " calls " +
                 HandlerShape(*f.Prop->EventType));
      f.Component->StoredNames()[f.Prop->Name] = f.Name;
      f.Prop->Set(f.Component, TPropValue(TBoundHandler{method->Bind(FRoot)}));
      return;
    }
    TComponent* target =
        SameTextAscii(f.Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(f.Name);
    if (!target) {
      if (Excused(f.Name)) return;
      // The names it may have meant: those of the root and its components.
      std::vector<std::string> all, fitting;
      auto consider = [&](TComponent* c) {
        if (c->Name().empty()) return;
        all.push_back(c->Name());
        if (!f.Prop->Accepts || f.Prop->Accepts(c)) fitting.push_back(c->Name());
      };
      consider(FRoot);
      for (int i = 0; i < FRoot->ComponentCount(); ++i)
        consider(FRoot->Components(i));
      const std::string kind = f.Prop->TargetClass.empty() ? "component" : f.Prop->TargetClass;
      Fail(f.Line, f.Column, "unresolved reference", f.Name,
           fitting.empty() ? "; the description holds no " + kind
                           : Meant(NearestName(f.Name, all), fitting, f.Prop->Name + " names"));
    }
    if (f.Prop->Accepts && !f.Prop->Accepts(target))
      Fail(f.Line, f.Column,
           std::string("a ") + target->ClassName() + " does not fit " + f.Prop->Name, f.Name,
           "; " + f.Prop->Name + " names a " + f.Prop->TargetClass);
    f.Prop->Set(f.Component, TPropValue(target));
  }

  // Every published field of the root's class names a component of its class; all are checked
  // before any is set, so a failure leaves no field pointing at a component about to go.
  void BindFields(const TObjectNode& rootNode) {
    std::vector<std::pair<const TFieldInfo*, TComponent*>> binds;
    TClassRegistry& registry = TClassRegistry::Instance();
    for (const TClassInfo* info = registry.Find(FRoot->ClassName()); info;
         info = registry.Find(info->Parent)) {
      for (const TFieldInfo& field : info->Fields) {
        TComponent* component = FRoot->FindComponent(field.Name);
        if (!component && Excused(field.Name)) continue;
        GoOn([&] {
          if (!component)
            Fail(rootNode.Line, rootNode.Column,
                 std::string(FRoot->ClassName()) + " needs a " + field.ClassName +
                     " the description lacks:",
                 field.Name);
          if (!field.Accepts(component)) {
            const auto made = FClassPlaces.find(component);
            const auto [line, column] = made == FClassPlaces.end()
                                            ? std::pair{rootNode.ClassLine, rootNode.ClassColumn}
                                            : made->second;
            Fail(line, column,
                 std::string(FRoot->ClassName()) + " needs " + field.Name + " to be a " +
                     field.ClassName + ", not",
                 component->ClassName());
          }
          binds.emplace_back(&field, component);
        });
      }
      if (info->Parent.empty()) break;
    }
    for (const auto& [field, component] : binds)
      field->Set(FRoot, component);
  }

  TComponent* FRoot;
  TResourceReader FResources;
  TFaultSink* FSink;
  TSourceMap* FPlaces;
  std::set<std::string> FAbsent; // components left out for a fault, by name in lower case
  // The names of the root's published fields, in lower case, and where the class of each
  // component of such a name stands: a field of the wrong class is a fault at that place.
  std::set<std::string> FFieldNames;
  std::map<TComponent*, std::pair<int, int>> FClassPlaces;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoading;
  std::vector<TFixup> FFixups;
};

} // namespace

std::vector<uint8_t> ReadResourceData(const std::string& name) {
  std::optional<std::vector<uint8_t>> data = backend::ReadResource(name);
  if (!data) throw EReadError("no embedded resource named '" + PrintableText(name) + "'");
  return *data;
}

void ReadComponent(TComponent* root, const std::string& text, TResourceReader resources) {
  RegisterPlatformClasses();
  TParser parser(text);
  std::unique_ptr<TObjectNode> tree = parser.Parse();
  TBuilder(root, std::move(resources)).Build(*tree);
}

std::vector<TReadFault> ReadComponentFaults(TComponent* root, const std::string& text,
                                            TResourceReader resources, size_t mostFaults,
                                            TSourceMap* places) {
  RegisterPlatformClasses();
  std::vector<TReadFault> faults;
  TFaultSink sink{faults, std::max<size_t>(mostFaults, 1)};
  TObjectNode tree;
  std::optional<TReadFault> cut;
  sink.Cut = !TParser(text).ParseUpTo(tree, cut);
  if (cut) faults.push_back(*cut);
  // The text's own fault comes first, as the reader that stops raises it; then what the part
  // before it holds.
  if (tree.ClassName.empty() || faults.size() >= sink.Most) return faults;
  try {
    TBuilder(root, std::move(resources), &sink, places).Build(tree);
  } catch (const EDescriptionFault& e) {
    faults.push_back(e.Fault); // one that leaves nothing to read on: the root's own
  } catch (const TEnoughFaults&) {
  }
  return faults;
}

const TPropertyPlace* TObjectPlace::Property(std::string_view name) const {
  for (auto it = Properties.rbegin(); it != Properties.rend(); ++it)
    if (SameTextAscii(it->Name, name)) return &*it;
  return nullptr;
}

EDescriptionFault::EDescriptionFault(TReadFault fault)
    : EReadError("line " + std::to_string(fault.Line) + ", column " + std::to_string(fault.Column) +
                 ": " + fault.Message),
      Fault(std::move(fault)) {}

TSourceObject ParseDescriptionSource(const std::string& text) {
  TSourceObject source;
  TParser(text).Parse(&source);
  return source;
}

void ReadProperty(TComponent* root, TComponent* component, const std::string& property,
                  const std::string& value, TResourceReader resources) {
  RegisterPlatformClasses();
  try {
    TPropNode node;
    node.Name = property;
    node.Value = TParser(value).LoneValue();
    TBuilder(root, std::move(resources)).SetOne(component, node);
  } catch (const EDescriptionFault& e) {
    // The value stands alone: its place in the text would say nothing.
    throw EReadError(e.Fault.Message);
  }
}

std::vector<TComponent*> ReadComponents(TComponent* root, TComponent* container,
                                        const std::string& text, TResourceReader resources) {
  RegisterPlatformClasses();
  return TBuilder(root, std::move(resources)).BuildInto(container, TParser(text).Objects());
}

} // namespace jumpersetup
