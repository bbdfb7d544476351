// The main window worked over and over through the platform's own paths: the pointer onto a
// circle and off again, a click on it, Next, Previous, Done, the Settings menu and the Help
// menu with the windows it shows. Every cycle must do what the user sees, and after the first
// cycles nothing may pile up: the components, forms and toolkit widgets stay as many as they
// were. Resident memory is printed, not judged (machines differ).
//
// SOAK_CYCLES=10000 runs the long soak by hand; a few hundred cycles run among the tests.
#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/template.h"
#include "platform/application.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace {

int Cycles() {
  const char* asked = std::getenv("SOAK_CYCLES");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 300;
}

int ComponentsUnder(const TComponent* c) {
  int n = c->ComponentCount();
  for (int i = 0; i < c->ComponentCount(); ++i)
    n += ComponentsUnder(c->Components(i));
  return n;
}

struct TCounts {
  int Components, Forms, Widgets;
  friend bool operator==(const TCounts&, const TCounts&) = default;
};

TCounts Count() {
  return {ComponentsUnder(Application), Screen->FormCount(),
          int(QApplication::allWidgets().size())};
}

std::string Show(const TCounts& c) {
  return std::to_string(c.Components) + " components, " + std::to_string(c.Forms) + " forms, " +
         std::to_string(c.Widgets) + " widgets";
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TForm* ShownForm(const std::string& caption) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Caption() == caption && Screen->Forms(i)->Visible())
      return Screen->Forms(i);
  return nullptr;
}

// The three options: a circle of each, its popup's caption and its Settings item.
struct TOption {
  TBoardHighlight* Circle;
  std::string Caption;
};

class TSoak {
public:
  TSoak() {
    Screen->SetSizeOverride(1280, 800);
    SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
    Application->SetMessageBoxFunc([this](const std::string& text, const std::string&, unsigned) {
      FError = "a message box: " + text;
      return IDOK;
    });
    Application->CreateForm(MainForm);
    FForm = MainForm;
    FForm->Show();
    // The first paint enters the groups in the menu; the supporter's windows come at the first
    // idle moment and the help window at its first tick.
    RunLoopUntil([&] {
      return FForm->BoardImage1->Painted() && FForm->SetSup->FHelpForm &&
             FForm->SetSup->FHelpForm->Visible();
    });
    FOptions = {{FForm->TermoutHighlight0, "Output Termination"},
                {FForm->TerminHighlight0, "Input Termination"},
                {FForm->ClockHighlight, "Clock Rate"}};
  }
  ~TSoak() {
    delete FForm;
    MainForm = nullptr;
    Application->SetMessageBoxFunc({});
    SetCursorPosProvider({});
    Screen->SetSizeOverride(0, 0);
  }
  bool Ready() const { return FForm->BoardImage1->Painted() && FForm->SetSup->FHelpForm; }

  // One round over option `n % 3`; the first thing that did not happen, or nothing.
  std::string Cycle(int n) {
    const TOption& option = FOptions[size_t(n) % FOptions.size()];
    const TOption& next = FOptions[(size_t(n) + 1) % FOptions.size()];
    TBoardImage* board = FForm->BoardImage1;
    TBoardHighlight* circle = option.Circle;
    const TPoint on{circle->Left() + circle->Width() / 2, circle->Top() + circle->Height() / 2};
    const TPoint off{board->Width() - 2, board->Height() - 2};
    TMenuItem* item = SettingsItem(circle->Title());
    if (!item) return "no Settings item for " + option.Caption;

    // The pointer onto the circle and off: the popup opens and closes again.
    board->WindowMouseMove(on);
    TForm* popup = ShownForm(option.Caption);
    if (!popup) return "hovering opened no popup";
    board->WindowMouseMove(off);
    Settle();
    if (ShownForm(option.Caption)) return "leaving the circle left the popup open";
    // Onto it again and a click: pinned, it stays when the pointer leaves.
    board->WindowMouseMove(on);
    board->WindowMouseDown(mbLeft, on);
    board->WindowMouseUp(mbLeft, on);
    board->WindowMouseMove(off);
    Settle();
    if (!ShownForm(option.Caption) || !item->Checked()) return "the click did not pin the popup";
    // Next and Previous walk over to the neighbour and back.
    Button(popup, "NextButton")->Click();
    Settle();
    TForm* neighbour = ShownForm(next.Caption);
    if (!neighbour || ShownForm(option.Caption)) return "Next did not go on to " + next.Caption;
    Button(neighbour, "PreviousButton")->Click();
    Settle();
    if (!ShownForm(option.Caption) || ShownForm(next.Caption)) return "Previous did not come back";
    // Done closes it and takes the check mark away.
    Button(popup, "DoneButton")->Click();
    Settle();
    if (ShownForm(option.Caption) || item->Checked()) return "Done did not close the popup";
    // The Settings item opens it pinned and, checked, closes it.
    item->Click();
    Settle();
    if (!ShownForm(option.Caption) || !item->Checked()) return "the menu did not open the popup";
    item->Click();
    Settle();
    if (ShownForm(option.Caption) || item->Checked()) return "the menu did not close the popup";
    // Help shows the instructions, whose Start opens the first option; the support window shows
    // and closes.
    FForm->Howtousethisprogram1->Click();
    THelpForm* help = FForm->SetSup->FHelpForm;
    if (!help->Visible()) return "Help did not show the instructions";
    help->StartButton->Click();
    Settle();
    TForm* first = ShownForm(FOptions[0].Caption);
    if (help->Visible() || !first) return "Start did not open the first option";
    Button(first, "DoneButton")->Click();
    FForm->TechnicalSupport1->Click();
    TTechForm* tech = FForm->SetSup->FTechForm;
    if (!tech->Visible()) return "Help did not show the support window";
    tech->CloseButton->Click();
    Settle();
    if (tech->Visible() || ShownForm(FOptions[0].Caption)) return "a window stayed open";
    return FError;
  }

private:
  TMenuItem* SettingsItem(const std::string& title) const {
    TMenuItem* root = FForm->MainMenu1->Items();
    for (int i = 0; i < root->Count(); ++i)
      for (int j = 0; root->Items(i)->Caption() == "&Settings" && j < root->Items(i)->Count(); ++j)
        if (root->Items(i)->Items(j)->Caption() == title) return root->Items(i)->Items(j);
    return nullptr;
  }
  static TButton* Button(TForm* form, const std::string& name) {
    return dynamic_cast<TButton*>(form->FindComponent(name));
  }
  // Whatever the steps queued (posted messages, deferred deletes) is handled before the next.
  static void Settle() { RunLoopFor(0); }

  TMainForm* FForm = nullptr;
  std::vector<TOption> FOptions;
  std::string FError;
};

} // namespace

TEST(Soak, CyclesOfUseLeaveNoComponentFormOrWidgetBehind) {
  const int cycles = Cycles();
  const int warmUp = std::min(100, cycles / 3);
  TSoak soak;
  ASSERT_TRUE(soak.Ready());
  TCounts before{};
  long residentBefore = 0;
  for (int n = 0; n < cycles; ++n) {
    const std::string failed = soak.Cycle(n);
    ASSERT_EQ(failed, "") << "cycle " << n;
    if (n + 1 == warmUp) {
      before = Count();
      residentBefore = ResidentKiB();
    }
  }
  const TCounts after = Count();
  EXPECT_EQ(after, before) << "after " << warmUp << " cycles: " << Show(before) << "; after "
                           << cycles << ": " << Show(after);
  const long residentAfter = ResidentKiB();
  std::printf(
      "soak: %d cycles; %s; resident %ld KiB after %d cycles, %ld KiB after %d (%+.2f %%)\n",
      cycles, Show(after).c_str(), residentBefore, warmUp, residentAfter, cycles,
      100.0 * double(residentAfter - residentBefore) / double(residentBefore));
}

} // namespace jumpersetup
