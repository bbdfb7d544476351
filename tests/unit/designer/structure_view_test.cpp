// The structure tree through its real widget: the page's components as the description nests
// them, following every command and undo, and the selection both ways.

#include "designer/structure_view.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>
#include <vector>

#include "panes_fixture.h"
#include "platform/comctrls.h"
#include "tests/unit/widget_of.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

// Each node as "depth text", depth first.
std::vector<std::string> Outline(const TTreeView& tree) {
  std::vector<std::string> lines;
  for (TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNext())
    lines.push_back(std::to_string(n->Level()) + " " + n->Text());
  return lines;
}

// The same of the description's objects, as the document nests them.
std::vector<std::string> DocumentOutline(const TDesignSession& s) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < s.Document().ObjectCount(); ++i) {
    int depth = 0;
    for (size_t p = i; p != 0; p = s.Document().Parent(p))
      ++depth;
    lines.push_back(std::to_string(depth) + " " + s.Document().Object(i).Name + ": " +
                    s.Components()[i]->ClassName());
  }
  return lines;
}

std::string SelectedText(const TTreeView& tree) {
  return tree.Selected() ? tree.Selected()->Text() : std::string("none");
}

TEST_F(Panes, TheTreeNestsThePagesComponentsAsTheDescriptionDoes) {
  const std::vector<std::string> outline = Outline(structure->Tree());
  EXPECT_EQ(outline, DocumentOutline(*session));
  const std::vector<std::string> expected[] = {
      {"0 CardForm: TCardForm", "1 BoardImage1: TBoardImage",
       "2 StatusLedHighlight1: TBoardHighlight"},
      {"1 ClockPanel: TRadioPanel", "2 ClockJumper: TThreeJumper", "2 ClockLabelX1: TLabel"},
      {"1 MainMenu1: TMainMenu", "2 File1: TMenuItem", "3 Exit1: TMenuItem", "2 Help1: TMenuItem"},
      {"3 TechnicalSupport1: TMenuItem", "1 SetSup: TSetupSupporter"},
  };
  for (const auto& run : expected) {
    auto at = std::search(outline.begin(), outline.end(), run.begin(), run.end());
    EXPECT_NE(at, outline.end()) << run.front();
  }
  EXPECT_EQ(outline.back(), "1 SetSup: TSetupSupporter");
  // The real widget shows the same, every branch open.
  auto* widget = WidgetOf<QTreeWidget>(&structure->Tree());
  ASSERT_NE(widget, nullptr);
  ASSERT_EQ(widget->topLevelItemCount(), 1);
  QTreeWidgetItem* page = widget->topLevelItem(0);
  EXPECT_EQ(page->text(0).toStdString(), "CardForm: TCardForm");
  EXPECT_TRUE(page->isExpanded());
  EXPECT_EQ(page->child(0)->text(0).toStdString(), "BoardImage1: TBoardImage");
  EXPECT_EQ(page->child(0)->childCount(), 16);
}

TEST_F(Panes, TheTreeFollowsCommandsAndUndo) {
  const std::vector<std::string> original = Outline(structure->Tree());
  const struct {
    const char* What;
    std::function<void(TDesignSession&)> Do;
    const char* Present; // a node there afterwards, empty for none
    const char* Absent;  // a node gone afterwards, empty for none
  } steps[] = {
      {"a circle added",
       [](TDesignSession& s) {
         s.AddCircle(htOptions, TRect{10, 10, 40, 40});
       },
       "", ""},
      {"a panel added", [](TDesignSession& s) { s.AddPanel(TPanelKind::TwoPinOnOff); }, "", ""},
      {"renamed",
       [](TDesignSession& s) { s.Rename(s.Page().FindComponent("ClockPanel"), "RatePanel"); },
       "1 RatePanel: TRadioPanel", "1 ClockPanel: TRadioPanel"},
      {"deleted",
       [](TDesignSession& s) {
         s.Select(s.Page().FindComponent("TxModePanel"));
         s.DeleteSelection();
       },
       "", "2 TxModeJumper: TThreeJumper"},
      {"duplicated",
       [](TDesignSession& s) {
         s.Select(s.Page().FindComponent("ConnectorHighlight"));
         s.DuplicateSelection();
       },
       "", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    step.Do(*session);
    const std::vector<std::string> outline = Outline(structure->Tree());
    EXPECT_EQ(outline, DocumentOutline(*session));
    // What a command makes or keeps is selected, in the tree too, at its place; the page when
    // nothing is.
    TComponent* chosen =
        session->Selection().empty() ? &session->Page() : session->Selection().front();
    EXPECT_EQ(SelectedText(structure->Tree()), chosen->Name() + ": " + chosen->ClassName());
    EXPECT_EQ(structure->NodeOf(session->IndexOf(chosen)), structure->Tree().Selected());
    if (*step.Present) {
      EXPECT_NE(std::find(outline.begin(), outline.end(), step.Present), outline.end());
    }
    if (*step.Absent) {
      EXPECT_EQ(std::find(outline.begin(), outline.end(), step.Absent), outline.end());
    }
  }
  // A branch the user closed stays closed as the tree is made anew.
  TTreeNode* menu = structure->NodeOf(session->IndexOf(C("MainMenu1")));
  Focus(&structure->Tree());
  session->Select(C("MainMenu1"));
  Key(Qt::Key_Left);
  ASSERT_FALSE(menu->Expanded());
  session->AddCircle(htSettings, TRect{50, 50, 70, 70});
  EXPECT_FALSE(structure->NodeOf(session->IndexOf(C("MainMenu1")))->Expanded());
  EXPECT_TRUE(structure->NodeOf(session->IndexOf(C("File1")))->Expanded());
  EXPECT_TRUE(structure->NodeOf(session->IndexOf(C("BoardImage1")))->Expanded());
  while (session->CanUndo()) {
    session->Undo();
    EXPECT_EQ(Outline(structure->Tree()), DocumentOutline(*session)) << session->RedoName();
  }
  EXPECT_EQ(Outline(structure->Tree()), original);
  session->Redo();
  EXPECT_EQ(Outline(structure->Tree()).size(), original.size() + 1);
}

TEST_F(Panes, ChoosingANodeSelectsItsComponentAndTheSelectionShowsInTheTree) {
  TTreeView& tree = structure->Tree();
  EXPECT_EQ(SelectedText(tree), "CardForm: TCardForm"); // nothing selected: the page
  // The user walks the tree by the keyboard: down from the page to the board, to its first
  // circle, and the session follows each step.
  Focus(&tree);
  const std::vector<std::string> walk = {"BoardImage1", "StatusLedHighlight1", "LoopbackHighlight"};
  for (const std::string& name : walk) {
    Key(Qt::Key_Down);
    ASSERT_EQ(session->Selection().size(), 1u) << name;
    EXPECT_EQ(session->Selection().front()->Name(), name);
    EXPECT_EQ(SelectedText(tree).substr(0, name.size() + 1), name + ":");
    EXPECT_EQ(inspector->Heading().substr(0, name.size() + 1), name + ":");
  }
  Key(Qt::Key_Home);
  EXPECT_TRUE(session->Selection().empty());
  // The session's selection, made elsewhere (the board), shows in the tree.
  const struct {
    std::function<void(TDesignSession&)> Do;
    std::vector<std::string> Shown;
  } cases[] = {
      {[](TDesignSession& s) { s.Select(s.Page().FindComponent("ClockBox")); },
       {"ClockBox: TComboBox"}},
      {[](TDesignSession& s) { s.ToggleSelected(s.Page().FindComponent("Exit1")); },
       {"ClockBox: TComboBox", "Exit1: TMenuItem"}},
      {[](TDesignSession& s) { s.ToggleSelected(s.Page().FindComponent("ClockBox")); },
       {"Exit1: TMenuItem"}},
      {[](TDesignSession& s) { s.Select(nullptr); }, {"CardForm: TCardForm"}},
      {[](TDesignSession& s) { s.Select(s.Page().FindComponent("SetSup")); },
       {"SetSup: TSetupSupporter"}},
  };
  auto* widget = WidgetOf<QTreeWidget>(&tree);
  for (const auto& c : cases) {
    c.Do(*session);
    std::vector<std::string> chosen, items;
    for (TTreeNode* n : tree.Selections())
      chosen.push_back(n->Text());
    for (QTreeWidgetItem* item : widget->selectedItems())
      items.push_back(item->text(0).toStdString());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(chosen, c.Shown);
    EXPECT_EQ(items, c.Shown);
  }
  // Ctrl and Shift with a click choose several, and the session selects them all; the page's
  // node among them stands for nothing.
  auto click = [&](const std::string& name, Qt::KeyboardModifiers keys) {
    TTreeNode* node = structure->NodeOf(session->IndexOf(C(name)));
    ASSERT_NE(node, nullptr);
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(widget); *it; ++it)
      if ((*it)->text(0).toStdString() == node->Text()) item = *it;
    ASSERT_NE(item, nullptr);
    widget->scrollToItem(item);
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, keys,
                      widget->visualItemRect(item).center());
  };
  const struct {
    const char* Name;
    Qt::KeyboardModifiers Keys;
    std::vector<std::string> Selected;
  } clicks[] = {
      {"ClockHighlight1", Qt::NoModifier, {"ClockHighlight1"}},
      {"ClockHighlight2", Qt::ControlModifier, {"ClockHighlight1", "ClockHighlight2"}},
      {"CardForm", Qt::ControlModifier, {"ClockHighlight1", "ClockHighlight2"}},
      {"ClockHighlight1", Qt::ControlModifier, {"ClockHighlight2"}},
      {"ClockHighlight2", Qt::NoModifier, {"ClockHighlight2"}},
      {"StatusLedHighlight2",
       Qt::ShiftModifier,
       {"ClockHighlight2", "TxModeHighlight2", "StatusLedHighlight2"}},
  };
  for (const auto& c : clicks) {
    click(c.Name, c.Keys);
    std::vector<std::string> selected;
    for (TComponent* s : session->Selection())
      selected.push_back(s->Name());
    EXPECT_EQ(selected, c.Selected) << c.Name;
  }
  EXPECT_EQ(inspector->Heading(), "3 components");
  // A selected component deleted: the tree neither keeps its node nor its choice.
  session->Select(C("ClockBox"));
  session->DeleteSelection();
  EXPECT_EQ(SelectedText(tree), "CardForm: TCardForm");
  session->Undo();
  EXPECT_EQ(SelectedText(tree), "ClockBox: TComboBox");
}

} // namespace

} // namespace jumpersetup
