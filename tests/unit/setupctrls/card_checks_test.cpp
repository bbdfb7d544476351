// The checks of a card's description: what reads but cannot work as its author means, each at
// the property or object it concerns, and the reader's errors placed at their component too.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "setupctrls/card_checks.h"
#include "setupctrls/card_form.h"

namespace jumpersetup {

namespace {

// A whole card that reads without a fault or a warning: a board with its photograph (800 x 300),
// two settings groups with their panels, an information circle, the menu and the supporter.
const char* const kCard = R"(object CardForm: TCardForm
  Width = 900
  Height = 440
  Caption = 'Two-Port Setup'
  Menu = MainMenu1
  OnCreate = FormCreate
  object BoardImage1: TBoardImage
    First = TermCircle1
    Menu = MainMenu1
    Picture = 'board.jpg'
    object TermCircle1: TBoardHighlight
      Left = 52
      Top = 115
      Width = 14
      Height = 22
      RadioPanel = TermPanel
      Title = '&Termination'
    end
    object TermCircle2: TBoardHighlight
      Left = 52
      Top = 63
      Width = 14
      Height = 22
      RadioPanel = TermPanel
      Title = '&Termination'
    end
    object ClockCircle1: TBoardHighlight
      Left = 470
      Top = 70
      Width = 32
      Height = 18
      RadioPanel = ClockPanel
      Title = 'Clock &Rate'
    end
    object InfoCircle: TBoardHighlight
      Left = 732
      Top = 23
      Width = 16
      Height = 14
      HighlightType = htOptions
      Title = 'Status &Lights'
    end
  end
  object TermPanel: TRadioPanel
    Width = 200
    Height = 60
    BevelOuter = bvNone
    OnEnter = PanelEnter
    object TermJumper: TTwoJumper
      Left = 150
      Top = 20
      OnClick = JumperClick
    end
    object TermBox: TComboBox
      Left = 12
      Top = 17
      Items.Strings = ('Termination on' 'Termination off')
      OnChange = ListChange
    end
  end
  object ClockPanel: TRadioPanel
    Width = 228
    Height = 68
    BevelOuter = bvNone
    OnEnter = PanelEnter
    object ClockJumper: TThreeJumper
      Left = 139
      Top = 23
      JumperState = jsLeft
      AllowOpen = False
      OnClick = JumperClick
    end
    object ClockBox: TComboBox
      Left = 15
      Top = 20
      Items.Strings = ('X1' 'X4')
      OnChange = ListChange
    end
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
        OnClick = ExitClick
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object HowTo1: TMenuItem
        Caption = 'H&ow to use this program'
        OnClick = HelpClick
      end
      object Support1: TMenuItem
        Caption = '&Technical Support'
        OnClick = SupportClick
      end
    end
  end
  object SetSup: TSetupSupporter
    CompanyName = 'VELMOR'
    CardNameA = 'PCI-2P422'
    CallHow = 'between 8 am and 5 pm at 1-800-555-0142'
  end
end
)";

// The card's text comes from memory; this folder only supplies the picture. Its board.jpg has to
// stay 800 x 300, because the expected messages quote that size and the circles' edges are worked
// out from it. TEST_SOURCE_DIR has to be defined by the build as a string literal.
const std::string kFolder = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/eight_port";

// The card with the first occurrence of each `from` replaced by its `to`; each must be there.
std::string Edited(const std::vector<std::pair<std::string, std::string>>& edits) {
  // The edits run one after another on the same text, so a later one sees what an earlier one put
  // in. Only the first match changes: replacing "Left = 52" moves TermCircle1 and leaves
  // TermCircle2, which has the same line further down. To reach a later match, `from` has to
  // include enough of the neighbouring lines to be unique.
  std::string text = kCard;
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    // A non-fatal check, since googletest's ASSERT macros work only in functions that return void.
    // The test fails with the missing text named, and the guard below keeps replace() from
    // throwing on npos.
    EXPECT_NE(at, std::string::npos) << "'" << from << "' is not in the card";
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// "LINE:COLUMN" where `marker` first stands in the text.
std::string PlaceOf(const std::string& text, const std::string& marker) {
  // Lines and columns both count from 1, and columns count bytes. For "Width = 900" in the
  // unedited card, the match is at offset 29 and the newline before it at 26: one newline precedes
  // it, so the line is 2, and the column is 29 - 27 + 1 = 3, giving "2:3".
  const size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << "no '" << marker << "' in the text";
  // The search runs backwards from the marker itself, so a marker must not begin with a newline:
  // it would be taken for its own line start. On the first line there is no newline to find, and
  // the column is counted from offset 0.
  const size_t lineStart = text.rfind('\n', at);
  const auto line = std::count(text.begin(), text.begin() + long(at), '\n') + 1;
  const size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  return std::to_string(line) + ":" + std::to_string(column);
}

// Puts a fault in one line as "LINE:COLUMN severity Component.Property Message". The dot is there
// even when the property is empty, so a fault of a whole object reads "ClockBox. unknown class
// ...". The expected strings in the tests below are built to the same pattern and must change
// together with it.
std::string Shown(const TCardFault& f) {
  return std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " +
         (f.Severity == TFaultSeverity::Error ? "error " : "warning ") + f.Component + "." +
         f.Property + " " + f.Message;
}

// The default of 20 is well above what a case here expects, so an unwanted extra warning shows up
// in the comparison instead of being cut off.
std::vector<std::string> Checked(const std::string& text, size_t most = 20) {
  std::vector<std::string> shown;
  // The faults keep the order in which CheckCard returns them, which makes that order part of what
  // the tests check. The file name card.desc serves to say which folder pictures are looked up in.
  for (const TCardFault& f :
       CheckCard(text, PicturesBeside(TCardFile{kFolder + "/card.desc"}), most))
    shown.push_back(Shown(f));
  return shown;
}

// A warning as the table states it. There is no severity field: the test that uses it expects
// warnings only and adds the word itself.
struct TExpected {
  // Looked up in the edited text, so it may quote what an edit put in. It has to be long enough to
  // match the right place first: "Height = 1\n" carries its newline because "Height = 1" alone
  // would match the "Height = 18" of ClockCircle1.
  std::string marker; // where it stands: the first place of this text
  // `property` is empty when the warning concerns the object as a whole, as for a panel that no
  // circle shows. The message is compared word for word.
  std::string component, property, message;
};

} // namespace

// The baseline for the cases below: since the unedited card gives no fault, whatever a case
// reports comes from its edits.
TEST(CardChecks, AWholeCardReadsWithoutAWarning) {
  EXPECT_EQ(Checked(kCard), std::vector<std::string>{});
}

// Every case breaks or stretches a sound card and lists the complete set of warnings, in order. A
// warning about a property that is written points at that property; one about a property left out
// points at an `object` line, as there is nothing else to point at.
TEST(CardChecks, WhatReadsButCannotWorkIsAWarningAtThePropertyOrObjectItConcerns) {
  // The line that opens the main menu, used as an anchor for adding objects to the page: an edit
  // replaces it with the new object followed by `spare` again, so the menu stays whole. It
  // includes the indentation and the newline, which keeps the added text on lines of its own.
  const std::string spare = "  object MainMenu1: TMainMenu\n";
  // The circle cases sit on both sides of each limit. ClockCircle1 is 32 wide on a photograph of
  // 800: Left 768 ends at 800 and is silent, 769 ends at 801 and is reported at Width as 1 pixel
  // over, and 800 lies wholly outside and is reported at Left. Downwards, Top 282 + Height 18 =
  // 300 still fits, while Top 290 + Height 14 = 304 runs 4 pixels below. A size of 2 passes, and 1
  // or 0 does not.
  struct Case {
    const char* what;
    // One edit can break two rules. Giving TermCircle2 the ClockPanel splits its group, whose
    // circles share one popup, over two panels, and it also takes the panel that ClockCircle1
    // names later, so both circles are reported.
    std::vector<std::pair<std::string, std::string>> edits;
    // Empty where the card must stay silent, as with circles that just fit or an empty Settings
    // menu. Removing the supporter takes three entries: one for FormCreate, one for HelpClick and
    // one for SupportClick, as each handler needs it.
    std::vector<TExpected> expected;
  } cases[] = {
      // The circles against the photograph.
      {"a circle past the right edge",
       {{"Left = 470", "Left = 900"}},
       {{"Left = 900", "ClockCircle1", "Left",
         "Left 900 puts the circle past the right edge of the photograph, which is 800 pixels "
         "wide: it does not show"}}},
      {"a circle just past the right edge",
       {{"Left = 470", "Left = 800"}},
       {{"Left = 800", "ClockCircle1", "Left",
         "Left 800 puts the circle past the right edge of the photograph, which is 800 pixels "
         "wide: it does not show"}}},
      {"a circle one pixel past the right edge",
       {{"Left = 470", "Left = 769"}},
       {{"Width = 32", "ClockCircle1", "Width",
         "the circle runs 1 pixel past the right edge of the photograph, which is 800 pixels "
         "wide: its ring is cut"}}},
      {"circles at the edges, and one of the smallest size",
       {{"Left = 470", "Left = 768"},
        {"Top = 70", "Top = 282"},
        {"Left = 52", "Left = 0"},
        {"Top = 115", "Top = 0"},
        {"Width = 16", "Width = 2"},
        {"Height = 14", "Height = 2"}},
       {}},
      {"a circle one pixel high",
       {{"Height = 14", "Height = 1"}},
       {{"Height = 1\n", "InfoCircle", "Height",
         "Height 1 leaves no room for a ring: a circle takes 2 pixels at least"}}},
      {"a circle above the photograph",
       {{"Top = 115", "Top = -40"}},
       {{"Top = -40", "TermCircle1", "Top",
         "the circle lies above the photograph (Top -40, Height 22): it does not show"}}},
      {"a circle partly left of it",
       {{"Left = 52", "Left = -5"}},
       {{"Left = -5", "TermCircle1", "Left",
         "Left -5 puts part of the circle left of the photograph: its ring is cut"}}},
      {"a circle running past the bottom",
       {{"Top = 23", "Top = 290"}},
       {{"Height = 14", "InfoCircle", "Height",
         "the circle runs 4 pixels below the photograph, which is 300 pixels high: its ring is "
         "cut"}}},
      {"a circle of no width",
       {{"Width = 32", "Width = 0"}},
       {{"Width = 0", "ClockCircle1", "Width",
         "Width 0 leaves no room for a ring: a circle takes 2 pixels at least"}}},
      {"a circle without a title",
       {{"      Title = 'Status &Lights'\n", ""}},
       {{"object InfoCircle", "InfoCircle", "Title",
         "a circle without a Title opens a popup without a caption and is listed in no menu"}}},
      {"a circle in a panel",
       {{"    OnEnter = PanelEnter\n",
         "    OnEnter = PanelEnter\n    object Stray: TBoardHighlight\n"
         "      Title = 'Stray'\n    end\n"}},
       {{"object Stray", "Stray", "",
         "a TBoardHighlight belongs inside a TBoardImage: in a TRadioPanel it makes no group with "
         "the others and is listed in no menu"}}},
      {"a circle on the page",
       {{spare, "  object Stray: TBoardHighlight\n    Title = 'Stray'\n  end\n" + spare}},
       {{"object Stray", "Stray", "",
         "a TBoardHighlight belongs inside a TBoardImage: on the page it makes no group with the "
         "others and is listed in no menu"}}},
      {"no photograph",
       {{"    Picture = 'board.jpg'\n", ""}},
       {{"object BoardImage1", "BoardImage1", "Picture",
         "the board has no Picture: it shows no photograph under its circles"}}},
      // Groups and their panels.
      {"a panel another group has, and a group of two panels",
       {{"Top = 63\n      Width = 14\n      Height = 22\n      RadioPanel = TermPanel",
         "Top = 63\n      Width = 14\n      Height = 22\n      RadioPanel = ClockPanel"}},
       {{"RadioPanel = ClockPanel", "TermCircle2", "RadioPanel",
         "the circles of the group '&Termination' share one popup, but TermCircle1 shows "
         "TermPanel in it and this one ClockPanel: which shows depends on the circle pointed at "
         "first"},
        {"RadioPanel = ClockPanel\n      Title = 'Clock", "ClockCircle1", "RadioPanel",
         "ClockPanel serves the group '&Termination' (TermCircle2) already: a panel serves one "
         "group, so this circle's RadioPanel is refused"}}},
      {"two groups of one caption",
       {{"Title = 'Clock &Rate'", "Title = 'Te&rmination'"}},
       {{"Title = 'Te&rmination'", "ClockCircle1", "Title",
         "the groups '&Termination' and 'Te&rmination' share the popup caption 'Termination': "
         "only the one pointed at first gets a popup"}}},
      {"the page's caption an information group's",
       {{"Caption = 'Two-Port Setup'", "Caption = 'Status Lights'"}},
       {{"Title = 'Status &Lights'", "InfoCircle", "Title",
         "the page's Caption is 'Status Lights' too: the page is taken for this group's popup, "
         "which never opens"}}},
      {"a panel no circle shows",
       {{spare, "  object SparePanel: TRadioPanel\n  end\n" + spare}},
       {{"object SparePanel", "SparePanel", "",
         "no circle shows SparePanel: name it in a circle's RadioPanel, or leave it out"}}},
      {"a panel shown on the page",
       {{"    Height = 60\n", "    Height = 60\n    Visible = True\n"}},
       {{"Visible = True", "TermPanel", "Visible",
         "Visible = True shows the panel on the page until its popup first opens: leave it out"}}},
      {"a panel not entered",
       {{"    OnEnter = PanelEnter\n", ""}},
       {{"object TermPanel", "TermPanel", "OnEnter",
         "the list shows no item when the popup first opens: set OnEnter = PanelEnter"}}},
      // A panel's list and jumper.
      {"a two-pin jumper with three items",
       {{"('Termination on' 'Termination off')", "('Termination on' 'Termination off' 'Auto')"}},
       {{"Items.Strings = ('Termination", "TermBox", "Items.Strings",
         "the list has 3 items, but the two-pin jumper beside it has 2 settings (closed and "
         "open): 'Auto' sets none of its own"}}},
      {"a two-pin jumper with one item",
       {{"('Termination on' 'Termination off')", "('Termination on')"}},
       {{"Items.Strings = ('Termination", "TermBox", "Items.Strings",
         "the list has 1 item, but the two-pin jumper beside it has 2 settings (closed and open): "
         "nothing in the list sets it open"}}},
      {"a three-pin jumper with one item",
       {{"('X1' 'X4')", "('X1')"}},
       {{"Items.Strings = ('X1')", "ClockBox", "Items.Strings",
         "the list has 1 item, but the three-pin jumper beside it has 2 settings (left pair and "
         "right pair), as AllowOpen is False: nothing in the list sets the right pair"}}},
      {"a three-pin jumper that may not rest open, with an item for open",
       {{"('X1' 'X4')", "('X1' 'X4' 'Off')"}},
       {{"Items.Strings = ('X1'", "ClockBox", "Items.Strings",
         "the list has 3 items, but the three-pin jumper beside it has 2 settings (left pair and "
         "right pair), as AllowOpen is False: 'Off' sets none of its own"}}},
      {"a three-pin jumper that may rest open, with four items",
       {{"      AllowOpen = False\n", ""}, {"('X1' 'X4')", "('X1' 'X4' 'Off' 'X8')"}},
       {{"Items.Strings = ('X1'", "ClockBox", "Items.Strings",
         "the list has 4 items, but the three-pin jumper beside it has 3 settings (left pair, "
         "right pair and open): 'X8' sets none of its own"}}},
      {"a list that moves nothing",
       {{"('X1' 'X4')\n      OnChange = ListChange\n", "('X1' 'X4')\n"}},
       {{"object ClockBox", "ClockBox", "OnChange",
         "choosing an item does not move the jumper: set OnChange = ListChange"}}},
      {"a jumper that moves nothing",
       {{"      OnClick = JumperClick\n", ""}},
       {{"object TermJumper", "TermJumper", "OnClick",
         "clicking the drawing does not move the list: set OnClick = JumperClick"}}},
      {"a jumper with no list beside it",
       {{"    object TermBox: TComboBox\n      Left = 12\n      Top = 17\n"
         "      Items.Strings = ('Termination on' 'Termination off')\n"
         "      OnChange = ListChange\n    end\n",
         ""}},
       {{"object TermJumper", "TermJumper", "",
         "no list beside this jumper: the technician can only click the drawing; put a TComboBox "
         "in TermPanel with one item per setting"}}},
      {"a list with no jumper beside it",
       {{"    object TermJumper: TTwoJumper\n      Left = 150\n      Top = 20\n"
         "      OnClick = JumperClick\n    end\n",
         ""}},
       {{"OnChange = ListChange", "TermBox", "OnChange",
         "ListChange finds no jumper beside this list to set"}}},
      {"a second jumper in a panel",
       {{"    object ClockBox:",
         "    object ClockJumper2: TThreeJumper\n    end\n    object ClockBox:"}},
       {{"object ClockJumper2", "ClockJumper2", "",
         "ListChange and JumperClick keep the first jumper of ClockPanel in step with its list, "
         "not "
         "this one"}}},
      {"a second list in a panel",
       {{"      OnChange = ListChange\n    end\n  end\n  object ClockPanel",
         "      OnChange = ListChange\n    end\n    object TermBox2: TComboBox\n    end\n  end\n"
         "  object ClockPanel"}},
       {{"object TermBox2", "TermBox2", "",
         "ListChange and JumperClick keep the first list of TermPanel in step with its jumper, not "
         "this one"}}},
      {"an open jumper that may not rest open",
       {{"JumperState = jsLeft", "JumperState = jsOpen"}},
       {{"JumperState = jsOpen", "ClockJumper", "JumperState",
         "jsOpen is refused while AllowOpen is False: the jumper starts on the left pair"}}},
      // The board, the menu and the supporter.
      {"a board without First",
       {{"    First = TermCircle1\n", ""}},
       {{"object BoardImage1", "BoardImage1", "First",
         "the help window's Start opens no popup: set First = TermCircle1, the circle whose popup "
         "the tour begins with"}}},
      {"a board without Menu",
       {{"First = TermCircle1\n    Menu = MainMenu1\n", "First = TermCircle1\n"}},
       {{"object BoardImage1", "BoardImage1", "Menu",
         "the board's circles are listed in no menu: set Menu = MainMenu1"}}},
      {"a board's menu the page does not show",
       {{"First = TermCircle1\n    Menu = MainMenu1\n",
         "First = TermCircle1\n    Menu = MainMenu2\n"},
        {spare, "  object MainMenu2: TMainMenu\n  end\n" + spare}},
       {{"Menu = MainMenu2", "BoardImage1", "Menu",
         "the page shows MainMenu1, not MainMenu2: the menus of the board's circles do not show"},
        {"object MainMenu2", "MainMenu2", "", "the page shows MainMenu1: this menu never shows"}}},
      {"a page without its menu",
       {{"  Menu = MainMenu1\n  OnCreate", "  OnCreate"}},
       {{"object MainMenu1", "MainMenu1", "",
         "the page shows no menu bar: set the page's Menu = MainMenu1"}}},
      {"a menu item that does nothing",
       {{"        OnClick = ExitClick\n", ""}},
       {{"object Exit1", "Exit1", "",
         "choosing 'E&xit' does nothing: give it an OnClick or items of its own"}}},
      {"the circles' own menu put in place",
       {{"    object Help1",
         "    object Settings0: TMenuItem\n      Caption = '&Settings'\n    end\n"
         "    object Help1"}},
       {}},
      {"FormCreate without a supporter",
       {{"  object SetSup: TSetupSupporter\n    CompanyName = 'VELMOR'\n    CardNameA = "
         "'PCI-2P422'\n"
         "    CallHow = 'between 8 am and 5 pm at 1-800-555-0142'\n  end\n",
         ""}},
       {{"OnCreate = FormCreate", "CardForm", "OnCreate",
         "FormCreate starts the page's TSetupSupporter, but the description has none: no title, "
         "no help or support window"},
        {"OnClick = HelpClick", "HowTo1", "OnClick",
         "HelpClick shows a window of the page's TSetupSupporter, but the description has none"},
        {"OnClick = SupportClick", "Support1", "OnClick",
         "SupportClick shows a window of the page's TSetupSupporter, but the description has "
         "none"}}},
      {"a supporter nothing starts",
       {{"  OnCreate = FormCreate\n", ""}},
       {{"object SetSup", "SetSup", "",
         "nothing starts the TSetupSupporter: set OnCreate = FormCreate on the page"}}},
      {"two supporters",
       {{"  end\nend\n", "  end\n  object SetSup2: TSetupSupporter\n    CompanyName = 'V'\n"
                         "    CardNameA = 'C'\n    CallHow = 'at 5'\n  end\nend\n"}},
       {{"object SetSup2", "SetSup2", "",
         "the card page's handlers start and show the first TSetupSupporter, SetSup: this one is "
         "never started"}}},
      {"a card's name with Series in it",
       {{"CardNameA = 'PCI-2P422'", "CardNameA = 'PCI-2P422 Series'"}},
       {{"CardNameA", "SetSup", "CardNameA",
         "bSeries adds ' Series' to the card's name: the title reads 'PCI-2P422 Series Series "
         "Settings Program'; set bSeries = False"}}},
      {"a card without a name",
       {{"    CardNameA = 'PCI-2P422'\n", ""}},
       {{"object SetSup", "SetSup", "CardNameA",
         "CardNameA is empty: the title reads ' Series Settings Program'"}}},
      {"the second name chosen, empty",
       {{"    CardNameA = 'PCI-2P422'\n",
         "    CardNameA = 'PCI-2P422'\n    UseCardNameB = True\n"}},
       {{"object SetSup", "SetSup", "CardNameB",
         "CardNameB is empty: the title reads ' Series Settings Program'"}}},
      {"a maker without a name",
       {{"    CompanyName = 'VELMOR'\n", ""}},
       {{"object SetSup", "SetSup", "CompanyName",
         "CompanyName is empty: the help window's heading and the support text name no maker"}}},
      {"no way to call",
       {{"    CallHow = 'between 8 am and 5 pm at 1-800-555-0142'\n", ""}},
       {{"object SetSup", "SetSup", "CallHow",
         "CallHow is empty: the support text reads 'You can call us  for any of your product "
         "questions.'"}}},
      {"a way to call written as a sentence",
       {{"'between 8 am and 5 pm at 1-800-555-0142'", "'Call us at 555-0142.'"}},
       {{"CallHow", "SetSup", "CallHow",
         "CallHow is put inside a sentence of the support text, which then reads 'You can call us "
         "Call us at 555-0142. for any of your product questions.'"}}},
  };
  // The list cases count items against jumper settings. A two-pin jumper has 2; a three-pin one
  // has 3, or 2 when AllowOpen is False. With an item too many the message names the first without
  // a setting ('X8' as the fourth of 3), with one too few it names the setting out of reach. The
  // caption cases compare without the '&': '&Termination' and 'Te&rmination' are two groups, yet
  // both popups would be called 'Termination'.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The checker and PlaceOf get the same edited text. Edits add and remove lines, so the places
    // are computed from markers instead of being written down as numbers.
    const std::string text = Edited(c.edits);
    std::vector<std::string> expected;
    // Follows the pattern of Shown, with "warning" fixed, so an error in place of a warning fails
    // the case too.
    for (const TExpected& e : c.expected)
      expected.push_back(PlaceOf(text, e.marker) + " warning " + e.component + "." + e.property +
                         " " + e.message);
    // Comparing the whole lists catches a missing warning, an extra one and a changed order alike.
    EXPECT_EQ(Checked(text), expected);
  }
}

// A description with errors gets no warnings: Left 900 is reported in the table above when the
// card reads, but is absent here. The reader also goes on after an error, so the three mistakes
// come out of one pass, in the order of the text.
TEST(CardChecks, ErrorsComeAloneAtTheComponentAndPropertyTheyConcern) {
  // A circle off the photograph too, which a description that reads would be warned of.
  const std::string text = Edited({{"Left = 470", "Left = 900"},
                                   {"    BevelOuter = bvNone\n", "    BevelOutre = bvNone\n"},
                                   {"HighlightType = htOptions", "HighlightType = htInfo"},
                                   {"object ClockBox: TComboBox", "object ClockBox: TComboBx"}});
  // An error points at the word that is wrong, not at the start of its line: the value htInfo, the
  // property name BevelOutre, the class name TComboBx. The unknown class concerns no property,
  // hence the bare dot after ClockBox.
  EXPECT_EQ(
      Checked(text),
      (std::vector<std::string>{
          PlaceOf(text, "htInfo") + " error InfoCircle.HighlightType unknown THighlightType "
                                    "value 'htInfo'; did you mean 'htOptions'?",
          PlaceOf(text, "BevelOutre") + " error TermPanel.BevelOutre unknown property of "
                                        "TRadioPanel 'BevelOutre'; did you mean 'BevelOuter'?",
          PlaceOf(text, "TComboBx") + " error ClockBox. unknown class 'TComboBx'; did you mean "
                                      "'TComboBox'?",
      }));
}

// The three edits give one warning each, at TermCircle1, ClockCircle1 and SetSup, which is also
// their order in the text. A limit of 2 must keep the first two and drop the one at SetSup.
TEST(CardChecks, NoMoreFaultsThanAskedThoseOfTheTextFirst) {
  const std::string text = Edited({{"Top = 115", "Top = -40"},
                                   {"Left = 470", "Left = 900"},
                                   {"    CompanyName = 'VELMOR'\n", ""}});
  const std::vector<std::string> all = Checked(text), two = Checked(text, 2);
  // Fatal on purpose: the next line indexes all[0] and all[1], which a shorter list would not
  // have.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(two, (std::vector<std::string>{all[0], all[1]}));
}

// The line is built as "file:line:column: severity: message". The component and the property, the
// last two fields of the fault, do not appear in it.
TEST(CardChecks, AFaultReadsAsCompilersPrintTheirs) {
  // A control character in the file name is written as '#' and its decimal code: \x1b is 27, so it
  // becomes "#27". The C++ escape ends at the dot, which is not a hexadecimal digit.
  EXPECT_EQ(FaultLine("cards/a\x1b.desc",
                      {3, 15, TFaultSeverity::Warning, "Left 900 puts it", "C", "Left"}),
            "cards/a#27.desc:3:15: warning: Left 900 puts it");
  // In the message, the byte 0xFF comes out as the four characters \xFF, a different form from the
  // one used in the file name. The fault has an empty component and property, which changes
  // nothing in the line.
  EXPECT_EQ(FaultLine("a.desc", {1, 2, TFaultSeverity::Error, "unknown class 'T\xff'", "", ""}),
            "a.desc:1:2: error: unknown class 'T\\xFF'");
}

} // namespace jumpersetup
