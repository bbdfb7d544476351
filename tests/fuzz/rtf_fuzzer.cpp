// The rich-text reader against any bytes: it never throws, gives valid UTF-8, and joins
// adjacent text in the same look into one run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rich_text.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TRichRun> runs = ReadRichText(data, size);
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!ValidUtf8(runs[i].Text) || !ValidUtf8(runs[i].FontName)) Finding("a run is not valid UTF-8");
    if (i > 0) {
      TRichRun look = runs[i - 1];
      look.Text = runs[i].Text;
      if (look == runs[i]) Finding("two adjacent runs share one look");
    }
  }
  return 0;
}
