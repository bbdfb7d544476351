#include "platform/rich_text.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/utf8.h"

namespace {

// Deeper groups are read as part of the deepest one kept, so memory stays bounded.
constexpr size_t kMaxDepth = 100;
// Longer than any real face name; keeps each run's copy of the name small.
constexpr size_t kMaxFontName = 64;
// \fs is in half points: 1 to 1638 points, the range word processors offer.
constexpr int kMinHalfPoints = 2, kMaxHalfPoints = 3276, kDefaultHalfPoints = 24;
constexpr char32_t kReplacement = 0xFFFD;
const std::string kNoFont;

// Code page 1252 from 0x80 to 0x9F; the rest of its upper half is Latin-1. 0 marks the five
// bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t FromCp1252(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  char16_t code = kCp1252High[byte - 0x80];
  return code ? code : kReplacement;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Control words that stand for text.
struct TSymbol {
  std::string_view Word;
  char32_t Text;
};
constexpr TSymbol kSymbols[] = {{"par", '\n'},        {"line", '\n'},     {"tab", '\t'},
                                {"emdash", 0x2014},   {"endash", 0x2013}, {"bullet", 0x2022},
                                {"lquote", 0x2018},   {"rquote", 0x2019}, {"ldblquote", 0x201C},
                                {"rdblquote", 0x201D}};

// Destinations whose text is not document text. Any destination marked \* is skipped as well.
constexpr std::string_view kSkippedDestinations[] = {
    "info", "stylesheet", "pict", "object", "header", "footer", "footnote", "falt", "fldinst"};

enum class TDestination { Text, FontTable, ColorTable, Skip };

struct TState {
  TDestination Destination = TDestination::Text;
  int Font = -1;  // font number; -1 is the document's default font
  int Color = -1; // colour table index; -1 is no colour named
  int HalfPoints = kDefaultHalfPoints;
  bool Bold = false;
  int UnicodeSkip = 1; // fallback characters that follow each \u
};

class TReader {
public:
  explicit TReader(std::string_view in) : FIn(in) {}

  std::vector<TRichRun> Read() {
    while (FPos < FIn.size()) {
      char c = FIn[FPos++];
      if (c == '{') {
        OpenGroup();
      } else if (c == '}') {
        if (CloseGroup()) break;
      } else if (c == '\\') {
        Control();
      } else if (c != '\r' && c != '\n') {
        Byte(static_cast<unsigned char>(c));
      }
    }
    FlushSurrogate();
    return std::move(FRuns);
  }

private:
  void OpenGroup() {
    FFallback = 0;
    if (FStack.size() >= kMaxDepth) {
      ++FOverflow;
      return;
    }
    FStack.push_back(FState);
  }

  // True when the document's outermost group has closed.
  bool CloseGroup() {
    FFallback = 0;
    if (FOverflow > 0) {
      --FOverflow;
      return false;
    }
    if (FStack.empty()) return false; // a stray brace before any group is ignored
    if (FState.Destination == TDestination::FontTable) EndFont();
    FState = FStack.back();
    FStack.pop_back();
    return FStack.empty();
  }

  // Reads what follows a backslash.
  void Control() {
    if (FPos >= FIn.size()) return;
    char c = FIn[FPos];
    if (!IsLetter(c)) {
      ++FPos;
      Symbol(c);
      return;
    }
    size_t start = FPos;
    while (FPos < FIn.size() && IsLetter(FIn[FPos]))
      ++FPos;
    std::string_view word = FIn.substr(start, FPos - start);
    bool negative = FPos + 1 < FIn.size() && FIn[FPos] == '-' && IsDigit(FIn[FPos + 1]);
    if (negative) ++FPos;
    bool hasParameter = FPos < FIn.size() && IsDigit(FIn[FPos]);
    int64_t parameter = 0;
    // Digits beyond any sensible parameter are read but saturate.
    while (FPos < FIn.size() && IsDigit(FIn[FPos]))
      parameter = std::min<int64_t>(parameter * 10 + (FIn[FPos++] - '0'), INT32_MAX);
    if (negative) parameter = -parameter;
    if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
    if (word == "bin") {
      // Raw bytes follow; they may hold braces and backslashes.
      if (hasParameter && parameter > 0)
        FPos += std::min<size_t>(size_t(parameter), FIn.size() - FPos);
      return;
    }
    if (SkipFallback()) return;
    Word(word, hasParameter, int(parameter));
  }

  void Symbol(char c) {
    if (c == '\'') {
      // Two hex digits make a byte; an escape with fewer is dropped, digits and all.
      int value = 0, digits = 0;
      for (; digits < 2 && FPos < FIn.size() && HexValue(FIn[FPos]) >= 0; ++digits)
        value = value * 16 + HexValue(FIn[FPos++]);
      if (digits == 2) Byte(static_cast<unsigned char>(value));
      return;
    }
    if (SkipFallback()) return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
      Character(char32_t(c));
      break;
    case '~':
      Character(0x00A0);
      break;
    case '_':
      Character(0x2011);
      break;
    case '\r':
    case '\n':
      Character('\n');
      break;
    case '*':
      FState.Destination = TDestination::Skip;
      break;
    default:
      break; // \- (optional hyphen) and unknown symbols show nothing
    }
  }

  void Word(std::string_view word, bool hasParameter, int parameter) {
    if (FState.Destination == TDestination::Skip) return;
    if (word == "fonttbl") {
      FState.Destination = TDestination::FontTable;
      return;
    }
    if (word == "colortbl") {
      FState.Destination = TDestination::ColorTable;
      return;
    }
    if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
        std::end(kSkippedDestinations)) {
      FState.Destination = TDestination::Skip;
      return;
    }
    if (FState.Destination == TDestination::FontTable) {
      if (word == "f") {
        EndFont();
        FFontNumber = parameter;
      }
      return;
    }
    if (FState.Destination == TDestination::ColorTable) {
      int component = std::clamp(parameter, 0, 255);
      if (word == "red")
        FRed = component;
      else if (word == "green")
        FGreen = component;
      else if (word == "blue")
        FBlue = component;
      else
        return;
      FColorNamed = true;
      return;
    }
    for (const TSymbol& symbol : kSymbols)
      if (word == symbol.Word) return Character(symbol.Text);
    if (word == "b")
      FState.Bold = !hasParameter || parameter != 0;
    else if (word == "fs")
      FState.HalfPoints =
          hasParameter ? std::clamp(parameter, kMinHalfPoints, kMaxHalfPoints) : kDefaultHalfPoints;
    else if (word == "f")
      FState.Font = parameter;
    else if (word == "cf")
      FState.Color = parameter;
    else if (word == "deff")
      FDefaultFont = parameter;
    else if (word == "uc")
      FState.UnicodeSkip = std::max(parameter, 0);
    else if (word == "u" && hasParameter)
      Unicode(parameter);
    else if (word == "plain") {
      FState.Font = FState.Color = -1;
      FState.HalfPoints = kDefaultHalfPoints;
      FState.Bold = false;
    }
  }

  // \uN: a signed 16-bit code unit, then the fallback characters for readers without Unicode.
  void Unicode(int parameter) {
    char32_t unit =
        parameter >= -32768 && parameter <= 65535 ? char32_t(parameter & 0xFFFF) : kReplacement;
    if (unit >= 0xDC00 && unit <= 0xDFFF && FHighSurrogate) {
      char32_t pair = 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (unit - 0xDC00);
      FHighSurrogate = 0;
      Character(pair);
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      FlushSurrogate();
      FHighSurrogate = unit;
    } else {
      Character(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    FFallback = FState.UnicodeSkip;
  }

  // Drops one fallback character after \u, if any are due.
  bool SkipFallback() {
    if (FFallback == 0) return false;
    --FFallback;
    return true;
  }

  void Byte(unsigned char byte) {
    if (SkipFallback()) return;
    if (byte < 0x20 && byte != '\t') return; // control characters carry no text in RTF
    if (byte == ';' && FState.Destination == TDestination::FontTable) return EndFont();
    if (byte == ';' && FState.Destination == TDestination::ColorTable) return EndColor();
    Character(FromCp1252(byte));
  }

  void Character(char32_t c) {
    if (c == 0) return;
    switch (FState.Destination) {
    case TDestination::Text:
      FlushSurrogate();
      Emit(c);
      break;
    case TDestination::FontTable: {
      std::string encoded;
      AppendUtf8(encoded, c);
      if (FFontName.size() + encoded.size() <= kMaxFontName) FFontName += encoded;
      break;
    }
    default:
      break;
    }
  }

  void FlushSurrogate() {
    if (!FHighSurrogate) return;
    FHighSurrogate = 0;
    Emit(kReplacement);
  }

  void Emit(char32_t c) {
    const std::string* font = FontName(FState.Font);
    if (!font) font = FontName(FDefaultFont);
    if (!font) font = &kNoFont;
    double size = FState.HalfPoints / 2.0;
    TColor color = FState.Color >= 0 && size_t(FState.Color) < FColors.size()
                       ? FColors[FState.Color]
                       : clWindowText;
    if (FRuns.empty() || FRuns.back().FontName != *font || FRuns.back().Size != size ||
        FRuns.back().Bold != FState.Bold || FRuns.back().Color != color)
      FRuns.push_back({"", *font, size, FState.Bold, color});
    AppendUtf8(FRuns.back().Text, c);
  }

  // A font number missing from the table is read as the default font.
  const std::string* FontName(int number) const {
    auto found = FFonts.find(number);
    return found == FFonts.end() ? nullptr : &found->second;
  }

  void EndFont() {
    size_t first = FFontName.find_first_not_of(' ');
    size_t last = FFontName.find_last_not_of(' ');
    if (first != std::string::npos) FFonts[FFontNumber] = FFontName.substr(first, last - first + 1);
    FFontName.clear();
  }

  void EndColor() {
    // An entry without components stands for the default colour.
    FColors.push_back(FColorNamed ? RGB(FRed, FGreen, FBlue) : clWindowText);
    FRed = FGreen = FBlue = 0;
    FColorNamed = false;
  }

  std::string_view FIn;
  size_t FPos = 0;
  TState FState;
  std::vector<TState> FStack;
  size_t FOverflow = 0;
  int FFallback = 0;
  char32_t FHighSurrogate = 0;
  std::map<int, std::string> FFonts;
  int FDefaultFont = 0;
  int FFontNumber = 0;
  std::string FFontName;
  std::vector<TColor> FColors;
  int FRed = 0, FGreen = 0, FBlue = 0;
  bool FColorNamed = false;
  std::vector<TRichRun> FRuns;
};

} // namespace

std::vector<TRichRun> ReadRichText(std::string_view rtf) {
  return TReader(rtf).Read();
}

std::string RichPlainText(const std::vector<TRichRun>& runs) {
  std::string text;
  for (const TRichRun& run : runs)
    text += run.Text;
  return text;
}
