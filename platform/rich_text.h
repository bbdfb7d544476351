#pragma once
// A reader for the small part of RTF that this program writes: groups, the font and colour
// tables, bold, font size, colour, paragraph ends, a few special characters, code page 1252 and
// Unicode escapes. Everything else is passed over. No toolkit here, so it is tested and fuzzed
// on its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

// A stretch of text in one look. A paragraph end is a "\n" in the text.
struct TRichRun {
  std::string Text;     // UTF-8
  std::string FontName; // empty when the document names no font
  double Size = 12;     // points
  bool Bold = false;
  TColor Color = clWindowText; // clWindowText where the document names no colour
  friend bool operator==(const TRichRun&, const TRichRun&) = default;
};

// Any input is read in time proportional to its length, never throws for bad RTF and always
// gives valid UTF-8: what could not be read is left out, what could be read is kept. Adjacent
// text in the same look is one run.
std::vector<TRichRun> ReadRichText(std::string_view rtf);
inline std::vector<TRichRun> ReadRichText(const uint8_t* data, size_t size) {
  return ReadRichText(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The text of all runs, one after another.
std::string RichPlainText(const std::vector<TRichRun>& runs);
