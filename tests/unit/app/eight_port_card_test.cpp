// The second card of the tests, read from its description file into the generic form class with
// no code of its own: all three kinds of circle with their menus, popups with and without panels,
// Previous and Next across its groups, a board that stays where it is stored, its rings over the
// photograph, and its panels under the generic handlers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_form.h"
#include "setupctrls/jumpers.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"
#include "tests/unit/app/option_page.h"
#include "tests/unit/menu_text.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"

namespace jumpersetup {

using namespace option_page;

namespace {

const std::string kCardFile = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/eight_port/card.desc";

// The shown window with this caption: a group's popup.
TForm* ShownPopup(const std::string& caption) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Caption() == caption && Screen->Forms(i)->Visible())
      return Screen->Forms(i);
  return nullptr;
}

// The card's form on a 1280 x 800 screen, with the pointer far away.
struct EightPortCard : testing::Test {
  std::unique_ptr<TCardForm> form = std::make_unique<TCardForm>(nullptr, TCardFile{kCardFile});
  TBoardImage* board = dynamic_cast<TBoardImage*>(form->FindComponent("BoardImage1"));
  TMainMenu* menu = dynamic_cast<TMainMenu*>(form->FindComponent("MainMenu1"));

  EightPortCard() {
    Screen->SetSizeOverride(1280, 800);
    SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  }
  ~EightPortCard() override {
    form.reset();
    SetCursorPosProvider({});
    Screen->SetSizeOverride(0, 0);
  }

  // The board as it paints on the window: the picture, then the circles over it.
  std::unique_ptr<TBitmap> Paint() {
    auto surface = std::make_unique<TBitmap>(board->Width(), board->Height());
    board->PaintWindow(surface->Surface(), Rect(0, 0, board->Width(), board->Height()));
    return surface;
  }
  std::vector<TBoardHighlight*> Circles() const {
    std::vector<TBoardHighlight*> circles;
    for (int i = 0; i < board->ControlCount(); ++i)
      if (auto* circle = dynamic_cast<TBoardHighlight*>(board->Controls(i)))
        circles.push_back(circle);
    return circles;
  }
  TMenuItem* Item(const std::string& top, const std::string& title) const {
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      TMenuItem* t = menu->Items()->Items(i);
      for (int j = 0; t->Caption() == top && j < t->Count(); ++j)
        if (t->Items(j)->Caption() == title) return t->Items(j);
    }
    return nullptr;
  }
};

} // namespace

TEST_F(EightPortCard, EachKindOfCircleGetsItsMenuInItsPlaceBeforeHelp) {
  const std::string file = "&File=File1 [&Exit=Exit1]";
  const std::string help =
      "&Help=Help1 [H&ow to use this program=HowToUse1 &Technical Support=TechnicalSupport1]";
  EXPECT_EQ(MenuText(*menu), file + " " + help);
  // The first circle is an options circle, the second a calibration one: each later menu goes
  // before the earlier ones.
  Paint();
  EXPECT_EQ(MenuText(*menu),
            file + " " + kViewMenuText +
                " &Settings=Settings1 [&Output Termination=OutputTermination1 &Input "
                "Termination=InputTermination1 Clock &Rate=ClockRate1 &Transmit "
                "Mode=TransmitMode1] &Calibration=Calibration1 [&Loopback Test=LoopbackTest1] "
                "&Options=Options1 [Status &LEDs=StatusLEDs1 &Cable Connector=CableConnector1] " +
                help);
}

TEST_F(EightPortCard, EveryGroupOpensItsPopupFromTheBoardsStoredPlace) {
  Paint();
  // The board is not centred: a centred one would stand at (50, 85) on this window.
  EXPECT_EQ(board->BoundsRect(), Bounds(40, 48, 800, 300));
  struct Case {
    const char* menu;
    const char* title;
    const char* caption;
    const char* panel; // none: a popup of the fixed size, 38 below the board
    TRect bounds;      // with a panel: its place, and the client size (panel over the memo)
  } cases[] = {
      {"&Settings", "&Output Termination", "Output Termination", "TermoutPanel",
       Bounds(560, 400, 225, 65 + 58 + 51)},
      {"&Settings", "&Input Termination", "Input Termination", "TerminPanel",
       Bounds(800, 400, 227, 66 + 58 + 51)},
      {"&Settings", "Clock &Rate", "Clock Rate", "ClockPanel", Bounds(560, 560, 228, 68 + 58 + 51)},
      {"&Settings", "&Transmit Mode", "Transmit Mode", "TxModePanel",
       Bounds(800, 560, 240, 68 + 72 + 51)},
      {"&Calibration", "&Loopback Test", "Loopback Test", "LoopbackPanel",
       Bounds(1000, 400, 200, 60 + 58 + 51)},
      {"&Options", "Status &LEDs", "Status LEDs", nullptr, Bounds(40, 48 + 300 + 38, 194, 141)},
      {"&Options", "&Cable Connector", "Cable Connector", nullptr,
       Bounds(40, 48 + 300 + 38, 194, 141)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TMenuItem* item = Item(c.menu, c.title);
    ASSERT_NE(item, nullptr);
    item->Click();
    TForm* popup = ShownPopup(c.caption);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(item->Checked());
    EXPECT_EQ(popup->Tag(), std::string(c.menu) == "&Options"       ? htOptions
                            : std::string(c.menu) == "&Calibration" ? htCalibration
                                                                    : htSettings);
    auto* memo = dynamic_cast<TMemo*>(popup->FindComponent("StatusMemo"));
    ASSERT_NE(memo, nullptr);
    if (c.panel) {
      auto* panel = dynamic_cast<TRadioPanel*>(form->FindComponent(c.panel));
      EXPECT_EQ(panel->Parent(), popup);
      EXPECT_EQ(memo->Lines().Items(), panel->Lines().Items());
      EXPECT_EQ(Bounds(popup->Left(), popup->Top(), popup->ClientWidth(), popup->ClientHeight()),
                c.bounds);
    } else {
      EXPECT_EQ(memo->Height(), 58);
      EXPECT_EQ(memo->Text(), "");
      EXPECT_EQ(popup->BoundsRect(), c.bounds);
    }
    popup->Close();
    EXPECT_FALSE(item->Checked());
  }
}

TEST_F(EightPortCard, PreviousAndNextWalkTheGroupsOfEachKind) {
  Paint();
  struct Step {
    const char* menu;
    const char* from;
    const char* button;
    const char* to;
  } steps[] = {
      {"&Settings", "&Output Termination", "NextButton", "&Input Termination"},
      {"&Settings", "Clock &Rate", "NextButton", "&Transmit Mode"},
      {"&Settings", "&Transmit Mode", "NextButton", "&Output Termination"},
      {"&Settings", "&Output Termination", "PreviousButton", "&Transmit Mode"},
      {"&Options", "Status &LEDs", "NextButton", "&Cable Connector"},
      {"&Options", "Status &LEDs", "PreviousButton", "&Cable Connector"},
      {"&Calibration", "&Loopback Test", "NextButton", "&Loopback Test"}, // alone: itself again
      {"&Calibration", "&Loopback Test", "PreviousButton", "&Loopback Test"},
  };
  auto caption = [](std::string title) { return title.erase(title.find('&'), 1); };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.from) + " " + step.button);
    Item(step.menu, step.from)->Click();
    TForm* from = ShownPopup(caption(step.from));
    ASSERT_NE(from, nullptr);
    dynamic_cast<TButton*>(from->FindComponent(step.button))->Click();
    TForm* to = ShownPopup(caption(step.to));
    ASSERT_NE(to, nullptr);
    EXPECT_TRUE(Item(step.menu, step.to)->Checked()) << "opened pinned";
    if (to != from) {
      EXPECT_FALSE(from->Visible());
    }
    to->Close();
  }
}

TEST_F(EightPortCard, EachKindOfRingGlowsInItsColourOverThePhotograph) {
  // The photograph alone first: hidden circles neither paint nor render their rings yet.
  for (TBoardHighlight* circle : Circles())
    circle->SetVisible(false);
  const std::unique_ptr<TBitmap> photo = Paint();
  for (TBoardHighlight* circle : Circles())
    circle->SetVisible(true);
  const std::unique_ptr<TBitmap> rings = Paint();

  // Which way each channel moves toward the ring's colour: +1 up, -1 down.
  struct Tint {
    int red, green, blue;
  };
  const Tint towards[] = {{-1, -1, +1}, {+1, +1, -1}, {+1, -1, -1}}; // blue, yellow, red
  int kinds[3] = {};
  for (TBoardHighlight* circle : Circles()) {
    SCOPED_TRACE(circle->Name());
    ++kinds[circle->HighlightType()];
    const int w = circle->Width(), h = circle->Height();
    // The summed change of each channel over the ring, outside the flat inner disc.
    long change[3] = {};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = 2.0 * x / (w - 1) - 1, dy = 2.0 * y / (h - 1) - 1;
        const double d = dx * dx + dy * dy;
        const TColor before = photo->Canvas().Pixels(circle->Left() + x, circle->Top() + y);
        const TColor after = rings->Canvas().Pixels(circle->Left() + x, circle->Top() + y);
        if (d >= 1) {
          EXPECT_EQ(after, before) << "outside the ring at " << x << "," << y;
          continue;
        }
        if (d < 0.6) continue;
        for (int k = 0; k < 3; ++k)
          change[k] += long((after >> (8 * k)) & 0xFF) - long((before >> (8 * k)) & 0xFF);
      }
    const Tint& want = towards[circle->HighlightType()];
    EXPECT_EQ(change[0] > 0 ? 1 : -1, want.red) << change[0];
    EXPECT_EQ(change[1] > 0 ? 1 : -1, want.green) << change[1];
    EXPECT_EQ(change[2] > 0 ? 1 : -1, want.blue) << change[2];
  }
  EXPECT_EQ(kinds[htOptions], 3);
  EXPECT_EQ(kinds[htSettings], 12);
  EXPECT_EQ(kinds[htCalibration], 1);
}

TEST_F(EightPortCard, GenericHandlersKeepItsPanelsInStep) {
  const std::string rts = "RTS controlled", on = "Always enabled", automatic = "Automatic";
  struct Case {
    const char* what;
    const char* option; // its panel, list and jumper are Option + "Panel", "Box", "Jumper"
    std::vector<TStep> steps;
  } cases[] = {
      {"transmit mode rests open, and clicks go round all three",
       "TxMode",
       {Start(-1, "", capNone), Open(2, automatic, capNone), Click(0, rts, capLeft),
        Click(1, on, capRight), Click(2, automatic, capNone), Click(0, rts, capLeft)}},
      {"transmit mode chosen from the list",
       "TxMode",
       {Open(2, automatic, capNone), Pick(1, 1, on, capRight), Pick(2, 2, automatic, capNone),
        Pick(0, 0, rts, capLeft), Type("RTS", -1, capRight), Refocus(1, on, capRight)}},
      {"the clock may not rest open: clicks alternate",
       "Clock",
       {Open(0, "X1", capLeft), Click(1, "X4", capRight), Click(0, "X1", capLeft),
        Pick(1, 1, "X4", capRight)}},
      {"the loopback jumper starts open",
       "Loopback",
       {Start(-1, "", capNone), Open(1, "Loopback off", capNone), Click(0, "Loopback on", capWhole),
        Pick(1, 1, "Loopback off", capNone), Refocus(1, "Loopback off", capNone)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto page = std::make_unique<TCardForm>(nullptr, TCardFile{kCardFile});
    const std::string option = c.option;
    RunSteps(*page, PageOf(*page, option + "Panel", option + "Box", option + "Jumper"), c.steps);
  }
}

TEST_F(EightPortCard, WrittenWhileAPopupHoldsItsPanelTheCardLosesNothing) {
  Paint();
  Item("&Settings", "&Output Termination")->Click();
  ASSERT_NE(ShownPopup("Output Termination"), nullptr);
  // The panel's parent is now the popup, which its circle owns; the form still owns the panel.
  const std::string written = WriteComponent(form.get());
  EXPECT_EQ(written.find("TPopupForm"), std::string::npos) << written;
  const std::string folder = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/eight_port";
  TCardForm again(nullptr, written,
                  [folder](const std::string& name) { return ReadFileInFolder(folder, name); });
  auto* panel = dynamic_cast<TRadioPanel*>(again.FindComponent("TermoutPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), &again);
  std::vector<std::string> children;
  for (int i = 0; i < panel->ControlCount(); ++i)
    children.push_back(panel->Controls(i)->Name());
  EXPECT_EQ(children, (std::vector<std::string>{"TermoutJumper", "TermoutLabel", "TermoutBox"}));
  EXPECT_EQ(WriteComponent(&again), written);
}

TEST(EightPortCardStartUp, TheMenuAndTheSupporterServeTheCard) {
  Screen->SetSizeOverride(1280, 800);
  TCardForm* form = nullptr;
  Application->CreateForm(form, TCardFile{kCardFile});
  ASSERT_EQ(Application->MainForm(), form);
  auto* sup = dynamic_cast<TSetupSupporter*>(form->FindComponent("SetSup"));
  auto* help = dynamic_cast<TMenuItem*>(form->FindComponent("HowToUse1"));
  auto* support = dynamic_cast<TMenuItem*>(form->FindComponent("TechnicalSupport1"));

  // Before the first idle moment the Help commands have nothing to show.
  help->Click();
  support->Click();
  EXPECT_EQ(sup->FHelpForm, nullptr);

  // The creation handler handed the idle moment to the supporter: the card's title, then help.
  form->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return form->FindComponent("HeaderLabel") != nullptr; }));
  EXPECT_EQ(dynamic_cast<TLabel*>(form->FindComponent("HeaderLabel"))->Caption(),
            "PCI-TSX422(485)/8 Series Settings Program");
  ASSERT_TRUE(RunLoopUntil([&] { return sup->FHelpForm->Visible(); }));

  // Start opens the board's first group, pinned, with the focus on its panel's list.
  sup->FHelpForm->StartButton->Click();
  EXPECT_FALSE(sup->FHelpForm->Visible());
  TForm* popup = ShownPopup("Output Termination");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ActiveControl(), form->FindComponent("TermoutBox"));
  EXPECT_EQ(dynamic_cast<TComboBox*>(form->FindComponent("TermoutBox"))->Text(), "Termination on");

  // The Help commands show the supporter's windows again.
  help->Click();
  EXPECT_TRUE(sup->FHelpForm->Visible());
  support->Click();
  EXPECT_TRUE(sup->FTechForm->Visible());

  delete form;
  Screen->SetSizeOverride(0, 0);
  EXPECT_FALSE(Application->OnIdle);
}

TEST(EightPortCardStartUp, ExitClosesTheWindow) {
  TCardForm form(nullptr, TCardFile{kCardFile});
  form.Show();
  dynamic_cast<TMenuItem*>(form.FindComponent("Exit1"))->Click();
  EXPECT_FALSE(form.Visible());
}

} // namespace jumpersetup
