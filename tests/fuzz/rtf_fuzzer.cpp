// The rich-text reader against any bytes: it never throws, gives valid UTF-8, joins adjacent
// text in the same look into one run, and gives no more text than the input can stand for (no
// byte or escape becomes more than three bytes of UTF-8), so its work grows with the input alone.
// libFuzzer's time limit per input (scripts/fuzz) catches a reader that loops or slows down.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rich_text.h"

namespace jumpersetup {

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t code = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TRichRun> runs = ReadRichText(data, size);
  if (RichPlainText(runs).size() > 3 * size) Finding("more text than the input stands for");
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!ValidUtf8(runs[i].Text) || !ValidUtf8(runs[i].FontName))
      Finding("a run is not valid UTF-8");
    if (i > 0) {
      TRichRun look = runs[i - 1];
      look.Text = runs[i].Text;
      if (look == runs[i]) Finding("two adjacent runs share one look");
    }
  }
  return 0;
}

} // namespace jumpersetup
