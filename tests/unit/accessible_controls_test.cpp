// What a screen reader finds of the standard controls a form of settings is made of, read through
// Qt's accessibility as a reader's bridge reads it: each control's role, its name (from its own
// caption, or from the label that stands for it), its value and state.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/comctrls.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "tests/unit/accessible_tree.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace {

// The form owns the control and destroys it, while the parent is the window it lies in; the two
// differ for a button on the bar. An empty caption is not set at all, so a control without one
// keeps what its constructor gave it.
template <class T>
T* Put(TForm& form, TWinControl* parent, int top, const std::string& caption = {}) {
  auto* control = new T(&form);
  control->SetTop(top);
  if (!caption.empty()) control->SetCaption(caption);
  control->SetParent(parent);
  return control;
}

// A label beside a control, standing for it.
void Name(TForm& form, TWinControl* control, const std::string& caption) {
  // Takes its place from the control, so the control must have its parent and top before it is
  // named. The label's left is not set, which is why the test moves named controls to 100.
  auto* label = Put<TLabel>(form, control->Parent(), control->Top(), caption);
  label->SetFocusControl(control);
}

} // namespace

TEST(Accessibility, TheStandardControlsTellTheirRoleNameValueAndState) {
  // Qt leaves accessibility off until a client asks for it, and no screen reader runs beside a
  // test.
  QAccessible::setActive(true);
  TForm form(Application);
  form.SetCaption("Card Designer");
  form.SetBounds(20, 20, 700, 500);
  auto* bar = Put<TToolBar>(form, &form, 0, "Palette");
  auto* settings = Put<TToolButton>(form, bar, 0, "&Settings circle");
  // Check style makes the button a CheckBox in the table below, where the plain "Add panel" is a
  // Button.
  settings->SetStyle(tbsCheck);
  settings->SetGrouped(true);
  settings->SetDown(true);
  // The part after the bar is expected as the description; the part before it repeats the caption.
  settings->SetHint("Settings circle|Draw a yellow circle of a setting");
  Put<TToolButton>(form, bar, 0)->SetStyle(tbsSeparator);
  Put<TToolButton>(form, bar, 0, "Add &panel");
  auto* tree = Put<TTreeView>(form, &form, 30);
  tree->SetLeft(100);
  Name(form, tree, "S&tructure");
  TTreeNode* page = tree->Items().Add(nullptr, "CardForm");
  tree->Items().AddChild(page, "BoardImage1");
  // The table looks for the child too, so its branch is opened before the tree is walked.
  page->SetExpanded(true);
  auto* splitter = Put<TSplitter>(form, &form, 0);
  splitter->SetAlign(alRight);
  auto* box = Put<TScrollBox>(form, &form, 140, "Photograph");
  box->SetLeft(100);
  auto* edit = Put<TEdit>(form, &form, 250);
  edit->SetLeft(100);
  edit->SetText("Clock Rate");
  Name(form, edit, "&Title");
  auto* spin = Put<TSpinEdit>(form, &form, 280);
  spin->SetLeft(100);
  spin->SetValue(32);
  Name(form, spin, "&Width");
  auto* kind = Put<TComboBox>(form, &form, 310);
  kind->SetLeft(100);
  kind->SetStyle(csDropDownList);
  kind->Items().SetItems({"htOptions", "htSettings"});
  kind->SetItemIndex(1);
  Name(form, kind, "&Kind");
  auto* shown = Put<TCheckBox>(form, &form, 340, "&Visible");
  shown->SetLeft(100);
  shown->SetChecked(true);
  // The bar is given no caption: the table expects it under the form's, "Card Designer", and the
  // second panel's text as a StaticText of its own.
  auto* status = new TStatusBar(&form);
  status->SetParent(&form);
  status->AddPanel().SetText("12, 34");
  status->AddPanel().SetText("ClockHighlight1");
  form.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return form.Active(); }));

  // A null value or a checked of -1 skips that check, but the description is compared in every
  // row, so "" means that there must be none.
  const struct {
    QAccessible::Role role;
    const char* name;
    const char* value; // null: not asked
    int checked;       // -1: not asked, else whether it shows as checked
    const char* description;
    int count;
  } rows[] = {
      {QAccessible::ToolBar, "Palette", nullptr, -1, "", 1},
      {QAccessible::CheckBox, "Settings circle", nullptr, 1, "Draw a yellow circle of a setting",
       1},
      {QAccessible::Button, "Add panel", nullptr, -1, "", 1},
      {QAccessible::Tree, "Structure", nullptr, -1, "", 1},
      {QAccessible::TreeItem, "CardForm", nullptr, -1, "", 1},
      {QAccessible::TreeItem, "BoardImage1", nullptr, -1, "", 1},
      {QAccessible::Splitter, "", nullptr, -1, "", 1},
      {QAccessible::Pane, "Photograph", nullptr, -1, "", 1},
      {QAccessible::EditableText, "Title", "Clock Rate", -1, "", 1},
      {QAccessible::SpinBox, "Width", "32", -1, "", 1},
      {QAccessible::ComboBox, "Kind", "htSettings", -1, "", 1},
      {QAccessible::CheckBox, "Visible", nullptr, 1, "", 1},
      {QAccessible::StatusBar, "Card Designer", nullptr, -1, "", 1},
      {QAccessible::StaticText, "ClockHighlight1", nullptr, -1, "", 1},
  };
  const std::vector<QAccessibleInterface*> all = AccessibleTree(form);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int count = 0;
    for (QAccessibleInterface* node : all) {
      // Role and name must both match: a control that tells the wrong role is not compared at all
      // and shows up as a count of 0.
      if (node->role() != row.role || node->text(QAccessible::Name) != row.name) continue;
      ++count;
      if (row.value) {
        EXPECT_EQ(node->text(QAccessible::Value).toStdString(), row.value);
      }
      if (row.checked >= 0) {
        EXPECT_EQ(node->state().checked, row.checked == 1);
      }
      EXPECT_EQ(node->text(QAccessible::Description).toStdString(), row.description);
    }
    // Without the count, a row that matched nothing would pass; it also catches a control told
    // twice.
    EXPECT_EQ(count, row.count);
  }
  // A label that names a control goes: the control is no longer named by it.
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* label = dynamic_cast<TLabel*>(form.Controls(i));
        label && label->FocusControl() == edit) {
      // Deleting the label changes the form's list of controls, so the loop ends here rather than
      // go on with a stale index.
      delete label;
      break;
    }
  // Asked of the control itself, as the interfaces gathered before the deletion are not to be used
  // after it. The edit's text, "Clock Rate", must not stand in for the name.
  EXPECT_EQ(edit->AccessibleName(), "");
}

TEST(Accessibility, AStandardControlsNameAndDescriptionChangedWhileShownAreHeardOnceTold) {
  QAccessible::setActive(true);
  TForm form(Application);
  form.SetBounds(20, 20, 300, 200);
  auto* edit = Put<TEdit>(form, &form, 10);
  auto* label = Put<TLabel>(form, &form, 10, "Left");
  label->SetFocusControl(edit);
  edit->SetHint("Left|integer");
  form.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return form.Active(); }));
  // One interface serves all the cases, so it shows what the widget holds at each step.
  QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(qtpeers::WidgetOf(*edit));
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), "Left");
  EXPECT_EQ(heard->text(QAccessible::Description).toStdString(), "integer");
  // The cases run in order on the same label and edit, so each starts from what the one before
  // left. The second puts the hint back to "integer" and expects that description although only a
  // name change is told.
  const struct {
    TAccessibleEvent Event;
    const char* Caption;
    const char* Hint;
    const char* Name;
    const char* Description;
  } cases[] = {
      {TAccessibleEvent::DescriptionChange, "Left", "Left|integer. not a number", "Left",
       "integer. not a number"},
      {TAccessibleEvent::NameChange, "Top", "Top|integer", "Top", "integer"},
      // Focus tells no change of either: the widget keeps what it was told.
      {TAccessibleEvent::Focus, "Width", "Width|integer", "Top", "integer"},
  };
  for (const auto& c : cases) {
    label->SetCaption(c.Caption);
    edit->SetHint(c.Hint);
    // Told only after both caption and hint are set. In the last case the label already says
    // "Width", yet the name heard stays "Top".
    edit->NotifyAccessible(c.Event);
    EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), c.Name) << c.Caption;
    EXPECT_EQ(heard->text(QAccessible::Description).toStdString(), c.Description) << c.Caption;
  }
}

} // namespace jumpersetup
