// The rich-text reader on its own: RTF in, runs of text out.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/rich_text.h"

namespace jumpersetup {

// GoogleTest finds this through the namespace of TRichRun, which is why it stands outside the
// unnamed one. The stream is set back to decimal after the colour so that numbers printed later
// are not in hexadecimal.
void PrintTo(const TRichRun& run, std::ostream* out) {
  *out << "{\"" << run.Text << "\", \"" << run.FontName << "\", " << run.Size << ", "
       << (run.Bold ? "bold" : "regular") << (run.Italic ? ", italic" : "")
       << (run.Underline ? ", underlined" : "") << ", " << std::hex << run.Color << std::dec << "}";
}

namespace {

using Runs = std::vector<TRichRun>;

// The colours of the help text's table in HelpRtf, where \cf0 is grey, \cf1 yellow, \cf2 blue and
// \cf3 red.
constexpr TColor kGrey = RGB(64, 64, 64), kYellow = RGB(255, 255, 64), kBlue = RGB(64, 64, 255),
                 kRed = RGB(255, 64, 64);

// The defaults are the looks the reader gives text that no control word has formatted: 12 points,
// regular, the window text colour and no font name.
TRichRun Plain(std::string text, double size = 12, bool bold = false, TColor color = clWindowText,
               std::string font = "") {
  // The values go in by position: text, font name, size, bold, colour. Italic and underline are
  // left at their defaults.
  return {std::move(text), std::move(font), size, bold, color};
}

TRichRun Slanted(std::string text, bool italic, bool underline) {
  TRichRun run = Plain(std::move(text));
  run.Italic = italic;
  run.Underline = underline;
  return run;
}

TRichRun InFont(std::string text, std::string font) {
  return Plain(std::move(text), 12, false, clWindowText, std::move(font));
}

// Checks the shape of each sequence, a lead byte followed by the right number of continuation
// bytes, and not which code point it encodes.
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The top bits of the lead byte tell how many bytes follow: C3 >> 5 is 6, so one; E2 >> 4 is
    // 14, so two; F0 >> 3 is 30, so three. A continuation byte in this place matches none of them
    // and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The second test catches a sequence cut off by the end: C3 alone has i = 0, extra = 1 and
    // size 1, and 1 >= 1 fails it before the loop below could read past the text.
    if (extra < 0 || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += extra + 1;
  }
  return true;
}

struct Case {
  const char* what;
  // A std::string rather than a C string, because one case has a zero byte inside its RTF.
  std::string rtf;
  Runs runs;
};

// Compares whole lists, so the borders between runs count as well: neighbouring text in the same
// look has to come back as one run. A failure does not stop the cases that follow.
void ExpectRuns(const Case& c) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(ReadRichText(c.rtf), c.runs) << c.rtf;
}

// The help window's text, put together piece by piece as the supporter does.
std::string HelpRtf(bool multiPort, bool cardListing) {
  const std::string card = "PCI-TSX422(485)/4";
  // The first colour comes without a semicolon before it, so it is entry 0 and \cf0 means grey
  // rather than the default colour. The line ends in the source must not show up as text.
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
      "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
      "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
  rtf += "VELMOR";
  rtf += " ";
  rtf += card;
  rtf += " Series";
  rtf += " Settings Program}\\par\\par\\fs24\r\n";
  rtf += "This program will help you configure the option jumpers and settings associated with "
         "this product. You should have the product in-hand when first using this "
         "program.\\par\\par\r\n";
  // The inner group ends right after the highlighted words, which brings back grey and regular
  // without any further control word.
  rtf += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
         "switches.\\par\\par\r\n";
  rtf += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
         "standard and optional features of the product family.\\par\\par\r\n";
  rtf += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
         "actually controlling the hardware device. Run this settings program again once the card "
         "is installed. ";
  rtf += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, "
         "then perform the {\\cf3 calibration circles}.\\par\\par\r\n";
  rtf += "Mouse over the highlight circles to see configuration or information popups for {\\cf1 "
         "setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its "
         "popup remain on-screen. ";
  rtf += "You can have all or as many of these popups onscreen at the same time as you "
         "desire.\\par\\par\r\n";
  // Two blanks follow \emdash: the first only ends the control word, the second is text. HelpRuns
  // therefore expects one blank after the dash.
  if (multiPort)
    rtf += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
           "configuration options for each port are handled identically; this program only shows "
           "the setup once, but you need to perform this setup for each group of options on your "
           "device.\\par\\par\r\n";
  // This sentence sets no formatting of its own, so it takes on the looks in force and lengthens
  // the run before it.
  if (cardListing)
    rtf += "To see a list of " + card + " cards installed, click \"Display " + card +
           " Cards Installed\" under the File menu.\\par\\par\r\n";
  // Closes the group opened by {\rtf1, so it has to come last, after whichever optional pieces
  // were added.
  rtf += "}";
  return rtf;
}

TRichRun Help(std::string text, TColor color = kGrey, bool bold = false, double size = 12) {
  return Plain(std::move(text), size, bold, color, "Verdana");
}

// The runs expected for HelpRtf with the same two arguments; a change to the wording there has to
// be made here too. The break after the title is a run of its own at 16 points, because bold ends
// with its group while \fs24 comes only after the two \par.
Runs HelpRuns(bool multiPort, bool cardListing) {
  Runs runs = {
      Help("VELMOR PCI-TSX422(485)/4 Series Settings Program", kGrey, true, 16),
      Help("\n\n", kGrey, false, 16),
      Help("This program will help you configure the option jumpers and settings associated with "
           "this product. You should have the product in-hand when first using this program.\n\n"),
      Help("Yellow circles", kYellow, true),
      Help(" provide information on configuring jumpers and switches.\n\n"),
      Help("Blue circles", kBlue, true),
      Help(" are informational only. They provide information on standard and optional features "
           "of the product family.\n\n"),
      Help("Red circles", kRed, true),
      Help(" handle calibration and types of configuration that require actually controlling the "
           "hardware device. Run this settings program again once the card is installed. Repeat "
           "the "),
      Help("setup circles", kYellow),
      Help(" (using the same settings) to configure this program, then perform the "),
      Help("calibration circles", kRed),
      Help(".\n\nMouse over the highlight circles to see configuration or information popups for "),
      Help("setup", kYellow),
      Help(", "),
      Help("features", kBlue),
      Help(", and "),
      Help("calibration", kRed),
      Help(". Click a highlight circle to make its popup remain on-screen. You can have all or as "
           "many of these popups onscreen at the same time as you desire.\n\n"),
  };
  if (multiPort) {
    // Size 16 and bold both come from the group around "Note:", so the text after it is back at 12
    // points and regular.
    runs.push_back(Help("Note:", kGrey, true, 16));
    runs.push_back(Help(
        " Make sure to set the jumpers for each option group \u2014 the configuration options for "
        "each port are handled identically; this program only shows the setup once, but you need "
        "to perform this setup for each group of options on your device.\n\n"));
  }
  // The listing sentence joins the last run, whichever that is: the one about popups, or the
  // note's text when there is one. Adding it as a separate run would not match what the reader
  // returns.
  if (cardListing)
    runs.back().Text += "To see a list of PCI-TSX422(485)/4 cards installed, click \"Display "
                        "PCI-TSX422(485)/4 Cards Installed\" under the File menu.\n\n";
  return runs;
}

} // namespace

TEST(RichText, TheHelpTextWithAndWithoutItsOptionalPieces) {
  for (bool multiPort : {false, true})
    for (bool cardListing : {false, true}) {
      SCOPED_TRACE(std::string(multiPort ? "with" : "without") + " the note, " +
                   (cardListing ? "with" : "without") + " the card listing");
      EXPECT_EQ(ReadRichText(HelpRtf(multiPort, cardListing)), HelpRuns(multiPort, cardListing));
    }
}

TEST(RichText, FormattingTablesAndCharacters) {
  // A colour number outside the table gives the window text colour, as an empty entry does. With a
  // table of one colour, "b" under \cf1 and "c" after \plain therefore look the same and come back
  // as the single run "bc".
  const TColor red = RGB(255, 0, 0);
  const Case cases[] = {
      {"text without any tables", "{\\rtf1 Hello}", {Plain("Hello")}},
      {"input that is not RTF at all", "just text", {Plain("just text")}},
      {"empty input", "", {}},
      {"bold on and off; a group gives its formatting back",
       "{\\rtf1 a{\\b b}c\\b1 d\\b0 e\\b f\\plain g}",
       {Plain("a"), Plain("b", 12, true), Plain("c"), Plain("d", 12, true), Plain("e"),
        Plain("f", 12, true), Plain("g")}},
      {"sizes in half points, no parameter meaning 12 points",
       "{\\rtf1\\fs32 big\\fs17 odd\\fs small}",
       {Plain("big", 16), Plain("odd", 8.5), Plain("small")}},
      {"a colour table with an empty first entry",
       "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf0 a\\cf1 b\\cf7 c}",
       {Plain("a"), Plain("b", 12, false, red), Plain("c")}},
      {"a colour table whose first entry is a colour",
       "{\\rtf1{\\colortbl\\red64\\green64\\blue64;}\\cf0 a{\\cf1 b}\\plain c}",
       {Plain("a", 12, false, kGrey), Plain("bc")}},
      {"fonts by number, the default for unknown numbers",
       "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fswiss\\fcharset0 Verdana;}}a\\f0 b\\f9 c}",
       {Plain("a", 12, false, clWindowText, "Verdana"),
        Plain("b", 12, false, clWindowText, "Arial"),
        Plain("c", 12, false, clWindowText, "Verdana")}},
      {"a font table without inner groups",
       "{\\rtf1{\\fonttbl\\f0\\fnil Courier New;\\f1  Symbol ;}\\f1 x}",
       {Plain("x", 12, false, clWindowText, "Symbol")}},
      {"paragraphs, lines, tabs and dashes; line ends in the source are not text",
       "{\\rtf1 a\\par b\r\n\\line c\\tab d\\emdash e\\endash f\\\r\ng}",
       {Plain("a\nb\nc\td\u2014e\u2013f\ng")}},
      {"code page 1252 escapes and raw bytes; a blank after a symbol is text",
       "{\\rtf1 \\'e9\\'80\\'81\\'93x\\'94 \\\\\\{\\}\x93q\x94\\~}",
       {Plain("\u00e9\u20ac\ufffd\u201cx\u201d \\{}\u201cq\u201d\u00a0")}},
      {"Unicode escapes with their fallback characters",
       "{\\rtf1\\uc1 \\u8212?x\\u-223?\\uc2 \\u1234ab y\\uc0 \\u65z\\uc1 \\u233\\'e9!}",
       {Plain("\u2014x\uff21\u04d2 yAz\u00e9!")}},
      {"a surrogate pair, and lone halves",
       "{\\rtf1 \\u-10179?\\u-8704?|\\u-10179?x|\\u-8704?y}",
       {Plain("\U0001F600|\ufffdx|\ufffdy")}},
      {"a brace ends the fallback early", "{\\rtf1\\uc3 \\u233{}ab}", {Plain("\u00e9ab")}},
      {"unknown words and destinations are passed over",
       "{\\rtf1{\\*\\generator Riched20;}{\\info{\\title T}}\\unknownword12 a\\qc b{\\*\\shppict"
       "{\\pict stuff}}{\\stylesheet{\\s0 Normal;}}c}",
       {Plain("abc")}},
      {"binary data may hold braces", "{\\rtf1 a{\\pict\\bin3 {}\\}b}", {Plain("ab")}},
      {"italic and underline of every kind, each ended by its own word or by \\plain",
       "{\\rtf1 a{\\i b}\\ul c\\ulnone d\\uldb e\\ul0 f\\i\\ulwave g\\i0\\ulc2 h\\plain i}",
       {Plain("a"), Slanted("b", true, false), Slanted("c", false, true), Plain("d"),
        Slanted("e", false, true), Plain("f"), Slanted("g", true, true), Slanted("h", false, true),
        Plain("i")}},
      {"cells end in a tab, except the last of a row; rows, pages and sections in a line break",
       "{\\rtf1\\trowd\\cellx900\\cellx1800\\cellx2700 a\\cell b\\cell c\\cell\\row\\trowd "
       "x\\cell\\cell "
       "z\\cell\\row one\\page two\\sect three\\sectd\\pagebb four}",
       {Plain("a\tb\tc\nx\t\tz\none\ntwo\nthreefour")}},
      {"headers and footers of every kind, index and contents entries are not body text",
       "{\\rtf1{\\header h}{\\headerl l}{\\headerr r}{\\headerf f}{\\footer F}{\\footerl L}"
       "{\\footerr R}{\\footerf Q}body{\\xe {\\v index entry}}{\\tc contents entry} end}",
       {Plain("body end")}},
      {"Unicode escapes in a font's name",
       "{\\rtf1{\\fonttbl{\\f0\\uc1 Gr\\u252?ne \\u-10179?\\u-8704?;}{\\f1\\uc2 "
       "\\u937??mega;}}a\\f1 b}",
       {InFont("a", "Gr\u00fcne \U0001F600"), InFont("b", "\u03a9mega")}},
      {"control characters carry no text",
       std::string("{\\rtf1 a") + '\0' +
           "b\x01"
           "c\td}",
       {Plain("abc\td")}},
  };
  // In the table case a tab parts two cells and the row's end takes the place of the last one, so
  // "x\cell\cell z\cell\row" reads as x, two tabs, z and a line break. In the binary case \bin3
  // takes the next three bytes, {, } and a backslash, as data; only the brace after them closes
  // the picture.
  for (const Case& c : cases)
    ExpectRuns(c);
}

// Only the text is compared here, not the looks. Bytes in a double-byte code page have to be
// gathered before decoding: \'83\'5c is one character in 932, although 5C on its own is a
// backslash. A lead byte whose second byte never comes gives U+FFFD, and reading goes on after it.
TEST(RichText, BytesAreReadInTheCodePageOfTheirFontOrDocument) {
  struct CodePageCase {
    const char* what;
    std::string rtf;
    std::string text;
  } cases[] = {
      {"1250", "{\\rtf1\\ansi\\ansicpg1250 \\'a5\\'9a}", "\u0104\u0161"},
      {"1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8 x}", "\u041f\u0440\u0438 x"},
      {"1252", "{\\rtf1\\ansi\\ansicpg1252 \\'e9\\'80}", "\u00e9\u20ac"},
      {"1253", "{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2}", "\u03b1\u03b2"},
      {"1254", "{\\rtf1\\ansi\\ansicpg1254 \\'f0}", "\u011f"},
      {"1255", "{\\rtf1\\ansi\\ansicpg1255 \\'e0\\'e1}", "\u05d0\u05d1"},
      {"1256", "{\\rtf1\\ansi\\ansicpg1256 \\'c7}", "\u0627"},
      {"1257", "{\\rtf1\\ansi\\ansicpg1257 \\'e0}", "\u0105"},
      {"1258", "{\\rtf1\\ansi\\ansicpg1258 \\'d0}", "\u0110"},
      {"874", "{\\rtf1\\ansi\\ansicpg874 \\'a1}", "\u0e01"},
      {"932, two bytes a character", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2a}",
       "\u3042\u3044a"},
      {"932, an ASCII byte ends a character", "{\\rtf1\\ansi\\ansicpg932 \\'83\\'5c!}", "\u30bd!"},
      {"936", "{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3}", "\u4f60"},
      {"949", "{\\rtf1\\ansi\\ansicpg949 \\'b0\\'a1}", "\uac00"},
      {"950", "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}", "\u4e2d"},
      {"an unknown code page is read as 1252", "{\\rtf1\\ansi\\ansicpg437 \\'e9}", "\u00e9"},
      {"a character cut short by a control word or the end",
       "{\\rtf1\\ansi\\ansicpg932 \\'82\\par a\\'82", "\ufffd\na\ufffd"},
      {"a byte that is no character of the code page", "{\\rtf1\\ansi\\ansicpg1253 \\'aa\\'e1}",
       "\ufffd\u03b1"},
      {"a font's character set before the document's code page, which the others take",
       "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial "
       "Cyr;}{\\f2\\fcharset2 Symbol;}{\\f3 Plain;}}\\f0\\'cf\\f1\\'cf\\f2\\'cf\\f3\\'cf\\f9\\'cf}",
       "\u00cf\u041f\u041f\u041f\u00cf"}, // the last in the default font, f0
      {"a font's name in its character set",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Mincho;}}\\f0\\'82\\'a0}",
       "\u3042"},
  };
  // In the case with several fonts the byte CF shows which code page won: character set 0 gives
  // U+00CF and 204 gives U+041F. Set 2 and a font without one fall back to the document's 1251,
  // and the unknown \f9 to the default font f0.
  for (const CodePageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RichPlainText(ReadRichText(c.rtf)), c.text) << c.rtf;
  }
  // The Japanese font keeps its full-width name.
  const Runs runs = ReadRichText(cases[std::size(cases) - 1].rtf);
  // These are the runs of the last row of the table, so the row with the Japanese font has to stay
  // last. The check also guards the index below.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].FontName.str(), "\uff2d\uff33 Mincho");
}

// Equal names are not enough: the addresses are compared, so runs in the same font must refer to
// one stored string. The fonts alternate, which shows that the sharing also holds between runs
// that are not neighbours.
TEST(RichText, RunsInOneFontShareOneCopyOfItsName) {
  const Runs runs = ReadRichText(
      "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}\\f0 a\\f1 b\\f0 c\\f1 d}");
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].FontName.str(), "Liberation Serif");
  EXPECT_EQ(runs[1].FontName.str(), "Liberation Sans");
  EXPECT_EQ(&runs[0].FontName.str(), &runs[2].FontName.str());
  EXPECT_EQ(&runs[1].FontName.str(), &runs[3].FontName.str());
}

// Escaped text is meant to be set into a larger document, so it must read back the same under any
// code page there. Braces and backslashes come back as text and not as RTF, and a byte that is not
// UTF-8 comes back as U+FFFD.
TEST(RichText, EscapedTextReadsBackAsItWas) {
  const struct {
    std::string text, read;
  } cases[] = {
      {"VELMOR", "VELMOR"},
      {"M\u00fcller \u20ac", "M\u00fcller \u20ac"},
      {"\u03a9mega", "\u03a9mega"},
      {"\u65e5\u672c", "\u65e5\u672c"},
      {"A{B}C\\par D\\", "A{B}C\\par D\\"},
      {"\U0001F600 \uffff", "\U0001F600 \uffff"},
      {"tab\tand line\n", "tab\tand line\n"},
      {"bad \xff byte", "bad \ufffd byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string escaped = RichTextEscape(c.text);
    // Tabs and line breaks lie below 0x20, so they too must have been turned into escapes. Where
    // char is signed, bytes from 0x80 up are negative and fail the first comparison.
    for (char byte : escaped)
      ASSERT_TRUE(byte >= 0x20 && byte < 0x7F) << escaped; // plain ASCII, whatever the code page
    EXPECT_EQ(RichPlainText(ReadRichText("{\\rtf1\\ansi\\ansicpg1251\\uc1 " + escaped + "}")),
              c.read);
  }
}

// Broken input never counts as an error: the reader returns the runs it has up to that point. In
// "\'zzb\'4z" the characters that are not hexadecimal digits stay as text, giving "zzbz", while
// the valid digit 4 is dropped.
TEST(RichText, BadInputShowsWhatCouldBeRead) {
  // Far more groups than the reader keeps. The text inside and after them must still come out, so
  // closing braces have to be matched even for groups whose formatting was not kept; otherwise the
  // 300 closing braces of the last case would end the bold group before "y".
  const std::string deep(100000, '{'), deepEnd(100000, '}');
  const Case cases[] = {
      {"groups never closed", "{\\rtf1 a{\\b b", {Plain("a"), Plain("b", 12, true)}},
      {"stray braces before and text after the document", "}}{\\rtf1 a}}b", {Plain("a")}},
      {"an escape cut off after one digit", "{\\rtf1 a\\'4", {Plain("a")}},
      {"an escape cut off at once", "{\\rtf1 a\\'", {Plain("a")}},
      {"a backslash at the very end", "{\\rtf1 a\\", {Plain("a")}},
      {"an escape that is not hexadecimal", "{\\rtf1 a\\'zzb\\'4z}", {Plain("azzbz")}},
      {"numbers far too large",
       "{\\rtf1\\cf99999999999999999999 a\\u99999999999?b\\fs99999999999 c\\fs-7 d\\uc99999999999 "
       "\\u65 ef}",
       {Plain("a\ufffdb"), Plain("c", 1638), Plain("dA", 1)}},
      {"a font name far too long",
       "{\\rtf1{\\fonttbl{\\f0 " + std::string(1000, 'N') + ";}}x}",
       {Plain("x", 12, false, clWindowText, std::string(64, 'N'))}},
      {"nesting far deeper than the reader keeps",
       "{\\rtf1 " + deep + "deep" + deepEnd + " after}",
       {Plain("deep after")}},
      {"formatting outside the kept depth comes back when the deep groups close",
       "{\\rtf1 {\\b " + std::string(300, '{') + "x" + std::string(300, '}') + "y}z}",
       {Plain("xy", 12, true), Plain("z")}},
  };
  for (const Case& c : cases)
    ExpectRuns(c);
}

TEST(RichText, DamagedHelpTextNeverGivesBrokenText) {
  // Random cuts and byte changes of real input: each read ends, and its text is valid UTF-8.
  const std::string help = HelpRtf(true, true);
  // The fixed seed makes every run of the test try the same inputs, so a failure can be repeated.
  std::mt19937 random(20240601);
  for (int round = 0; round < 2000; ++round) {
    // The + 1 lets the length go from 0 up to the full size, so both empty and uncut text can come
    // up.
    std::string damaged = help.substr(0, random() % (help.size() + 1));
    // Between 0 and 7 bytes are changed. The check for empty text keeps the modulo below from
    // dividing by zero.
    for (int k = random() % 8; k > 0 && !damaged.empty(); --k)
      damaged[random() % damaged.size()] = char(random() % 256);
    for (const TRichRun& run : ReadRichText(damaged)) {
      // The damaged input is printed on failure, and the test stops there rather than report the
      // same fault for many rounds.
      ASSERT_TRUE(ValidUtf8(run.Text)) << damaged;
      ASSERT_TRUE(ValidUtf8(run.FontName)) << damaged;
      // A read may give no runs at all, but a run it does give must hold text.
      ASSERT_FALSE(run.Text.empty());
    }
  }
}

} // namespace jumpersetup
