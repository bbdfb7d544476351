#pragma once
// Text is held as UTF-8.

#include <string>
#include <string_view>

namespace jumpersetup {

inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// What NextUtf8 gives for a byte that starts no valid sequence.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The character that starts at `pos`, which moves past it. A byte that starts no valid UTF-8
// sequence (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short)
// gives kNotUtf8 and moves `pos` on by that one byte.
char32_t NextUtf8(std::string_view text, size_t& pos);

// The text as a message may quote it to a terminal or in a dialog: a byte that is not valid
// UTF-8 shows as \xFF, and a control character (or one that reorders the text around it) as
// #27, the way descriptions write characters by number. Everything else stays as it is.
std::string PrintableText(std::string_view text);

} // namespace jumpersetup
