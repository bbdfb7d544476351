#pragma once
// What the property inspector shows of a component and how its fields change it: every
// published property of the component's class in the order the class declares it (as the
// format's reference lists them, from the same registry), with its kind, its declared default,
// its value now and the choices its editor offers. Values go back through the session, so a
// value the reader would refuse is refused with the reader's own message.

#include <string>
#include <vector>

#include "platform/streaming.h"

namespace jumpersetup {

class TComponent;
class TDesignSession;

struct TPropertyRow {
  std::string Name; // as published: "Left", "Font.Height", "Lines.Strings"
  TPropKind Kind = TPropKind::Integer;
  // What kind of value it takes, in the words of the format's reference: "integer", "Boolean",
  // "text", "colour", "handler", "list of texts", "picture file", "collection", an
  // enumeration's type ("TAlign"), "set of TAnchorKind", "name of a TRadioPanel".
  std::string Type;
  // The declared default as a description writes it; empty where none is declared.
  std::string Default;
  // The value as the row's field shows it and takes it back (SetValue): the text itself for a
  // text or a picture's file name, a name for a reference or a handler (empty for none), and
  // otherwise as a description writes it: `12`, `True`, `alClient`, `[akLeft, akTop]`,
  // `clBtnFace` or `$00FF8000`. A list of texts is in Lines, and here on one line.
  std::string Value;
  std::vector<std::string> Lines;
  // The document has a line for it, which Reset takes away.
  bool Written = false;
  // Collections are shown and edited in the text only.
  bool ReadOnly = false;
  // What the field offers to choose from: the names of an enumeration or of a set's elements,
  // False and True, the colours a description may name, the components of the fitting class
  // (in the order written), the page's handlers of the fitting shape, the JPEG files beside
  // the description. Empty for a field that takes what is typed.
  std::vector<std::string> Choices;
  // The checks of meaning's warnings about this property.
  std::vector<std::string> Warnings;
};

// A component's name is not a published property: the window shows it above the rows and
// renames through TDesignSession::Rename.
class TPropertyList {
public:
  explicit TPropertyList(TDesignSession& session) : FSession(session) {}

  // The component's published properties, in declared order.
  std::vector<TPropertyRow> Rows(TComponent* component) const;
  // One row; raises EReadError for a property the class does not publish.
  TPropertyRow Row(TComponent* component, const std::string& property) const;
  // The checks of meaning's warnings about the component itself.
  std::vector<std::string> ComponentWarnings(TComponent* component) const;

  // Sets a property from its field's text (as Value has it). An empty reference or handler
  // takes it away (Reset). Raises the reader's error for what the reader refuses.
  void SetValue(TComponent* component, const std::string& property, const std::string& text);
  // The same for several components at once (the selection), one step of undo.
  void SetValue(const std::vector<TComponent*>& components, const std::string& property,
                const std::string& text);
  // Sets a list of texts.
  void SetLines(TComponent* component, const std::string& property,
                const std::vector<std::string>& lines);
  // Takes the property's line out of the document.
  void Reset(TComponent* component, const std::string& property);

private:
  const TPropInfo& Info(TComponent* component, const std::string& property) const;
  TPropertyRow MakeRow(TComponent* component, const TPropInfo& prop) const;
  TDesignSession& FSession;
};

} // namespace jumpersetup
