// A small host of the setup supporter, built in code: three status lists, a gauge that a run
// hides, and a run button. Start begins a run over four channels that all report failure, and the
// button reads Stop until the run ends. Every tick and every click of the button is reported on
// standard output, the click with the caption the button had. Given a file name, the demo also
// starts a run by itself once that file appears, with no click: the way to have it begin while
// another program's window is active.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/custom_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace {

void Report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class TCalibrationDemo : public TForm {
  T_CLASS(TCalibrationDemo)
public:
  explicit TCalibrationDemo(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Calibration demo");
    SetBounds(100, 100, 420, 160);
    for (int i = 0; i < 3; ++i) {
      Lists[i] = new TComboBox(this);
      Lists[i]->SetBounds(10, 10 + 30 * i, 250, 21);
      Lists[i]->SetParent(this);
      Lists[i]->Items().SetItems(std::vector<std::string>(4, "waiting"));
    }
    Gauge = new TPanel(this);
    Gauge->SetCaption("Gauge");
    Gauge->SetBounds(280, 50, 120, 50);
    Gauge->SetParent(this);
    RunButton = new TButton(this);
    RunButton->SetCaption("Start");
    RunButton->SetBounds(280, 10, 120, 25);
    RunButton->SetParent(this);
    RunButton->OnClick = [this](TObject*) { StartClick(); };

    Sup = new TSetupSupporter(this);
    Sup->SetChannels(4);
    Sup->SetOnBeginCalib([](TObject*) { Report("tick"); });
    Sup->OnGetCalibString = [](TObject*, uint8_t, bool&) { return std::string("no signal"); };
    Sup->OnStartButtonClick = [this](TObject*) { StartClick(); };
  }

  // Starts a run once `path` exists, looked for every 100 ms.
  void StartWhenFileAppears(const std::string& path) {
    FTrigger = path;
    FWatch = AllocateHWnd([this](TMessage& m) {
      if (m.Msg != WM_TIMER || access(FTrigger.c_str(), F_OK) != 0) return;
      KillTimer(FWatch, 1);
      StartClick();
    });
    SetTimer(FWatch, 1, 100);
  }
  ~TCalibrationDemo() override {
    if (FWatch) DeallocateHWnd(FWatch);
  }

private:
  void StartClick() {
    Report("clicked " + RunButton->Caption());
    RunButton->SetCaption("Stop");
    RunButton->OnClick = [this](TObject*) {
      Report("clicked " + RunButton->Caption());
      Sup->RestoreButtons();
    };
    Sup->StartCalibration({{&Lists[0], &RunButton, &Gauge, 0},
                           {&Lists[1], nullptr, nullptr, 0},
                           {&Lists[2], nullptr, nullptr, 0}});
  }

  TComboBox* Lists[3] = {};
  TControl* Gauge = nullptr;
  TButton* RunButton = nullptr;
  TSetupSupporter* Sup = nullptr;
  std::string FTrigger;
  HWND FWatch = nullptr;
};

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  Application->Initialize();
  TCalibrationDemo* form = nullptr;
  Application->CreateForm(form);
  if (argc > 1) form->StartWhenFileAppears(argv[1]);
  Application->Run();
  DoneApplication();
  return 0;
}
