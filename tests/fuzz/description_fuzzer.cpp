// The description reader against any text: it either builds the components or raises EReadError.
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
  TClassRegistry::Instance().Register({"TFuzzForm", "TForm", {}, {},
                                       {F::Method("Handler", &TFuzzForm::Handler),
                                        F::Method("FormCreate", &TFuzzForm::Handler)}});
}

std::string ReadAndWrite(const std::string& text) {
  auto form = std::make_unique<TFuzzForm>(nullptr);
  ReadComponent(form.get(), text);
  form->DoCreate();
  return WriteComponent(form.get());
}

// Any exception but a refusal of the first text is a finding: libFuzzer reports it as a crash.
void RoundTrip(const std::string& text) {
  std::string first;
  try {
    first = ReadAndWrite(text);
  } catch (const EReadError&) {
    return;
  } catch (const EWriteError&) {
    return;
  }
  std::string second = ReadAndWrite(first);
  if (second != first) {
    std::fprintf(stderr, "the round trip changed the description:\n--- first\n%s--- second\n%s", first.c_str(),
                 second.c_str());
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
