#pragma once
// Every call from the window system into our code runs guarded: an escaping exception is handed
// to the application's exception handler and never unwinds through the toolkit.

#include <exception>
#include <functional>

namespace jumpersetup {

class TObject;

using TExceptionReporter = std::function<void(TObject* sender, std::exception_ptr error)>;
void SetExceptionReporter(TExceptionReporter reporter);
void ReportException(TObject* sender, std::exception_ptr error);

template <class F> void Guarded(TObject* sender, F&& body) noexcept {
  try {
    body();
  } catch (...) {
    ReportException(sender, std::current_exception());
  }
}

} // namespace jumpersetup
