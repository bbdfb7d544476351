// The standard controls a form of settings is made of, through their real widgets: what the
// program sets shows, before the window exists and after; the user's own changes come back with
// one event each, the program's with none.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/comctrls.h"
#include "platform/custom_panel.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/widget_of.h"

namespace jumpersetup {

namespace {

// Each test runs on a fresh form of 400 by 300 owned by Application. What Add makes has that form
// as its owner, so deleting the form is all the clearing up the fixture does; a test that deletes
// a control itself does so to start its next round with a new one.
struct ShownForm : testing::Test {
  TForm* form = new TForm(Application);
  ShownForm() {
    form->SetBounds(50, 50, 400, 300);
    form->SetCaption("Standard controls");
  }
  ~ShownForm() override { delete form; }
  // Hidden, it has no window until it is first shown, on a form shown or not.
  template <class T> T* Add(int top) {
    auto* control = new T(form);
    control->SetTop(top);
    // Hidden before it has a parent, so the form does not start out with it as a visible control.
    // A test must show what it needs, directly or through ShowAndFocus.
    control->Hide();
    control->SetParent(form);
    return control;
  }
  void ShowAndFocus(TWinControl* control) {
    control->Show();
    form->Show();
    control->SetFocus();
    // The window system grants activation and focus in its own time, so the event loop runs until
    // both are there. Keys sent earlier through QApplication::focusWidget() could meet another
    // widget or none. ASSERT_TRUE needs a function that returns void, so this helper cannot hand
    // anything back.
    ASSERT_TRUE(RunLoopUntil([&] { return form->Active() && control->Peer()->Focused(); }));
  }
};

} // namespace

// Each row takes one control through the same steps: set up without a window, shown, changed by
// the program, changed by keys, changed by the program again. The counter raised by the row's
// handler must stand still in the program's steps and move in the user's.
TEST_F(ShownForm, EachControlShowsWhatTheProgramSetsAndTellsOnlyOfTheUsersChanges) {
  const struct Row {
    const char* what;
    std::function<TWinControl*(ShownForm&, int& changes)> make; // set up with no window yet
    std::function<std::string(TWinControl*)> shown;             // what its widget shows
    // Called twice for a row, the second time after the user's change, so it must work from either
    // state: the edit goes from "Clock" to "Clock Rate", and later from "Clock Rate 2" back to
    // "Clock Rate".
    std::function<void(TWinControl*)> programChange;
    std::function<void(QWidget* focused)> userChange;
    std::function<std::string(TWinControl*)> value; // what the control holds
    // The first two are compared with what `shown` returns, afterUser with what `value` returns.
    // That is why the memo's texts differ in form: its widget gives "one\ntwo", while the
    // control's text ends each line, the last one too, with "\r\n".
    std::string before, afterProgram, afterUser;
  } rows[] = {
      {"an edit",
       [](ShownForm& f, int& changes) {
         auto* edit = f.Add<TEdit>(0);
         edit->SetText("Clock");
         edit->OnChange = [&changes](TObject*) { ++changes; };
         return edit;
       },
       [](TWinControl* c) { return WidgetOf<QLineEdit>(c)->text().toStdString(); },
       [](TWinControl* c) { static_cast<TEdit*>(c)->SetText("Clock Rate"); },
       [](QWidget* w) {
         // End comes first so that " 2" lands after the text wherever the cursor stood.
         QTest::keyClick(w, Qt::Key_End);
         QTest::keyClicks(w, " 2");
       },
       [](TWinControl* c) { return static_cast<TEdit*>(c)->Text(); }, "Clock", "Clock Rate",
       "Clock Rate 2"},
      {"a check box",
       [](ShownForm& f, int& changes) {
         auto* box = f.Add<TCheckBox>(30);
         box->SetCaption("&Visible");
         // Ticked here and cleared by the program's change, so that the space key has a tick to
         // put back.
         box->SetChecked(true);
         box->OnClick = [&changes](TObject*) { ++changes; };
         return box;
       },
       [](TWinControl* c) {
         auto* box = WidgetOf<QCheckBox>(c);
         return box->text().toStdString() + (box->isChecked() ? " ticked" : " clear");
       },
       [](TWinControl* c) { static_cast<TCheckBox*>(c)->SetChecked(false); },
       [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); },
       [](TWinControl* c) {
         return std::string(static_cast<TCheckBox*>(c)->Checked() ? "ticked" : "clear");
       },
       "&Visible ticked", "&Visible clear", "ticked"},
      {"a spin edit stepping by its increment within its limits",
       [](ShownForm& f, int& changes) {
         auto* spin = f.Add<TSpinEdit>(60);
         spin->SetMinValue(-10);
         spin->SetMaxValue(100);
         // A step counts from the present value, and the program is not bound to multiples of it:
         // 98 is taken as it stands, and the Up key then asks for 98 + 5.
         spin->SetIncrement(5);
         spin->SetValue(12);
         spin->OnChange = [&changes](TObject*) { ++changes; };
         return spin;
       },
       [](TWinControl* c) {
         auto* spin = WidgetOf<QSpinBox>(c);
         return std::to_string(spin->value()) + " in " + std::to_string(spin->minimum()) + ".." +
                std::to_string(spin->maximum());
       },
       [](TWinControl* c) { static_cast<TSpinEdit*>(c)->SetValue(98); },
       [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, // 103 is beyond: held at 100
       [](TWinControl* c) { return std::to_string(static_cast<TSpinEdit*>(c)->Value()); },
       "12 in -10..100", "98 in -10..100", "100"},
      {"a memo's lines",
       [](ShownForm& f, int& changes) {
         auto* memo = f.Add<TMemo>(90);
         memo->Lines().SetItems({"one", "two"});
         memo->OnChange = [&changes](TObject*) { ++changes; };
         return memo;
       },
       [](TWinControl* c) { return WidgetOf<QPlainTextEdit>(c)->toPlainText().toStdString(); },
       [](TWinControl* c) { static_cast<TMemo*>(c)->Lines().Add("three"); },
       [](QWidget* w) {
         // Control with End goes to the end of the whole text, not of a line. Return then opens
         // the line that "four" fills, after the "three" the program added.
         QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClick(w, Qt::Key_Return);
         QTest::keyClicks(w, "four");
       },
       [](TWinControl* c) { return static_cast<TMemo*>(c)->Lines().Text(); }, "one\ntwo",
       "one\ntwo\nthree", "one\r\ntwo\r\nthree\r\nfour\r\n"},
      {"a choice from a list",
       [](ShownForm& f, int& changes) {
         auto* list = f.Add<TComboBox>(200);
         list->SetStyle(csDropDownList);
         list->Items().SetItems({"htOptions", "htSettings", "htCalibration"});
         // Item 1 at first and item 0 after the program's change, so the Down key has an item to
         // move to and ends at 1 again.
         list->SetItemIndex(1);
         list->OnChange = [&changes](TObject*) { ++changes; };
         return list;
       },
       [](TWinControl* c) {
         auto* box = WidgetOf<QComboBox>(c);
         return box->currentText().toStdString() + (box->isEditable() ? " typed" : " chosen");
       },
       [](TWinControl* c) { static_cast<TComboBox*>(c)->SetItemIndex(0); },
       [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down); },
       [](TWinControl* c) { return std::to_string(static_cast<TComboBox*>(c)->ItemIndex()); },
       "htSettings chosen", "htOptions chosen", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int changes = 0;
    TWinControl* control = row.make(*this, changes);
    // A window made early would let the row pass without proving anything about values set before
    // there is one.
    ASSERT_FALSE(control->HandleAllocated());
    ShowAndFocus(control);
    EXPECT_EQ(row.shown(control), row.before);
    row.programChange(control);
    EXPECT_EQ(row.shown(control), row.afterProgram);
    EXPECT_EQ(changes, 0);
    row.userChange(QApplication::focusWidget());
    EXPECT_EQ(row.value(control), row.afterUser);
    // No exact count, since one user step can be several keys that each change the text: a space
    // and a 2 in the edit, Return and four letters in the memo.
    EXPECT_GE(changes, 1);
    const int byUser = changes;
    // Events held back only until the user's first change would show up here.
    row.programChange(control);
    EXPECT_EQ(changes, byUser) << "the program's change after the user's";
    // The rows share one form, so this control steps aside before the next one is shown and
    // focused.
    control->Hide();
  }
}

// Equal limits mean no limits, whatever their value: with 0 and 0 the value -5 stays, with -5 and
// -5 so does 9. Once they differ, the value is brought to the nearer end, so 1 to 10 turns 20 into
// 10 and -3 into 1. The spin edits here have no window, so the control itself does the holding,
// not a QSpinBox.
TEST(SpinEdit, LimitsHoldTheValueOnlyWhileTheyDiffer) {
  const struct {
    int min, max, value, held;
  } cases[] = {
      {0, 0, -5, -5}, {0, 0, 2000000000, 2000000000},         {1, 10, 20, 10}, {1, 10, -3, 1},
      {1, 10, 7, 7},  {10, 1, 20, 10} /* either way round */, {-5, -5, 9, 9},
  };
  for (const auto& c : cases) {
    TSpinEdit spin(nullptr);
    spin.SetMinValue(c.min);
    spin.SetMaxValue(c.max);
    spin.SetValue(c.value);
    EXPECT_EQ(spin.Value(), c.held) << c.min << ".." << c.max << " given " << c.value;
  }
  TSpinEdit spin(nullptr);
  spin.SetValue(50);
  spin.SetMaxValue(10); // a limit set later holds the value at once
  EXPECT_EQ(spin.Value(), 10);
  EXPECT_THROW(spin.SetIncrement(0), EComponentError);
}

// The order of the log is the point. The first Enter is taken by the handler and goes no further;
// the second passes on and clicks the default button. That click does not move the focus, so the
// exit is logged only when the other edit is focused.
TEST_F(ShownForm,
       EnterInAnEditIsItsOwnWhenItsHandlerTakesItElseTheDefaultButtonsAndLeavingTellsToo) {
  auto* edit = Add<TEdit>(0);
  auto* other = Add<TEdit>(40);
  auto* ok = Add<TButton>(80);
  ok->SetDefault(true);
  std::vector<std::string> log;
  bool take = true;
  // The key comes by reference, and setting it to 0 marks it as taken. The typed digits pass
  // through here as well, hence the test for VK_RETURN.
  edit->OnKeyDown = [&](TObject*, unsigned& key, TShiftState) {
    if (key != VK_RETURN) return;
    log.push_back("commit " + edit->Text());
    if (take) key = 0;
  };
  edit->OnExit = [&](TObject*) { log.push_back("exit " + edit->Text()); };
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  other->Show();
  ok->Show();
  ShowAndFocus(edit);
  QTest::keyClicks(QApplication::focusWidget(), "12");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  take = false;
  // Qt tells the keypad's Enter from the main Return; the handler must see VK_RETURN for both.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  other->SetFocus();
  EXPECT_EQ(log, (std::vector<std::string>{"commit 12", "commit 12", "ok", "exit 12"}));
}

// A maximum length of 0 sets no limit. With 4, the keys after the fourth are dropped one by one,
// so "Termination" leaves "Term". Read-only holds back the user's typing and leaves the text
// empty.
TEST_F(ShownForm, AnEditTakesWhatItsLengthAndReadOnlyAllowAndKeepsItsTextCursor) {
  const struct {
    int maxLength;
    bool readOnly;
    std::string typed, kept;
  } cases[] = {
      {0, false, "Termination", "Termination"},
      {4, false, "Termination", "Term"},
      {0, true, "Termination", ""},
  };
  for (const auto& c : cases) {
    auto* edit = Add<TEdit>(0);
    edit->SetMaxLength(c.maxLength);
    edit->SetReadOnly(c.readOnly);
    ShowAndFocus(edit);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(c.typed));
    EXPECT_EQ(edit->Text(), c.kept) << c.maxLength << " " << c.readOnly;
    delete edit;
  }
  // A cursor given and taken back leaves the edit's own text cursor.
  auto* edit = Add<TEdit>(0);
  edit->Show();
  form->Show();
  edit->SetCursor(crHandPoint);
  EXPECT_EQ(WidgetOf(edit)->cursor().shape(), Qt::PointingHandCursor);
  edit->SetCursor(crDefault);
  EXPECT_EQ(WidgetOf(edit)->cursor().shape(), Qt::IBeamCursor);
  EXPECT_THROW(edit->SetMaxLength(-1), EComponentError);
}

TEST_F(ShownForm, AListChangesBetweenTypedAndChosenAndAChoiceHoldsOnlyItsItems) {
  auto* list = Add<TComboBox>(0);
  list->Items().SetItems({"X1", "X4"});
  std::vector<std::string> seen;
  list->OnChange = [&](TObject*) { seen.push_back(list->Text()); };
  list->OnSelect = [&](TObject*) { seen.push_back("chosen " + list->Text()); };
  ShowAndFocus(list);
  list->SetStyle(csDropDownList);
  list->SetText("X8"); // no such item
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->Text(), "");
  // In the chosen style a text picks the item it names: "X4" is item 1, while "X8" above left no
  // choice at all.
  list->SetText("X4");
  EXPECT_EQ(list->ItemIndex(), 1);
  list->SetStyle(csDropDown); // typed into again, as at first
  // The style changed while the list had its window and the focus, so the focus is asked for again
  // before any key is sent.
  list->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return list->Peer()->Focused(); }));
  EXPECT_TRUE(WidgetOf<QComboBox>(list)->isEditable());
  // The text is "X4" here: Backspace leaves "X" and the 1 makes "X1", one change each. The
  // program's own SetText calls above must not appear in the list.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
  EXPECT_EQ(seen, (std::vector<std::string>{"X", "X1"})); // a text that names an item is no choice
  EXPECT_EQ(list->ItemIndex(), 0);
  // An item chosen from the list, as Qt tells it.
  QComboBox* box = WidgetOf<QComboBox>(list);
  // Qt emits activated for a user's choice and not for an index set in code, so the test sends
  // that signal by hand. OnChange is expected before OnSelect.
  box->setCurrentIndex(1);
  emit box->activated(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"X", "X1", "X4", "chosen X4"}));
}

TEST_F(ShownForm, AStatusBarsPanelsTakeTheirWidthsAndTheLastTheRest) {
  auto* bar = new TStatusBar(form);
  bar->SetParent(form);
  // This reference is used again after two more panels were added, so adding a panel must leave
  // the earlier ones where they are.
  TStatusPanel& where = bar->AddPanel();
  where.SetWidth(90);
  TStatusPanel& what = bar->AddPanel();
  what.SetWidth(140);
  what.SetBevel(pbNone);
  bar->AddPanel().SetText("ready");
  form->Show();
  auto* statusBar = WidgetOf<QStatusBar>(bar);
  ASSERT_TRUE(statusBar);
  auto labels = [&] {
    QList<QLabel*> all = statusBar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Sorted by position, because findChildren returns children in their order in the object tree,
    // which need not be their order on screen.
    std::sort(all.begin(), all.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    return all;
  };
  // The labels count as there only when the last one has a width, as the widths are compared
  // below.
  ASSERT_TRUE(RunLoopUntil([&] { return labels().size() == 3 && labels()[2]->width() > 0; }));
  const QList<QLabel*> shown = labels();
  where.SetText("12, 34");
  what.SetText("ClockHighlight1");
  bar->SetPanelText(2, "saved");
  RunLoopFor(10);
  EXPECT_EQ(labels(), shown) << "the same labels, told the new texts";
  EXPECT_EQ(shown[0]->text(), "12, 34");
  EXPECT_EQ(shown[1]->text(), "ClockHighlight1");
  EXPECT_EQ(shown[2]->text(), "saved");
  EXPECT_EQ(shown[0]->width(), 90);
  EXPECT_EQ(shown[1]->width(), 140);
  // 400 less 90 and 140 leaves 170; the bound of 100 leaves room for frames and gaps.
  EXPECT_GT(shown[2]->width(), 100) << "the rest of a 400-pixel bar";
  EXPECT_NE(shown[0]->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(shown[1]->frameShape(), QFrame::NoFrame);
  bar->ClearPanels();
  RunLoopFor(10);
  EXPECT_TRUE(labels().empty());
  EXPECT_THROW(bar->AddPanel().SetWidth(-1), EComponentError);
}

TEST_F(ShownForm, TabInAMemoMovesOnUnlessItWantsTabs) {
  for (bool wantTabs : {false, true}) {
    SCOPED_TRACE(wantTabs);
    auto* memo = Add<TMemo>(0);
    memo->SetWantTabs(wantTabs);
    auto* next = Add<TEdit>(100);
    next->Show();
    ShowAndFocus(memo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), wantTabs ? static_cast<TWinControl*>(memo) : next);
    // The tab character is the memo's one line, and its text ends a line with "\r\n".
    EXPECT_EQ(memo->Text(), wantTabs ? "\t\r\n" : "");
    delete memo;
    delete next;
  }
}

// A control keeps what the program sets while it has no window (its panel taken off the form,
// which takes its window down), and its next window shows it.
TEST_F(ShownForm, WhatTheProgramSetsWithoutAWindowShowsInTheNextOne) {
  auto* panel = new TPanel(form);
  panel->SetBounds(0, 0, 380, 280);
  panel->SetParent(form);
  auto put = [&](auto* control) {
    control->SetParent(panel);
    return control;
  };
  auto* edit = put(new TEdit(form));
  auto* check = put(new TCheckBox(form));
  auto* spin = put(new TSpinEdit(form));
  // Set while no window exists yet and not repeated later, so it must reach both the first window
  // and the next one.
  spin->SetMaxValue(9);
  auto* list = put(new TComboBox(form));
  list->Items().SetItems({"X1", "X4"});
  auto* memo = put(new TMemo(form));
  auto* tree = put(new TTreeView(form));
  auto* bar = put(new TToolBar(form));
  auto* tool = new TToolButton(form);
  tool->SetParent(bar);
  auto* box = put(new TScrollBox(form));
  box->SetBounds(0, 150, 100, 80);
  auto* big = new TPanel(form);
  // Larger than its box of 100 by 80, so that there is something to scroll and a position of 50
  // lies within the range.
  big->SetBounds(0, 0, 300, 300);
  big->SetParent(box);
  auto* status = put(new TStatusBar(form));
  status->AddPanel();
  form->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return WidgetOf(edit) != nullptr; }));
  panel->SetParent(nullptr);
  ASSERT_FALSE(edit->HandleAllocated());
  edit->SetText("Clock Rate");
  check->SetChecked(true);
  spin->SetValue(7);
  // The style changes before the item is picked, so the index must survive into a widget of the
  // new style.
  list->SetStyle(csDropDownList);
  list->SetItemIndex(1);
  memo->SetWantTabs(true);
  tree->SetSelected(tree->Items().AddChild(tree->Items().Add(nullptr, "CardForm"), "BoardImage1"));
  tool->SetStyle(tbsCheck);
  tool->SetDown(true);
  box->VertScrollBar().SetPosition(50);
  status->SetPanelText(0, "saved");
  panel->SetParent(form);
  // A scroll bar holds its value within its range, which is 0 until the contents are laid out, so
  // position 50 can only show once the maximum has grown.
  ASSERT_TRUE(RunLoopUntil([&] {
    auto* area = WidgetOf<QScrollArea>(box);
    return area && area->verticalScrollBar()->maximum() > 0;
  }));
  EXPECT_EQ(WidgetOf<QLineEdit>(edit)->text(), "Clock Rate");
  EXPECT_TRUE(WidgetOf<QCheckBox>(check)->isChecked());
  EXPECT_EQ(WidgetOf<QSpinBox>(spin)->value(), 7);
  EXPECT_EQ(WidgetOf<QSpinBox>(spin)->maximum(), 9);
  EXPECT_FALSE(WidgetOf<QComboBox>(list)->isEditable());
  EXPECT_EQ(WidgetOf<QComboBox>(list)->currentText(), "X4");
  // The two flags run opposite ways: a memo that wants tabs is a widget whose Tab key does not
  // change the focus.
  EXPECT_FALSE(WidgetOf<QPlainTextEdit>(memo)->tabChangesFocus());
  EXPECT_EQ(WidgetOf<QTreeWidget>(tree)->currentItem()->text(0), "BoardImage1");
  EXPECT_TRUE(WidgetOf<QToolButton>(tool)->isCheckable());
  EXPECT_TRUE(WidgetOf<QToolButton>(tool)->isChecked());
  EXPECT_EQ(WidgetOf<QScrollArea>(box)->verticalScrollBar()->value(), 50);
  EXPECT_EQ(WidgetOf<QStatusBar>(status)->findChild<QLabel*>()->text(), "saved");
}

} // namespace jumpersetup
