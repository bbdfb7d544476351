#pragma once
// Stored descriptions: the registry of component classes with their published properties and
// declared defaults, the reader that builds components from a description, and the writer.
//
// A description holds one `object Name: TClass ... end` block per component, nested by parent,
// with `Property = value` lines in between. Values are integers (decimal or $hex), floats,
// 'quoted strings' ('' is a quote, #13#10 and #8364 are character codes, + joins pieces),
// identifiers (True/False, enum values, colours, component references, handler names), sets
// [akLeft, akTop], string lists ( 'a' 'b' ) and collections < item ... end item ... end >. A
// UTF-8 byte-order mark before the first object is passed over, as editors write one.

#include <any>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/classes.h"
#include "platform/sysutils.h"

namespace jumpersetup {

enum class TPropKind {
  Integer,
  Float,
  Boolean,
  String,
  Enum,
  Set,
  Color,
  Reference,
  Event,
  Strings,
  Resource,
  Collection
};

struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names; // by ordinal
  // What each value means, in a few words ("information, blue"), by ordinal: the format's
  // reference shows them, and a wrong value that means one of them is answered with its name.
  std::vector<std::string> Meanings{};
};

// The usual shape of a handler: it takes the sender and returns nothing.
using THandler = std::function<void(TObject* Sender)>;

// A published method bound to its root, held as the std::function of its own shape.
struct TBoundHandler {
  std::any Callable;
};

// What a property's value can be; handlers and resource bytes only travel from reader to setter.
using TPropValue = std::variant<int64_t, bool, std::string, std::vector<std::string>, TComponent*,
                                TBoundHandler, std::vector<uint8_t>, double>;

struct TCollectionInfo;

// The values an integer property takes, both ends included.
struct TIntRange {
  int64_t Min, Max;
};

// A published property. Get and Set receive the object that holds it: a component, or an item
// of a collection.
struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  const TEnumInfo* Enum = nullptr;         // Enum and Set
  std::optional<TPropValue> Default;       // none: always written
  std::function<TPropValue(TObject*)> Get; // Event and Resource read the stored name
  std::function<void(TObject*, TPropValue)> Set;
  // Integers: the values the property's use allows; the reader refuses others.
  TIntRange Range{INT32_MIN, INT32_MAX};
  // References: whether the target is of a fitting class, and the name of that class.
  std::function<bool(TComponent*)> Accepts;
  std::string TargetClass;
  // Events: the std::function type a handler must have.
  const std::type_info* EventType = nullptr;
  // Whether the writer stores the value at all (a colour or font taken from the parent is not);
  // empty: always, unless it equals the default.
  std::function<bool(TObject*)> Stored;
  // Collections: their items and the items' own properties.
  std::shared_ptr<const TCollectionInfo> Collection;
  // Resources: the name of data that may stand beside the named data (a picture at twice the
  // resolution), and where its bytes go once the named data is set. Missing, it is no fault;
  // there, it must read and fit as the named data must.
  std::function<std::string(const std::string&)> CompanionName;
  std::function<void(TObject*, const std::vector<uint8_t>&)> SetCompanion;
};

// The items of a collection property; the reader clears it and adds one item per `item ... end`.
struct TCollectionInfo {
  std::vector<TPropInfo> Properties;                    // of each item, in declaration order
  std::function<std::vector<TObject*>(TObject*)> Items; // in order
  std::function<void(TObject*)> Clear;
  std::function<TObject*(TObject*)> Add;
};

// A published method of a root's class: Bind makes the handler for one root.
struct TMethodInfo {
  std::string Name;
  const std::type_info* Type = nullptr; // the std::function type it binds to
  std::function<std::any(TComponent* root)> Bind;
  std::string Help{}; // what it does, for the format's reference
};

// A published field of a root's class: the reader sets it to the component of that name, which
// must exist and be of the field's class.
struct TFieldInfo {
  std::string Name;
  std::string ClassName;
  std::function<bool(TComponent*)> Accepts;
  std::function<void(TComponent* root, TComponent* component)> Set;
};

struct TClassInfo {
  TClassInfo() = default;
  TClassInfo(std::string name, std::string parent, std::function<TComponent*(TComponent*)> create,
             std::vector<TPropInfo> properties = {}, std::vector<TMethodInfo> methods = {},
             std::vector<TFieldInfo> fields = {})
      : Name(std::move(name)), Parent(std::move(parent)), Create(std::move(create)),
        Properties(std::move(properties)), Methods(std::move(methods)), Fields(std::move(fields)) {}
  std::string Name;
  std::string Parent; // empty for TComponent
  std::function<TComponent*(TComponent* owner)> Create;
  std::vector<TPropInfo> Properties; // its own, in declaration order
  std::vector<TMethodInfo> Methods;  // published methods
  std::vector<TFieldInfo> Fields;    // published component references
};

// The process-wide registry of classes that descriptions may name.
class TClassRegistry {
public:
  static TClassRegistry& Instance();
  void Register(TClassInfo info);
  const TClassInfo* Find(const std::string& name) const;
  // Every registered class, by name.
  std::vector<const TClassInfo*> Classes() const;
  // Published properties of a class, inherited ones first; a redeclared one keeps its place.
  std::vector<const TPropInfo*> Properties(const std::string& className) const;
  const TPropInfo* Property(const std::string& className, const std::string& property) const;
  // A published method of the class (or of its ancestors); null when there is none.
  const TMethodInfo* Method(const std::string& className, const std::string& name) const;

private:
  std::map<std::string, TClassInfo> FClasses;
  // The same by name in lower case, as names are looked up without regard to ASCII case.
  std::map<std::string, const TClassInfo*> FByFoldedName;
  // Each class's properties by name in lower case, made at the first look-up, as every value
  // read looks one up; a class registered anew may change any of them.
  mutable std::map<const TClassInfo*, std::map<std::string, const TPropInfo*>> FPropertyIndex;
};

// Registers the platform's own classes; reading and writing do it on first use.
void RegisterPlatformClasses();

// Where the data that a description names (a picture) comes from: the bytes for a name, or an
// exception whose message names what went wrong; EFileNotFound when there is nothing by that
// name, which is no fault for data that may stand beside other data (a picture's companion).
using TResourceReader = std::function<std::vector<uint8_t>(const std::string& name)>;

// What one description may hold, so that what reading it costs stays in proportion whatever the
// text: a description past a limit is refused at the place it goes past, naming the limit. Each
// is far beyond any card's (the program's own holds 35 components, 11 list items and 287 lines)
// and leaves room for the benchmark's 100 000 circles.
struct TReadLimits {
  static constexpr int64_t Components = 131072;
  // The texts of lists, the elements of sets and the items of collections, of all together.
  static constexpr int64_t ListItems = 131072;
  // Lines of text, and properties however the text lays them out.
  static constexpr int64_t Lines = 1048576;
};

// Reads a description into `root`, which must be of the class the description names. Raises
// EReadError naming line, column and the offending word; the components already made are freed.
// Named data comes from `resources`, or from the program's own embedded resources when it is empty.
void ReadComponent(TComponent* root, const std::string& text, TResourceReader resources = {});

// A fault of a description: its place and what is wrong, naming the offending word.
struct TReadFault {
  int Line = 0, Column = 0;
  std::string Message;
  bool operator==(const TReadFault&) const = default;
};

// The fault ReadComponent raises at a place of the text: an EReadError whose message starts with
// the place, "line 3, column 15: ...".
class EDescriptionFault : public EReadError {
public:
  explicit EDescriptionFault(TReadFault fault);
  TReadFault Fault;
};

// Where the text of a description put each object and each of its properties, for what looks at
// the components once they are read and must point at the text that made them. Lines and
// columns count as the reader's messages count them: columns in bytes from the start of the
// line, a byte-order mark at the start of the text included.
struct TSourcePlace {
  int Line = 0, Column = 0;
};
struct TPropertyPlace {
  std::string Name;   // as the text writes it
  TSourcePlace Place; // of the name
  TSourcePlace Value; // of the value
  std::string Text;   // a number, a name or a text as given; empty for sets, lists and items
};
struct TObjectPlace {
  std::string Name, ClassName; // as the text writes them; no name for an unnamed component
  TSourcePlace Place;          // of "object"
  TSourcePlace Class;          // of the class name
  std::vector<TPropertyPlace> Properties; // in the order written
  // The component the reader made of the object, while it lives; none for one left out.
  TComponent* Component = nullptr;
  // The last place where the text gives the property, or null.
  const TPropertyPlace* Property(std::string_view name) const;
};
// Every object of the text, in the order written, the root first.
using TSourceMap = std::vector<TObjectPlace>;

// Reads as ReadComponent does, but goes on after a fault where it can: an unknown property or a
// value that does not fit is left unset, an object of an unknown class or one that cannot stand
// where it is left out with what it holds, a picture that cannot be read is left empty, and a
// reference or handler that does not resolve is left unset. A fault in the text itself ends the
// reading; the part before it is read all the same. The first fault is the one ReadComponent
// raises. Returns the faults in the order read, at most `mostFaults`; when there are none, `root`
// is built as ReadComponent builds it, and otherwise nothing of the description stays behind.
// With `places`, it also tells where the text put each object (and, when there are no faults,
// which component was made of each).
std::vector<TReadFault> ReadComponentFaults(TComponent* root, const std::string& text,
                                            TResourceReader resources = {}, size_t mostFaults = 20,
                                            TSourceMap* places = nullptr);
// The C++ shape of handler that an event of std::function type `type` takes, as its author
// declares it: "void (TObject*)".
std::string HandlerShape(const std::type_info& type);
std::string WriteComponent(TComponent* root);
// One of root's components with what stands inside it, as WriteComponent writes it within root's
// description, each line starting with `indent`.
std::string WriteComponent(TComponent* root, TComponent* component, const std::string& indent);
// A property of `target` (one of root's components, or an item of a collection) as the writer
// writes it after `Name = `, or nothing where it leaves the property out (a declared default, a
// value taken from the parent, no reference, no items). Lines after the first (a list of lines,
// a collection's items) start with `indent`, the indent of the property's own line.
std::optional<std::string> WrittenValue(TComponent* root, TObject* target, const TPropInfo& prop,
                                        const std::string& indent = "");

// --- a description's text as it is written, for a tool that edits it ---

// Where a piece of a description stands in its text: the bytes [Begin, End), and the line and
// column at which it begins.
struct TSourceSpan {
  size_t Begin = 0, End = 0;
  int Line = 1, Column = 1;
  bool operator==(const TSourceSpan&) const = default;
};
// `Name = value`: the name, and the value to its end (a list or collection to its bracket).
struct TSourceProperty {
  std::string Name;
  TSourceSpan NameSpan, ValueSpan;
};
// `object Name: TClass ... end`, its properties and the objects inside it, in the order written.
struct TSourceObject {
  std::string Name; // empty for an unnamed component, whose NameSpan is empty at its class
  std::string ClassName;
  TSourceSpan Span; // from `object` to the end of `end`
  TSourceSpan NameSpan, ClassSpan;
  std::vector<TSourceProperty> Properties;
  std::vector<TSourceObject> Children;
};
// What a description says and where, without making anything of it. Raises EReadError for a
// fault of the text as ReadComponent does.
TSourceObject ParseDescriptionSource(const std::string& text);

// Sets one property of `component` (root or one of its components) from a value written as a
// description writes it, the way the reader sets it: the same syntax, conversions and refusals,
// a reference to one of root's components, a handler among root's published methods, named data
// through `resources`. Raises EReadError with the reader's message, without a place (the value
// stands alone).
void ReadProperty(TComponent* root, TComponent* component, const std::string& property,
                  const std::string& value, TResourceReader resources = {});
// Reads objects as they stand inside a description into new components of root, inside
// `container` (root or one of its components) and after what it holds already. Their names
// must be new to root; references resolve among all of root's components and handlers among
// root's methods; each is Loaded at the end (root's published fields are not bound again).
// Returns them in the order written, or raises EReadError as the reader does, leaving none.
std::vector<TComponent*> ReadComponents(TComponent* root, TComponent* container,
                                        const std::string& text, TResourceReader resources = {});
// A property's type in words, as the format's reference and the designer's inspector name it:
// the words, then the name of the type or class they speak of ("set of " and "TAnchorKind"),
// either of which may be empty ("integer" and none, none and "TAlign").
struct TTypeWords {
  std::string Words, Name;
};
TTypeWords TypeWords(const TPropInfo& prop);

// A value of a property as a description writes it: a number, a name, a quoted text, a set or a
// list of lines on one line; a handler or named data by its name. Raises EWriteError for a
// reference or a collection, which only a whole description can write.
std::string FormatValue(const TPropInfo& prop, const TPropValue& value);

// Typed shorthands for registering the published properties of class T.
template <class T> struct Published {
  static T& Self(TObject* c) { return static_cast<T&>(*c); }
  // Every integer says which values its use allows: the setter is never given another.
  static TPropInfo Integer(std::string name, std::function<int64_t(T&)> get,
                           std::function<void(T&, int64_t)> set, TIntRange range,
                           std::optional<int64_t> def = {}) {
    TPropInfo info = Make(
        std::move(name), TPropKind::Integer, nullptr, Wrap<int64_t>(get),
        [set, range](TObject* c, TPropValue v) {
          const int64_t value = std::get<int64_t>(v);
          if (value < range.Min || value > range.Max)
            throw Exception("not from " + std::to_string(range.Min) + " to " +
                            std::to_string(range.Max));
          set(Self(c), value);
        },
        def);
    info.Range = range;
    return info;
  }
  static TPropInfo Float(std::string name, std::function<double(T&)> get,
                         std::function<void(T&, double)> set, std::optional<double> def = {}) {
    return Make(std::move(name), TPropKind::Float, nullptr, Wrap<double>(get), Unwrap<double>(set),
                def);
  }
  static TPropInfo Boolean(std::string name, std::function<bool(T&)> get,
                           std::function<void(T&, bool)> set, std::optional<bool> def = {}) {
    return Make(std::move(name), TPropKind::Boolean, nullptr, Wrap<bool>(get), Unwrap<bool>(set),
                def);
  }
  static TPropInfo String(std::string name, std::function<std::string(T&)> get,
                          std::function<void(T&, std::string)> set,
                          std::optional<std::string> def = {}) {
    return Make(std::move(name), TPropKind::String, nullptr, Wrap<std::string>(get),
                Unwrap<std::string>(set), def);
  }
  static TPropInfo Enum(std::string name, const TEnumInfo& info, std::function<int64_t(T&)> get,
                        std::function<void(T&, int64_t)> set, std::optional<int64_t> def = {}) {
    return Make(std::move(name), TPropKind::Enum, &info, Wrap<int64_t>(get), Unwrap<int64_t>(set),
                def);
  }
  static TPropInfo Set(std::string name, const TEnumInfo& info, std::function<int64_t(T&)> get,
                       std::function<void(T&, int64_t)> set, std::optional<int64_t> def = {}) {
    return Make(std::move(name), TPropKind::Set, &info, Wrap<int64_t>(get), Unwrap<int64_t>(set),
                def);
  }
  static TPropInfo Color(std::string name, std::function<int64_t(T&)> get,
                         std::function<void(T&, int64_t)> set, std::optional<int64_t> def = {}) {
    return Make(std::move(name), TPropKind::Color, nullptr, Wrap<int64_t>(get),
                Unwrap<int64_t>(set), def);
  }
  static TPropInfo Strings(std::string name, std::function<std::vector<std::string>(T&)> get,
                           std::function<void(T&, std::vector<std::string>)> set) {
    return Make(std::move(name), TPropKind::Strings, nullptr, Wrap<std::vector<std::string>>(get),
                Unwrap<std::vector<std::string>>(set),
                std::optional<std::vector<std::string>>(std::vector<std::string>{}));
  }
  template <class R>
  static TPropInfo Reference(std::string name, std::function<R*(T&)> get,
                             std::function<void(T&, R*)> set) {
    TPropInfo info = Make(
        std::move(name), TPropKind::Reference, nullptr,
        [get](TObject* c) { return TPropValue(static_cast<TComponent*>(get(Self(c)))); },
        [set](TObject* c, TPropValue v) {
          set(Self(c), dynamic_cast<R*>(std::get<TComponent*>(v)));
        },
        std::optional<TComponent*>(nullptr));
    info.Accepts = [](TComponent* target) { return dynamic_cast<R*>(target) != nullptr; };
    info.TargetClass = R::StaticClassName;
    return info;
  }
  static TPropInfo Event(std::string name, std::function<void(T&, THandler)> set) {
    return EventOf<THandler>(std::move(name), std::move(set));
  }
  // An event of another shape E (a std::function type); only handlers of that shape fit it.
  template <class E> static TPropInfo EventOf(std::string name, std::function<void(T&, E)> set) {
    std::string key = name;
    TPropInfo info = Make(
        std::move(name), TPropKind::Event, nullptr,
        [key](TObject* c) { return TPropValue(Self(c).StoredName(key)); },
        [set](TObject* c, TPropValue v) {
          // An empty handler takes the event's handler away.
          std::any& callable = std::get<TBoundHandler>(v).Callable;
          set(Self(c), callable.has_value() ? std::any_cast<E>(std::move(callable)) : E{});
        },
        std::optional<std::string>(""));
    info.EventType = &typeid(E);
    return info;
  }
  // A published method of root class T; its signature gives the shape of event it fits.
  template <class R, class... A> static TMethodInfo Method(std::string name, R (T::*method)(A...)) {
    using E = std::function<R(A...)>;
    return {std::move(name), &typeid(E), [method](TComponent* root) {
              T* self = &Self(root);
              return std::any(E(
                  [self, method](A... args) { return (self->*method)(std::forward<A>(args)...); }));
            }};
  }
  // A published component reference of root class T.
  template <class R> static TFieldInfo Field(std::string name, R* T::*field) {
    return {std::move(name), R::StaticClassName,
            [](TComponent* c) { return dynamic_cast<R*>(c) != nullptr; },
            [field](TComponent* root, TComponent* c) { Self(root).*field = dynamic_cast<R*>(c); }};
  }
  // The value names embedded data; `load` receives its bytes.
  static TPropInfo Resource(std::string name,
                            std::function<void(T&, const std::vector<uint8_t>&)> load) {
    std::string key = name;
    return Make(
        std::move(name), TPropKind::Resource, nullptr,
        [key](TObject* c) { return TPropValue(Self(c).StoredName(key)); },
        [load](TObject* c, TPropValue v) { load(Self(c), std::get<std::vector<uint8_t>>(v)); },
        std::optional<std::string>(""));
  }
  // As above, with data that may stand beside it under the name `companion` makes of its name;
  // `loadCompanion` receives its bytes after `load` has had the named data's.
  static TPropInfo Resource(std::string name,
                            std::function<void(T&, const std::vector<uint8_t>&)> load,
                            std::function<std::string(const std::string&)> companion,
                            std::function<void(T&, const std::vector<uint8_t>&)> loadCompanion) {
    TPropInfo p = Resource(std::move(name), std::move(load));
    p.CompanionName = std::move(companion);
    p.SetCompanion = [loadCompanion](TObject* c, const std::vector<uint8_t>& bytes) {
      loadCompanion(Self(c), bytes);
    };
    return p;
  }
  // A collection of items of class I (a TObject), whose properties are made with Published<I>.
  template <class I>
  static TPropInfo Collection(std::string name, std::function<std::vector<I*>(T&)> items,
                              std::function<void(T&)> clear, std::function<I*(T&)> add,
                              std::vector<TPropInfo> itemProperties) {
    auto info = std::make_shared<TCollectionInfo>();
    info->Properties = std::move(itemProperties);
    info->Items = [items](TObject* c) {
      std::vector<TObject*> all;
      for (I* item : items(Self(c)))
        all.push_back(item);
      return all;
    };
    info->Clear = [clear](TObject* c) { clear(Self(c)); };
    info->Add = [add](TObject* c) -> TObject* { return add(Self(c)); };
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::Collection;
    // Its value, for those who list properties, is the number of items.
    p.Get = [items](TObject* c) { return TPropValue(int64_t(items(Self(c)).size())); };
    p.Collection = std::move(info);
    return p;
  }

private:
  template <class V> static std::function<TPropValue(TObject*)> Wrap(std::function<V(T&)> get) {
    return [get](TObject* c) { return TPropValue(get(Self(c))); };
  }
  // The value is moved on to the setter: a long list is never copied on its way.
  template <class V>
  static std::function<void(TObject*, TPropValue)> Unwrap(std::function<void(T&, V)> set) {
    return [set](TObject* c, TPropValue v) { set(Self(c), std::get<V>(std::move(v))); };
  }
  template <class D>
  static TPropInfo Make(std::string name, TPropKind kind, const TEnumInfo* info,
                        std::function<TPropValue(TObject*)> get,
                        std::function<void(TObject*, TPropValue)> set, std::optional<D> def) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    p.Enum = info;
    p.Get = std::move(get);
    p.Set = std::move(set);
    if (def) p.Default = TPropValue(*def);
    return p;
  }
};

// A root class's published field or method, declared by its own name.
#define T_FIELD(Class, Name) ::jumpersetup::Published<Class>::Field(#Name, &Class::Name)
#define T_METHOD(Class, Name) ::jumpersetup::Published<Class>::Method(#Name, &Class::Name)

// Reads embedded data by resource name (the backend keeps them); raises EReadError when missing.
std::vector<uint8_t> ReadResourceData(const std::string& name);

} // namespace jumpersetup
