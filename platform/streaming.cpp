#include "platform/streaming.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/menus.h"
#include "platform/sysutils.h"

// --- the registry ---

TClassRegistry& TClassRegistry::Instance() {
  static auto* registry = new TClassRegistry;
  return *registry;
}

void TClassRegistry::Register(TClassInfo info) {
  std::string name = info.Name;
  FClasses[name] = std::move(info);
}

const TClassInfo* TClassRegistry::Find(const std::string& name) const {
  for (const auto& [key, info] : FClasses)
    if (SameTextAscii(key, name)) return &info;
  return nullptr;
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

const TPropInfo* TClassRegistry::Property(const std::string& className, const std::string& property) const {
  // The most derived declaration wins, as in Properties, and within one class the last; asked
  // once per value read, so without building the whole list.
  for (const TClassInfo* info = Find(className); info; info = Find(info->Parent))
    for (auto p = info->Properties.rbegin(); p != info->Properties.rend(); ++p)
      if (SameTextAscii(p->Name, property)) return &*p;
  return nullptr;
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
  if (!data) throw EReadError("no embedded resource named '" + name + "'");
  return *data;
}

namespace {

// --- colours by name ---

const std::vector<std::pair<std::string, TColor>>& ColorNames() {
  static const std::vector<std::pair<std::string, TColor>> names = {
      {"clBlack", clBlack},     {"clMaroon", clMaroon},       {"clGreen", clGreen},
      {"clOlive", clOlive},     {"clNavy", clNavy},           {"clPurple", clPurple},
      {"clTeal", clTeal},       {"clGray", clGray},           {"clSilver", clSilver},
      {"clRed", clRed},         {"clLime", clLime},           {"clYellow", clYellow},
      {"clBlue", clBlue},       {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
      {"clWhite", clWhite},     {"clNone", clNone},           {"clBtnFace", clBtnFace},
      {"clWindow", clWindow},   {"clWindowText", clWindowText}, {"clBtnShadow", clBtnShadow},
      {"clBtnHighlight", clBtnHighlight}, {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
      {"clInfoBk", clInfoBk},   {"clInfoText", clInfoText},   {"clBtnText", clBtnText},
      {"clGrayText", clGrayText}, {"clMenu", clMenu},          {"clMenuText", clMenuText},
  };
  return names;
}

// --- tokens ---

enum class TTok { End, Ident, Int, Str, Symbol };

struct TToken {
  TTok Kind = TTok::End;
  std::string Text;  // identifier, symbol, or the decoded string
  int64_t Int = 0;
  int Line = 1, Column = 1;
};

[[noreturn]] void Fail(int line, int column, const std::string& message, const std::string& word) {
  std::ostringstream text;
  text << "line " << line << ", column " << column << ": " << message;
  if (!word.empty()) text << " '" << word << "'";
  throw EReadError(text.str());
}

class TLexer {
public:
  explicit TLexer(const std::string& text) : FText(text) {}

  TToken Next() {
    SkipBlanks();
    TToken t;
    t.Line = FLine;
    t.Column = FColumn;
    if (FPos >= FText.size()) return t;
    char c = FText[FPos];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Identifier(t);
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && FPos + 1 < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos + 1]))))
      return Number(t);
    if (c == '\'' || c == '#') return String(t);
    if (std::string("=:[](),+").find(c) != std::string::npos) {
      t.Kind = TTok::Symbol;
      t.Text = std::string(1, c);
      Advance();
      return t;
    }
    Fail(t.Line, t.Column, "unexpected character", std::string(1, c));
  }

private:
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
  TToken Number(TToken t) {
    t.Kind = TTok::Int;
    std::string digits;
    if (FText[FPos] == '-') digits += '-', Advance();
    while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) digits += FText[FPos], Advance();
    if (digits.size() > 12) Fail(t.Line, t.Column, "number out of range", digits);
    t.Int = std::stoll(digits);
    t.Text = digits;
    return t;
  }
  // 'quoted' pieces and #code characters, side by side, form one string.
  TToken String(TToken t) {
    t.Kind = TTok::Str;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '#') {
        Advance();
        std::string digits;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) digits += FText[FPos], Advance();
        if (digits.empty() || digits.size() > 3 || std::stoi(digits) > 255) Fail(t.Line, t.Column, "bad character code", "#" + digits);
        t.Text += static_cast<char>(std::stoi(digits));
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

  const std::string& FText;
  size_t FPos = 0;
  int FLine = 1, FColumn = 1;
};

// --- the parsed description ---

struct TValueNode {
  enum TKind { VInt, VStr, VIdent, VSet, VList } Kind = VInt;
  int64_t Int = 0;
  std::string Text;
  std::vector<std::string> Items;
  int Line = 0, Column = 0;
};

struct TPropNode {
  std::string Name;
  TValueNode Value;
  int Line = 0, Column = 0;
};

struct TObjectNode {
  std::string Name, ClassName;
  int Line = 0, Column = 0, ClassLine = 0, ClassColumn = 0;
  std::vector<TPropNode> Props;
  std::vector<std::unique_ptr<TObjectNode>> Children;
};

constexpr int kMaxDepth = 64;

class TParser {
public:
  explicit TParser(const std::string& text) : FLexer(text) { Take(); }

  std::unique_ptr<TObjectNode> Parse() {
    auto root = Object(0);
    if (FTok.Kind != TTok::End) Fail(FTok.Line, FTok.Column, "text after the end of the description", FTok.Text);
    return root;
  }

private:
  void Take() { FTok = FLexer.Next(); }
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

  std::unique_ptr<TObjectNode> Object(int depth) {
    if (depth > kMaxDepth) Fail(FTok.Line, FTok.Column, "objects nested too deeply", FTok.Text);
    if (!IsKeyword("object")) Expected("'object'");
    auto node = std::make_unique<TObjectNode>();
    node->Line = FTok.Line;
    node->Column = FTok.Column;
    Take();
    node->Name = Ident("a component name");
    if (!IsSymbol(':')) Expected("':'");
    Take();
    node->ClassLine = FTok.Line;
    node->ClassColumn = FTok.Column;
    node->ClassName = Ident("a class name");
    while (!IsKeyword("end")) {
      if (FTok.Kind == TTok::End) Fail(node->Line, node->Column, "object without 'end'", node->Name);
      if (IsKeyword("object")) {
        node->Children.push_back(Object(depth + 1));
        continue;
      }
      node->Props.push_back(Property());
    }
    Take();
    return node;
  }

  TPropNode Property() {
    TPropNode p;
    p.Line = FTok.Line;
    p.Column = FTok.Column;
    p.Name = Ident("a property name");
    if (!IsSymbol('=')) Expected("'='");
    Take();
    p.Value = Value();
    return p;
  }

  TValueNode Value() {
    TValueNode v;
    v.Line = FTok.Line;
    v.Column = FTok.Column;
    switch (FTok.Kind) {
    case TTok::Int:
      v.Kind = TValueNode::VInt;
      v.Int = FTok.Int;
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
      while (!IsSymbol(']')) {
        v.Items.push_back(Ident("a set element or ']'"));
        if (IsSymbol(',')) Take();
        else if (!IsSymbol(']')) Expected("',' or ']'");
      }
      Take();
      return v;
    }
    if (IsSymbol('(')) {
      v.Kind = TValueNode::VList;
      Take();
      while (!IsSymbol(')')) {
        if (FTok.Kind != TTok::Str) Expected("a string or ')'");
        v.Items.push_back(JoinedString());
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
};

// --- building components from the parsed description ---

struct TFixup {
  TComponent* Component;
  const TPropInfo* Prop;
  const TPropNode* Node;
};

class TBuilder {
public:
  TBuilder(TComponent* root, TResourceReader resources)
      : FRoot(root), FResources(std::move(resources)) {}

  void Build(const TObjectNode& node) {
    if (!SameTextAscii(node.ClassName, FRoot->ClassName()))
      Fail(node.ClassLine, node.ClassColumn, std::string("the description is for another class than ") + FRoot->ClassName(), node.ClassName);
    if (!FRoot->Name().empty() && !SameTextAscii(node.Name, FRoot->Name()))
      Fail(node.Line, node.Column, "the description names another component", node.Name);
    FRoot->SetLoading(true);
    FLoading.push_back(FRoot);
    try {
      if (FRoot->Name().empty()) {
        if (!IsValidIdent(node.Name) || (FRoot->Owner() && FRoot->Owner()->FindComponent(node.Name)))
          Fail(node.Line, node.Column, "invalid or duplicate component name", node.Name);
        FRoot->SetName(node.Name);
      }
      Fill(FRoot, node);
      for (const TFixup& f : FFixups) Resolve(f);
      BindFields(node);
    } catch (...) {
      // Nothing half-built stays behind: the components made so far go, last first.
      for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
      FRoot->SetLoading(false);
      throw;
    }
    for (TComponent* c : FLoading) c->Loaded();
  }

private:
  void Fill(TComponent* component, const TObjectNode& node) {
    for (const TPropNode& p : node.Props) Assign(component, p);
    for (const auto& child : node.Children) Create(component, *child);
  }

  void Create(TComponent* container, const TObjectNode& node) {
    const TClassInfo* info = TClassRegistry::Instance().Find(node.ClassName);
    if (!info || !info->Create) Fail(node.ClassLine, node.ClassColumn, "unknown class", node.ClassName);
    TComponent* component = info->Create(FRoot);
    FCreated.push_back(component);
    component->SetLoading(true);
    FLoading.push_back(component);
    if (!IsValidIdent(node.Name)) Fail(node.Line, node.Column, "invalid component name", node.Name);
    if (FRoot->FindComponent(node.Name) || SameTextAscii(node.Name, FRoot->Name()))
      Fail(node.Line, node.Column, "duplicate component name", node.Name);
    component->SetName(node.Name);
    FNodes[component] = &node;
    Attach(container, component, node);
    Fill(component, node);
  }

  // Puts a component where its enclosing object says: a control on its parent, a menu item in
  // its menu.
  void Attach(TComponent* container, TComponent* component, const TObjectNode& node) {
    if (auto* control = dynamic_cast<TControl*>(component)) {
      auto* parent = dynamic_cast<TWinControl*>(container);
      if (!parent) Fail(node.Line, node.Column, std::string("a control cannot stand inside ") + container->ClassName(), node.Name);
      control->SetParent(parent);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      if (auto* menu = dynamic_cast<TMainMenu*>(container)) menu->Items()->Add(item);
      else if (auto* parentItem = dynamic_cast<TMenuItem*>(container)) parentItem->Add(item);
      else Fail(node.Line, node.Column, "a menu item must stand inside a menu", node.Name);
    } else if (container != FRoot) {
      Fail(node.Line, node.Column, std::string("this component cannot stand inside ") + container->ClassName(), node.Name);
    }
  }

  void Assign(TComponent* component, const TPropNode& p) {
    const TPropInfo* prop = TClassRegistry::Instance().Property(component->ClassName(), p.Name);
    if (!prop) Fail(p.Line, p.Column, std::string("unknown property of ") + component->ClassName(), p.Name);
    if (prop->Kind == TPropKind::Reference || prop->Kind == TPropKind::Event) {
      if (p.Value.Kind != TValueNode::VIdent) WrongType(*prop, p.Value);
      FFixups.push_back({component, prop, &p});
      return;
    }
    TPropValue value = Convert(*prop, p.Value);
    if (prop->Kind == TPropKind::Resource) {
      component->StoredNames()[prop->Name] = p.Value.Text;
      try {
        value = FResources ? FResources(p.Value.Text) : ReadResourceData(p.Value.Text);
      } catch (const Exception& e) {
        // The reader's message names the data it could not find.
        Fail(p.Value.Line, p.Value.Column, e.Message(), "");
      }
      try {
        prop->Set(component, value);
      } catch (const Exception& e) {
        Fail(p.Value.Line, p.Value.Column, e.Message() + " in", p.Value.Text);
      }
      return;
    }
    try {
      prop->Set(component, value);
    } catch (const Exception& e) {
      Fail(p.Value.Line, p.Value.Column, "cannot set " + prop->Name + ": " + e.Message() + ", value", ValueText(p.Value));
    }
  }

  [[noreturn]] static void WrongType(const TPropInfo& prop, const TValueNode& v) {
    Fail(v.Line, v.Column, "wrong value type for " + prop.Name, ValueText(v));
  }

  static std::string ValueText(const TValueNode& v) {
    if (v.Kind == TValueNode::VSet || v.Kind == TValueNode::VList) return v.Kind == TValueNode::VSet ? "[" : "(";
    return v.Text;
  }

  static int64_t Ordinal(const TPropInfo& prop, const std::string& name, const TValueNode& v) {
    const auto& names = prop.Enum->Names;
    for (size_t i = 0; i < names.size(); ++i)
      if (SameTextAscii(names[i], name)) return int64_t(i);
    Fail(v.Line, v.Column, "unknown " + prop.Enum->TypeName + " value for " + prop.Name, name);
  }

  static TPropValue Convert(const TPropInfo& prop, const TValueNode& v) {
    switch (prop.Kind) {
    case TPropKind::Integer:
      if (v.Kind != TValueNode::VInt) WrongType(prop, v);
      if (v.Int < INT32_MIN || v.Int > INT32_MAX) Fail(v.Line, v.Column, "number out of range for " + prop.Name, v.Text);
      return v.Int;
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
      for (const std::string& item : v.Items) bits |= int64_t(1) << Ordinal(prop, item, v);
      return bits;
    }
    case TPropKind::Color:
      if (v.Kind == TValueNode::VInt) return v.Int;
      if (v.Kind != TValueNode::VIdent) WrongType(prop, v);
      for (const auto& [name, color] : ColorNames())
        if (SameTextAscii(name, v.Text)) return int64_t(color);
      Fail(v.Line, v.Column, "unknown colour", v.Text);
    case TPropKind::Strings:
      if (v.Kind != TValueNode::VList) WrongType(prop, v);
      return v.Items;
    default:
      WrongType(prop, v);
    }
  }

  void Resolve(const TFixup& f) {
    const TValueNode& v = f.Node->Value;
    if (f.Prop->Kind == TPropKind::Event) {
      const TMethodInfo* method = TClassRegistry::Instance().Method(FRoot->ClassName(), v.Text);
      if (!method)
        Fail(v.Line, v.Column, std::string("unknown handler of ") + FRoot->ClassName(), v.Text);
      if (*method->Type != *f.Prop->EventType)
        Fail(v.Line, v.Column, "the handler does not fit " + f.Prop->Name, v.Text);
      f.Component->StoredNames()[f.Prop->Name] = v.Text;
      f.Prop->Set(f.Component, TPropValue(TBoundHandler{method->Bind(FRoot)}));
      return;
    }
    TComponent* target = SameTextAscii(v.Text, FRoot->Name()) ? FRoot : FRoot->FindComponent(v.Text);
    if (!target) Fail(v.Line, v.Column, "unresolved reference", v.Text);
    if (f.Prop->Accepts && !f.Prop->Accepts(target))
      Fail(v.Line, v.Column, std::string("a ") + target->ClassName() + " does not fit " + f.Prop->Name, v.Text);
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
        if (!component)
          Fail(rootNode.Line, rootNode.Column,
               std::string(FRoot->ClassName()) + " needs a " + field.ClassName +
                   " the description lacks:",
               field.Name);
        if (!field.Accepts(component)) {
          auto made = FNodes.find(component);
          const TObjectNode& node = made == FNodes.end() ? rootNode : *made->second;
          Fail(node.ClassLine, node.ClassColumn,
               std::string(FRoot->ClassName()) + " needs " + field.Name + " to be a " +
                   field.ClassName + ", not",
               component->ClassName());
        }
        binds.emplace_back(&field, component);
      }
      if (info->Parent.empty()) break;
    }
    for (const auto& [field, component] : binds)
      field->Set(FRoot, component);
  }

  TComponent* FRoot;
  TResourceReader FResources;
  std::map<TComponent*, const TObjectNode*> FNodes;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoading;
  std::vector<TFixup> FFixups;
};

// --- writing ---

std::string Quote(const std::string& text) {
  std::string out;
  bool open = false;
  for (unsigned char c : text) {
    if (c < 32) {
      if (open) out += '\'', open = false;
      out += '#';
      out += std::to_string(c);
      continue;
    }
    if (!open) out += '\'', open = true;
    out += char(c);
    if (c == '\'') out += '\'';
  }
  if (open) out += '\'';
  return out.empty() ? "''" : out;
}

// The component under which `c` is written: its parent control or menu, else the root.
TComponent* ContainerOf(TComponent* root, TComponent* c) {
  if (auto* control = dynamic_cast<TControl*>(c); control && control->Parent()) return control->Parent();
  if (auto* item = dynamic_cast<TMenuItem*>(c); item && item->Parent()) {
    TMenuItem* parent = item->Parent();
    if (parent->Parent()) return parent;
    for (int i = 0; i < root->ComponentCount(); ++i)
      if (auto* menu = dynamic_cast<TMainMenu*>(root->Components(i)); menu && menu->Items() == parent) return menu;
  }
  return root;
}

std::string FormatValue(const TPropInfo& prop, const TPropValue& value, const std::string& indent) {
  switch (prop.Kind) {
  case TPropKind::Integer: return std::to_string(std::get<int64_t>(value));
  case TPropKind::Boolean: return std::get<bool>(value) ? "True" : "False";
  case TPropKind::String:
  case TPropKind::Resource: return Quote(std::get<std::string>(value));
  case TPropKind::Event: return std::get<std::string>(value);
  case TPropKind::Enum: return prop.Enum->Names.at(size_t(std::get<int64_t>(value)));
  case TPropKind::Set: {
    std::string out = "[";
    int64_t bits = std::get<int64_t>(value);
    for (size_t i = 0; i < prop.Enum->Names.size(); ++i)
      if (bits & (int64_t(1) << i)) out += (out.size() > 1 ? ", " : "") + prop.Enum->Names[i];
    return out + "]";
  }
  case TPropKind::Color: {
    auto color = TColor(std::get<int64_t>(value));
    for (const auto& [name, c] : ColorNames())
      if (c == color) return name;
    return std::to_string(color);
  }
  case TPropKind::Reference: return std::get<TComponent*>(value)->Name();
  case TPropKind::Strings: {
    std::string out = "(";
    for (const std::string& line : std::get<std::vector<std::string>>(value)) out += "\n" + indent + "  " + Quote(line);
    return out + ")";
  }
  }
  return {};
}

// Whether a value equals a declared default; handlers and data never do.
bool SameValue(const TPropValue& a, const TPropValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using V = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<V, TBoundHandler> || std::is_same_v<V, std::vector<uint8_t>>)
          return false;
        else return x == std::get<V>(b);
      },
      a);
}

void Write(std::ostringstream& out, TComponent* root, TComponent* c, const std::string& indent) {
  out << indent << "object " << c->Name() << ": " << c->ClassName() << "\n";
  std::string inner = indent + "  ";
  for (const TPropInfo* prop : TClassRegistry::Instance().Properties(c->ClassName())) {
    if (prop->Stored && !prop->Stored(c)) continue;
    TPropValue value = prop->Get(c);
    if (prop->Default && SameValue(*prop->Default, value)) continue;
    if (prop->Kind == TPropKind::Reference && !std::get<TComponent*>(value)) continue;
    out << inner << prop->Name << " = " << FormatValue(*prop, value, inner) << "\n";
  }
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* child = root->Components(i);
    if (ContainerOf(root, child) == c) Write(out, root, child, inner);
  }
  out << indent << "end\n";
}

} // namespace

void ReadComponent(TComponent* root, const std::string& text, TResourceReader resources) {
  RegisterPlatformClasses();
  TParser parser(text);
  std::unique_ptr<TObjectNode> tree = parser.Parse();
  TBuilder(root, std::move(resources)).Build(*tree);
}

std::string WriteComponent(TComponent* root) {
  RegisterPlatformClasses();
  std::ostringstream out;
  Write(out, root, root, "");
  return out.str();
}
