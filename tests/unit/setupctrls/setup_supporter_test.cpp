/*
 * Exercises the setup supporter through small host forms built from text descriptions, from
 * reading and writing its properties to the windows its set-up leaves behind. The shared fixture
 * replaces the message boxes and the card driver library, so a case picks what the library reports
 * by assigning gDriver before the set-up runs. Cases about properties read a bare TSupportHost,
 * while those that carry out the set-up use THostWindow, because InitSupport raises an error
 * without an application main window. The set-up is started either by a direct InitSupport call or
 * by handing AppIdleHandler to Application->OnIdle and running the loop; a later timer tick ends
 * the start-up by showing the help window.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/llvmrwdm.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "setupctrls/setup_supporter.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/setupctrls/setup_supporter_host.h"

namespace jumpersetup {

namespace {

// Stands in for the card driver library: present or not, with or without its card count.
struct TFakeDriver {
  // When false, the loader returns a null module, as on a machine without the library.
  bool present = true;
  // Zero and negative counts are legal values here and differ from an empty optional, which makes
  // the symbol lookup fail instead.
  std::optional<int32_t> cards; // none: the library lacks GetNumCards
};
// Shared by the loader, the symbol lookup and FakeGetNumCards. Its address also serves as the
// module handle, which only has to be non-null.
TFakeDriver gDriver;
// Reads the count at call time, so a case can change gDriver between listings. It needs cards to
// hold a value; the lookup hands this function out only while that is so.
int32_t FakeGetNumCards() {
  return *gDriver.cards;
}

// Every case starts from a machine without the library, as a fresh program does; message boxes
// are recorded, not shown.
struct DriverFixture : testing::Test {
  // Texts in the order they were reported. An empty list at the end of a case shows that no error
  // reached the user.
  std::vector<std::string> boxes;
  // The hooks set here belong to the whole process, not to this object, so the destructor has to
  // take them back.
  DriverFixture() {
    Application->SetMessageBoxFunc([this](const std::string& text, const std::string&, unsigned) {
      boxes.push_back(text);
      // Answering at once lets the code that reported the error go on, so the run loop is not held
      // up by a box that waits for a click.
      return IDOK;
    });
    gDriver = {false, std::nullopt};
    // The bound pointer outlives a test, so it is cleared together with the loader; otherwise a
    // count bound by an earlier case could still be called.
    LLVMRWDM::GetNumCards = nullptr;
    LLVMRWDM::SetDriverLoader(
        [](const std::string&) { return gDriver.present ? HMODULE(&gDriver) : nullptr; },
        [](HMODULE, const std::string& name) -> void* {
          // Never all names: the binding stays partial and asks again at every listing.
          if (name == "GetNumCards" && gDriver.cards)
            return reinterpret_cast<void*>(&FakeGetNumCards);
          return nullptr;
        });
  }
  // The message box function captures this fixture, and timer filters and idle handlers set by a
  // test can refer to its locals, which are already gone here. Clearing them keeps the next test
  // from calling into dead objects or inheriting a screen size.
  ~DriverFixture() override {
    LLVMRWDM::SetDriverLoader({}, {});
    LLVMRWDM::GetNumCards = nullptr;
    Screen->SetSizeOverride(0, 0);
    SetTimerFilter({});
    Application->SetMessageBoxFunc({});
    Application->OnIdle = nullptr;
  }
};

using SupporterTest = DriverFixture;

// Gives null until the set-up has made the title label, so tests also use it to tell whether the
// set-up has begun to build. The label is looked up by name because the supporter adds it to the
// host form.
TLabel* Header(TForm& host) {
  return dynamic_cast<TLabel*>(host.FindComponent("HeaderLabel"));
}

// Writes the value as it stands, so a string has to bring its own quotes: Line("CardNameA",
// "'Alpha/4'") gives CardNameA = 'Alpha/4' behind four spaces, the indent of a property inside the
// supporter's object.
std::string Line(const std::string& name, const std::string& value) {
  return "    " + name + " = " + value + "\n";
}

// The lines the writer gives for one component, without its object line and end.
std::vector<std::string> WrittenLines(TComponent* root, const std::string& component) {
  std::vector<std::string> lines;
  const std::string text = WriteComponent(root);
  const std::string head = "object " + component + ":";
  size_t at = text.find(head);
  // An unknown component gives an empty list, which then fails the comparison in the test instead
  // of stopping it here.
  if (at == std::string::npos) return lines;
  // Moves past the object line to the start of the first property line; the loop keeps this
  // position at a line start.
  at = text.find('\n', at) + 1;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at);
    // The closing line is told from a property by its missing equals sign, so a property whose
    // text happens to contain " end" does not cut the list short.
    if (line.find(" end") != std::string::npos && line.find('=') == std::string::npos) break;
    // Dropping the indent lets the expected lines be written without regard to how deeply the
    // component is nested.
    lines.push_back(line.substr(line.find_first_not_of(' ')));
  }
  return lines;
}

} // namespace

// --- the component in descriptions ---

TEST_F(SupporterTest, PropertiesAreStoredInDeclaredOrderAndFalseChangeButtonsSurvives) {
  // Serves as both input and expected output, so its order matters. ChangeButtons = False has to
  // be written although it is False: left out, it would read back as the constructor's True. The
  // other values differ from the constructor's too, so a line that was not read would show.
  const std::vector<std::string> every = {"CompanyName = 'Maker'",
                                          "CardNameA = 'Alpha/4'",
                                          "CardNameB = 'Beta/8'",
                                          "UseCardNameB = True",
                                          "CallHow = 'at noon'",
                                          "MultiPort = True",
                                          "Channels = 3",
                                          "ChangeButtons = False",
                                          "bSeries = False",
                                          "OnBeginCalib = BeginCalib",
                                          "OnGetCardString = CardString",
                                          "OnGetCalibString = CalibString",
                                          "OnStopButtonClick = StopClick",
                                          "OnStartButtonClick = StartClick"};
  std::string lines;
  for (const std::string& l : every)
    lines += "    " + l + "\n";
  // Has to be set before the host is constructed, since the constructor reads it right away.
  TSupportHost::NextDescription = HostDescription(lines);
  TSupportHost host(nullptr);
  EXPECT_EQ(WrittenLines(&host, "Sup"), every);
  EXPECT_FALSE(host.Sup->ChangeButtons());
  EXPECT_EQ(host.Sup->Channels(), 3);

  // Read back, the written description gives the same values.
  TSupportHost::NextDescription = WriteComponent(&host);
  // A second round trip from the written text shows that the writer and the reader agree, not
  // merely that the writer repeats what it was given.
  TSupportHost again(nullptr);
  EXPECT_EQ(WrittenLines(&again, "Sup"), every);
  EXPECT_FALSE(again.Sup->ChangeButtons());
}

TEST_F(SupporterTest, ADescriptionThatSaysNothingGivesTheConstructorsValues) {
  // The supporter's object is still in the description, only without property lines, so it is
  // created and bound to the Sup field.
  TSupportHost::NextDescription = HostDescription("");
  TSupportHost host(nullptr);
  TSetupSupporter& sup = *host.Sup;
  EXPECT_EQ(sup.CompanyName(), "");
  EXPECT_EQ(sup.CardNameA(), "");
  EXPECT_EQ(sup.CardNameB(), "");
  EXPECT_FALSE(sup.UseCardNameB());
  EXPECT_EQ(sup.CallHow(), "");
  EXPECT_FALSE(sup.MultiPort());
  EXPECT_EQ(sup.Channels(), 8);
  EXPECT_TRUE(sup.ChangeButtons());
  EXPECT_TRUE(sup.bSeries());
  // This event is read through a method, unlike the four below, because assigning it goes through
  // SetOnBeginCalib, which can restart the timer.
  EXPECT_FALSE(sup.OnBeginCalib());
  EXPECT_FALSE(sup.OnGetCardString);
  EXPECT_FALSE(sup.OnGetCalibString);
  EXPECT_FALSE(sup.OnStopButtonClick);
  EXPECT_FALSE(sup.OnStartButtonClick);
  // ChangeButtons is declared False, so the constructor's True is always written.
  EXPECT_EQ(WrittenLines(&host, "Sup"), std::vector<std::string>{"ChangeButtons = True"});
}

TEST_F(SupporterTest, HandlersOfEveryShapeAreBoundByName) {
  TSupportHost::NextDescription = HostDescription(
      Line("OnBeginCalib", "BeginCalib") + Line("OnGetCardString", "CardString") +
      Line("OnGetCalibString", "CalibString") + Line("OnStopButtonClick", "StopClick") +
      Line("OnStartButtonClick", "StartClick"));
  TSupportHost host(nullptr);
  TSetupSupporter& sup = *host.Sup;
  host.Cards = {"first", "second"};
  // The supporter itself is passed as the sender because the host's handlers check that Sender
  // equals Sup.
  EXPECT_EQ(sup.OnGetCardString(&sup, 1), "second");
  EXPECT_EQ(host.CardsAsked, std::vector<int>{1});

  // The flag goes to the host by reference.
  host.ChannelTexts = {"ok", "fine"};
  // Channel 0 is not good, so its call leaves the flag as it was; channel 1 is good and clears it.
  // The handler only ever clears the flag, so the caller has to start it at true.
  host.ChannelGood = {false, true};
  bool allBad = true;
  EXPECT_EQ(sup.OnGetCalibString(&sup, 0, allBad), "ok");
  EXPECT_TRUE(allBad);
  EXPECT_EQ(sup.OnGetCalibString(&sup, 1, allBad), "fine");
  EXPECT_FALSE(allBad);

  sup.OnBeginCalib()(&sup);
  sup.OnStopButtonClick(&sup);
  sup.OnStartButtonClick(&sup);
  // The card question is missing from this list because CardString records its index in CardsAsked
  // instead.
  EXPECT_EQ(host.Calls,
            (std::vector<std::string>{"channel 0", "channel 1", "begin", "stop", "start"}));
}

TEST_F(SupporterTest, AHandlerOfTheWrongShapeOrABadValueIsAnErrorAtItsPlace) {
  // The first four rows give a handler whose signature does not fit the event, the fifth a name
  // the host has not registered, and the last two a value just outside each end of the range of
  // Channels.
  const struct {
    const char* line;
    const char* message; // what the error names, after its line and column
  } cases[] = {
      {"OnGetCardString = BeginCalib",
       "the handler 'BeginCalib' is void (TObject*), but OnGetCardString calls std::string "
       "(TObject*, int)"},
      {"OnGetCalibString = CardString",
       "the handler 'CardString' is std::string (TObject*, int), but OnGetCalibString calls "
       "std::string (TObject*, unsigned char, bool&)"},
      {"OnBeginCalib = CalibString",
       "the handler 'CalibString' is std::string (TObject*, unsigned char, bool&), but "
       "OnBeginCalib calls void (TObject*)"},
      {"OnStartButtonClick = CardString",
       "the handler 'CardString' is std::string (TObject*, int), but OnStartButtonClick calls "
       "void (TObject*)"},
      {"OnGetCardString = NoSuchHandler", "unknown handler of TSupportHost 'NoSuchHandler'"},
      {"Channels = 256", "Channels takes 0 to 255, not '256'"},
      {"Channels = -1", "Channels takes 0 to 255, not '-1'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The supporter's first line is line 4, its value in column 5 plus the name and " = ".
    const std::string line = c.line;
    // For "Channels = 256" the equals sign is at index 9, so the value starts in column 5 + 9 + 2
    // = 16.
    const size_t valueColumn = 5 + line.find('=') + 2;
    TSupportHost::NextDescription = HostDescription("    " + line + "\n", "");
    try {
      // The description is read inside the constructor, so the error has to come from this
      // declaration and the next statement is reached only when nothing was raised.
      TSupportHost host(nullptr);
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      const std::string where = "line 4, column " + std::to_string(valueColumn) + ": ";
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the message may go on after the expected text.
      EXPECT_EQ(std::string(e.what()).rfind(where + c.message, 0), 0u) << e.what();
    }
  }
}

// --- the one-time set-up and the timer ---

TEST_F(SupporterTest, TheIdleSetUpRunsOnceAndTheFirstTickShowsTheHelpWindowOnce) {
  THostWindow host(HostDescription(Line("CardNameA", "'Alpha/4'")));
  TSetupSupporter& sup = *host->Sup;
  HWND timer = sup.TimerWindow();
  EXPECT_TRUE(IsWindow(timer));
  // An interval of 0 means that no timer runs. The window exists already, before any set-up.
  EXPECT_EQ(TimerInterval(timer, 1), 0u);
  // Told once, when everything of the set-up is in place.
  int ready = 0;
  // The checks are made inside the event, because only there can it be seen that the title and the
  // timer were in place before the call and not just soon after it.
  sup.OnReady = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &sup);
    EXPECT_EQ(Header(*host.Form)->Caption(), "Alpha/4 Series Settings Program");
    EXPECT_EQ(TimerInterval(timer, 1), 100u);
    ++ready;
  };

  // Goes through the idle event as a program would, so the run loop decides when the set-up
  // happens.
  Application->OnIdle = sup.AppIdleHandler();
  ASSERT_TRUE(RunLoopUntil([&] { return Header(*host.Form) != nullptr; }));
  EXPECT_EQ(ready, 1);
  // The handler has taken itself out of the idle event, which is what keeps the set-up from
  // running again at the next idle moment.
  EXPECT_FALSE(Application->OnIdle);
  EXPECT_TRUE(sup.StartupPending());
  EXPECT_EQ(TimerInterval(timer, 1), 100u);
  EXPECT_FALSE(sup.FHelpForm->Visible());
  EXPECT_FALSE(sup.FTechForm->Visible());

  // The first tick shows the help window and stops the timer; the idle moments that follow
  // build nothing more.
  ASSERT_TRUE(RunLoopUntil([&] { return sup.FHelpForm->Visible(); }));
  EXPECT_FALSE(sup.StartupPending());
  EXPECT_EQ(TimerInterval(timer, 1), 0u);
  sup.FHelpForm->Hide();
  // Covers more than two periods of 100 ms, so a timer that was still running would have shown the
  // hidden window again.
  RunLoopFor(250);
  EXPECT_FALSE(sup.FHelpForm->Visible());
  int helpWindows = 0, labels = 0;
  for (int i = 0; i < host->ComponentCount(); ++i) {
    // Only components the host form owns are counted. A second set-up would have added another
    // help window and another title label to it.
    helpWindows += host->Components(i)->ClassNameIs("THelpForm");
    labels += host->Components(i)->ClassNameIs("TLabel");
  }
  EXPECT_EQ(helpWindows, 1);
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(ready, 1);
}

TEST_F(SupporterTest, TheTimerRunsWhileStartUpIsPendingOrARunIsOn) {
  THostWindow host(HostDescription(""));
  TSetupSupporter& sup = *host->Sup;
  int requests = 0;
  // Sees each request to start a timer and lets it through by returning true. Counting the
  // requests shows a restart, which the interval alone cannot, as it stays at 100 either way.
  SetTimerFilter([&](HWND window, uintptr_t id, unsigned milliseconds) {
    EXPECT_EQ(window, sup.TimerWindow());
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(milliseconds, 100u);
    ++requests;
    return true;
  });
  const HWND timer = sup.TimerWindow();

  // Off and nothing pending: assigning the tick event leaves it off.
  sup.SetOnBeginCalib([](TObject*) {});
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(TimerInterval(timer, 1), 0u);

  sup.InitSupport();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(TimerInterval(timer, 1), 100u);

  // A tick with start-up pending shows the help window; a run then keeps the timer on.
  SendMessage(timer, WM_TIMER, 1, 0);
  EXPECT_TRUE(sup.FHelpForm->Visible());
  EXPECT_EQ(TimerInterval(timer, 1), 0u);
  sup.SetCalibrating(true);
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(TimerInterval(timer, 1), 100u);
  sup.SetCalibrating(true); // unchanged: the period runs on
  EXPECT_EQ(requests, 2);
  // Assigning the tick event while the timer runs starts its period again.
  sup.SetOnBeginCalib([](TObject*) {});
  EXPECT_EQ(requests, 3);
  EXPECT_EQ(TimerInterval(timer, 1), 100u);
  sup.SetCalibrating(false);
  EXPECT_EQ(TimerInterval(timer, 1), 0u);

  // Freeing the supporter ends its window and with it the timer.
  sup.SetCalibrating(true);
  delete host->Sup;
  EXPECT_FALSE(IsWindow(timer));
  EXPECT_EQ(TimerInterval(timer, 1), 0u);
}

TEST_F(SupporterTest, ARefusedTimerEndsTheSetUpWithItsErrorOnceTheTitleHasItsText) {
  THostWindow host(HostDescription(Line("CardNameA", "'Alpha/4'")));
  TSetupSupporter& sup = *host->Sup;
  // Returning false refuses the request, as when the system has no timer left.
  SetTimerFilter([](HWND, uintptr_t, unsigned) { return false; });
  bool ready = false;
  sup.OnReady = [&](TObject*) { ready = true; };
  Application->OnIdle = sup.AppIdleHandler();
  // The error leaves the idle handler and is reported by the application as a message box, which
  // the fixture records.
  ASSERT_TRUE(RunLoopUntil([&] { return !boxes.empty(); }));
  RunLoopFor(250);
  // Reported once, and not tried again; the set-up never got to its end.
  EXPECT_EQ(boxes, std::vector<std::string>{"Not enough timers available"});
  // Together with the title below, this fixes the order of the set-up: the title gets its text,
  // then the timer is started, then OnReady is called. A refusal in the middle leaves the first
  // done and the last undone.
  EXPECT_FALSE(ready);
  EXPECT_EQ(Header(*host.Form)->Caption(), "Alpha/4 Series Settings Program");
  EXPECT_FALSE(sup.FHelpForm->Visible());
  EXPECT_EQ(TimerInterval(sup.TimerWindow(), 1), 0u);
  // The Help menu can still show it.
  ASSERT_NE(sup.FHelpForm, nullptr);

  // EXPECT_THROW checks only the type, so the text is compared in an inner handler, which has to
  // throw the error again for the outer check to see it. Here the error reaches the caller
  // directly, since no idle handler is involved.
  EXPECT_THROW(
      {
        try {
          sup.SetCalibrating(true);
        } catch (const EOutOfResources& e) {
          EXPECT_STREQ(e.what(), "Not enough timers available");
          throw;
        }
      },
      EOutOfResources);
}

TEST_F(SupporterTest, AtDesignTimeTheSetUpBuildsNothing) {
  THostWindow host(HostDescription(Line("CardNameA", "'Alpha/4'")));
  // Set after the description was read, so only the set-up is affected; the timer window checked
  // below was there before.
  host->Sup->SetDesigning(true);
  host->Sup->InitSupport();
  EXPECT_EQ(Header(*host.Form), nullptr);
  EXPECT_EQ(host->Sup->FHelpForm, nullptr);
  EXPECT_EQ(host->Sup->FTechForm, nullptr);
  EXPECT_EQ(TimerInterval(host->Sup->TimerWindow(), 1), 0u);
  EXPECT_TRUE(IsWindow(host->Sup->TimerWindow()));
}

TEST_F(SupporterTest, ASupporterFreedBeforeTheIdleMomentTakesItsIdleHandlerAlong) {
  THostWindow host(HostDescription(""));
  Application->OnIdle = host->Sup->AppIdleHandler();
  delete host->Sup;
  // The idle event would otherwise still point to a method of the freed supporter, and the next
  // idle moment would call it.
  EXPECT_FALSE(Application->OnIdle);
  // Someone else's handler stays.
  TSupportHost::NextDescription = HostDescription("");
  TSupportHost other(nullptr);
  Application->OnIdle = other.Sup->AppIdleHandler();
  // This supporter never put its handler in the idle event, so its destructor has to tell its own
  // handler from that of another supporter and leave the latter alone.
  delete new TSetupSupporter(nullptr);
  EXPECT_TRUE(Application->OnIdle);
}

TEST_F(SupporterTest, WithoutAMainWindowTheSetUpIsAClearError) {
  TSetupSupporter sup(nullptr);
  // Makes sure that no earlier test left a main window, since the set-up would then have a form to
  // work on.
  ASSERT_EQ(Application->MainForm(), nullptr);
  EXPECT_THROW(sup.InitSupport(), EComponentError);
}

// --- the title label and the card listing ---

TEST_F(SupporterTest, TheTitleNamesTheCardAndWhetherOneWasFound) {
  // unassigned leaves OnGetCardString without a handler, so nothing is listed. The other two
  // assign it and differ in the driver's count, 2 or 0.
  enum TCards { unassigned, found, none };
  const struct {
    bool useB, series;
    TCards cards;
    std::string title;
  } cases[] = {
      {false, true, unassigned, "Alpha/4 Series Settings Program"},
      {true, true, unassigned, "Beta/8 Series Settings Program"},
      {false, false, unassigned, "Alpha/4 Settings Program"},
      {false, true, found, "Alpha/4 Series Settings Program"},
      {false, true, none, "No Alpha/4 Series Card Found"},
      {true, false, none, "No Beta/8 Found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    THostWindow host(HostDescription(
        Line("CompanyName", "'Maker'") + Line("CardNameA", "'Alpha/4'") +
        Line("CardNameB", "'Beta/8'") + Line("UseCardNameB", c.useB ? "True" : "False") +
        Line("bSeries", c.series ? "True" : "False") +
        (c.cards == unassigned ? "" : Line("OnGetCardString", "CardString"))));
    // Rows without a handler also get a count of 0, yet keep the plain title: a missing card is
    // announced only when a listing was made.
    gDriver = {true, c.cards == found ? 2 : 0};
    host->Sup->InitSupport();
    TLabel* header = Header(*host.Form);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Caption(), c.title);
    EXPECT_EQ(header->Parent(), host.Form);
    EXPECT_EQ(header->Owner(), host.Form);
    EXPECT_EQ(header->Align(), alTop);
    EXPECT_EQ(header->Alignment(), taCenter);
    EXPECT_EQ(header->Font().Name(), "Tahoma");
    EXPECT_EQ(header->Font().Size(), 18);
    EXPECT_EQ(header->Font().Style(), TFontStyles{fsBold});
    EXPECT_EQ(header->Font().Color(), clBlack);
    // Every text takes the same card name.
    const std::string card = c.useB ? "Beta/8" : "Alpha/4";
    // With the company Maker and the first row, the heading looked for is "Maker Alpha/4 Series
    // Settings Program". It has no "No ... Found" form, so it is the same whether or not cards are
    // present.
    EXPECT_NE(host->Sup->HelpRichText().find("{\\b Maker " + card + (c.series ? " Series" : "") +
                                             " Settings Program}"),
              std::string::npos);
    if (c.cards != unassigned) {
      EXPECT_EQ(host->Sup->FPCIForm->Caption(), card + " Cards installed");
      // The card command is the first item of the File menu, ahead of the Exit command from the
      // description.
      EXPECT_EQ(dynamic_cast<TMenuItem*>(host->FindComponent("File1"))->Items(0)->Caption(),
                "Display " + card + " Cards Installed");
    } else {
      EXPECT_EQ(host->Sup->FPCIForm, nullptr);
    }
  }
}

TEST_F(SupporterTest, TheListingShowsEachCardThatHasALine) {
  // An empty answer is left out of the lines but does not end the questions: for A, empty, C the
  // indexes 0, 1 and 2 are asked and two lines remain. The replacement text appears only when the
  // listing got to its end without a line.
  const struct {
    const char* what;
    TFakeDriver driver;
    std::vector<std::string> cards;
    std::vector<int> asked;
    std::vector<std::string> lines;
  } cases[] = {
      {"A, empty, C", {true, 3}, {"A", "", "C"}, {0, 1, 2}, {"A", "C"}},
      {"all empty", {true, 3}, {"", "", ""}, {0, 1, 2}, {"No Card Found"}},
      {"no card", {true, 0}, {}, {}, {"No Card Found"}},
      {"a negative count", {true, -7}, {}, {}, {"No Card Found"}},
      {"no card count in the library", {true, std::nullopt}, {}, {}, {"No Card Found"}},
      {"no library", {false, std::nullopt}, {}, {}, {"No Card Found"}},
      // The host's error ends the set-up; the cards found before it stay listed.
      {"an error at the third card", {true, 4}, {"A", "", kUnreadable, "D"}, {0, 1, 2}, {"A"}},
      {"an error at the first card", {true, 2}, {kUnreadable, "B"}, {0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    THostWindow host(
        HostDescription(Line("CardNameA", "'Alpha/4'") + Line("OnGetCardString", "CardString")));
    host->Cards = c.cards;
    gDriver = c.driver;
    int repaints = 0;
    // In the rows without an error each card in the list is asked for, so a shorter list of
    // questions marks the error rows: 3 of 4 cards in one, 1 of 2 in the other.
    const bool raises = c.asked.size() < c.cards.size();
    // The memo does not exist until the set-up has built the card window, so its change event is
    // hooked during the first question. The host records the index before it calls this, hence the
    // comparison with 1.
    host->OnCardsAsked = [&] {
      if (host->CardsAsked.size() == 1)
        host->Sup->FPCIForm->PCIMemo->Lines().OnChange = [&](TObject*) { ++repaints; };
    };
    if (raises) {
      EXPECT_THROW(host->Sup->InitSupport(), Exception);
      // The label exists but is still empty: it is made before the listing and gets its text
      // afterwards, since the text depends on whether a card was found.
      EXPECT_EQ(Header(*host.Form)->Caption(), "");
    } else {
      host->Sup->InitSupport();
      // The first line can be read here because rows without an error have at least the
      // replacement text. The row that fails at its first card has no lines and takes the other
      // branch.
      EXPECT_EQ(Header(*host.Form)->Caption(), c.lines[0] == "No Card Found"
                                                   ? "No Alpha/4 Series Card Found"
                                                   : "Alpha/4 Series Settings Program");
    }
    EXPECT_EQ(host->CardsAsked, c.asked);
    EXPECT_EQ(host->Sup->FPCIForm->PCIMemo->Lines().Items(), c.lines);
    if (!c.asked.empty()) {
      // Holds for the error rows too, so the batch of changes has to be closed even when a
      // question raises.
      EXPECT_EQ(repaints, 1) << "one change of the memo, however many cards";
    }
  }
}

TEST_F(SupporterTest, NamesInTheHelpTextShowAsTheyAre) {
  // Besides letters inside and outside the Windows-1252 code page, the list has braces and
  // backslashes, which rich text treats as syntax, text that already looks like its escapes, and a
  // character that needs two UTF-16 units.
  const std::string names[] = {"VELMOR",       "M\u00fcller \u20ac", "\u03a9mega", "\u65e5\u672c",
                               "A{B}C\\par D", "\\'e9\\u65?",        "\U0001F600"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    THostWindow host(HostDescription(Line("OnGetCardString", "CardString")));
    // The names are set directly, so the quoting of strings in a description plays no part in the
    // result.
    host->Sup->SetCompanyName(name);
    host->Sup->SetCardNameA(name + "/4");
    host->Sup->InitSupport();
    // Takes the plain text from the control after it has parsed the rich text, so an escape that
    // is missing or doubled shows up as a difference.
    const std::string text = host->Sup->FHelpForm->HelpRich->Text();
    EXPECT_EQ(text.substr(0, text.find('\n')), name + " " + name + "/4 Series Settings Program");
    EXPECT_NE(text.find("To see a list of " + name + "/4 cards installed, click \"Display " + name +
                        "/4 Cards Installed\""),
              std::string::npos)
        << text;
  }
}

TEST_F(SupporterTest, ADriverThatCountsBillionsOfCardsIsAskedOnlyABoundedNumber) {
  THostWindow host(HostDescription(Line("OnGetCardString", "CardString")));
  // Still fits the 32-bit count, so the limit has to come from the supporter and not from an
  // overflow.
  gDriver = {true, 2000000000};
  host->Sup->InitSupport();
  // Asserted, not just expected, because the next line reads the last element.
  ASSERT_EQ(host->CardsAsked.size(), size_t(TSetupSupporter::MaxListedCards));
  EXPECT_EQ(host->CardsAsked.back(), TSetupSupporter::MaxListedCards - 1);
  // The host has no card lines of its own and answers "card N" for each index. None of these is
  // empty, so questions and lines are equal in number.
  EXPECT_EQ(host->Sup->FPCIForm->PCIMemo->Lines().Count(), TSetupSupporter::MaxListedCards);
}

// --- the windows ---

TEST_F(SupporterTest, TheHelpWindowFitsItsControlsAndGrowsWithTheScreen) {
  // At 1920 x 1080 both sides give a factor of 2.4: 305 x 2.4 = 732 and 138 x 2.4 = 331.2, which
  // becomes 331. The 640 x 480 row shows that the window does not shrink below its base size. The
  // button keeps its own size and is centred with the half dropped: (732 - 173) / 2 = 279.5 gives
  // 279.
  const struct {
    int screenWidth, screenHeight;
    int width, height; // client area
    TRect rich, start;
  } cases[] = {
      {640, 480, 305, 138, Bounds(0, 24, 305, 73), Bounds(66, 105, 173, 25)},
      {800, 600, 305, 138, Bounds(0, 24, 305, 73), Bounds(66, 105, 173, 25)},
      // 138 x 1.25 = 172.5 goes to the even neighbour.
      {1000, 600, 381, 172, Bounds(0, 24, 381, 107), Bounds(104, 139, 173, 25)},
      {1024, 768, 390, 177, Bounds(0, 24, 390, 112), Bounds(108, 144, 173, 25)},
      {1920, 1080, 732, 331, Bounds(0, 24, 732, 266), Bounds(279, 298, 173, 25)},
      // The narrower side sets the factor: 1200 / 800 = 1.5 against 1600 / 450.
      {1200, 1600, 458, 207, Bounds(0, 24, 458, 142), Bounds(142, 174, 173, 25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
    // Has to come before the set-up, which sizes the help window when it builds it.
    Screen->SetSizeOverride(c.screenWidth, c.screenHeight);
    THostWindow host(HostDescription(""));
    host->Sup->InitSupport();
    THelpForm& help = *host->Sup->FHelpForm;
    EXPECT_EQ(help.ClientWidth(), c.width);
    EXPECT_EQ(help.ClientHeight(), c.height);
    EXPECT_EQ(help.HelpRich->BoundsRect(), c.rich);
    EXPECT_EQ(help.StartButton->BoundsRect(), c.start);
    // The heading spans the top.
    EXPECT_EQ(help.HelpLabel->Left(), 0);
    EXPECT_EQ(help.HelpLabel->Top(), 0);
    EXPECT_EQ(help.HelpLabel->Width(), c.width);
  }
}

TEST_F(SupporterTest, TheOpenHelpWindowStaysOnAScreenWhoseSizeChanges) {
  Screen->SetSizeOverride(800, 600);
  THostWindow host(HostDescription(""));
  host->Sup->InitSupport();
  THelpForm& help = *host->Sup->FHelpForm;
  help.SetBounds(500, 400, help.Width(), help.Height());
  // The window is at least 305 wide, so at 500 it already reaches past the 800 of this screen. It
  // stays there because it is hidden.
  Screen->SizeChanged();
  EXPECT_EQ(help.BoundsRect(), Bounds(500, 400, help.Width(), help.Height()))
      << "hidden: left alone";
  help.Show();
  // The position is set again because showing a form that is centred on the main form moves it.
  help.SetBounds(500, 400, help.Width(), help.Height());
  Screen->SetSizeOverride(640, 480);
  Screen->SizeChanged();
  // On the smaller screen the window is pushed back just far enough for its right and bottom edges
  // to meet those of the screen, and its size is kept.
  EXPECT_EQ(help.BoundsRect(),
            Bounds(640 - help.Width(), 480 - help.Height(), help.Width(), help.Height()));
  help.Close();
}

TEST_F(SupporterTest, TheHelpWindowIsBuiltAsItsUsersExpect) {
  THostWindow host(HostDescription(""));
  host->Sup->InitSupport();
  THelpForm& help = *host->Sup->FHelpForm;
  EXPECT_EQ(help.Owner(), host.Form);
  EXPECT_EQ(help.Name(), "HelpForm");
  EXPECT_EQ(help.Caption(), "Instructions for Settings utility");
  EXPECT_EQ(help.FormStyle(), fsStayOnTop);
  EXPECT_EQ(help.Position(), poMainFormCenter);
  // Start takes the place of a close button here, so code that handles the three windows alike
  // cannot count on this pointer.
  EXPECT_EQ(help.CloseButton, nullptr);

  EXPECT_EQ(help.HelpLabel->Name(), "HelpLabel");
  EXPECT_EQ(help.HelpLabel->Caption(), "How to use this program");
  EXPECT_EQ(help.HelpLabel->Align(), alTop);
  EXPECT_EQ(help.HelpLabel->Alignment(), taCenter);
  EXPECT_EQ(help.HelpLabel->Font().Name(), "Verdana");
  EXPECT_EQ(help.HelpLabel->Font().Size(), 12);
  EXPECT_EQ(help.HelpLabel->Font().Style(), TFontStyles{fsBold});

  EXPECT_EQ(help.HelpRich->Name(), "HelpRich");
  EXPECT_TRUE(help.HelpRich->ReadOnly());
  EXPECT_EQ(help.HelpRich->ScrollBars(), ssVertical);
  EXPECT_EQ(help.HelpRich->Color(), TColor(0xDDDDDD));
  EXPECT_EQ(help.HelpRich->Anchors(), TAnchors(akLeft | akTop | akRight | akBottom));

  TButton& start = *help.StartButton;
  EXPECT_EQ(start.Name(), "StartButton");
  EXPECT_EQ(start.Caption(), "Start");
  // With both flags set, Enter and Escape each click Start, so either key puts the window away.
  EXPECT_TRUE(start.Default());
  EXPECT_TRUE(start.Cancel());
  EXPECT_EQ(start.Anchors(), TAnchors(akBottom));
  // The first control in the tab order receives the focus, which keeps it on the button and off
  // the text above.
  EXPECT_EQ(help.TabList().front(), &start);
}

TEST_F(SupporterTest, TheHelpTextIsTheInstructionsWithItsOptionalPieces) {
  // Compared character by character, line breaks and double spaces included, so a change of
  // wording in the supporter has to be repeated here. The closing brace of the rich text is added
  // in the comparison, after the optional pieces.
  const std::string head =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
      "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
      "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n"
      "{\\b VELMOR PCI-TSX422(485)/4 Series Settings Program}\\par\\par\\fs24\r\n"
      "This program will help you configure the option jumpers and settings associated with this "
      "product. You should have the product in-hand when first using this program.\\par\\par\r\n"
      "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
      "switches.\\par\\par\r\n"
      "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
      "standard and optional features of the product family.\\par\\par\r\n"
      "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
      "actually controlling the hardware device. Run this settings program again once the card "
      "is installed. Repeat the {\\cf1 setup circles} (using the same settings) to configure "
      "this program, then perform the {\\cf3 calibration circles}.\\par\\par\r\n"
      "Mouse over the highlight circles to see configuration or information popups for {\\cf1 "
      "setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its "
      "popup remain on-screen. You can have all or as many of these popups onscreen at the same "
      "time as you desire.\\par\\par\r\n";
  const std::string note =
      "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
      "configuration options for each port are handled identically; this program only shows the "
      "setup once, but you need to perform this setup for each group of options on your "
      "device.\\par\\par\r\n";
  const std::string listing =
      "To see a list of PCI-TSX422(485)/4 cards installed, click \"Display PCI-TSX422(485)/4 "
      "Cards Installed\" under the File menu.\\par\\par\r\n";
  // The four combinations show that the two pieces are independent and that the note comes before
  // the listing when both are there.
  for (bool multiPort : {false, true})
    for (bool cards : {false, true}) {
      SCOPED_TRACE(std::string(multiPort ? "with" : "without") + " the note, " +
                   (cards ? "with" : "without") + " the listing");
      THostWindow host(HostDescription(Line("CompanyName", "'VELMOR'") +
                                       Line("CardNameA", "'PCI-TSX422(485)/4'") +
                                       Line("MultiPort", multiPort ? "True" : "False") +
                                       (cards ? Line("OnGetCardString", "CardString") : "")));
      // Can be asked for before the set-up, as it depends only on the properties and on whether
      // the card event has a handler.
      const std::string rtf = host->Sup->HelpRichText();
      EXPECT_EQ(rtf, head + (multiPort ? note : "") + (cards ? listing : "") + "}");
      host->Sup->InitSupport();
      // Parsing the same text again gives the runs the control should hold, so this checks that
      // the window shows this very text with its formatting.
      EXPECT_EQ(host->Sup->FHelpForm->HelpRich->Runs(), ReadRichText(rtf));
    }
}

TEST_F(SupporterTest, TheSupportAndCardWindowsFitTheirMemoAndClose) {
  THostWindow host(HostDescription(Line("CompanyName", "'Maker'") + Line("CardNameA", "'Alpha/4'") +
                                   Line("CallHow", "'at noon on 555'") +
                                   Line("OnGetCardString", "CardString")));
  host->Sup->InitSupport();
  // The references are taken after the set-up because the supporter's form pointers are null
  // before it.
  TTechForm& tech = *host->Sup->FTechForm;
  TPCIForm& pci = *host->Sup->FPCIForm;
  const struct {
    TForm* window;
    TMemo* memo;
    TButton* close;
    std::string name, caption;
    // The set-up itself shows the card window, while the support window waits until it is asked
    // for.
    bool visible;
    TRect closeAt;
  } cases[] = {
      {&tech, tech.TechMemo, tech.CloseButton, "TechForm", "Technical Support", false,
       Bounds(116, 97, 73, 25)},
      // Placed from the window's first width and not centred again.
      {&pci, pci.PCIMemo, pci.CloseButton, "PCIForm", "Alpha/4 Cards installed", true,
       Bounds(115, 97, 73, 25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.window->Name(), c.name);
    EXPECT_EQ(c.window->Owner(), host.Form);
    EXPECT_EQ(c.window->Caption(), c.caption);
    EXPECT_EQ(c.window->FormStyle(), fsStayOnTop);
    EXPECT_EQ(c.window->Position(), poDefaultPosOnly);
    EXPECT_EQ(c.window->Visible(), c.visible);
    EXPECT_EQ(c.window->ClientWidth(), 305);
    EXPECT_EQ(c.window->ClientHeight(), 122);
    EXPECT_EQ(c.memo->BoundsRect(), Bounds(0, 0, 305, 89));
    // The parts stack up to the client height: the memo ends at 89, the button starts 8 below at
    // 97 and ends at 97 + 25 = 122. The support window's button is centred at (305 - 73) / 2 =
    // 116.
    EXPECT_EQ(c.close->BoundsRect(), c.closeAt);
    EXPECT_TRUE(c.memo->ReadOnly());
    EXPECT_EQ(c.memo->ScrollBars(), ssVertical);
    EXPECT_EQ(c.memo->Anchors(), TAnchors(akLeft | akTop | akRight | akBottom));
    EXPECT_EQ(c.close->Name(), "CloseButton");
    EXPECT_EQ(c.close->Caption(), "Close");
    EXPECT_TRUE(c.close->Cancel());
    EXPECT_EQ(c.close->Anchors(), TAnchors(akBottom));
    EXPECT_EQ(c.window->TabList().front(), c.close);
  }
  // Each paragraph is a single line of the memo, however the control wraps it. CallHow is inserted
  // right after "You can call us ", so its text has to continue that sentence.
  EXPECT_EQ(tech.TechMemo->Lines().Items(),
            (std::vector<std::string>{
                "There are several ways to get technical support. First and fastest is to skim "
                "the relevant sections of the manual. However, some questions require personal "
                "assistance, and Maker stands ready to provide that help. You can call us at noon "
                "on 555 for any of your product questions.",
                "",
                "In order to provide the best and fastest support possible, we ask that you be at "
                "your computer when you call, and have the Maker product manual and Software "
                "Master CD at hand."}));
  EXPECT_EQ(pci.PCIMemo->Font().Name(), "Tahoma");
  EXPECT_EQ(pci.PCIMemo->Font().Size(), 10);
  EXPECT_EQ(pci.PCIMemo->Font().Style(), TFontStyles{fsBold});
}

TEST_F(SupporterTest, EscapeInEachWindowClicksItsCancelButton) {
  THostWindow host(HostDescription(Line("OnGetCardString", "CardString")));
  TSetupSupporter& sup = *host->Sup;
  sup.InitSupport();
  constexpr int kEscape = 27;
  for (TForm* window : std::vector<TForm*>{sup.FHelpForm, sup.FTechForm, sup.FPCIForm}) {
    SCOPED_TRACE(window->Name());
    // The help and support windows are still hidden after the set-up, and without this the check
    // below would hold even if the key did nothing.
    window->Show();
    window->WindowKey(kEscape);
    EXPECT_FALSE(window->Visible());
  }
}

TEST_F(SupporterTest, TheFileMenuGetsTheCardCommandOnlyUnderAnExactFileCaption) {
  // The caption has to match in full, with the ampersand and the capital letter, before the
  // command is added.
  const struct {
    const char* fileCaption; // "" for no menu at all
    bool command;
  } cases[] = {{"&File", true}, {"File", false}, {"&file", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileCaption);
    THostWindow host(HostDescription(
        Line("CardNameA", "'Alpha/4'") + Line("OnGetCardString", "CardString"), c.fileCaption));
    gDriver = {true, 1};
    host->Sup->InitSupport();
    // The window is built and shown in any case.
    TPCIForm* pci = host->Sup->FPCIForm;
    ASSERT_NE(pci, nullptr);
    EXPECT_TRUE(pci->Visible());
    auto* file = dynamic_cast<TMenuItem*>(host->FindComponent("File1"));
    // Without a menu there is no item to look at; the checks above have already shown that the
    // card window does not depend on one.
    if (!file) continue;
    // With the command added this is DisplayPCI and the menu has 2 items. Otherwise it is the Exit
    // command from the description, the only item.
    TMenuItem* command = file->Items(0);
    EXPECT_EQ(command->Name() == "DisplayPCI", c.command);
    EXPECT_EQ(file->Count(), c.command ? 2 : 1);
    if (!c.command) continue;
    // Owned by the menu item and not by the host form, so it is freed along with the File menu.
    EXPECT_EQ(command->Owner(), file);
    EXPECT_EQ(command->Caption(), "Display Alpha/4 Cards Installed");
    // The command shows the window again once it was closed.
    pci->CloseButton->Click();
    EXPECT_FALSE(pci->Visible());
    command->Click();
    EXPECT_TRUE(pci->Visible());
  }
}

TEST_F(SupporterTest, WindowsTheHostFreesAreForgotten) {
  THostWindow host(HostDescription(Line("OnGetCardString", "CardString")));
  TSetupSupporter& sup = *host->Sup;
  sup.InitSupport();
  // Fetched before the windows are freed, since the command outlives the form it shows.
  TMenuItem* command = dynamic_cast<TMenuItem*>(host->FindComponent("File1"))->Items(0);
  // The forms are owned by the host, so they can go away without the supporter being the one to
  // free them. It has to reset its pointers then, or the tick and the command below would use
  // freed memory.
  delete sup.FHelpForm;
  delete sup.FTechForm;
  delete sup.FPCIForm;
  EXPECT_EQ(sup.FHelpForm, nullptr);
  EXPECT_EQ(sup.FTechForm, nullptr);
  EXPECT_EQ(sup.FPCIForm, nullptr);
  // The start-up tick and the command find nothing to show, and say nothing.
  SendMessage(sup.TimerWindow(), WM_TIMER, 1, 0);
  // The start-up counts as finished even though there was no window to show; otherwise the timer
  // would go on ticking.
  EXPECT_FALSE(sup.StartupPending());
  command->Click();
  // An error raised in the tick or in the command and reported by the application would have been
  // recorded here.
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

} // namespace jumpersetup
