#include "platform/streaming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"

// --- the registry ---

TClassRegistry& TClassRegistry::Instance() {
  static auto* registry = new TClassRegistry;
  return *registry;
}

void TClassRegistry::Register(TClassInfo info) {
  std::string name = info.Name;
  TClassInfo& stored = FClasses[name] = std::move(info);
  FByFoldedName[FoldedAscii(name)] = &stored;
  FPropertyIndex.clear();
}

const TClassInfo* TClassRegistry::Find(const std::string& name) const {
  const auto found = FByFoldedName.find(FoldedAscii(name));
  return found == FByFoldedName.end() ? nullptr : found->second;
}

std::vector<const TPropInfo*> TClassRegistry::Properties(const std::string& className) const {
  const TClassInfo* info = Find(className);
  if (!info) return {};
  std::vector<const TPropInfo*> list = info->Parent.empty() ? std::vector<const TPropInfo*>{} : Properties(info->Parent);
  for (const TPropInfo& own : info->Properties) {
    auto same = [&](const TPropInfo* p) { return SameTextAscii(p->Name, own.Name); };
    if (auto it = std::find_if(list.begin(), list.end(), same); it != list.end()) *it = &own;
    else list.push_back(&own);
  }
  return list;
}

std::vector<const TClassInfo*> TClassRegistry::Classes() const {
  std::vector<const TClassInfo*> all;
  for (const auto& [name, info] : FClasses)
    all.push_back(&info);
  return all;
}

const TPropInfo* TClassRegistry::Property(const std::string& className, const std::string& property) const {
  const TClassInfo* info = Find(className);
  if (!info) return nullptr;
  auto [index, made] = FPropertyIndex.try_emplace(info);
  // The declarations Properties gives, the most derived one of each name.
  if (made)
    for (const TPropInfo* p : Properties(info->Name)) index->second[FoldedAscii(p->Name)] = p;
  const auto found = index->second.find(FoldedAscii(property));
  return found == index->second.end() ? nullptr : found->second;
}

const TMethodInfo* TClassRegistry::Method(const std::string& className,
                                          const std::string& name) const {
  for (const TClassInfo* info = Find(className); info; info = Find(info->Parent)) {
    for (const TMethodInfo& method : info->Methods)
      if (SameTextAscii(method.Name, name)) return &method;
    if (info->Parent.empty()) break;
  }
  return nullptr;
}

std::vector<uint8_t> ReadResourceData(const std::string& name) {
  std::optional<std::vector<uint8_t>> data = backend::ReadResource(name);
  if (!data) throw EReadError("no embedded resource named '" + PrintableText(name) + "'");
  return *data;
}

// --- colours by name ---

const std::vector<std::pair<std::string, TColor>>& ColorNames() {
  static const std::vector<std::pair<std::string, TColor>> names = {
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clNone", clNone},
      {"clScrollBar", clScrollBar},
      {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption},
      {"clMenu", clMenu},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clMenuText", clMenuText},
      {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText},
      {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder},
      {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText},
      {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk},
  };
  return names;
}

namespace {

// --- characters ---

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
bool IsSurrogate(uint32_t code) {
  return code >= 0xD800 && code <= 0xDFFF;
}

// The character that a well-formed UTF-8 sequence at `at` encodes, and its length; nothing for
// bytes that are not one (they are kept as they stand).
std::optional<std::pair<uint32_t, size_t>> DecodeUtf8(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {};
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const uint32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < shortest || code > kMaxCodePoint || IsSurrogate(code)) return {};
  return std::pair{code, length};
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

// A fault at its place. It is an EReadError whose message starts with the place, so that a
// reader that stops at the first fault raises it as it stands.
class EDescriptionFault : public EReadError {
public:
  explicit EDescriptionFault(TReadFault fault)
      : EReadError("line " + std::to_string(fault.Line) + ", column " +
                   std::to_string(fault.Column) + ": " + fault.Message),
        Fault(std::move(fault)) {}
  TReadFault Fault;
};

[[noreturn]] void Fail(int line, int column, const std::string& message, const std::string& word) {
  // The word is input: what is not printable text is escaped.
  throw EDescriptionFault(
      {line, column, word.empty() ? message : message + " '" + PrintableText(word) + "'"});
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

class TLexer {
public:
  explicit TLexer(const std::string& text) : FText(text) {}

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
      Fail(FLine, FColumn, "more than " + std::to_string(TReadLimits::Lines) +
                               " lines in one description", "");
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
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') Advance();
      else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/')
        while (FPos < FText.size() && FText[FPos] != '\n') Advance();
      else break;
    }
  }
  TToken Identifier(TToken t) {
    t.Kind = TTok::Ident;
    while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' || FText[FPos] == '.'))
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
        if (FPos >= FText.size() || FText[FPos] == '\n') Fail(t.Line, t.Column, "unterminated string", t.Text);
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
    if (FTok.Kind != TTok::End) Fail(FTok.Line, FTok.Column, "text after the end of the description", FTok.Text);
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
  bool IsKeyword(const char* word) const { return FTok.Kind == TTok::Ident && SameTextAscii(FTok.Text, word); }
  bool IsSymbol(char c) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == c; }
  [[noreturn]] void Expected(const std::string& what) const {
    if (FTok.Kind == TTok::End) Fail(FTok.Line, FTok.Column, "unexpected end of description, expected " + what, "");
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
      Fail(node.Line, node.Column, "more than " + std::to_string(TReadLimits::Components) +
                                       " components in one description", "");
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
      Fail(FTok.Line, FTok.Column, "more than " + std::to_string(TReadLimits::ListItems) +
                                       " list items in one description", "");
  }

  TPropNode Property(int depth, TSourceProperty* source) {
    TPropNode p;
    p.Line = FTok.Line;
    p.Column = FTok.Column;
    // However the text lays them out, each property counts as a line.
    if (++FProperties > TReadLimits::Lines)
      Fail(p.Line, p.Column, "more than " + std::to_string(TReadLimits::Lines) +
                                 " properties in one description", "");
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
      if (v.Kind == TValueNode::VInt) v.Int = FTok.Int;
      else v.Float = FTok.Float;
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
        if (IsSymbol(',')) Take();
        else if (!IsSymbol(']')) Expected("',' or ']'");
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
  TBuilder(TComponent* root, TResourceReader resources, TFaultSink* sink = nullptr)
      : FRoot(root), FResources(std::move(resources)), FSink(sink) {}

  // The nodes' lists are moved into the components as they are read.
  void Build(TObjectNode& node) {
    if (!SameTextAscii(node.ClassName, FRoot->ClassName()))
      Fail(node.ClassLine, node.ClassColumn, std::string("the description is for another class than ") + FRoot->ClassName(), node.ClassName);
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
      Fill(FRoot, node);
      for (const TFixup& f : FFixups)
        GoOn([&] { Resolve(f); });
      BindFields(node);
      if (FSink && !FSink->Faults.empty()) throw TEnoughFaults{};
    } catch (...) {
      // Nothing half-built stays behind: the components made so far go, last first.
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
      FRoot->SetLoading(false);
      throw;
    }
    for (TComponent* c : FLoading) c->Loaded();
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
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
      throw;
    }
    for (TComponent* c : FLoading) c->Loaded();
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
      if (!made) NoteAbsent(*child);
      child.reset();
    }
  }

  // Makes the component and what it holds; `made` tells whether it stands where the
  // description puts it (a reader that goes on leaves out what could not).
  void Create(TComponent* container, TObjectNode& node, bool& made) {
    const TClassInfo* info = TClassRegistry::Instance().Find(node.ClassName);
    if (!info || !info->Create) Fail(node.ClassLine, node.ClassColumn, "unknown class", node.ClassName);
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
    Fill(component, node);
  }

  void Assign(TComponent* component, TPropNode& p) {
    const TPropInfo* prop = TClassRegistry::Instance().Property(component->ClassName(), p.Name);
    if (!prop) Fail(p.Line, p.Column, std::string("unknown property of ") + component->ClassName(), p.Name);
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
          if (!itemProp)
            Fail(p.Line, p.Column, "unknown property of an item of " + prop.Name, p.Name);
          SetValue(item, *itemProp, p.Value);
        }
      }
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      Fail(v.Line, v.Column, "cannot set " + prop.Name + ": " + e.Message(), "");
    }
  }

  [[noreturn]] static void WrongType(const TPropInfo& prop, const TValueNode& v) {
    Fail(v.Line, v.Column, "wrong value type for " + prop.Name, ValueText(v));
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

  static int64_t Ordinal(const TPropInfo& prop, const std::string& name, const TValueNode& v) {
    const auto& names = prop.Enum->Names;
    for (size_t i = 0; i < names.size(); ++i)
      if (SameTextAscii(names[i], name)) return int64_t(i);
    Fail(v.Line, v.Column, "unknown " + prop.Enum->TypeName + " value for " + prop.Name, name);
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
      for (const std::string& item : v.Parts->Items) bits |= int64_t(1) << Ordinal(prop, item, v);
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
      Fail(v.Line, v.Column, "unknown colour", v.Text);
    case TPropKind::Strings:
      if (v.Kind != TValueNode::VList) WrongType(prop, v);
      return std::move(v.Parts->Items);
    default:
      WrongType(prop, v);
    }
  }

  void Resolve(const TFixup& f) {
    if (f.Prop->Kind == TPropKind::Event) {
      const TMethodInfo* method = TClassRegistry::Instance().Method(FRoot->ClassName(), f.Name);
      if (!method)
        Fail(f.Line, f.Column, std::string("unknown handler of ") + FRoot->ClassName(), f.Name);
      if (*method->Type != *f.Prop->EventType)
        Fail(f.Line, f.Column, "the handler does not fit " + f.Prop->Name, f.Name);
      f.Component->StoredNames()[f.Prop->Name] = f.Name;
      f.Prop->Set(f.Component, TPropValue(TBoundHandler{method->Bind(FRoot)}));
      return;
    }
    TComponent* target =
        SameTextAscii(f.Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(f.Name);
    if (!target) {
      if (Excused(f.Name)) return;
      Fail(f.Line, f.Column, "unresolved reference", f.Name);
    }
    if (f.Prop->Accepts && !f.Prop->Accepts(target))
      Fail(f.Line, f.Column,
           std::string("a ") + target->ClassName() + " does not fit " + f.Prop->Name, f.Name);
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
  std::set<std::string> FAbsent; // components left out for a fault, by name in lower case
  // The names of the root's published fields, in lower case, and where the class of each
  // component of such a name stands: a field of the wrong class is a fault at that place.
  std::set<std::string> FFieldNames;
  std::map<TComponent*, std::pair<int, int>> FClassPlaces;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoading;
  std::vector<TFixup> FFixups;
};

// --- writing ---

// Printable ASCII stays quoted; control characters and every other character become #codes, so
// the text reads back the same whatever its file's encoding. Bytes that are not UTF-8 are kept
// as they stand.
std::string Quote(const std::string& text) {
  std::string out;
  bool open = false;
  auto code = [&](uint32_t c) {
    if (open) out += '\'', open = false;
    out += '#' + std::to_string(c);
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127) {
      code(c);
      ++i;
      continue;
    }
    if (c >= 128) {
      if (auto decoded = DecodeUtf8(text, i)) {
        code(decoded->first);
        i += decoded->second;
        continue;
      }
    }
    if (!open) out += '\'', open = true;
    out += char(c);
    if (c == '\'') out += '\'';
    ++i;
  }
  if (open) out += '\'';
  return out.empty() ? "''" : out;
}

std::string FormatFloat(const TPropInfo& prop, double value) {
  if (!std::isfinite(value))
    throw EWriteError("cannot store " + prop.Name + ": not a finite number");
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string FormatColor(TColor color) {
  for (const auto& [name, c] : ColorNames())
    if (c == color) return name;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "$%08X", unsigned(uint32_t(color)));
  return buffer;
}

class TWriter {
public:
  explicit TWriter(TComponent* root) : FRoot(root) {}

  std::string Write() {
    Reach(FRoot);
    Object(FRoot, "");
    return FOut.str();
  }

  // One component with what stands inside it, within the root's description.
  std::string WriteOne(TComponent* c, const std::string& indent) {
    Reach(FRoot);
    Object(c, indent);
    return FOut.str();
  }

  // A property's value as written after `Name = `, or nothing when the property is left out.
  std::optional<std::string> PropertyValue(TObject* target, const TPropInfo& prop,
                                           const std::string& indent) const {
    if (prop.Stored && !prop.Stored(target)) return {};
    if (prop.Kind == TPropKind::Collection) return CollectionValue(target, prop, indent);
    TPropValue value = prop.Get(target);
    if (prop.Default && SameValue(*prop.Default, value)) return {};
    if (prop.Kind == TPropKind::Reference && !std::get<TComponent*>(value)) return {};
    return Value(prop, value, indent);
  }

private:
  void Reach(TComponent* c) {
    if (!FReached.insert(c).second) return;
    c->GetChildren([&](TComponent* child) { Reach(child); });
  }

  // The root's own components that stand in no container the description holds: one whose
  // container is elsewhere (a panel moved into a window of its own) is written in the root,
  // with what stands inside it. A control with no parent at all is a window of its own and
  // belongs to no other component's description.
  std::vector<TComponent*> Strays() {
    std::vector<TComponent*> strays;
    for (int i = 0; i < FRoot->ComponentCount(); ++i) {
      TComponent* c = FRoot->Components(i);
      if (FReached.count(c)) continue;
      TComponent* top = nullptr;
      for (TComponent* up = c; up; up = up->GetParentComponent())
        if (up->Owner() == FRoot && !(up->HasParent() && !up->GetParentComponent())) top = up;
      if (!top || FReached.count(top)) continue;
      strays.push_back(top);
      Reach(top);
    }
    return strays;
  }

  void Object(TComponent* c, const std::string& indent) {
    const TClassInfo* info = TClassRegistry::Instance().Find(c->ClassName());
    if (c != FRoot && (!info || !info->Create))
      throw EWriteError(std::string("no description can hold ") + c->ClassName() + " " + c->Name() +
                        ": its class is not registered");
    FOut << indent << "object " << (c->Name().empty() ? "" : c->Name() + ": ") << c->ClassName()
         << "\n";
    const std::string inner = indent + "  ";
    Properties(FOut, c, TClassRegistry::Instance().Properties(c->ClassName()), inner);
    std::vector<TComponent*> children;
    c->GetChildren([&](TComponent* child) { children.push_back(child); });
    if (c == FRoot)
      for (TComponent* stray : Strays())
        children.push_back(stray);
    for (TComponent* child : children)
      Object(child, inner);
    FOut << indent << "end\n";
  }

  void Properties(std::ostream& out, TObject* target, const std::vector<const TPropInfo*>& props,
                  const std::string& indent) const {
    for (const TPropInfo* prop : props)
      if (std::optional<std::string> value = PropertyValue(target, *prop, indent))
        out << indent << prop->Name << " = " << *value << "\n";
  }

  // A collection's items, or nothing for none.
  std::optional<std::string> CollectionValue(TObject* owner, const TPropInfo& prop,
                                             const std::string& indent) const {
    const std::vector<TObject*> items = prop.Collection->Items(owner);
    if (items.empty()) return {};
    std::vector<const TPropInfo*> itemProps;
    for (const TPropInfo& p : prop.Collection->Properties)
      itemProps.push_back(&p);
    std::ostringstream out;
    out << "<";
    for (TObject* item : items) {
      out << "\n" << indent << "  item\n";
      Properties(out, item, itemProps, indent + "    ");
      out << indent << "  end";
    }
    out << ">";
    return out.str();
  }

  std::string Value(const TPropInfo& prop, const TPropValue& value,
                    const std::string& indent) const {
    if (prop.Kind == TPropKind::Reference) {
      // Written by a name the reader finds again among the root's components.
      TComponent* target = std::get<TComponent*>(value);
      const bool found = target == FRoot || (!target->Name().empty() &&
                                             FRoot->FindComponent(target->Name()) == target);
      if (!found)
        throw EWriteError("cannot store " + prop.Name + ": the description cannot name the " +
                          target->ClassName() + " it refers to");
      return target->Name();
    }
    if (prop.Kind == TPropKind::Strings) {
      std::string out = "(";
      for (const std::string& line : std::get<std::vector<std::string>>(value))
        out += "\n" + indent + "  " + Quote(line);
      return out + ")";
    }
    return FormatValue(prop, value);
  }

  // Whether a value equals a declared default; handlers and data never do.
  static bool SameValue(const TPropValue& a, const TPropValue& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
          using V = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<V, TBoundHandler> || std::is_same_v<V, std::vector<uint8_t>>)
            return false;
          else
            return x == std::get<V>(b);
        },
        a);
  }

  TComponent* FRoot;
  std::set<TComponent*> FReached;
  std::ostringstream FOut;
};

} // namespace

std::string FormatValue(const TPropInfo& prop, const TPropValue& value) {
  switch (prop.Kind) {
  case TPropKind::Integer:
    return std::to_string(std::get<int64_t>(value));
  case TPropKind::Float:
    return FormatFloat(prop, std::get<double>(value));
  case TPropKind::Boolean:
    return std::get<bool>(value) ? "True" : "False";
  case TPropKind::String:
  case TPropKind::Resource:
    return Quote(std::get<std::string>(value));
  case TPropKind::Event:
    return std::get<std::string>(value);
  case TPropKind::Enum:
    return prop.Enum->Names.at(size_t(std::get<int64_t>(value)));
  case TPropKind::Set: {
    std::string out = "[";
    int64_t bits = std::get<int64_t>(value);
    for (size_t i = 0; i < prop.Enum->Names.size(); ++i)
      if (bits & (int64_t(1) << i)) out += (out.size() > 1 ? ", " : "") + prop.Enum->Names[i];
    return out + "]";
  }
  case TPropKind::Color:
    return FormatColor(TColor(std::get<int64_t>(value)));
  case TPropKind::Strings: {
    std::string out = "(";
    for (const std::string& line : std::get<std::vector<std::string>>(value))
      out += (out.size() > 1 ? " " : "") + Quote(line);
    return out + ")";
  }
  case TPropKind::Reference:
  case TPropKind::Collection:
    break;
  }
  throw EWriteError(prop.Name + " is written by the name of what it refers to, or item by item");
}

void ReadComponent(TComponent* root, const std::string& text, TResourceReader resources) {
  RegisterPlatformClasses();
  TParser parser(text);
  std::unique_ptr<TObjectNode> tree = parser.Parse();
  TBuilder(root, std::move(resources)).Build(*tree);
}

std::vector<TReadFault> ReadComponentFaults(TComponent* root, const std::string& text,
                                            TResourceReader resources, size_t mostFaults) {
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
    TBuilder(root, std::move(resources), &sink).Build(tree);
  } catch (const EDescriptionFault& e) {
    faults.push_back(e.Fault); // one that leaves nothing to read on: the root's own
  } catch (const TEnoughFaults&) {
  }
  return faults;
}

std::string WriteComponent(TComponent* root) {
  RegisterPlatformClasses();
  return TWriter(root).Write();
}

std::string WriteComponent(TComponent* root, TComponent* component, const std::string& indent) {
  RegisterPlatformClasses();
  return TWriter(root).WriteOne(component, indent);
}

std::optional<std::string> WrittenValue(TComponent* root, TObject* target, const TPropInfo& prop,
                                        const std::string& indent) {
  return TWriter(root).PropertyValue(target, prop, indent);
}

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

TTypeWords TypeWords(const TPropInfo& prop) {
  switch (prop.Kind) {
  case TPropKind::Integer:
    return {"integer", ""};
  case TPropKind::Float:
    return {"number", ""};
  case TPropKind::Boolean:
    return {"Boolean", ""};
  case TPropKind::String:
    return {"text", ""};
  case TPropKind::Enum:
    return {"", prop.Enum->TypeName};
  case TPropKind::Set:
    return {"set of ", prop.Enum->TypeName};
  case TPropKind::Color:
    return {"colour", ""};
  case TPropKind::Reference:
    return {"name of a ", prop.TargetClass};
  case TPropKind::Event:
    return {"handler", ""};
  case TPropKind::Strings:
    return {"list of texts", ""};
  case TPropKind::Resource:
    return {"picture file", ""};
  case TPropKind::Collection:
    return {"collection", ""};
  }
  return {};
}
