/*
 * Checks the menus a board builds from its highlights when it is first painted. Each test sets up
 * a form with a menu bar, a board and its highlights, paints the board into a bitmap and then
 * looks at the menu. The paint is the step that fills the menu, so the menu, types and titles have
 * to be set before it. The first test compares the whole bar as text over many set-ups, and the
 * second paints twice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/menus.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "tests/unit/menu_text.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"

namespace jumpersetup {

namespace {

// One highlight to put on the board, with its title as given, including the & that marks the
// access key.
struct TNewHighlight {
  THighlightType type;
  std::string title;
};

// The menu bar after the first paint of a board with these highlights, as MenuText gives it.
std::string MenuAfterFirstPaint(const std::vector<std::string>& bar,
                                const std::vector<std::string>& takenNames,
                                const std::vector<TNewHighlight>& highlights) {
  // A new form for each case, so names given in one case are not taken in the next.
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  for (const std::string& caption : bar) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  // Bare components that do nothing but occupy names on the form, which forces the new menu items
  // to move on to other numbers.
  for (const std::string& name : takenNames)
    (new TComponent(&form))->SetName(name);
  auto* board = new TBoardImage(&form);
  board->SetParent(&form);
  board->SetMenu(menu);
  for (const TNewHighlight& h : highlights) {
    auto* highlight = new TBoardHighlight(&form);
    highlight->SetParent(board);
    highlight->SetHighlightType(h.type);
    highlight->SetTitle(h.title);
  }
  // Painting goes straight into a bitmap of the board's size, so the form never has to be shown.
  TBitmap surface(board->Width(), board->Height());
  board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
  return MenuText(*menu);
}

} // namespace

// An item's name is its title without & and blanks, plus the first free number. With ClockRate1
// and clockrate2 taken, "Clock &Rate" becomes ClockRate3, as case does not matter. Highlights of
// the same type and title share one item, so "&Output Termination" appears once, while the same
// title under two types gives Same1 and Same2.
TEST(HighlightMenus, EachTypeGetsItsMenuInItsPlaceWithFreeNames) {
  const std::vector<std::string> fileHelp = {"&File", "&Help"};
  struct Case {
    const char* what;
    // The captions already on the bar. The new menus go in before Help, or at the end when there
    // is none, and keep the order Settings, Calibration, Options whatever the order of the
    // highlights.
    std::vector<std::string> bar;
    std::vector<std::string> taken;
    std::vector<TNewHighlight> highlights;
    // An entry reads caption=name, with its items in brackets. File and Help show no name because
    // the test gives them none.
    std::string expected;
  } cases[] = {
      {"the card: one menu between File and Help, titles in child order",
       fileHelp,
       {},
       {{htSettings, "&Output Termination"},
        {htSettings, "&Input Termination"},
        {htSettings, "Clock &Rate"},
        {htSettings, "&Output Termination"}},
       "&File= " + kViewMenuText +
           " &Settings=Settings1 [&Output Termination=OutputTermination1 &Input "
           "Termination=InputTermination1 "
           "Clock &Rate=ClockRate1] &Help="},
      {"names already taken, whatever their case",
       fileHelp,
       {"SETTINGS1", "ClockRate1", "clockrate2"},
       {{htSettings, "Clock &Rate"}},
       "&File= " + kViewMenuText + " &Settings=Settings2 [Clock &Rate=ClockRate3] &Help="},
      {"calibration before options, settings before both",
       fileHelp,
       {},
       {{htOptions, "Info"}, {htCalibration, "Cal"}, {htSettings, "Set"}},
       "&File= " + kViewMenuText +
           " &Settings=Settings1 [Set=Set1] &Calibration=Calibration1 [Cal=Cal1] "
           "&Options=Options1 [Info=Info1] "
           "&Help="},
      {"no Help: appended",
       {"&File"},
       {},
       {{htSettings, "A"}},
       "&File= " + kViewMenuText + " &Settings=Settings1 [A=A1]"},
      {"an empty title makes the menu but no item",
       fileHelp,
       {},
       {{htCalibration, ""}},
       "&File= " + kViewMenuText + " &Calibration=Calibration1 &Help="},
      {"one title, two types: two groups in two menus",
       fileHelp,
       {},
       {{htSettings, "Same"}, {htOptions, "Same"}},
       "&File= " + kViewMenuText +
           " &Settings=Settings1 [Same=Same1] &Options=Options1 [Same=Same2] &Help="},
      {"a title without a letter or underscore: the type's stem",
       fileHelp,
       {},
       {{htSettings, "&& 42"}, {htSettings, "7"}, {htOptions, "-"}},
       "&File= " + kViewMenuText +
           " &Settings=Settings1 [&& 42=SettingsItem1 7=SettingsItem2] &Options=Options1 "
           "[-=OptionsItem1] &Help="},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuAfterFirstPaint(c.bar, c.taken, c.highlights), c.expected) << c.what;
}

// The bar starts out empty and the highlight keeps its initial type, which puts it under Settings.
// A second paint must neither add an item for the new title nor rename the first.
TEST(HighlightMenus, OnlyTheFirstPaintEntersTheMenu) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* board = new TBoardImage(&form);
  board->SetParent(&form);
  board->SetMenu(menu);
  auto* h = new TBoardHighlight(&form);
  h->SetParent(board);
  h->SetTitle("First");
  TBitmap surface(board->Width(), board->Height());
  board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
  h->SetTitle("Renamed"); // the menu keeps the title of the first paint
  board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
  // These two checks use ASSERT because the lines after them index into the lists they count.
  ASSERT_EQ(menu->Items()->Count(), 2); // View and Settings
  ASSERT_EQ(menu->Items()->Items(1)->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(1)->Items(0)->Caption(), "First");
}

} // namespace jumpersetup
