/*
 * Drives a calibration run of the supporter on a form with real controls and checks what each
 * timer tick leaves behind in the lists, the buttons, the gauge and the timer. The fixture hands
 * its controls over through Table() and replaces the application's message box with a function
 * that records the moment and returns a chosen answer. A test starts the run, then sends the timer
 * message itself or lets the message loop deliver it. MakeHost must come first, as the other
 * helpers reach through `host` and `sup`. Calls() has to be compared before ButtonStates(), which
 * empties that log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/custom_panel.h"
#include "platform/sysutils.h"
#include "setupctrls/setup_supporter.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/setupctrls/setup_supporter_host.h"

namespace jumpersetup {

namespace {

// The flags add up: 0x30 for the warning icon, 0x10000 for foreground and 0x40000 for topmost make
// 0x50030. The retry box adds 0x5 for its two buttons and 0x100 to make the second one the
// default.
constexpr unsigned kWarningBox = 0x50030; // OK, warning, foreground, topmost
constexpr unsigned kRetryBox = 0x50135;   // Retry and Cancel, Cancel the default, likewise
const std::string kFailure = "Total A/D failure. The card may not be installed, or it may be "
                             "installed at a different base address.";
const std::string kUnassigned = "Error: calibration begun, but OnGetCalibString isn't assigned.";

// A message box as the supporter showed it, with what held while it was open.
struct TBox {
  std::string text, caption;
  unsigned flags;
  // Expected false in the supporter's own boxes: it suspends the run before it asks.
  bool calibrating;
  unsigned timer;           // the timer's period, 0 when off
  std::string firstCaption; // of the first run button
  // Compares every field, so one EXPECT_EQ on a vector of boxes checks their number, order, text
  // and the state they were shown in.
  bool operator==(const TBox&) const = default;
};

// A status line is "Channel N", a tab and the status: Lines("OK", 2) gives "Channel 0\tOK" and
// "Channel 1\tOK".
std::vector<std::string> Lines(const std::string& text, int channels) {
  std::vector<std::string> lines;
  for (int c = 0; c < channels; ++c)
    lines.push_back("Channel " + std::to_string(c) + "\t" + text);
  return lines;
}

// A host in the middle of a run: three status lists with an item per channel, two run buttons
// showing "Stop", and a gauge that runs hide. Message boxes are answered with `answer`.
struct CalibrationFixture : testing::Test {
  // The controls below are created with this host's form as their owner, so the raw pointers are
  // good only until the next reset; MakeHost sets them anew.
  std::unique_ptr<THostWindow> host;
  TSetupSupporter* sup = nullptr;
  TComboBox* lists[3] = {};
  TButton* buttons[2] = {};
  TControl* gauge = nullptr;
  TComboBox* noList = nullptr; // a variable that holds no control
  std::vector<TBox> boxes;
  // Unless a test sets it, the failure prompt is answered with Cancel and the run ends.
  int answer = IDCANCEL;

  void MakeHost(const std::string& supporterLines) {
    host.reset(); // the next host is to be the main window
    host = std::make_unique<THostWindow>(HostDescription(supporterLines));
    // `(*host)->` uses THostWindow's own arrow operator, while `host->Form` goes through the
    // unique_ptr to the window object.
    sup = (*host)->Sup;
    for (TComboBox*& list : lists) {
      list = new TComboBox(host->Form);
      list->SetParent(host->Form);
      // Eight items match the eight channels that a description without a Channels line asks for;
      // "waiting" marks a line that no tick has written.
      list->Items().SetItems(std::vector<std::string>(8, "waiting"));
    }
    for (TButton*& button : buttons) {
      button = new TButton(host->Form);
      button->SetParent(host->Form);
      button->SetCaption("Stop");
      button->OnClick = [this](TObject* s) { (*host)->StopClick(s); };
    }
    gauge = new TPanel(host->Form);
    gauge->SetParent(host->Form);
    Application->SetMessageBoxFunc(
        [this](const std::string& text, const std::string& caption, unsigned flags) {
          // The state is copied while the box is open, because the answer returned below decides
          // whether the timer and the buttons change again.
          boxes.push_back({text, caption, flags, sup->Calibrating(),
                           TimerInterval(sup->TimerWindow(), 1), buttons[0]->Caption()});
          return answer;
        });
  }
  // The entries hold addresses of the variables, not the controls. A null address means the entry
  // has no such control; the last entry has an address, but the variable behind it is null.
  std::vector<TCalibControls> Table() {
    return {{&lists[0], &buttons[0], &gauge, 0},
            {&lists[1], &buttons[1], nullptr, 0},
            {&lists[2], nullptr, nullptr, 7},
            {&noList, nullptr, nullptr, 0}};
  }
  // SendMessage returns only when the tick has been handled, message box included, so its effects
  // can be checked on the next line.
  void Tick() { SendMessage(sup->TimerWindow(), WM_TIMER, 1, 0); }
  unsigned Timer() const { return TimerInterval(sup->TimerWindow(), 1); }
  std::vector<std::string>& Calls() { return (*host)->Calls; }
  // The run buttons' captions, and what their handlers call.
  std::vector<std::string> ButtonStates() {
    std::vector<std::string> states;
    for (TButton* button : buttons) {
      // The log is emptied before each click, so its first entry is what this button's handler
      // called; "Start:none" means that the click reached no logged handler.
      Calls().clear();
      button->Click();
      states.push_back(button->Caption() + ":" + (Calls().empty() ? "none" : Calls()[0]));
    }
    Calls().clear();
    return states;
  }

  ~CalibrationFixture() override {
    // The host goes while the box function still works, since that function uses the fixture;
    // clearing it afterwards leaves no function behind that points to a destroyed fixture.
    host.reset();
    Application->SetMessageBoxFunc({});
  }
};

// Property lines of the supporter's description, indented as its members are, so a test can append
// more such as "    Channels = 4\n".
const std::string kEvents = "    OnBeginCalib = BeginCalib\n"
                            "    OnGetCalibString = CalibString\n"
                            "    OnStartButtonClick = StartClick\n";

// What one tick logs: ChannelCalls(2) is "begin", "channel 0", "channel 1".
std::vector<std::string> ChannelCalls(int channels) {
  std::vector<std::string> calls = {"begin"};
  for (int c = 0; c < channels; ++c)
    calls.push_back("channel " + std::to_string(c));
  return calls;
}

} // namespace

TEST_F(CalibrationFixture, AGoodTickAsksEveryChannelInOrderAndWritesEveryList) {
  MakeHost(kEvents);
  (*host)->ChannelGood = {false, false, false, true}; // one good channel spares the prompt
  (*host)->ChannelTexts = std::vector<std::string>(8, "OK");
  sup->StartCalibration(Table());
  EXPECT_EQ(Timer(), 100u);
  for (int tick = 0; tick < 2; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    // Clearing here shows that the second tick logs "begin" again: OnBeginCalib runs once per
    // tick, not once per run.
    Calls().clear();
    Tick();
    EXPECT_EQ(Calls(), ChannelCalls(8));
    for (TComboBox* list : lists)
      EXPECT_EQ(list->Items().Items(), Lines("OK", 8));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Timer(), 100u);
    EXPECT_FALSE(gauge->Visible());
  }
  EXPECT_EQ(ButtonStates(), (std::vector<std::string>{"Stop:stop", "Stop:stop"}));
}

TEST_F(CalibrationFixture, AllChannelsBadAsksTheUserWithTheTimerStopped) {
  const struct {
    int answer;
    bool running; // afterwards
    std::vector<std::string> buttons;
  } cases[] = {
      {IDRETRY, true, {"Stop:stop", "Stop:stop"}},
      {IDCANCEL, false, {"Start:start", "Start:start"}},
      {IDOK, false, {"Start:start", "Start:start"}}, // anything but Retry ends the run
  };
  // Each case gets a new host, as the run before it may have left the buttons on "Start".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    MakeHost(kEvents);
    boxes.clear();
    answer = c.answer;
    sup->StartCalibration(Table());
    Tick();
    EXPECT_EQ(Calls(), ChannelCalls(8));
    EXPECT_EQ(lists[2]->Items().Items(), Lines("bad", 8));
    // The recorded moment fixes the order of steps: run and timer are already off while the button
    // still reads "Stop", so the buttons change only after the answer.
    EXPECT_EQ(boxes,
              (std::vector<TBox>{{kFailure, "Total A/D failure", kRetryBox, false, 0, "Stop"}}));
    EXPECT_EQ(sup->Calibrating(), c.running);
    EXPECT_EQ(Timer(), c.running ? 100u : 0u);
    EXPECT_EQ(ButtonStates(), c.buttons);
  }
}

TEST_F(CalibrationFixture, RetryBringsTheNextTickFromTheTimer) {
  MakeHost(kEvents);
  answer = IDRETRY;
  sup->StartCalibration(Table());
  // The first box comes from the timer that StartCalibration set; a second can come only if Retry
  // switched the timer on again.
  ASSERT_TRUE(RunLoopUntil([&] { return boxes.size() == 2; }));
  answer = IDCANCEL;
  ASSERT_TRUE(RunLoopUntil([&] { return boxes.size() == 3; }));
  // Long enough for two more periods of 100, so a timer that survived Cancel would bring a fourth
  // box.
  RunLoopFor(250);
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(Timer(), 0u);
  EXPECT_EQ(buttons[1]->Caption(), "Start");
}

TEST_F(CalibrationFixture, TheEdgesOfARun) {
  // `calls` and `boxes` are what a single tick produces; the rest is the state after it. The gauge
  // stays hidden after a cancelled prompt, even with no channels. It is visible when the status
  // handler is missing and when the table never named it.
  const struct {
    const char* what;
    std::string lines;
    bool table;
    std::vector<std::string> calls;
    std::vector<TBox> boxes;
    std::vector<std::string> buttons;
    std::vector<std::string> firstList;
    bool gaugeShown;
  } cases[] = {
      {"no channels",
       kEvents + "    Channels = 0\n",
       true,
       {"begin"},
       {{kFailure, "Total A/D failure", kRetryBox, false, 0, "Stop"}},
       {"Start:start", "Start:start"},
       std::vector<std::string>(8, "waiting"),
       false},
      {"no status handler",
       "    OnBeginCalib = BeginCalib\n    OnStartButtonClick = StartClick\n",
       true,
       {"begin"},
       {{kUnassigned, "OnGetCalibString Not Assigned", kWarningBox, false, 0, "Stop"}},
       {"Start:start", "Start:start"},
       std::vector<std::string>(8, "waiting"),
       true},
      {"buttons left alone",
       kEvents + "    ChangeButtons = False\n",
       true,
       ChannelCalls(8),
       {{kFailure, "Total A/D failure", kRetryBox, false, 0, "Stop"}},
       {"Stop:stop", "Stop:stop"},
       Lines("bad", 8),
       false},
      {"no start handler: the buttons' handler is cleared",
       "    OnGetCalibString = CalibString\n    Channels = 2\n",
       true,
       {"channel 0", "channel 1"},
       {{kFailure, "Total A/D failure", kRetryBox, false, 0, "Stop"}},
       {"Start:none", "Start:none"},
       {"Channel 0\tbad", "Channel 1\tbad", "waiting", "waiting", "waiting", "waiting", "waiting",
        "waiting"},
       false},
      {"an empty table",
       kEvents,
       false,
       ChannelCalls(8),
       {{kFailure, "Total A/D failure", kRetryBox, false, 0, "Stop"}},
       {"Stop:stop", "Stop:stop"},
       std::vector<std::string>(8, "waiting"),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeHost(c.lines);
    boxes.clear();
    // With no entries the channels are still asked and the prompt still comes, but no control
    // changes.
    sup->StartCalibration(c.table ? Table() : std::vector<TCalibControls>{});
    Tick();
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_FALSE(sup->Calibrating());
    EXPECT_EQ(Timer(), 0u);
    EXPECT_EQ(ButtonStates(), c.buttons);
    EXPECT_EQ(lists[0]->Items().Items(), c.firstList);
    EXPECT_EQ(gauge->Visible(), c.gaugeShown);
  }
}

TEST_F(CalibrationFixture, AShortStatusListIsFilledUpToTheChannelAndNothingBeyondIsTouched) {
  MakeHost(kEvents + "    Channels = 4\n");
  lists[0]->Items().Clear();
  lists[1]->Items().SetItems({"a", "b"});
  lists[2]->Items().SetItems({"a", "b", "c", "d", "e", "f"});
  sup->StartCalibration(Table());
  // Called directly, before any tick: the empty list gets two empty lines so that channel 2 lands
  // at index 2, and the six-item list has its "c" replaced.
  sup->ShowChannelStatus(2, "late");
  EXPECT_EQ(lists[0]->Items().Items(), (std::vector<std::string>{"", "", "Channel 2\tlate"}));
  EXPECT_EQ(lists[1]->Items().Items(), (std::vector<std::string>{"a", "b", "Channel 2\tlate"}));
  Tick();
  EXPECT_EQ(lists[0]->Items().Items(), Lines("bad", 4));
  EXPECT_EQ(lists[1]->Items().Items(), Lines("bad", 4));
  std::vector<std::string> longer = Lines("bad", 4);
  // Indexes 4 and 5 lie beyond the four channels, so they keep their text.
  longer.insert(longer.end(), {"e", "f"});
  EXPECT_EQ(lists[2]->Items().Items(), longer);
  // The highest channel an 8-bit count allows.
  sup->ShowChannelStatus(254, "last");
  // Channel 254 sits at index 254, so the list has grown from 4 items to 255.
  EXPECT_EQ(lists[0]->Items().Count(), 255);
  EXPECT_EQ(lists[0]->Items()[254], "Channel 254\tlast");
}

TEST_F(CalibrationFixture, AFailingHostEventIsReportedAndTheRunGoesOn) {
  MakeHost("    OnGetCalibString = CalibString\n");
  sup->OnGetCalibString = [](TObject*, uint8_t, bool&) -> std::string {
    throw Exception("no A/D converter");
  };
  sup->StartCalibration(Table());
  Tick();
  // Exactly one box: the exception leaves the tick before the "Total A/D failure" prompt, although
  // no channel was good.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "no A/D converter");
  EXPECT_TRUE(sup->Calibrating());
  EXPECT_EQ(Timer(), 100u);
}

TEST_F(CalibrationFixture, AHostStartsARunAndEndsItWithRestoreButtons) {
  MakeHost(kEvents);
  EXPECT_EQ(Timer(), 0u);
  sup->StartCalibration(Table());
  EXPECT_TRUE(sup->Calibrating());
  EXPECT_EQ(Timer(), 100u);
  // Ends the run as well as resetting the buttons: the timer stops and the start handler comes
  // back.
  sup->RestoreButtons();
  EXPECT_FALSE(sup->Calibrating());
  EXPECT_EQ(Timer(), 0u);
  EXPECT_EQ(ButtonStates(), (std::vector<std::string>{"Start:start", "Start:start"}));

  // The table is walked with an 8-bit index: one entry more is refused, and the run stays off.
  EXPECT_NO_THROW(sup->StartCalibration(std::vector<TCalibControls>(256)));
  // Ends the run with 256 entries, whose indexes 0 to 255 fit; otherwise the last check would see
  // that run still on.
  sup->RestoreButtons();
  EXPECT_THROW(sup->StartCalibration(std::vector<TCalibControls>(257)), EComponentError);
  EXPECT_FALSE(sup->Calibrating());
}

TEST_F(CalibrationFixture, AStopButtonThatEndsTheRunHasItsCapturesUntilItReturns) {
  MakeHost("    OnGetCalibString = CalibString\n"); // no start handler: the button gets none back
  sup->StartCalibration(Table());
  // Long enough to live on the heap: a handler destroyed while it runs reads freed memory.
  const std::string word(64, 's');
  std::string said;
  // `word` is copied into the handler, so reading it after RestoreButtons shows that the handler
  // is still alive; `said` is a reference, so the result outlasts it.
  buttons[0]->OnClick = [this, &said, word](TObject*) {
    sup->RestoreButtons(); // replaces this very handler
    said = word;
  };
  buttons[0]->Click();
  EXPECT_EQ(said, word);
  EXPECT_FALSE(buttons[0]->OnClick);
  EXPECT_EQ(buttons[0]->Caption(), "Start");
  EXPECT_FALSE(sup->Calibrating());
}

} // namespace jumpersetup
