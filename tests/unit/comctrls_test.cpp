// The tree view and the tool bar: nodes and buttons as the program makes them, shown by their
// real widgets whether made before the window or after, and the user's own changes told once.

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/sysutils.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/widget_of.h"

namespace jumpersetup {

namespace {

// The fixture makes a form with a tree on it but doesn't show it, so a test can add nodes before
// the window exists or after. The three handlers append one line each to heard, in the order the
// events come, which lets a test check both what was told and that nothing was. The form owns the
// tree, and the destructor deletes only the form.
struct TreeFixture : testing::Test {
  TForm* form = new TForm(Application);
  TTreeView* tree = new TTreeView(form);
  std::vector<std::string> heard;
  TreeFixture() {
    form->SetBounds(60, 60, 300, 300);
    tree->SetBounds(0, 0, 250, 250);
    tree->SetParent(form);
    // The node may be null here, which is written as "none"; the other two handlers use their node
    // without a check.
    tree->OnChange = [this](TObject*, TTreeNode* node) {
      heard.push_back("chose " + (node ? node->Text() : "none"));
    };
    tree->OnExpanded = [this](TObject*, TTreeNode* node) {
      heard.push_back("opened " + node->Text());
    };
    tree->OnCollapsed = [this](TObject*, TTreeNode* node) {
      heard.push_back("closed " + node->Text());
    };
  }
  ~TreeFixture() override { delete form; }
  QTreeWidget* Widget() const { return WidgetOf<QTreeWidget>(tree); }
  // The shown items, depth first, each as its text with "+" when expanded, indented by depth.
  std::vector<std::string> Shown() const {
    // The walk calls itself, so it needs a named std::function. It goes into closed items too:
    // their children are still listed, and only the missing "+" tells that the parent is closed.
    // An open item at depth 1 reads "  BoardImage1+".
    std::vector<std::string> all;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
      all.push_back(std::string(size_t(depth) * 2, ' ') + item->text(0).toStdString() +
                    (item->isExpanded() && item->childCount() > 0 ? "+" : ""));
      for (int i = 0; i < item->childCount(); ++i)
        walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < Widget()->topLevelItemCount(); ++i)
      walk(Widget()->topLevelItem(i), 0);
    return all;
  }
  // The model's nodes in the same form.
  std::vector<std::string> Nodes() const {
    std::vector<std::string> all;
    // GetNext has to go depth first, children before the next sibling, for this list to be
    // comparable with Shown. The "+" needs a child as well as the expanded flag, so a node that
    // loses its last child loses the mark.
    for (TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext())
      all.push_back(std::string(size_t(n->Level()) * 2, ' ') + n->Text() +
                    (n->Expanded() && n->HasChildren() ? "+" : ""));
    return all;
  }
  // Keys in these tests go to whatever widget has the focus, and focus arrives through the event
  // loop, so this waits until both the form and the tree report it.
  void ShowAndFocus() {
    form->Show();
    tree->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return form->Active() && tree->Peer()->Focused(); }));
  }
};

// Only the addresses matter: the test checks that a node gives back the same pointer it was made
// with.
int gPage, gBoard; // data the program keeps with nodes

} // namespace

// Builds the tree with no window and checks the model, then shows the form and checks that the
// widget agrees, then changes nodes while the window is there. No event may be heard in all of
// this, since the changes are the program's.
TEST_F(TreeFixture, NodesKeepTheirPlaceAndDataAndTheWindowShowsThemMadeBeforeOrAfterIt) {
  TTreeNodes& items = tree->Items();
  TTreeNode* page = items.AddObject(nullptr, "CardForm", &gPage);
  TTreeNode* board = items.AddChildObject(page, "BoardImage1", &gBoard);
  TTreeNode* clock = items.AddChild(board, "ClockHighlight1");
  // Add puts the new node beside clock, as the last child of board, and not under clock.
  items.Add(clock, "TermHighlight1");
  TTreeNode* menu = items.Add(page, "MainMenu1"); // a second top-level node
  // Insert places the node just before clock, which moves clock from index 0 to 1.
  items.Insert(clock, "ClockHighlight0");
  // Opened while its parent is still closed; both must come out marked "+" once page is opened
  // too.
  board->SetExpanded(true);
  page->SetExpanded(true);
  tree->SetSelected(clock);
  const std::vector<std::string> expected = {"CardForm+",           "  BoardImage1+",
                                             "    ClockHighlight0", "    ClockHighlight1",
                                             "    TermHighlight1",  "MainMenu1"};
  EXPECT_EQ(Nodes(), expected);
  EXPECT_EQ(items.Count(), 6);
  // Items are numbered from 0 across the whole tree, depth first: CardForm 0, BoardImage1 1,
  // ClockHighlight0 2, clock 3. With six nodes, index 6 is just past the end and throws.
  EXPECT_EQ(items.Item(3), clock);
  EXPECT_THROW(items.Item(6), EComponentError);
  EXPECT_EQ(clock->Index(), 1);
  EXPECT_EQ(clock->Level(), 2);
  EXPECT_EQ(clock->Parent(), board);
  EXPECT_EQ(clock->GetPrevSibling()->Text(), "ClockHighlight0");
  EXPECT_EQ(page->GetNextSibling(), menu);
  EXPECT_EQ(board->Data(), &gBoard);
  EXPECT_TRUE(clock->Selected());
  // Nothing above may have created the window, or the next part would not test nodes made before
  // it.
  ASSERT_FALSE(tree->HandleAllocated());

  ShowAndFocus();
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(Widget()->currentItem()->text(0).toStdString(), "ClockHighlight1");

  // Changed with the window there: shown at once, and nothing told back.
  clock->SetText("ClockRateHighlight");
  items.AddChild(menu, "FileItem");
  menu->Expand(true);
  board->Collapse(false);
  // Comparing with the model first shows that the two agree; the literal list then shows that they
  // agree on the right thing.
  EXPECT_EQ(Shown(), Nodes());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"CardForm+", "  BoardImage1", "    ClockHighlight0",
                                               "    ClockRateHighlight", "    TermHighlight1",
                                               "MainMenu1+", "  FileItem"}));
  // Takes its three children along, the chosen clock among them. The choice must become empty in
  // the model and the widget instead of moving to a neighbour, and CardForm, now childless, loses
  // its "+".
  board->Delete(); // the chosen node with it
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(Widget()->currentItem(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"CardForm", "MainMenu1+", "  FileItem"}));
  menu->Item(0)->MakeVisible();
  // Covers each change since the start of the test. The message is evaluated only when the check
  // fails, so front() is never called on an empty list.
  EXPECT_TRUE(heard.empty()) << heard.front();
  items.Clear();
  EXPECT_EQ(Widget()->topLevelItemCount(), 0);
}

// Drives the tree with real key presses, then repeats similar changes from the program to show
// that only the user's are told.
TEST_F(TreeFixture, TheUsersChoiceOpeningAndClosingAreToldOnceEach) {
  TTreeNode* page = tree->Items().Add(nullptr, "CardForm");
  tree->Items().AddChild(page, "BoardImage1");
  tree->Items().Add(page, "MainMenu1");
  ShowAndFocus();
  auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  // Come in by the keyboard, the first node has the focus mark, chosen by nothing yet.
  EXPECT_EQ(Widget()->currentItem()->text(0), "CardForm");
  // The widget's current item and the model's choice are separate things: Qt marks an item when
  // focus comes in, and that must not count as a choice.
  EXPECT_TRUE(heard.empty());
  press(Qt::Key_Space); // chooses it
  press(Qt::Key_Right); // opens it
  press(Qt::Key_Down);  // its child
  press(Qt::Key_Left);  // up to the parent
  press(Qt::Key_Left);  // closes it
  press(Qt::Key_End);
  // Six keys, six lines. Left on the childless BoardImage1 moves to its parent, and only the
  // second Left closes that parent. With CardForm closed, End lands on MainMenu1.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"chose CardForm", "opened CardForm", "chose BoardImage1",
                                      "chose CardForm", "closed CardForm", "chose MainMenu1"}));
  EXPECT_EQ(tree->Selected()->Text(), "MainMenu1");
  EXPECT_FALSE(page->Expanded());
  heard.clear();
  tree->SetSelected(page); // the program's: not told
  page->SetExpanded(true);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Widget()->currentItem()->text(0), "CardForm");
}

// Clicks with modifier keys on a small tree: CardForm holds BoardImage1 and MainMenu1, and
// BoardImage1 holds the two circles. It then checks choices made by the program and what remains
// when MultiSelect is turned off.
TEST_F(TreeFixture, WithMultiSelectCtrlAndShiftChooseSeveralNodes) {
  TTreeNode* page = tree->Items().Add(nullptr, "CardForm");
  TTreeNode* board = tree->Items().AddChild(page, "BoardImage1");
  TTreeNode* first = tree->Items().AddChild(board, "Circle1");
  TTreeNode* second = tree->Items().AddChild(board, "Circle2");
  TTreeNode* menu = tree->Items().AddChild(page, "MainMenu1");
  // The clicks below land on the circles, so board must be open as well as page.
  page->Expand(true);
  tree->SetMultiSelect(true);
  ShowAndFocus();
  auto texts = [](const std::vector<TTreeNode*>& nodes) {
    std::vector<std::string> all;
    for (TTreeNode* n : nodes)
      all.push_back(n->Text());
    return all;
  };
  // The items the widget shows chosen, by their texts in order.
  auto shown = [&] {
    std::vector<std::string> items;
    for (QTreeWidgetItem* item : Widget()->selectedItems())
      items.push_back(item->text(0).toStdString());
    // selectedItems promises no useful order, so the texts are sorted. The names used here sort
    // alphabetically in the same order as they stand in the tree.
    std::sort(items.begin(), items.end());
    return items;
  };
  // Finds the item by its text, so the texts in this tree must differ. The rectangle is in
  // viewport coordinates, which is why the click goes to the viewport and not to the widget
  // itself.
  auto click = [&](TTreeNode* node, Qt::KeyboardModifiers keys) {
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(Widget()); *it; ++it)
      if ((*it)->text(0).toStdString() == node->Text()) item = *it;
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, keys,
                      Widget()->visualItemRect(item).center());
  };
  // The rows build on each other: each starts from the choice the row before left. Ctrl on Circle2
  // in the fourth row takes it out again, and the plain click on BoardImage1 sets the start of the
  // range that Shift then extends to MainMenu1.
  const struct {
    TTreeNode* Node;
    Qt::KeyboardModifiers Keys;
    std::vector<std::string> Chosen; // in the order shown
  } clicks[] = {
      {second, Qt::NoModifier, {"Circle2"}},
      {menu, Qt::ControlModifier, {"Circle2", "MainMenu1"}},
      {first, Qt::ControlModifier, {"Circle1", "Circle2", "MainMenu1"}},
      {second, Qt::ControlModifier, {"Circle1", "MainMenu1"}},
      {board, Qt::NoModifier, {"BoardImage1"}},
      {menu, Qt::ShiftModifier, {"BoardImage1", "Circle1", "Circle2", "MainMenu1"}},
  };
  for (const auto& c : clicks) {
    heard.clear();
    click(c.Node, c.Keys);
    EXPECT_EQ(texts(tree->Selections()), c.Chosen) << c.Node->Text();
    // Selected is the topmost chosen node, not the last one clicked. Ctrl on MainMenu1 in the
    // second row leaves it at Circle2, and the event is still told once, naming Circle2.
    EXPECT_EQ(tree->Selected()->Text(), c.Chosen.front());
    EXPECT_EQ(heard, std::vector<std::string>{"chose " + c.Chosen.front()}) << c.Node->Text();
  }
  // The program's choice shows, and is not told; a chosen node freed leaves the others chosen.
  heard.clear();
  // Given in reverse on purpose: Selections must answer in tree order, and the current item is the
  // topmost, Circle1.
  tree->Select({menu, first});
  EXPECT_EQ(texts(tree->Selections()), (std::vector<std::string>{"Circle1", "MainMenu1"}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Circle1", "MainMenu1"}));
  EXPECT_EQ(Widget()->currentItem()->text(0), "Circle1");
  first->Delete();
  EXPECT_EQ(texts(tree->Selections()), std::vector<std::string>{"MainMenu1"});
  EXPECT_EQ(shown(), std::vector<std::string>{"MainMenu1"});
  EXPECT_TRUE(heard.empty());
  // Without MultiSelect, one node at a time.
  tree->Select({menu, second});
  // Turning it off keeps the topmost chosen node, Circle2, although menu came first in the list.
  tree->SetMultiSelect(false);
  EXPECT_EQ(texts(tree->Selections()), std::vector<std::string>{"Circle2"});
  // Ctrl no longer adds to the choice; the clicked node replaces it.
  click(menu, Qt::ControlModifier);
  EXPECT_EQ(texts(tree->Selections()), std::vector<std::string>{"MainMenu1"});
  tree->Select({page, menu});
  EXPECT_EQ(texts(tree->Selections()), std::vector<std::string>{"CardForm"});
}

// The window exists before the update starts, so an empty widget in the middle can only mean that
// the changes are being held back.
TEST_F(TreeFixture, ChangesBetweenBeginAndEndUpdateShowAtTheEnd) {
  form->Show();
  // Widget is read without a null check below, so wait until it exists.
  ASSERT_TRUE(RunLoopUntil([&] { return Widget() != nullptr; }));
  TTreeNodes& items = tree->Items();
  items.BeginUpdate();
  TTreeNode* last = nullptr;
  for (int i = 0; i < 50; ++i)
    last = items.Add(nullptr, "Highlight" + std::to_string(i));
  last->SetSelected(true);
  // Deletes Highlight0, a node the widget has never shown, leaving 49 of the 50.
  items.Item(0)->Delete();
  EXPECT_EQ(Widget()->topLevelItemCount(), 0);
  items.EndUpdate();
  EXPECT_EQ(Widget()->topLevelItemCount(), 49);
  EXPECT_EQ(Shown(), Nodes());
  // The choice was made during the update too, and must reach the widget along with the nodes.
  EXPECT_EQ(Widget()->currentItem()->text(0), "Highlight49");
}

namespace {

// A form with an empty tool bar, not yet shown. Add fills the bar, clicks records the names of
// buttons that report a click, and deleting the form is the only cleanup.
struct BarFixture : testing::Test {
  TForm* form = new TForm(Application);
  TToolBar* bar = new TToolBar(form);
  std::vector<std::string> clicks;
  BarFixture() {
    form->SetBounds(60, 60, 400, 200);
    bar->SetParent(form);
  }
  ~BarFixture() override { delete form; }
  // Buttons take their place in the order they are added. The form owns them, so a test can find
  // them again by name with FindComponent. Without a caption the name serves as one.
  TToolButton* Add(const std::string& name, TToolButtonStyle style, bool grouped = false,
                   const std::string& caption = {}) {
    auto* button = new TToolButton(form);
    button->SetName(name);
    button->SetCaption(caption.empty() ? name : caption);
    button->SetStyle(style);
    button->SetGrouped(grouped);
    button->SetParent(bar);
    button->OnClick = [this, button](TObject*) { clicks.push_back(button->Name()); };
    return button;
  }
  // Names of the buttons that are down, run together in bar order: B and D down give "BD".
  std::string Downs() const {
    std::string downs;
    for (int i = 0; i < bar->ButtonCount(); ++i)
      if (bar->Buttons(i)->Down()) downs += bar->Buttons(i)->Name();
    return downs;
  }
};

} // namespace

// Checks positions computed without a window first, then the widths that depend on measured
// captions once the form is shown.
TEST_F(BarFixture, ButtonsStandSideBySideInOrderAndTheirCaptionsWidenThem) {
  TToolButton* a = Add("A", tbsButton);
  TToolButton* gap = Add("Gap", tbsSeparator);
  TToolButton* b = Add("B", tbsCheck);
  TToolButton* hidden = Add("Hidden", tbsButton);
  hidden->Hide();
  TToolButton* c = Add("C", tbsCheck, false, "&Settings circle");
  EXPECT_EQ(bar->Align(), alTop);
  // Each left edge is the sum of the widths before it: 23 for a button, 8 for the separator, so B
  // starts at 31 and C at 54.
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 2, 23, 22));
  EXPECT_EQ(gap->BoundsRect(), Bounds(23, 2, 8, 22));
  EXPECT_EQ(b->BoundsRect(), Bounds(31, 2, 23, 22));
  EXPECT_EQ(c->Left(), 54) << "the hidden one takes no room";
  // The separator counts as a button for the index, though it is narrower.
  EXPECT_EQ(b->Index(), 2);
  bar->SetButtonWidth(30);
  // The new width applies to buttons but not to the separator, which keeps its 8: C starts at 68.
  EXPECT_EQ(c->Left(), 30 + 8 + 30);
  bar->SetShowCaptions(true);
  form->Show(); // captions are measured on a window
  EXPECT_EQ(a->Width(), 30) << "a short caption keeps the button's width";
  EXPECT_GT(c->Width(), 30);
  EXPECT_EQ(c->Left(), a->Width() + 8 + b->Width());
  EXPECT_EQ(WidgetOf(c)->geometry(), QRect(c->Left(), c->Top(), c->Width(), c->Height()));
  EXPECT_FALSE(WidgetOf(gap)->isVisible()) << "the bar draws a separator";
  EXPECT_THROW(bar->SetButtonWidth(-1), EComponentError);
}

// A, B and C form one group. D is not grouped and stands alone, and the separator keeps E and F
// apart from the rest. The steps press buttons as the user would; the end sets them from the
// program.
TEST_F(BarFixture, AGroupKeepsOneButtonDownAndOnlyTheUserIsTold) {
  Add("A", tbsCheck, true);
  TToolButton* b = Add("B", tbsCheck, true);
  TToolButton* c = Add("C", tbsCheck, true);
  TToolButton* d = Add("D", tbsCheck);
  Add("Gap", tbsSeparator);
  TToolButton* e = Add("E", tbsCheck, true);
  e->SetAllowAllUp(true);
  Add("F", tbsCheck, true)->SetAllowAllUp(true);
  TToolButton* plain = Add("Plain", tbsButton);
  EXPECT_EQ(b->Group().size(), 3u);
  EXPECT_EQ(d->Group(), std::vector<TToolButton*>{d});
  EXPECT_EQ(e->Group().size(), 2u) << "the separator ends a group";
  form->Show();
  // State carries over from step to step. Pressing B lifts A, while D goes up and down without
  // touching B. E leaves B down because the two are in different groups.
  const struct {
    const char* pressed;
    bool byKey; // Space on the focused button, else the button pressed in the model
    std::string downs;
  } steps[] = {
      {"A", false, "A"},
      {"B", true, "B"},
      {"B", true, "B"} /* stays: the group allows none up */,
      {"D", false, "BD"},
      {"D", true, "B"},
      {"E", true, "BE"},
      {"E", true, "B"} /* its group allows none down */,
      {"Plain", true, "B"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.pressed);
    auto* button = static_cast<TToolButton*>(form->FindComponent(step.pressed));
    clicks.clear();
    if (step.byKey) {
      button->SetFocus();
      ASSERT_TRUE(RunLoopUntil([&] { return button->Peer()->Focused(); }));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else {
      button->UserClicked();
    }
    // A click is told once even when nothing changes, as when B is pressed while already down.
    EXPECT_EQ(clicks, std::vector<std::string>{step.pressed});
    EXPECT_EQ(Downs(), step.downs);
    // Qt could toggle a checkable button by itself, so the widget is compared with the model after
    // each step.
    for (int i = 0; i < bar->ButtonCount(); ++i)
      EXPECT_EQ(WidgetOf<QToolButton>(bar->Buttons(i))->isChecked(), bar->Buttons(i)->Down()) << i;
  }
  clicks.clear();
  // B goes up because C is in its group, and the earlier steps left D and E up, so only C remains.
  c->SetDown(true);     // the program's: the group follows, nobody is told
  plain->SetDown(true); // a plain button is never down
  EXPECT_EQ(Downs(), "C");
  EXPECT_TRUE(clicks.empty());
}

} // namespace jumpersetup
