#pragma once
// The names of an enumeration's values, kept beside the enumeration: descriptions read and write
// the values by them. Each entry is made from the enumerator itself, so that no name can be
// misspelt, and a check at compile time keeps a table in its enumeration's order and length.

#include <cstddef>

namespace jumpersetup {

template <class E> struct TEnumName {
  E Value;
  const char* Name;
};

// An entry of a names table: the enumerator and its own name.
#define T_ENUM_NAME(value)                                                                         \
  { value, #value }

// Whether a table names the values 0, 1 ... `last` in that order, each once.
template <class E, std::size_t N>
constexpr bool NamesEveryValue(const TEnumName<E> (&names)[N], E last) {
  if (N != std::size_t(last) + 1) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (std::size_t(names[i].Value) != i) return false;
  return true;
}

// Whether a table names the flags 1, 2, 4 ... `last` in that order, each once: the members of a
// set, which a description gives by the number of their bit.
template <class E, std::size_t N>
constexpr bool NamesEveryFlag(const TEnumName<E> (&names)[N], E last) {
  if (std::size_t(last) != std::size_t(1) << (N - 1)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (std::size_t(names[i].Value) != std::size_t(1) << i) return false;
  return true;
}

} // namespace jumpersetup
