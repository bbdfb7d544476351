#include "platform/guard.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/utf8.h"

namespace jumpersetup {

namespace {
TExceptionReporter& Reporter() {
  // Never destroyed: reports may come during static teardown.
  static auto* reporter = new TExceptionReporter;
  return *reporter;
}
} // namespace

void SetExceptionReporter(TExceptionReporter reporter) {
  Reporter() = std::move(reporter);
}

void ReportException(TObject* sender, std::exception_ptr error) {
  if (Reporter()) {
    try {
      Reporter()(sender, error);
      return;
    } catch (...) {
      // A failing reporter must not take the program down; fall through to stderr.
    }
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", PrintableText(e.what()).c_str());
  } catch (...) {
    std::fprintf(stderr, "unknown error\n");
  }
}

} // namespace jumpersetup
