/*
 * Decodes UTF-8 strictly, one character at a time, and uses that decoder to rewrite text so that
 * bad bytes and control characters show as visible escapes.
 */
#include "platform/utf8.h"

#include <cstdint>
#include <cstdio>

namespace jumpersetup {

// The byte at `pos` is read unchecked, so `pos` must be below text.size().
char32_t NextUtf8(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const size_t length = lead < 0x80         ? 1
                        : (lead >> 5) == 6  ? 2
                        : (lead >> 4) == 14 ? 3
                        : (lead >> 3) == 30 ? 4
                                            : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return length == 1 ? lead : kNotUtf8;
  }
  // The mask drops the lead's length bits: for three bytes 0x7F >> 3 is 0x0F, so 0xE2 leaves 2.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[pos + k]);
    if ((next & 0xC0) != 0x80) {
      // One byte only, since the byte that broke the sequence may itself start a character.
      ++pos;
      return kNotUtf8;
    }
    c = c << 6 | (next & 0x3F);
  }
  // Indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is
  // refused as overlong.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kNotUtf8;
  }
  pos += length;
  return c;
}

namespace {

bool Printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false; // C0, DEL and C1 controls
  // Line and paragraph separators and the bidirectional embeddings, overrides and isolates,
  // which would reorder what follows them.
  if ((c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
  return true;
}

} // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t c = NextUtf8(text, pos);
    // Tested before Printable, which would let kNotUtf8 through and have the raw byte copied.
    if (c == kNotUtf8) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[start]));
      out += escape;
    } else if (!Printable(c)) {
      out += '#' + std::to_string(uint32_t(c));
    } else {
      out.append(text, start, pos - start);
    }
  }
  return out;
}

} // namespace jumpersetup
