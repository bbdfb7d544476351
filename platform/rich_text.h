#pragma once
// A reader for RTF: groups, the font and colour tables, bold, italic, underline, font size,
// colour, paragraph, line, cell, row, page and section ends, a few special characters, the code
// pages that documents declare and Unicode escapes. Headers, footers, index and contents entries
// and everything else that is not text in the body are passed over. No toolkit here, so it is
// tested and fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace jumpersetup {

// A font name as runs hold it: every run in one font shares one copy of the name, however often
// the text switches fonts.
class TFontName {
public:
  TFontName() = default;
  TFontName(std::string name)
      : FName(name.empty() ? nullptr : std::make_shared<const std::string>(std::move(name))) {}
  TFontName(const char* name) : TFontName(std::string(name)) {}
  const std::string& str() const { return FName ? *FName : Empty(); }
  operator const std::string&() const { return str(); }
  bool empty() const { return !FName; }
  friend bool operator==(const TFontName& a, const TFontName& b) {
    return a.FName == b.FName || a.str() == b.str();
  }

private:
  static const std::string& Empty();
  std::shared_ptr<const std::string> FName;
};
std::ostream& operator<<(std::ostream& out, const TFontName& name);

// A stretch of text in one look. A paragraph end is a "\n" in the text.
struct TRichRun {
  std::string Text;   // UTF-8
  TFontName FontName; // empty when the document names no font
  double Size = 12;   // points
  bool Bold = false;
  TColor Color = clWindowText; // clWindowText where the document names no colour
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TRichRun&, const TRichRun&) = default;
};

// Any input is read in time proportional to its length, never throws for bad RTF and always
// gives valid UTF-8: what could not be read is left out, what could be read is kept. Adjacent
// text in the same look is one run. Cells end in a tab, except the last of a row, and rows,
// pages and sections in a line break.
std::vector<TRichRun> ReadRichText(std::string_view rtf);
inline std::vector<TRichRun> ReadRichText(const uint8_t* data, size_t size) {
  return ReadRichText(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The text of all runs, one after another.
std::string RichPlainText(const std::vector<TRichRun>& runs);

// UTF-8 text as RTF shows it literally: "{", "}" and "\" escaped, and every character beyond
// printable ASCII as a Unicode escape with "?" for readers without Unicode (one fallback
// character, as "\uc1" declares). Bytes that are not UTF-8 show as U+FFFD.
std::string RichTextEscape(std::string_view text);

} // namespace jumpersetup
