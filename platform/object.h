#pragma once
// The root of every class that takes part in class-name tests and events.

#include <string>
#include <string_view>

namespace jumpersetup {

// Declares a class's own name; every class that code tests by name declares it.
#define T_CLASS(Name)                                                                              \
public:                                                                                            \
  static constexpr const char* StaticClassName = #Name;                                            \
  const char* ClassName() const override {                                                         \
    return StaticClassName;                                                                        \
  }                                                                                                \
                                                                                                   \
private:

bool SameTextAscii(std::string_view a, std::string_view b);
// The text with its ASCII capitals made small: the key under which such names are kept.
std::string FoldedAscii(std::string_view text);

class TObject {
public:
  static constexpr const char* StaticClassName = "TObject";
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return StaticClassName; }
  // True only for the object's own class, never for an ancestor's name; ASCII case ignored.
  bool ClassNameIs(std::string_view name) const { return SameTextAscii(ClassName(), name); }
  template <class T> bool InheritsFrom() const { return dynamic_cast<const T*>(this) != nullptr; }
};

} // namespace jumpersetup
