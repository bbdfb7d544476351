#include "platform/rich_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <ostream>

#include "platform/utf8.h"

namespace jumpersetup {

namespace {

// Deeper groups are read as part of the deepest one kept, so memory stays bounded.
constexpr size_t kMaxDepth = 100;
// Longer than any real face name; keeps each run's copy of the name small.
constexpr size_t kMaxFontName = 64;
// \fs is in half points: 1 to 1638 points, the range word processors offer.
constexpr int kMinHalfPoints = 2, kMaxHalfPoints = 3276, kDefaultHalfPoints = 24;
constexpr char32_t kReplacement = 0xFFFD;
const TFontName kNoFont;
// The code page text bytes are read in unless the document or its font says otherwise.
constexpr int kDefaultCodePage = 1252;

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

// The code pages a document may declare with \ansicpg; any other is read as 1252.
bool KnownCodePage(int codePage) {
  return (codePage >= 1250 && codePage <= 1258) || codePage == 874 || codePage == 932 ||
         codePage == 936 || codePage == 949 || codePage == 950;
}

// The code page a font's \fcharset stands for; 0 for the document's own (the default and the
// symbol character sets, and any unknown one).
int CodePageOfCharset(int charset) {
  switch (charset) {
  case 0:
    return 1252;
  case 128:
    return 932;
  case 129:
    return 949;
  case 134:
    return 936;
  case 136:
    return 950;
  case 161:
    return 1253;
  case 162:
    return 1254;
  case 163:
    return 1258;
  case 177:
    return 1255;
  case 178:
    return 1256;
  case 186:
    return 1257;
  case 204:
    return 1251;
  case 222:
    return 874;
  case 238:
    return 1250;
  default:
    return 0;
  }
}

// Reads bytes in the code pages through the C library's iconv, one converter per code page,
// opened at its first use. 1252, the common case, is read from the table above; so is any code
// page the C library cannot convert.
class TDecoders {
public:
  TDecoders() = default;
  TDecoders(const TDecoders&) = delete;
  TDecoders& operator=(const TDecoders&) = delete;
  ~TDecoders() {
    for (auto& [codePage, converter] : FConverters)
      if (converter != kNone) iconv_close(converter);
  }

  // Calls `put` with each character that `bytes` stand for; a byte that starts no character of
  // the code page gives U+FFFD.
  template <class Put> void Decode(int codePage, std::string_view bytes, Put&& put) {
    iconv_t converter = codePage == kDefaultCodePage ? kNone : Converter(codePage);
    if (converter == kNone) {
      for (char byte : bytes)
        put(FromCp1252(static_cast<unsigned char>(byte)));
      return;
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // a fresh start, whatever came before
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    auto convert = [&](char** from, size_t* fromLeft) {
      char out[256];
      char* to = out;
      size_t toLeft = sizeof out;
      size_t result = iconv(converter, from, fromLeft, &to, &toLeft);
      const int error = errno;
      for (const char* c = out; c + 4 <= to; c += 4) {
        char32_t code = char32_t(static_cast<unsigned char>(c[0])) |
                        char32_t(static_cast<unsigned char>(c[1])) << 8 |
                        char32_t(static_cast<unsigned char>(c[2])) << 16 |
                        char32_t(static_cast<unsigned char>(c[3])) << 24;
        put(code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? kReplacement : code);
      }
      return result == size_t(-1) ? error : 0;
    };
    while (inLeft > 0) {
      const int error = convert(&in, &inLeft);
      if (error == 0 || error == E2BIG) continue;
      // Not a character of the code page, or one cut short at the end.
      put(kReplacement);
      ++in;
      --inLeft;
    }
    convert(nullptr, nullptr); // what a converter held back for a combining mark to come
  }

private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

  iconv_t Converter(int codePage) {
    auto found = FConverters.find(codePage);
    if (found != FConverters.end()) return found->second;
    const std::string name = "CP" + std::to_string(codePage);
    return FConverters[codePage] = iconv_open("UTF-32LE", name.c_str());
  }

  std::map<int, iconv_t> FConverters;
};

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
constexpr TSymbol kSymbols[] = {{"par", '\n'},      {"line", '\n'},        {"page", '\n'},
                                {"sect", '\n'},     {"tab", '\t'},         {"emdash", 0x2014},
                                {"endash", 0x2013}, {"bullet", 0x2022},    {"lquote", 0x2018},
                                {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};

// Destinations whose text is not document text. Any destination marked \* is skipped as well.
constexpr std::string_view kSkippedDestinations[] = {
    "info",     "stylesheet", "pict",    "object",  "header",  "headerl",
    "headerr",  "headerf",    "footer",  "footerl", "footerr", "footerf",
    "footnote", "falt",       "fldinst", "xe",      "tc"};

// The words that switch an underline on: plain, and every kind of line.
constexpr std::string_view kUnderlines[] = {
    "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
    "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
    "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};

template <size_t N> bool OneOf(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

enum class TDestination { Text, FontTable, ColorTable, Skip };

struct TState {
  TDestination Destination = TDestination::Text;
  int Font = -1;  // font number; -1 is the document's default font
  int Color = -1; // colour table index; -1 is no colour named
  int HalfPoints = kDefaultHalfPoints;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int UnicodeSkip = 1; // fallback characters that follow each \u
};

// A font of the table: its name, which runs share, and the code page of its character set
// (0: the document's).
struct TFontEntry {
  TFontName Name;
  int CodePage = 0;
};

class TReader {
public:
  explicit TReader(std::string_view in) : FIn(in) {}

  std::vector<TRichRun> Read() {
    while (FPos < FIn.size()) {
      char c = FIn[FPos++];
      if (c == '{') {
        FlushBytes();
        OpenGroup();
      } else if (c == '}') {
        FlushBytes();
        if (CloseGroup()) break;
      } else if (c == '\\') {
        // Escaped bytes gather, so that a character of two bytes may come in two escapes.
        if (FPos >= FIn.size() || FIn[FPos] != '\'') FlushBytes();
        Control();
      } else if (c != '\r' && c != '\n') {
        Byte(static_cast<unsigned char>(c));
      }
    }
    FlushBytes();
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
    if (FState.Destination == TDestination::Skip || StartsDestination(word)) return;
    // Unicode escapes count in font names as in the text.
    if (word == "uc") {
      FState.UnicodeSkip = std::max(parameter, 0);
      return;
    }
    if (word == "u" && hasParameter) return Unicode(parameter);
    if (FState.Destination == TDestination::FontTable) return FontTableWord(word, parameter);
    if (FState.Destination == TDestination::ColorTable) return ColorTableWord(word, parameter);
    for (const TSymbol& symbol : kSymbols)
      if (word == symbol.Word) return Character(symbol.Text);
    if (!CharacterFormatWord(word, hasParameter, parameter)) DocumentWord(word, parameter);
  }

  // A group that holds a table, or one whose text shows nothing.
  bool StartsDestination(std::string_view word) {
    if (word == "fonttbl")
      FState.Destination = TDestination::FontTable;
    else if (word == "colortbl")
      FState.Destination = TDestination::ColorTable;
    else if (OneOf(kSkippedDestinations, word))
      FState.Destination = TDestination::Skip;
    else
      return false;
    return true;
  }

  void FontTableWord(std::string_view word, int parameter) {
    if (word == "f") {
      EndFont();
      FFontNumber = parameter;
    } else if (word == "fcharset") {
      FFontCodePage = CodePageOfCharset(parameter);
    }
  }

  void ColorTableWord(std::string_view word, int parameter) {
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
  }

  // The look of the characters that follow; false for a word that is not about it.
  bool CharacterFormatWord(std::string_view word, bool hasParameter, int parameter) {
    const bool on = !hasParameter || parameter != 0;
    if (word == "b")
      FState.Bold = on;
    else if (word == "i")
      FState.Italic = on;
    else if (OneOf(kUnderlines, word))
      FState.Underline = on;
    else if (word == "ulnone")
      FState.Underline = false;
    else if (word == "fs")
      FState.HalfPoints =
          hasParameter ? std::clamp(parameter, kMinHalfPoints, kMaxHalfPoints) : kDefaultHalfPoints;
    else if (word == "f")
      FState.Font = parameter;
    else if (word == "cf")
      FState.Color = parameter;
    else if (word == "plain") {
      FState.Font = FState.Color = -1;
      FState.HalfPoints = kDefaultHalfPoints;
      FState.Bold = FState.Italic = FState.Underline = false;
    } else
      return false;
    return true;
  }

  // The document's defaults and its tables' cells and rows.
  void DocumentWord(std::string_view word, int parameter) {
    if (word == "deff")
      FDefaultFont = parameter;
    else if (word == "ansicpg")
      FCodePage = KnownCodePage(parameter) ? parameter : kDefaultCodePage;
    else if (word == "cell" || word == "nestcell")
      EndCell();
    else if (word == "row" || word == "nestrow") {
      FCellEnded = false;
      Character('\n');
    }
  }

  // A cell's tab waits for what follows: the last cell of a row is followed by its line break.
  void EndCell() {
    if (FState.Destination != TDestination::Text) return;
    if (FCellEnded) Append('\t'); // an empty cell before this one
    FCellEnded = true;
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
    const bool table = FState.Destination == TDestination::FontTable ||
                       FState.Destination == TDestination::ColorTable;
    if (byte == ';' && table) {
      FlushBytes();
      return FState.Destination == TDestination::FontTable ? EndFont() : EndColor();
    }
    const int codePage = CodePage();
    // ASCII reads the same in every code page, unless it ends a character of two bytes.
    if (codePage == kDefaultCodePage || (byte < 0x80 && FBytes.empty())) {
      FlushBytes();
      return Character(FromCp1252(byte));
    }
    FBytes += char(byte);
    FBytesCodePage = codePage;
  }

  // The code page of the bytes at hand: the font's, else the document's.
  int CodePage() const {
    int codePage = FFontCodePage;
    if (FState.Destination != TDestination::FontTable) {
      const TFontEntry* font = CurrentFont();
      codePage = font ? font->CodePage : 0;
    }
    return codePage ? codePage : FCodePage;
  }

  void FlushBytes() {
    if (FBytes.empty()) return;
    std::string bytes;
    bytes.swap(FBytes);
    FDecoders.Decode(FBytesCodePage, bytes, [this](char32_t c) { Character(c); });
  }

  void Character(char32_t c) {
    if (c == 0) return;
    FlushSurrogate();
    Put(c);
  }

  void FlushSurrogate() {
    if (!FHighSurrogate) return;
    FHighSurrogate = 0;
    Put(kReplacement);
  }

  void Put(char32_t c) {
    switch (FState.Destination) {
    case TDestination::Text:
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

  void Emit(char32_t c) {
    if (FCellEnded) {
      FCellEnded = false;
      Append('\t');
    }
    Append(c);
  }

  // Adds to the last run, or starts a run in the current look.
  void Append(char32_t c) {
    const TFontEntry* font = CurrentFont();
    const TFontName& name = font ? font->Name : kNoFont;
    double size = FState.HalfPoints / 2.0;
    TColor color = FState.Color >= 0 && size_t(FState.Color) < FColors.size()
                       ? FColors[FState.Color]
                       : clWindowText;
    if (FRuns.empty() || !(FRuns.back().FontName == name) || FRuns.back().Size != size ||
        FRuns.back().Bold != FState.Bold || FRuns.back().Color != color ||
        FRuns.back().Italic != FState.Italic || FRuns.back().Underline != FState.Underline)
      FRuns.push_back({"", name, size, FState.Bold, color, FState.Italic, FState.Underline});
    AppendUtf8(FRuns.back().Text, c);
  }

  // A font number missing from the table is read as the default font.
  const TFontEntry* CurrentFont() const {
    const TFontEntry* font = FontEntry(FState.Font);
    return font ? font : FontEntry(FDefaultFont);
  }
  const TFontEntry* FontEntry(int number) const {
    auto found = FFonts.find(number);
    return found == FFonts.end() ? nullptr : &found->second;
  }

  void EndFont() {
    size_t first = FFontName.find_first_not_of(' ');
    size_t last = FFontName.find_last_not_of(' ');
    if (first != std::string::npos)
      FFonts[FFontNumber] = {FFontName.substr(first, last - first + 1), FFontCodePage};
    FFontName.clear();
    FFontCodePage = 0;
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
  int FCodePage = kDefaultCodePage; // the document's
  std::string FBytes;               // text bytes not yet read in their code page
  int FBytesCodePage = kDefaultCodePage;
  TDecoders FDecoders;
  bool FCellEnded = false; // a cell ended, and its tab waits for more of the row
  std::map<int, TFontEntry> FFonts;
  int FDefaultFont = 0;
  int FFontNumber = 0;
  std::string FFontName;
  int FFontCodePage = 0;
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

const std::string& TFontName::Empty() {
  static const std::string empty;
  return empty;
}

std::ostream& operator<<(std::ostream& out, const TFontName& name) {
  return out << name.str();
}

std::string RichTextEscape(std::string_view text) {
  std::string out;
  auto unicode = [&](char32_t unit) { out += "\\u" + std::to_string(int16_t(unit)) + "?"; };
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = NextUtf8(text, pos);
    if (c == kNotUtf8) c = kReplacement;
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else if (c < 0x10000) {
      unicode(c);
    } else {
      unicode(0xD800 + ((c - 0x10000) >> 10));
      unicode(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

} // namespace jumpersetup
