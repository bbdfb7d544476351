// The rich-text reader against a raw memcpy of its input. Each input at two sizes shows that the
// reader's time grows with the input and no faster: bytes_per_second stays about the same.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/against_memcpy.h"
#include "platform/rich_text.h"

namespace jumpersetup {

namespace {

std::string Repeat(const std::string& piece, size_t bytes) {
  std::string out;
  while (out.size() < bytes)
    out += piece;
  return out;
}

// Roughly the help window's text: every kind of run it has.
std::string HelpLike(size_t bytes) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss "
         "Verdana;}}{\\colortbl\\red64\\green64\\blue64;"
         "\\red255\\green255\\blue64;}\\f0\\fs32\\cf0{\\b Title}\\par\\par\\fs24 " +
         Repeat("Plain words in a sentence, {\\cf1\\b Yellow circles} and \\emdash  more.\\par\r\n",
                bytes) +
         "}";
}

std::string Input(int kind, size_t bytes) {
  switch (kind) {
  case 0:
    return HelpLike(bytes);
  case 1:
    return "{\\rtf1 " + std::string(bytes / 2, '{') + "x" + std::string(bytes / 2, '}');
  case 2:
    return "{\\rtf1 " + Repeat("\\b x\\b0 y", bytes) + "}";
  case 3:
    return "{\\rtf1\\uc1 " + Repeat("\\u8212?\\'e9", bytes) + "}";
  case 4:
    return "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}" +
           Repeat("\\f0 ab\\f1 cd", bytes) + "}";
  default:
    return "{\\rtf1\\ansi\\ansicpg1251 " + Repeat("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 ", bytes) + "}";
  }
}

void BM_ReadRichText(benchmark::State& state) {
  const std::string rtf = Input(int(state.range(0)), size_t(state.range(1)));
  AgainstMemcpy(state, rtf.size(), [&] { benchmark::DoNotOptimize(ReadRichText(rtf)); });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
// Kinds: 0 help-like text, 1 deep nesting, 2 a run per character, 3 escapes only, 4 a font
// change every few bytes, 5 text in a code page read through iconv.
BENCHMARK(BM_ReadRichText)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {64 << 10, 1 << 20}});

} // namespace

} // namespace jumpersetup

BENCHMARK_MAIN();
