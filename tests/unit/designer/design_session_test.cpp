/*
 * Runs the designer's commands on a copy of a card and checks that the page, the document and the
 * undo list agree. A session reads the file into live components and into a document, and a
 * command has to change both alike, so ExpectInStep is called after steps that could let them
 * part. A table of commands goes through one test that makes each, undoes it to the original bytes
 * and makes it again. The other tests cover selection, drags shown before they are committed,
 * refused and empty commands, questions asked in dialogs, and warnings from the card checks.
 */
#include "designer/design_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "setupctrls/board_image.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setup_supporter.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

// Every property of every component as the writer writes it (empty: left out), by name.
using TWritten = std::map<std::string, std::map<std::string, std::string>>;

// A snapshot by which two states of the page can be compared. The maps are keyed by name, so a
// difference in the order of components does not show in it.
TWritten WrittenPage(TDesignSession& s) {
  TWritten all;
  for (TComponent* c : s.Components()) {
    // operator[] makes the entry even for a component without properties, so one that an undo left
    // behind or failed to bring back still shows in the comparison.
    auto& props = all[c->Name()];
    // Goes by the properties the class registers and not by the lines of the document, so a change
    // on the page that has no line is seen too. A property the writer leaves out becomes an empty
    // string.
    for (const TPropInfo* p : TClassRegistry::Instance().Properties(c->ClassName()))
      props[p->Name] = WrittenValue(&s.Page(), c, *p).value_or("");
  }
  return all;
}

// Keeps the order of the names. The refused move below relies on it: the control that fits has to
// come ahead of the one that does not.
std::vector<TComponent*> Named(TDesignSession& s, const std::vector<std::string>& names) {
  std::vector<TComponent*> components;
  for (const std::string& name : names)
    components.push_back(Find(s, name));
  return components;
}

// Gives the order of the selection, which follows the clicks and not the order on the page.
std::vector<std::string> SelectedNames(const TDesignSession& s) {
  std::vector<std::string> names;
  for (TComponent* c : s.Selection())
    names.push_back(c->Name());
  return names;
}

class DesignSession : public testing::Test {
protected:
  // The order of these members matters: the card is copied into the folder, and its text is then
  // read from path. Each test gets a copy of its own, so writing a fault into the file does not
  // disturb another test.
  TFolder folder;
  std::string path = CopyEightPort(folder);
  std::string original = Read(path);
};

TEST_F(DesignSession, TheCardIsReadInTheDesignStateAsItsDescriptionHasIt) {
  TDesignSession s(path);
  ExpectInStep(s);
  EXPECT_EQ(s.Board(), Find(s, "BoardImage1"));
  EXPECT_EQ(s.Components().size(), 47u);
  EXPECT_FALSE(s.Modified());
  EXPECT_FALSE(s.CanUndo());
  // The supporter, designed, builds no window at its first idle moment.
  auto* sup = Find<TSetupSupporter>(s, "SetSup");
  // Called directly in place of waiting for that moment; a designed supporter has to leave both
  // form pointers null.
  sup->InitSupport();
  EXPECT_EQ(sup->FHelpForm, nullptr);
  EXPECT_EQ(sup->FTechForm, nullptr);
}

TEST_F(DesignSession, AFileThatDoesNotReadIsRefusedWithItsNameAndPlace) {
  // The constructor reads the file, so the fault has to be on disk before the session is made.
  Write(path, Replaced(original, {{"HighlightType = htCalibration", "HighlightType = htInfo"}}));
  try {
    TDesignSession s(path);
    FAIL() << "read";
  } catch (const EReadError& e) {
    // The session puts the path in front of the reader's message, since a line and a column alone
    // would not say which file they belong to.
    EXPECT_EQ(e.Message(), path + ": line 42, column 23: unknown THighlightType value 'htInfo'; "
                                  "did you mean 'htOptions'?");
  }
  // A file that is not there is told apart from one that does not read by its exception type.
  EXPECT_THROW(TDesignSession(folder / "none.desc"), EFOpenError);
}

TEST_F(DesignSession, TheSelectionFollowsClicksShiftClicksAndRectangles) {
  const struct {
    const char* Name;
    std::function<void(TDesignSession&)> Do;
    std::vector<std::string> Selected;
  } cases[] = {
      {"a click selects one",
       [](TDesignSession& s) { s.Select(Find(s, "ClockHighlight1")); },
       {"ClockHighlight1"}},
      {"another click selects another alone",
       [](TDesignSession& s) {
         s.Select(Find(s, "ClockHighlight1"));
         s.Select(Find(s, "ClockHighlight2"));
       },
       {"ClockHighlight2"}},
      {"shift+click adds, and again takes out",
       [](TDesignSession& s) {
         // The selection grows to ClockHighlight1, TxModeHighlight1, ClockHighlight2. The last
         // call finds ClockHighlight1 in it and takes it out, which leaves the other two in the
         // order they were added.
         s.Select(Find(s, "ClockHighlight1"));
         s.ToggleSelected(Find(s, "TxModeHighlight1"));
         s.ToggleSelected(Find(s, "ClockHighlight2"));
         s.ToggleSelected(Find(s, "ClockHighlight1"));
       },
       {"TxModeHighlight1", "ClockHighlight2"}},
      {"a click on nothing selects nothing, nor does one on the page",
       [](TDesignSession& s) {
         s.Select(Find(s, "ClockHighlight1"));
         s.Select(nullptr);
         s.ToggleSelected(&s.Page());
       },
       {}},
      {"a rectangle selects the circles it meets, in child order",
       [](TDesignSession& s) { s.SelectIn(*s.Board(), Rect(480, 60, 565, 75), false); },
       {"ClockHighlight1", "ClockHighlight2"}},
      {"a rectangle drawn backwards counts the same",
       [](TDesignSession& s) { s.SelectIn(*s.Board(), Rect(565, 75, 480, 60), false); },
       {"ClockHighlight1", "ClockHighlight2"}},
      {"with shift a rectangle adds to the selection",
       [](TDesignSession& s) {
         // Rectangles are in the board's coordinates. ClockHighlight1 covers 470 to 502 across and
         // 70 to 88 down and ClockHighlight2 starts at 560, so 480 to 565 meets both. What was
         // selected before stays in front. A left edge at 470 is not met by a rectangle that ends
         // at 470, as the next row shows.
         s.Select(Find(s, "StatusLedHighlight1"));
         s.SelectIn(*s.Board(), Rect(480, 60, 565, 75), true);
       },
       {"StatusLedHighlight1", "ClockHighlight1", "ClockHighlight2"}},
      {"a rectangle that ends at a circle's edge does not meet it",
       [](TDesignSession& s) { s.SelectIn(*s.Board(), Rect(400, 60, 470, 75), false); },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The selection is state of the session and would carry over from case to case if they shared
    // one.
    TDesignSession s(path);
    c.Do(s);
    EXPECT_EQ(SelectedNames(s), c.Selected);
  }
}

// A command and what it leaves: properties of components by the writer's text (empty: left
// out; "gone": no such component any more).
struct TCommandCase {
  const char* Name;
  // Selected before Do runs, and expected to be the selection again once everything is undone.
  // SelectedAfter is compared once, right after the command.
  std::vector<std::string> Select;
  std::function<void(TDesignSession&)> Do;
  std::vector<std::tuple<std::string, std::string, std::string>> Then;
  std::vector<std::string> SelectedAfter;
  // Runs after the command and again after it is redone, so what it checks has to hold both times
  // and it must not change the session. Rows without it leave the function empty, which the test
  // looks for before calling.
  std::function<void(TDesignSession&)> Also = {};
};

// The numbers come from the copied card. ClockHighlight1 stands at 470, 70 and is 32 x 18, so a
// left edge dragged by 100 stops at 501, one short of the right edge at 502. Left and Top count
// from the parent, which is why TermoutJumper keeps its Left of 177 when its panel moves.
std::vector<TCommandCase> CommandCases() {
  // TermoutHighlight1 to 4 exist, so a copy becomes TermoutHighlight5, at 82: the original's 60,
  // its width of 14 and a gap of 8. A circle drawn backwards from 130, 120 to 100, 100 is turned
  // round to 30 x 20. One drawn a single pixel wide becomes 24 x 24 round its starting point, so
  // 300 gives 288.
  return {
      {"a move changes Left and Top",
       {"ClockHighlight1"},
       [](TDesignSession& s) { s.MoveSelection(5, -3); },
       {{"ClockHighlight1", "Left", "475"},
        {"ClockHighlight1", "Top", "67"},
        {"ClockHighlight1", "Width", "32"},
        {"ClockHighlight2", "Left", "560"}},
       {"ClockHighlight1"}},
      {"every selected control moves",
       {"ClockHighlight1", "TxModeHighlight2"},
       [](TDesignSession& s) { s.MoveSelection(10, 0); },
       {{"ClockHighlight1", "Left", "480"}, {"TxModeHighlight2", "Left", "570"}},
       {"ClockHighlight1", "TxModeHighlight2"}},
      {"a control inside a selected one moves with it and not again",
       {"TermoutPanel", "TermoutJumper"},
       [](TDesignSession& s) { s.MoveSelection(1, 1); },
       {{"TermoutPanel", "Left", "561"},
        {"TermoutPanel", "Top", "401"},
        {"TermoutJumper", "Left", "177"}},
       {"TermoutPanel", "TermoutJumper"}},
      {"the bottom right handle takes the width and height",
       {"ClockHighlight1"},
       [](TDesignSession& s) { s.ResizeSelection(hdBottomRight, 4, 2); },
       {{"ClockHighlight1", "Left", "470"},
        {"ClockHighlight1", "Top", "70"},
        {"ClockHighlight1", "Width", "36"},
        {"ClockHighlight1", "Height", "20"}},
       {"ClockHighlight1"}},
      {"the top handle takes the top edge",
       {"ClockHighlight1"},
       [](TDesignSession& s) { s.ResizeSelection(hdTop, 7, -5); },
       {{"ClockHighlight1", "Left", "470"},
        {"ClockHighlight1", "Top", "65"},
        {"ClockHighlight1", "Height", "23"}},
       {"ClockHighlight1"}},
      {"the left handle dragged past the right edge leaves one pixel",
       {"ClockHighlight1"},
       [](TDesignSession& s) { s.ResizeSelection(hdLeft, 100, 0); },
       {{"ClockHighlight1", "Left", "501"}, {"ClockHighlight1", "Width", "1"}},
       {"ClockHighlight1"}},
      {"ctrl+arrows grow and shrink, never below one pixel",
       {"ClockHighlight1"},
       [](TDesignSession& s) {
         // Width goes from 32 to 33 and then stops at 1 where the sum would be -67; Height goes
         // from 18 to 17. A row may make several commands, so the test undoes until nothing is
         // left and not just once.
         s.GrowSelection(1, -1);
         s.GrowSelection(-100, 0);
       },
       {{"ClockHighlight1", "Width", "1"}, {"ClockHighlight1", "Height", "17"}},
       {"ClockHighlight1"}},
      {"a copy stands beside its original, of its group, and is selected",
       {"TermoutHighlight1"},
       [](TDesignSession& s) { s.DuplicateSelection(); },
       {{"TermoutHighlight5", "Left", "82"},
        {"TermoutHighlight5", "Top", "20"},
        {"TermoutHighlight5", "Width", "14"},
        {"TermoutHighlight5", "RadioPanel", "TermoutPanel"},
        {"TermoutHighlight5", "Title", "'&Output Termination'"},
        {"TermoutHighlight1", "Left", "60"}},
       {"TermoutHighlight5"},
       [](TDesignSession& s) {
         // Next to its original among the circles.
         auto* board = s.Board();
         // The copy goes right after its original and not at the end, which keeps the circles of a
         // group together in the child order.
         EXPECT_EQ(board->IndexOfControl(Find<TControl>(s, "TermoutHighlight1")), 2);
         EXPECT_EQ(board->IndexOfControl(Find<TControl>(s, "TermoutHighlight5")), 3);
       }},
      {"a copy that the right edge stops goes below",
       {"StatusLedHighlight2"},
       [](TDesignSession& s) {
         // Moves the circle to 772 first. That leaves no room for a copy to its right on a board
         // 800 wide, so the copy keeps this Left and goes below.
         s.MoveSelection(20, 0);
         s.DuplicateSelection();
       },
       {{"StatusLedHighlight3", "Left", "772"}, {"StatusLedHighlight3", "Top", "45"}},
       {"StatusLedHighlight3"}},
      {"a copied panel takes what it holds, all newly named, a little way off where its container "
       "has no room beside or below it",
       {"ClockPanel"},
       [](TDesignSession& s) { s.DuplicateSelection(); },
       {{"ClockPanel1", "Left", "568"},
        {"ClockPanel1", "Top", "568"},
        {"ClockJumper1", "JumperState", "jsLeft"},
        {"ClockLabelX2", "Caption", "'X1'"},
        {"ClockLabelX3", "Caption", "'X4'"},
        {"ClockBox1", "Items.Strings", "(\n  'X1'\n  'X4')"},
        {"ClockBox1", "OnChange", "ListChange"}},
       {"ClockPanel1"}},
      {"a deleted circle goes",
       {"ClockHighlight2"},
       [](TDesignSession& s) { s.DeleteSelection(); },
       {{"ClockHighlight2", "Left", "gone"}, {"ClockHighlight1", "RadioPanel", "ClockPanel"}},
       {}},
      {"a deleted panel goes with what it holds, and no circle names it",
       {"ClockPanel"},
       [](TDesignSession& s) { s.DeleteSelection(); },
       {{"ClockPanel", "Left", "gone"},
        {"ClockJumper", "Left", "gone"},
        {"ClockBox", "Left", "gone"},
        {"ClockHighlight1", "RadioPanel", ""},
        {"ClockHighlight2", "RadioPanel", ""},
        {"TxModeHighlight1", "RadioPanel", "TxModePanel"}},
       {}},
      {"the board's first circle deleted leaves the board without one",
       {"TermoutHighlight1", "TerminHighlight1"},
       [](TDesignSession& s) { s.DeleteSelection(); },
       {{"BoardImage1", "First", ""},
        {"TermoutHighlight1", "Left", "gone"},
        {"TerminHighlight1", "Left", "gone"}},
       {}},
      {"the main menu deleted leaves the page and the board without one",
       {"MainMenu1"},
       [](TDesignSession& s) { s.DeleteSelection(); },
       {{"CardForm", "Menu", ""}, {"BoardImage1", "Menu", ""}, {"Exit1", "Caption", "gone"}},
       {}},
      {"a rename renames every reference too",
       {},
       [](TDesignSession& s) { s.Rename(Find(s, "ClockPanel"), "ClockOptions"); },
       {{"ClockHighlight1", "RadioPanel", "ClockOptions"},
        {"ClockHighlight2", "RadioPanel", "ClockOptions"}},
       {}},
      {"a circle drawn on the board",
       {},
       [](TDesignSession& s) { s.AddCircle(htOptions, Rect(130, 120, 100, 100)); },
       {{"BoardHighlight1", "Left", "100"},
        {"BoardHighlight1", "Top", "100"},
        {"BoardHighlight1", "Width", "30"},
        {"BoardHighlight1", "Height", "20"},
        {"BoardHighlight1", "HighlightType", "htOptions"}},
       {"BoardHighlight1"},
       [](TDesignSession& s) {
         // A drawn circle has no original to stand beside, so it goes last among the board's
         // controls. That also puts it on top where circles overlap.
         EXPECT_EQ(s.Board()->Controls(s.Board()->ControlCount() - 1), Find(s, "BoardHighlight1"));
       }},
      {"a click with the circle tool makes one of 24 pixels around it",
       {},
       [](TDesignSession& s) { s.AddCircle(htSettings, Rect(200, 200, 201, 200)); },
       {{"BoardHighlight1", "Left", "188"},
        {"BoardHighlight1", "Top", "188"},
        {"BoardHighlight1", "Width", "24"},
        {"BoardHighlight1", "HighlightType", ""}},
       {"BoardHighlight1"}},
      {"a line drawn with the circle tool counts as a click",
       {},
       [](TDesignSession& s) { s.AddCircle(htSettings, Rect(300, 300, 301, 320)); },
       {{"BoardHighlight1", "Left", "288"},
        {"BoardHighlight1", "Top", "288"},
        {"BoardHighlight1", "Height", "24"}},
       {"BoardHighlight1"}},
      {"a designed board keeps its photograph's aspect as it is made wider",
       {"BoardImage1"},
       [](TDesignSession& s) { s.GrowSelection(101, 0); },
       {{"BoardImage1", "Width", "901"}, {"BoardImage1", "Height", "338"}},
       {"BoardImage1"}},
      {"a designed board's height follows its width, not the handle",
       {"BoardImage1"},
       [](TDesignSession& s) { s.ResizeSelection(hdBottomLeft, -20, 50); },
       {{"BoardImage1", "Left", "20"},
        {"BoardImage1", "Width", "820"},
        {"BoardImage1", "Height", "308"}},
       {"BoardImage1"}},
      {"a two-pin panel wired to the page's handlers",
       {},
       [](TDesignSession& s) { s.AddPanel(TPanelKind::TwoPinOnOff); },
       {{"RadioPanel1", "OnEnter", "PanelEnter"},
        {"RadioPanel1", "Left", "120"},
        {"RadioPanel1", "Top", "364"},
        {"RadioPanel1", "BevelOuter", "bvNone"},
        {"TwoJumper1", "OnClick", "JumperClick"},
        {"ComboBox1", "Items.Strings", "(\n  'On'\n  'Off')"},
        {"ComboBox1", "OnChange", "ListChange"}},
       {"RadioPanel1"},
       [](TDesignSession& s) {
         // The jumper has to be a child of the new panel and not of the page, or moving and
         // deleting the panel would leave it behind.
         EXPECT_EQ(Find(s, "TwoJumper1")->GetParentComponent(), Find(s, "RadioPanel1"));
         // After the last panel, before the menu.
         const size_t at = s.IndexOf(Find(s, "RadioPanel1"));
         EXPECT_EQ(s.Components()[at - 1], Find(s, "LoopbackBox"));
         // The panel and the two components it holds take at, at + 1 and at + 2, so at + 3 is the
         // first one after them.
         EXPECT_EQ(s.Components()[at + 3], Find(s, "MainMenu1"));
       }},
      {"a three-pin panel rests on a pair",
       {},
       [](TDesignSession& s) { s.AddPanel(TPanelKind::ThreePinLeftRight); },
       {{"ThreeJumper1", "JumperState", "jsLeft"},
        {"ThreeJumper1", "AllowOpen", "False"},
        {"ThreeJumper1", "OnClick", "JumperClick"},
        {"ComboBox1", "Items.Strings", "(\n  'Left'\n  'Right')"}},
       {"RadioPanel1"}},
      {"a property set, and what its setter changes besides",
       {},
       [](TDesignSession& s) { s.SetProperty(Find(s, "ClockLabelX1"), "Color", "clRed"); },
       {{"ClockLabelX1", "Color", "clRed"}, {"ClockLabelX1", "ParentColor", "False"}},
       {}},
      {"what takes its colour from a panel follows it there and back",
       {},
       [](TDesignSession& s) { s.SetProperty(Find(s, "ClockPanel"), "Color", "clRed"); },
       {{"ClockPanel", "Color", "clRed"},
        {"ClockLabelX1", "Color", ""},
        {"ClockLabelX1", "ParentColor", ""}},
       {},
       [](TDesignSession& s) { EXPECT_EQ(Find<TControl>(s, "ClockLabelX1")->Color(), clRed); }},
      {"a group retitled at once stays one group with its panel",
       {"ClockHighlight1", "ClockHighlight2"},
       [](TDesignSession& s) { s.SetProperty(s.Selection(), "Title", "'&Clock'"); },
       {{"ClockHighlight1", "Title", "'&Clock'"},
        {"ClockHighlight2", "Title", "'&Clock'"},
        {"ClockHighlight2", "RadioPanel", "ClockPanel"}},
       {"ClockHighlight1", "ClockHighlight2"},
       [](TDesignSession& s) { EXPECT_EQ(s.UndoName(), "Set Title"); }},
      {"a reset takes the line away and the page reads as without it",
       {},
       [](TDesignSession& s) { s.ResetProperty(Find(s, "SetSup"), "ChangeButtons"); },
       {{"SetSup", "ChangeButtons", "True"}},
       {},
       [](TDesignSession& s) {
         // The row above expects the page to write True, while this expects no line in the
         // document. Both hold together, because a property without a line can still have a value
         // that the writer writes out.
         EXPECT_EQ(s.Document().FindProperty(s.IndexOf(Find(s, "SetSup")), "ChangeButtons"),
                   nullptr);
       }},
      {"a reset of a reference takes it away",
       {},
       [](TDesignSession& s) { s.ResetProperty(Find(s, "ClockHighlight2"), "RadioPanel"); },
       {{"ClockHighlight2", "RadioPanel", ""}, {"ClockHighlight1", "RadioPanel", "ClockPanel"}},
       {}},
      {"a reset of a handler takes it away",
       {},
       [](TDesignSession& s) { s.ResetProperty(Find(s, "ClockBox"), "OnChange"); },
       {{"ClockBox", "OnChange", ""}},
       {},
       [](TDesignSession& s) { EXPECT_FALSE(Find<TComboBox>(s, "ClockBox")->OnChange); }},
      {"a reset of the picture leaves the board empty",
       {},
       [](TDesignSession& s) { s.ResetProperty(s.Board(), "Picture"); },
       {{"BoardImage1", "Picture", ""}},
       {},
       [](TDesignSession& s) { EXPECT_EQ(s.Board()->Picture()->Graphic(), nullptr); }},
  };
}

TEST_F(DesignSession, CommandsChangeThePageAndTheDocumentAlikeAndUndoAndRedoThem) {
  // Collects the boxes the commands would show, so a command that asks or reports something
  // unexpectedly fails the check at the end.
  TDialogs dialogs;
  for (const TCommandCase& c : CommandCases()) {
    SCOPED_TRACE(c.Name);
    TDesignSession s(path);
    // Selecting is not a command: it comes ahead of the snapshot, and the undo loop below does not
    // take it back.
    s.SelectAll(Named(s, c.Select));
    const TWritten before = WrittenPage(s);
    c.Do(s);
    // One set of checks serves the state after the command and the state after the redo. A failed
    // ASSERT inside leaves the lambda alone, and the test goes on to the undo.
    auto check = [&] {
      for (const auto& [name, prop, value] : c.Then) {
        // Looked up again in each run and not kept, since undo and redo can take a component away
        // and bring it back.
        TComponent* component = s.Page().FindComponent(name);
        // The page is not found among its own components, so its name is matched here.
        if (!component && name == "CardForm") component = &s.Page();
        // With no component there is no property to read, so the property named in such a row goes
        // unused.
        if (value == "gone") {
          EXPECT_EQ(component, nullptr) << name;
          continue;
        }
        ASSERT_NE(component, nullptr) << name;
        // A property name that the class does not register fails at the ASSERT below with its
        // name, before it is dereferenced.
        const TPropInfo* info = TClassRegistry::Instance().Property(component->ClassName(), prop);
        ASSERT_NE(info, nullptr) << prop;
        EXPECT_EQ(WrittenValue(&s.Page(), component, *info).value_or(""), value)
            << name << "." << prop;
      }
      ExpectInStep(s);
      if (c.Also) c.Also(s);
    };
    check();
    EXPECT_EQ(SelectedNames(s), c.SelectedAfter);
    EXPECT_TRUE(s.Modified());
    EXPECT_TRUE(s.CanUndo());
    // Kept before the undo, so that the redone text can be compared with it byte for byte.
    const std::string after = s.Document().Text();
    while (s.CanUndo())
      s.Undo();
    EXPECT_EQ(s.Document().Text(), original);
    // The text being right does not prove the page is. A setter may have changed a second
    // property, as Color does with ParentColor, and that has to come back too.
    EXPECT_EQ(WrittenPage(s), before);
    EXPECT_EQ(SelectedNames(s), c.Select);
    // Undoing back to the text as it was read clears the flag; it does not merely record that a
    // command was once made.
    EXPECT_FALSE(s.Modified());
    ExpectInStep(s);
    while (s.CanRedo())
      s.Redo();
    EXPECT_EQ(s.Document().Text(), after);
    check();
  }
  // The streamed part is evaluated on failure alone, so Texts is not indexed while it is empty.
  EXPECT_TRUE(dialogs.Boxes.empty()) << dialogs.Texts()[0];
}

TEST_F(DesignSession, UndoingEverythingGivesTheFileByteForByteAndRedoAllOfItAgain) {
  TDialogs dialogs;
  TDesignSession s(path);
  int changes = 0;
  s.OnChange = [&] { ++changes; };
  // The steps depend on their order: BoardHighlight1 and RadioPanel1 are there once earlier steps
  // have made them, and SpeedPanel once the rename is done. Being lambdas, they look components up
  // when they run and not when the list is built.
  const std::vector<std::function<void()>> steps = {
      [&] { s.Select(Find(s, "ClockHighlight1")); },
      [&] { s.MoveSelection(12, 7); },
      [&] { s.MoveSelection(-1, 0); },
      [&] { s.ResizeSelection(hdBottomRight, 3, 3); },
      [&] { s.DuplicateSelection(); },
      [&] { s.AddCircle(htCalibration, Rect(300, 100, 340, 120)); },
      [&] { s.SetProperty(Find(s, "BoardHighlight1"), "Title", "'Clock &Rate'"); },
      [&] { s.AddPanel(TPanelKind::ThreePinLeftRight); },
      [&] { s.Rename(Find(s, "RadioPanel1"), "SpeedPanel"); },
      [&] { s.SetProperty(Find(s, "SpeedPanel"), "Lines.Strings", "('How fast' 'it goes')"); },
      [&] { s.Select(Find(s, "TxModePanel")); },
      [&] { s.DeleteSelection(); },
      [&] { s.Select(Find(s, "TermoutHighlight1")); },
      [&] { s.DeleteSelection(); },
      [&] { s.ResetProperty(Find(s, "SetSup"), "CompanyName"); },
      [&] { s.SetProperty(&s.Page(), "Caption", "'Eight Ports'"); },
      [&] { s.Select(Find(s, "Help1")); },
      [&] { s.DeleteSelection(); },
      [&] { s.SetProperty(Find(s, "Exit1"), "Caption", "'&Quit'"); },
  };
  for (const auto& step : steps) {
    step();
    // Checked after each step, so a page and document that part are reported at the step that did
    // it.
    ExpectInStep(s);
  }
  // There have to be at least as many notices as steps, 19 here.
  EXPECT_GT(changes, int(steps.size()) - 1);
  const std::string edited = s.Document().Text();
  int undone = 0;
  while (s.CanUndo()) {
    s.Undo();
    ++undone;
    // The states on the way back are checked as well, because a wrong one could be covered up by
    // later undos.
    ExpectInStep(s);
  }
  // Nineteen steps less the four that just select, since a selection leaves nothing to undo.
  EXPECT_EQ(undone, 15);
  EXPECT_EQ(s.Document().Text(), original);
  EXPECT_FALSE(s.Modified());
  while (s.CanRedo()) {
    s.Redo();
    ExpectInStep(s);
  }
  EXPECT_EQ(s.Document().Text(), edited);
  EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(DesignSession, ANewCommandAfterAnUndoDropsWhatCouldBeRedone) {
  TDesignSession s(path);
  s.Select(Find(s, "ClockHighlight1"));
  s.MoveSelection(1, 0);
  EXPECT_EQ(s.UndoName(), "Move");
  s.Undo();
  EXPECT_EQ(s.RedoName(), "Move");
  // A command other than the undone one, so the name shows which of the two is on the list now.
  // Growing is listed as Resize.
  s.GrowSelection(1, 0);
  EXPECT_FALSE(s.CanRedo());
  EXPECT_EQ(s.UndoName(), "Resize");
}

TEST_F(DesignSession, ACommandThatChangesNothingIsNoStepOfUndo) {
  TDesignSession s(path);
  s.MoveSelection(5, 5); // nothing selected
  s.Select(Find(s, "ClockHighlight1"));
  s.MoveSelection(0, 0);
  // Hexadecimal: 1 x 256 + 13 x 16 + 6 is 470. Values have to be compared here, since the text
  // $1D6 differs from the 470 in the file.
  s.SetProperty(Find(s, "ClockHighlight1"), "Left", "$1D6"); // 470, as it is
  s.ResetProperty(Find(s, "ClockHighlight1"), "Hint");       // no line to take away
  // The one command here that does change something. A single undo has to empty the list after it;
  // had a call above left a step, CanUndo would still be true.
  s.DeleteSelection();
  s.Undo();
  EXPECT_FALSE(s.CanUndo());
  EXPECT_EQ(s.Document().Text(), original);
}

TEST_F(DesignSession, ARefusedCommandChangesNothing) {
  TDesignSession s(path);
  // The order lets the failure come halfway: ConnectorHighlight goes from 2 to 32302, which fits,
  // and then ClockHighlight1 would go from 470 to 32770, beyond 32767.
  s.SelectAll(Named(s, {"ConnectorHighlight", "ClockHighlight1"}));
  // The second would end beyond the furthest a control may stand; the first is put back.
  try {
    s.MoveSelection(32300, 0);
    FAIL() << "moved";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Left takes -32767 to 32767, not '32770'");
  }
  EXPECT_EQ(Find<TControl>(s, "ConnectorHighlight")->Left(), 2);
  EXPECT_EQ(Find<TControl>(s, "ClockHighlight1")->Left(), 470);
  EXPECT_EQ(s.Document().Text(), original);
  EXPECT_FALSE(s.CanUndo());
  ExpectInStep(s);
  // Three kinds of refused name: one that another component has, one with a space in it, and the
  // page's own name in another case, since names are compared without regard to case.
  EXPECT_THROW(s.Rename(Find(s, "ClockPanel"), "ClockBox"), EComponentError);
  EXPECT_THROW(s.Rename(Find(s, "ClockPanel"), "Clock Panel"), EComponentError);
  EXPECT_THROW(s.Rename(Find(s, "ClockPanel"), "cardform"), EComponentError);
  EXPECT_EQ(s.Document().Text(), original);
}

TEST_F(DesignSession, ADragIsShownWithoutACommandAndEndsInOne) {
  TDesignSession s(path);
  auto* circle = Find<TControl>(s, "ClockHighlight1");
  s.Select(circle);
  s.PreviewMove(3, 4);
  // Distances count from where the drag began and not from the last preview, so 3 and then 6 give
  // 476, not 479.
  s.PreviewMove(6, 8);
  EXPECT_EQ(circle->Left(), 476);
  // A preview moves the control on the page and leaves the document alone, so the two differ until
  // the drag ends.
  EXPECT_EQ(s.Document().Text(), original);
  EXPECT_FALSE(s.CanUndo());
  // The command gets the whole distance and counts from the place before the preview, so the
  // circle stays at 476 and does not go on to 482.
  s.MoveSelection(6, 8);
  EXPECT_EQ(circle->Left(), 476);
  EXPECT_EQ(circle->Top(), 78);
  ExpectInStep(s);
  s.PreviewResize(hdRight, 10, 0);
  EXPECT_EQ(circle->Width(), 42);
  // A drag that is given up: the width returns from 42 to 32 without a command, so the one undo
  // below takes back the move.
  s.EndPreview();
  EXPECT_EQ(circle->Width(), 32);
  s.Undo();
  EXPECT_EQ(s.Document().Text(), original);
}

TEST_F(DesignSession, APanelGivenToAGroupMemberIsOfferedToTheOthers) {
  const struct {
    const char* Name;
    // Given to all questions of the case.
    int Answer;
    // No counts for the one circle asked about and does not end the questions, so both cases ask
    // three.
    std::vector<std::string> Asked;
    std::vector<std::string> Panels; // of TermoutHighlight1 to 4
  } cases[] = {
      {"yes gives it to each",
       mrYes,
       {"TermoutHighlight1's RadioPanel property changed. Synchronize linked component "
        "TermoutHighlight2?",
        "TermoutHighlight1's RadioPanel property changed. Synchronize linked component "
        "TermoutHighlight3?",
        "TermoutHighlight1's RadioPanel property changed. Synchronize linked component "
        "TermoutHighlight4?"},
       {"RadioPanel1", "RadioPanel1", "RadioPanel1", "RadioPanel1"}},
      {"no leaves the others",
       mrNo,
       {"TermoutHighlight1's RadioPanel property changed. Synchronize linked component "
        "TermoutHighlight2?",
        "TermoutHighlight1's RadioPanel property changed. Synchronize linked component "
        "TermoutHighlight3?",
        "TermoutHighlight1's RadioPanel property changed. Synchronize linked component "
        "TermoutHighlight4?"},
       {"RadioPanel1", "TermoutPanel", "TermoutPanel", "TermoutPanel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Declared ahead of the session, so it is destroyed after it and is there for any box the
    // session shows.
    TDialogs dialogs;
    dialogs.Answer = c.Answer;
    TDesignSession s(path);
    // Makes RadioPanel1, which no circle uses yet. A panel that another group uses would be
    // refused, as the next test shows.
    s.AddPanel(TPanelKind::TwoPinOnOff);
    s.SetProperty(Find(s, "TermoutHighlight1"), "RadioPanel", "RadioPanel1");
    EXPECT_EQ(dialogs.Texts(), c.Asked);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Find<TBoardHighlight>(s, "TermoutHighlight" + std::to_string(i + 1))
                    ->RadioPanel()
                    ->Name(),
                c.Panels[size_t(i)]);
    ExpectInStep(s);
    // Undone, and made again, without asking again.
    s.Undo();
    // One undo brings all four back, so the circles changed by an answer belong to the same step
    // as the one that was set.
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(
          Find<TBoardHighlight>(s, "TermoutHighlight" + std::to_string(i))->RadioPanel()->Name(),
          "TermoutPanel");
    s.Redo();
    EXPECT_EQ(dialogs.Boxes.size(), c.Asked.size());
    ExpectInStep(s);
  }
}

TEST_F(DesignSession, APanelOfAnotherGroupIsRefusedWithTheDesignersMessage) {
  TDialogs dialogs;
  TDesignSession s(path);
  // Refused with a message box and not an exception: the call returns as usual, and the checks
  // after it show that neither the page, the text nor the undo list kept anything.
  s.SetProperty(Find(s, "TermoutHighlight1"), "RadioPanel", "TerminPanel");
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"TerminPanel has already been assigned to TerminHighlight1."});
  EXPECT_EQ(Find<TBoardHighlight>(s, "TermoutHighlight1")->RadioPanel()->Name(), "TermoutPanel");
  EXPECT_EQ(s.Document().Text(), original);
  EXPECT_FALSE(s.CanUndo());
}

// The card's own checks, as --check runs them, placed beside the designed component and
// property they concern, and run again after each change.
TEST_F(DesignSession, TheCardChecksStandBesideTheDesignedPropertyTheyConcern) {
  TDesignSession s(path);
  // The card's rules are handed to the session as a function, which gets the description's text
  // and a reader for pictures.
  s.SetMeaningChecks([](const std::string& text, const TResourceReader& pictures) {
    return CheckCard(text, pictures);
  });
  EXPECT_TRUE(s.Warnings().empty());
  auto* clock = Find(s, "ClockHighlight1");
  // The value is accepted and merely warned about: Left may go up to 32767, but the photograph
  // ends at 800.
  s.SetProperty(clock, "Left", "900");
  // Stops the test before element 0 is read from an empty list.
  ASSERT_EQ(s.Warnings().size(), 1u);
  // Refers into the session's own list, so it is used before the Undo below changes what the
  // warnings are.
  const TDesignWarning& w = s.Warnings()[0];
  EXPECT_EQ(w.Component, clock);
  EXPECT_EQ(w.Property, "Left");
  EXPECT_EQ(w.Severity, TFaultSeverity::Warning);
  EXPECT_EQ(w.Message,
            "Left 900 puts the circle past the right edge of the photograph, which is 800 "
            "pixels wide: it does not show");
  // Warnings are picked by component and property together, so the same circle has one for Left
  // and none for Top.
  EXPECT_EQ(s.WarningsOf(clock, "Left").size(), 1u);
  EXPECT_TRUE(s.WarningsOf(clock, "Top").empty());
  s.Undo();
  EXPECT_TRUE(s.Warnings().empty());
}

} // namespace

} // namespace jumpersetup
