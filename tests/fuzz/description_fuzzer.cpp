// The description reader against any text: it either builds the components or raises EReadError,
// and the reader that goes on after faults finds the same first fault, or none.
// What it builds, the writer stores as a description that reads again and writes the same, or
// refuses with EWriteError (a component no description can name, a number no text can hold).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/streaming.h"
#include "platform/sysutils.h"
#include "setupctrls/setupctrls.h"

namespace jumpersetup {

namespace {

// A root with published handlers, so that events are bound (and fired) too.
class TFuzzForm : public TForm {
  T_CLASS(TFuzzForm)
public:
  using TForm::TForm;
  void Handler(TObject* sender) { Senders += sender ? 1 : 0; }
  int Senders = 0;
};

void Register() {
  RegisterSetupCtrls();
  using F = Published<TFuzzForm>;
  TClassRegistry::Instance().Register(
      {"TFuzzForm",
       "TForm",
       {},
       {},
       {F::Method("Handler", &TFuzzForm::Handler), F::Method("FormCreate", &TFuzzForm::Handler)}});
}

std::string ReadAndWrite(const std::string& text) {
  auto form = std::make_unique<TFuzzForm>(nullptr);
  ReadComponent(form.get(), text);
  form->DoCreate();
  return WriteComponent(form.get());
}

// The reader that goes on after faults: its first fault as the other reader words it, or
// nothing when there is none. It keeps to the most faults asked and leaves nothing behind.
std::string FirstFault(const std::string& text) {
  auto form = std::make_unique<TFuzzForm>(nullptr);
  const std::vector<TReadFault> faults = ReadComponentFaults(form.get(), text, {}, 5);
  if (faults.size() > 5 || (!faults.empty() && form->ComponentCount() != 0)) {
    std::fprintf(stderr, "%zu faults, %d components left\n", faults.size(), form->ComponentCount());
    std::abort();
  }
  if (faults.empty()) return {};
  return "line " + std::to_string(faults[0].Line) + ", column " + std::to_string(faults[0].Column) +
         ": " + faults[0].Message;
}

// Both readers find the same first fault, or none. The refusal came through what(), which ends
// at a NUL byte the message may quote: the other is cut there too.
void SameFirstFault(const std::string& text, const std::string& refusal) {
  const std::string first = FirstFault(text).c_str();
  if (first != refusal) {
    std::fprintf(stderr, "the readers disagree:\n  stopping: %s\n  going on: %s\n", refusal.c_str(),
                 first.c_str());
    std::abort();
  }
}

// Any exception but a refusal of the first text is a finding: libFuzzer reports it as a crash.
void RoundTrip(const std::string& text) {
  std::string first;
  try {
    first = ReadAndWrite(text);
  } catch (const EReadError& e) {
    SameFirstFault(text, e.what());
    return;
  } catch (const EWriteError&) {
    SameFirstFault(text, "");
    return;
  }
  SameFirstFault(text, "");
  std::string second = ReadAndWrite(first);
  if (second != first) {
    std::fprintf(stderr, "the round trip changed the description:\n--- first\n%s--- second\n%s",
                 first.c_str(), second.c_str());
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application->Initialize();
  Register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoundTrip(std::string(reinterpret_cast<const char*>(data), size));
  // Whatever the windows left queued is handled before the next input.
  Application->ProcessMessages();
  return 0;
}

} // namespace jumpersetup
