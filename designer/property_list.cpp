/*
 * Builds the inspector's rows from the published properties in the class registry and sends edits
 * back as description text. Reading goes through MakeRow, which joins the registry's facts about a
 * property with the session's: whether the document writes it, and what warnings it has. Writing
 * resolves the property with Info first and then hands the session the text to set or a line to
 * take away. Nothing is cached here, so a row is a snapshot that goes stale with the next change
 * to the session.
 */
#include "designer/property_list.h"

#include <algorithm>
#include <filesystem>

#include "designer/design_session.h"
#include "platform/sysutils.h"
#include "platform/utf8.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

namespace {

// The root's published methods that fit an event, its own class's and its ancestors'.
std::vector<std::string> HandlersFor(const TComponent& root, const TPropInfo& event) {
  // The walk starts at the root's own class and climbs to its ancestors, so own methods come
  // first. An ancestor's method whose name differs at most in case from one already listed is left
  // out.
  std::vector<std::string> names;
  const TClassRegistry& registry = TClassRegistry::Instance();
  for (const TClassInfo* info = registry.Find(root.ClassName()); info;
       info = info->Parent.empty() ? nullptr : registry.Find(info->Parent))
    for (const TMethodInfo& method : info->Methods)
      if (*method.Type == *event.EventType &&
          std::none_of(names.begin(), names.end(),
                       [&](const std::string& n) { return SameTextAscii(n, method.Name); }))
        names.push_back(method.Name);
  return names;
}

// The JPEG files in a folder, by name.
std::vector<std::string> PicturesIn(const std::string& folder) {
  std::vector<std::string> names;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception, so the row is still made.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string extension = entry.path().extension().string();
    // The extension is lowered so that ".JPG" matches too. The cast matters: tolower is undefined
    // for a negative char.
    for (char& c : extension)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file(error) && (extension == ".jpg" || extension == ".jpeg"))
      names.push_back(entry.path().filename().string());
  }
  // A directory is read in no particular order; sorting keeps the choices steady.
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

// Looks the property up by the component's class. Callers pass on the Name of what it returns, so
// the registry's spelling reaches the session.
const TPropInfo& TPropertyList::Info(TComponent* component, const std::string& property) const {
  const TPropInfo* prop = TClassRegistry::Instance().Property(component->ClassName(), property);
  if (!prop)
    throw EReadError(std::string("unknown property of ") + component->ClassName() + " '" +
                     PrintableText(property) + "'");
  return *prop;
}

std::vector<TPropertyRow> TPropertyList::Rows(TComponent* component) const {
  std::vector<TPropertyRow> rows;
  for (const TPropInfo* prop : TClassRegistry::Instance().Properties(component->ClassName()))
    rows.push_back(MakeRow(component, *prop));
  return rows;
}

TPropertyRow TPropertyList::Row(TComponent* component, const std::string& property) const {
  return MakeRow(component, Info(component, property));
}

TPropertyRow TPropertyList::MakeRow(TComponent* component, const TPropInfo& prop) const {
  TPropertyRow row;
  row.Name = prop.Name;
  row.Kind = prop.Kind;
  const TTypeWords type = TypeWords(prop);
  row.Type = type.Words + type.Name;
  // These kinds show no declared default, even where the registry has one.
  const bool byName = prop.Kind == TPropKind::Reference || prop.Kind == TPropKind::Event ||
                      prop.Kind == TPropKind::Resource || prop.Kind == TPropKind::Collection;
  if (prop.Default && !byName) row.Default = FormatValue(prop, *prop.Default);
  // A component the session does not list has npos here and counts as not written, so the document
  // is never searched with that index.
  const size_t index = FSession.IndexOf(component);
  row.Written = index != TDesignSession::npos && FSession.Document().FindProperty(index, prop.Name);
  TCardForm& page = FSession.Page();
  switch (prop.Kind) {
  case TPropKind::Collection:
    row.ReadOnly = true;
    row.Value = std::to_string(std::get<int64_t>(prop.Get(component))) + " items";
    break;
  // Offers the session's named components except this one; a property without an Accepts test
  // takes them all.
  case TPropKind::Reference: {
    if (TComponent* target = std::get<TComponent*>(prop.Get(component))) row.Value = target->Name();
    for (TComponent* c : FSession.Components())
      if (c != component && !c->Name().empty() && (!prop.Accepts || prop.Accepts(c)))
        row.Choices.push_back(c->Name());
    break;
  }
  // Handlers come from the page, whichever component has the event.
  case TPropKind::Event:
    row.Value = std::get<std::string>(prop.Get(component));
    row.Choices = HandlersFor(page, prop);
    break;
  case TPropKind::String:
  case TPropKind::Resource:
    row.Value = std::get<std::string>(prop.Get(component));
    // A bare file name has an empty parent path, so "card.txt" is looked up in "." while
    // "cards/a.txt" is looked up in "cards".
    if (prop.Kind == TPropKind::Resource)
      row.Choices = PicturesIn(std::filesystem::path(FSession.Path()).parent_path().empty()
                                   ? "."
                                   : std::filesystem::path(FSession.Path()).parent_path().string());
    break;
  case TPropKind::Strings:
    row.Lines = std::get<std::vector<std::string>>(prop.Get(component));
    row.Value = FormatValue(prop, row.Lines);
    break;
  default:
    row.Value = FormatValue(prop, prop.Get(component));
    if (prop.Kind == TPropKind::Enum || prop.Kind == TPropKind::Set) row.Choices = prop.Enum->Names;
    if (prop.Kind == TPropKind::Boolean) row.Choices = {"False", "True"};
    if (prop.Kind == TPropKind::Color)
      for (const auto& [name, color] : ColorNames())
        row.Choices.push_back(name);
    break;
  }
  for (const TDesignWarning& w : FSession.WarningsOf(component, prop.Name))
    row.Warnings.push_back(w.Message);
  return row;
}

std::vector<std::string> TPropertyList::ComponentWarnings(TComponent* component) const {
  std::vector<std::string> messages;
  for (const TDesignWarning& w : FSession.WarningsOf(component, ""))
    messages.push_back(w.Message);
  return messages;
}

void TPropertyList::SetValue(TComponent* component, const std::string& property,
                             const std::string& text) {
  SetValue(std::vector<TComponent*>{component}, property, text);
}

// The first component's property decides how the text is treated for all of them. An empty list
// does nothing.
void TPropertyList::SetValue(const std::vector<TComponent*>& components,
                             const std::string& property, const std::string& text) {
  if (components.empty()) return;
  const TPropInfo& prop = Info(components[0], property);
  switch (prop.Kind) {
  case TPropKind::String:
  case TPropKind::Resource:
    // The field holds the text itself; the reader takes it quoted.
    return FSession.SetProperty(components, prop.Name, FormatValue(prop, text));
  // A name goes on unquoted. Empty text means none, which is written by having no line at all, so
  // each component's line is removed.
  case TPropKind::Reference:
  case TPropKind::Event:
    if (!text.empty()) return FSession.SetProperty(components, prop.Name, text);
    for (TComponent* c : components)
      FSession.ResetProperty(c, prop.Name);
    return;
  case TPropKind::Collection:
    throw EDesignError(prop.Name + " is edited in the description's text");
  // Other kinds must arrive in description form already, such as `[akLeft, akTop]` for a set. That
  // goes for a list of texts too; SetLines is the way in for plain lines.
  default:
    return FSession.SetProperty(components, prop.Name, text);
  }
}

void TPropertyList::SetLines(TComponent* component, const std::string& property,
                             const std::vector<std::string>& lines) {
  const TPropInfo& prop = Info(component, property);
  if (prop.Kind != TPropKind::Strings) throw EDesignError(prop.Name + " is not a list of texts");
  FSession.SetProperty(component, prop.Name, FormatValue(prop, lines));
}

// An unknown property raises in Info, before the document is touched.
void TPropertyList::Reset(TComponent* component, const std::string& property) {
  FSession.ResetProperty(component, Info(component, property).Name);
}

} // namespace jumpersetup
