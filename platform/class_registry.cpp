/*
 * Keeps the table of classes known by name and answers questions about their properties and event
 * handlers. Register stores each record under its own name and points to it from the folded name,
 * which Find looks up. Properties and Method follow the Parent names at each query, so a class may
 * be registered before its parent. Property caches the merged result until the next registration.
 */
#include "platform/streaming.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/sysutils.h"

namespace jumpersetup {

// Made on first use, so static initialisers can register classes, and never deleted, so it
// outlasts static destructors.
TClassRegistry& TClassRegistry::Instance() {
  static auto* registry = new TClassRegistry;
  return *registry;
}

void TClassRegistry::Register(TClassInfo info) {
  std::string name = info.Name;
  TClassInfo& stored = FClasses[name] = std::move(info);
  FByFoldedName[FoldedAscii(name)] = &stored;
  // The index points at records and their properties; a new record may replace one or change what
  // derived classes inherit.
  FPropertyIndex.clear();
}

const TClassInfo* TClassRegistry::Find(const std::string& name) const {
  const auto found = FByFoldedName.find(FoldedAscii(name));
  return found == FByFoldedName.end() ? nullptr : found->second;
}

std::vector<const TPropInfo*> TClassRegistry::Properties(const std::string& className) const {
  const TClassInfo* info = Find(className);
  if (!info) return {};
  // Inherited properties come first, and a redeclaration takes the inherited one's place: a parent
  // with A, B and a class with B, C give A, B, C, where B is the class's own.
  std::vector<const TPropInfo*> list =
      info->Parent.empty() ? std::vector<const TPropInfo*>{} : Properties(info->Parent);
  for (const TPropInfo& own : info->Properties) {
    auto same = [&](const TPropInfo* p) { return SameTextAscii(p->Name, own.Name); };
    if (auto it = std::find_if(list.begin(), list.end(), same); it != list.end())
      *it = &own;
    else
      list.push_back(&own);
  }
  return list;
}

std::vector<const TClassInfo*> TClassRegistry::Classes() const {
  std::vector<const TClassInfo*> all;
  for (const auto& [name, info] : FClasses)
    all.push_back(&info);
  return all;
}

const TPropInfo* TClassRegistry::Property(const std::string& className,
                                          const std::string& property) const {
  const TClassInfo* info = Find(className);
  if (!info) return nullptr;
  // Filled at the first question about a class; later calls find the entry and skip the merge.
  auto [index, made] = FPropertyIndex.try_emplace(info);
  // The declarations Properties gives, the most derived one of each name.
  if (made)
    for (const TPropInfo* p : Properties(info->Name))
      index->second[FoldedAscii(p->Name)] = p;
  const auto found = index->second.find(FoldedAscii(property));
  return found == index->second.end() ? nullptr : found->second;
}

const TMethodInfo* TClassRegistry::Method(const std::string& className,
                                          const std::string& name) const {
  // Searches upward from the class itself, so its own declaration hides an inherited one of the
  // same name.
  for (const TClassInfo* info = Find(className); info; info = Find(info->Parent)) {
    for (const TMethodInfo& method : info->Methods)
      if (SameTextAscii(method.Name, name)) return &method;
    if (info->Parent.empty()) break;
  }
  return nullptr;
}

std::string HandlerShape(const std::type_info& type) {
  int status = 0;
  // The demangler returns memory from malloc, hence std::free; if it fails, the raw type name is
  // used.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 ? name.get() : type.name();
  // As its author writes it: std::string, and no std::function around it.
  const std::string longString =
      "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  for (size_t at = text.find(longString); at != std::string::npos; at = text.find(longString, at))
    text.replace(at, longString.size(), "std::string");
  // Without the kit's namespace, as a card maker's code names the kit's classes either way.
  const std::string kit = "jumpersetup::";
  for (size_t at = text.find(kit); at != std::string::npos; at = text.find(kit, at))
    text.erase(at, kit.size());
  // std::function<void (TObject*)> becomes void (TObject*): the 14 characters of the wrapper and
  // the closing bracket go.
  const std::string wrapper = "std::function<";
  if (text.starts_with(wrapper) && text.ends_with(">"))
    text = text.substr(wrapper.size(), text.size() - wrapper.size() - 1);
  return text;
}

// Splits the description into fixed words and the enum or class name that follows them; either
// part may be empty.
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

} // namespace jumpersetup
