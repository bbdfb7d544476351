// A small host of the setup supporter, built in code: three status lists, a gauge that a run
// hides, and a run button. Start begins a run over four channels that all report failure, and the
// button reads Stop until the run ends. Every tick and every click of the button is reported on
// standard output, the click with the caption the button had.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/application.h"
#include "setupctrls/setup_supporter.h"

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
};

} // namespace

int main() {
  Application->Initialize();
  TCalibrationDemo* form = nullptr;
  Application->CreateForm(form);
  Application->Run();
  DoneApplication();
  return 0;
}
