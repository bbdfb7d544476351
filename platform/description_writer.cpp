/*
 * Turns a component tree into text: nested object ... end blocks holding `Name = value` lines. A
 * TWriter first marks what GetChildren reaches from the root, then Object writes recursively, and
 * the root's block ends with owned components the marking missed. PropertyValue decides whether a
 * property is written at all; Value handles what needs the root or an indent and leaves the rest
 * to FormatValue. Both WriteComponent functions register the platform classes first, because
 * property lists come from the registry, while WrittenValue is handed its TPropInfo. What cannot
 * be expressed raises EWriteError.
 */
#include "platform/streaming.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "platform/graphics.h"
#include "platform/utf8.h"

namespace jumpersetup {

namespace {

// Printable ASCII stays quoted; control characters and every other character become #codes, so
// the text reads back the same whatever its file's encoding. Bytes that are not UTF-8 are kept
// as they stand.
std::string Quote(const std::string& text) {
  // `open` tells whether the output is inside a quoted run, so quotes are opened and closed only
  // where text and codes meet. A line feed between a and b gives 'a'#10'b', and It's gives
  // 'It''s'.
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
      size_t next = i;
      // `i` moves on only after a successful decode. Otherwise the byte falls through and is
      // copied as it stands, and decoding is tried again at the next byte.
      if (const char32_t decoded = NextUtf8(text, next); decoded != kNotUtf8) {
        code(decoded);
        i = next;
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
  // to_chars would write infinities and NaN as words, so they are refused here. For finite values
  // it gives the shortest text that reads back to the same double, at most 24 characters, which
  // the buffer holds.
  if (!std::isfinite(value))
    throw EWriteError("cannot store " + prop.Name + ": not a finite number");
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string FormatColor(TColor color) {
  // The first name with this value wins; a color without a name becomes eight hex digits, so
  // 0x123456 is written as $00123456.
  for (const auto& [name, c] : ColorNames())
    if (c == color) return name;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "$%08X", unsigned(uint32_t(color)));
  return buffer;
}

// Good for one call of Write or WriteOne: FReached and FOut gather content and are not reset. The
// root is borrowed and must outlive the writer.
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
    // The marks matter when c is the root itself, since Object asks for strays only then.
    Reach(FRoot);
    Object(c, indent);
    return FOut.str();
  }

  // A property's value as written after `Name = `, or nothing when the property is left out.
  std::optional<std::string> PropertyValue(TObject* target, const TPropInfo& prop,
                                           const std::string& indent) const {
    // The order counts: Get is not called for a property that is not stored, and a collection is
    // read through its items instead of Get.
    if (prop.Stored && !prop.Stored(target)) return {};
    if (prop.Kind == TPropKind::Collection) return CollectionValue(target, prop, indent);
    TPropValue value = prop.Get(target);
    if (prop.Default && SameValue(*prop.Default, value)) return {};
    // Value dereferences the target of a reference, so a null one has to stop here.
    if (prop.Kind == TPropKind::Reference && !std::get<TComponent*>(value)) return {};
    return Value(prop, value, indent);
  }

private:
  void Reach(TComponent* c) {
    // A component already in the set ends the recursion, so one reported twice is not walked
    // again.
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
      // Climbs the whole parent chain and keeps the outermost component the root owns. For a
      // button in a panel, both owned by the root, inside a window owned elsewhere, top is first
      // the button and then the panel; the window does not qualify. The panel is then written and
      // brings the button along as its child.
      TComponent* top = nullptr;
      for (TComponent* up = c; up; up = up->GetParentComponent())
        if (up->Owner() == FRoot && !(up->HasParent() && !up->GetParentComponent())) top = up;
      if (!top || FReached.count(top)) continue;
      strays.push_back(top);
      // Marked at once, so that later turns of the loop skip this component and what it holds
      // instead of listing them again.
      Reach(top);
    }
    return strays;
  }

  void Object(TComponent* c, const std::string& indent) {
    const TClassInfo* info = TClassRegistry::Instance().Find(c->ClassName());
    // Only the root may have a class that the registry lacks or cannot create.
    if (c != FRoot && (!info || !info->Create))
      throw EWriteError(std::string("no description can hold ") + c->ClassName() + " " + c->Name() +
                        ": its class is not registered");
    FOut << indent << "object " << (c->Name().empty() ? "" : c->Name() + ": ") << c->ClassName()
         << "\n";
    const std::string inner = indent + "  ";
    Properties(FOut, c, TClassRegistry::Instance().Properties(c->ClassName()), inner);
    std::vector<TComponent*> children;
    c->GetChildren([&](TComponent* child) { children.push_back(child); });
    // Strays relies on Reach(FRoot) having run; without those marks, components already among the
    // children would be listed a second time.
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
    // Items go through Properties and PropertyValue like components do, so their defaults are left
    // out too and an item may hold a collection itself. With an indent of two spaces, item and end
    // stand at four and the item's properties at six.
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
      // Comparing the found component with the target matters: if another component answers to the
      // same name, the reference is refused rather than written so that it points to the wrong
      // one.
      const bool found = target == FRoot || (!target->Name().empty() &&
                                             FRoot->FindComponent(target->Name()) == target);
      if (!found)
        throw EWriteError("cannot store " + prop.Name + ": the description cannot name the " +
                          target->ClassName() + " it refers to");
      return target->Name();
    }
    // One line of the description for each string, unlike FormatValue, which puts them all on a
    // single line.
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
    // std::get<V>(b) below would throw if the two held different alternatives.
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

// The value must hold the alternative that the property's kind calls for; std::get throws
// std::bad_variant_access otherwise.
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
  // at() throws std::out_of_range for an ordinal without a name, including a negative one, which
  // becomes a huge index through the cast.
  case TPropKind::Enum:
    return prop.Enum->Names.at(size_t(std::get<int64_t>(value)));
  case TPropKind::Set: {
    // Bit i stands for the name at index i: with the names A, B and C, the value 5 gives [A, C]
    // and 0 gives []. A size above 1 means a name already follows the bracket.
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
    for (const std::string& line : std::get<std::vector<std::string>>(value)) {
      if (out.size() > 1) out += ' ';
      out += Quote(line); // appended: GCC 12 warns falsely of a literal put before a temporary
    }
    return out + ")";
  }
  case TPropKind::Reference:
  case TPropKind::Collection:
    // Both kinds are dealt with earlier in TWriter, references in Value and collections in
    // PropertyValue; a direct call with either ends in the exception.
    break;
  }
  throw EWriteError(prop.Name + " is written by the name of what it refers to, or item by item");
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

} // namespace jumpersetup
