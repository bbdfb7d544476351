// What a screen reader finds in the program's windows, read through Qt's accessibility as a
// reader's bridge reads it: each control's role, name, value and actions, the controls without a
// window in their place, and their actions doing what a click does.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "app/template.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/qt/qt_peers.h"
#include "platform/stdctrls.h"
#include "setupctrls/setup_supporter.h"
#include "tests/unit/accessible_tree.h"
#include "tests/unit/run_loop.h"

namespace {

QStringList Actions(QAccessibleInterface* node) {
  QAccessibleActionInterface* actions = node->actionInterface();
  return actions ? actions->actionNames() : QStringList();
}

QAccessibleInterface* Find(TForm& form, QAccessible::Role role, const QString& name) {
  for (QAccessibleInterface* node : AccessibleTree(form))
    if (node->role() == role && node->text(QAccessible::Name) == name) return node;
  return nullptr;
}

TForm* ShownForm(const std::string& caption) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Caption() == caption && Screen->Forms(i)->Visible())
      return Screen->Forms(i);
  return nullptr;
}

const QString kPress = QAccessibleActionInterface::pressAction();
const QString kFocus = QAccessibleActionInterface::setFocusAction();
const QString kMenu = QAccessibleActionInterface::showMenuAction();

struct TShown {
  TMainForm* Main = nullptr;
  TForm* Help = nullptr;
  TForm* Popup = nullptr; // Clock Rate's, opened by its circle's action
};

// The main window after start-up, with its help window and one popup open.
TShown ShowAll() {
  TShown shown;
  Application->CreateForm(shown.Main);
  shown.Main->Show();
  TSetupSupporter& sup = *shown.Main->SetSup;
  EXPECT_TRUE(RunLoopUntil([&] { return sup.FHelpForm && sup.FHelpForm->Visible(); }));
  shown.Help = sup.FHelpForm;
  QAccessibleInterface* circle = Find(*shown.Main, QAccessible::Button, "Clock Rate setting");
  EXPECT_NE(circle, nullptr);
  if (circle) circle->actionInterface()->doAction(kPress);
  shown.Popup = ShownForm("Clock Rate");
  return shown;
}

} // namespace

TEST(Accessibility, EveryControlOfTheWindowsHasItsRoleNameValueAndActions) {
  QAccessible::setActive(true);
  Screen->SetSizeOverride(1280, 800);
  TShown shown = ShowAll();
  ASSERT_NE(shown.Popup, nullptr);

  // How many controls of a window have this role and name, each with this value (null: not
  // asked, a text area's content) and these actions.
  const struct {
    TForm* window;
    QAccessible::Role role;
    const char* name;
    const char* value;
    QStringList actions;
    int count;
  } rows[] = {
      {shown.Main, QAccessible::Window, "Setup", "", {}, 1},
      {shown.Main, QAccessible::Button, "Output Termination setting", "", {kPress}, 4},
      {shown.Main, QAccessible::Button, "Input Termination setting", "", {kPress}, 4},
      {shown.Main, QAccessible::Button, "Clock Rate setting", "", {kPress}, 4},
      {shown.Main, QAccessible::StaticText, "PCI-TSX422(485)/4 Series Settings Program", "", {}, 1},
      {shown.Main, QAccessible::MenuBar, "", "", {}, 1},
      {shown.Popup, QAccessible::Dialog, "Clock Rate", "", {}, 1},
      {shown.Popup, QAccessible::Pane, "Clock Rate", "", {}, 1},
      {shown.Popup, QAccessible::ComboBox, "Clock Rate", "X1", {kMenu, kPress, kFocus}, 1},
      {shown.Popup, QAccessible::Graphic, "Clock Rate jumper COM", "left pair", {kPress}, 1},
      {shown.Popup, QAccessible::StaticText, "X1", "", {}, 1},
      {shown.Popup, QAccessible::StaticText, "X4", "", {}, 1},
      {shown.Popup, QAccessible::StaticText, "COM", "", {}, 1},
      {shown.Popup, QAccessible::EditableText, "Clock Rate", nullptr, {kFocus}, 1},
      {shown.Popup, QAccessible::StatusBar, "Clock Rate", "", {}, 1},
      {shown.Popup, QAccessible::Button, "Previous", "", {kPress, kFocus}, 1},
      {shown.Popup, QAccessible::Button, "Next", "", {kPress, kFocus}, 1},
      {shown.Popup, QAccessible::Button, "Done", "", {kPress, kFocus}, 1},
      {shown.Popup, QAccessible::MenuBar, "", "", {}, 0},
      {shown.Help, QAccessible::Dialog, "Instructions for Settings utility", "", {}, 1},
      {shown.Help, QAccessible::StaticText, "How to use this program", "", {}, 1},
      {shown.Help, QAccessible::Button, "Start", "", {kPress, kFocus}, 1},
      {shown.Help,
       QAccessible::EditableText,
       "Instructions for Settings utility",
       nullptr,
       {kFocus},
       1},
      {shown.Help, QAccessible::MenuBar, "", "", {}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.window->Caption() + ": " + row.name);
    int count = 0;
    for (QAccessibleInterface* node : AccessibleTree(*row.window)) {
      if (node->role() != row.role || node->text(QAccessible::Name) != row.name) continue;
      ++count;
      if (row.value) {
        EXPECT_EQ(node->text(QAccessible::Value).toStdString(), row.value);
      }
      EXPECT_EQ(Actions(node), row.actions);
    }
    EXPECT_EQ(count, row.count);
  }

  // The controls without a window stand where they are drawn: inside their parent, each in its
  // own place.
  for (TForm* window : {static_cast<TForm*>(shown.Main), shown.Popup, shown.Help}) {
    std::vector<QRect> places;
    for (QAccessibleInterface* node : AccessibleTree(*window)) {
      if (node->object()) continue;
      SCOPED_TRACE(node->text(QAccessible::Name).toStdString());
      const QRect place = node->rect();
      EXPECT_FALSE(place.isEmpty());
      EXPECT_TRUE(node->parent()->rect().contains(place));
      EXPECT_EQ(std::count(places.begin(), places.end(), place), 0);
      places.push_back(place);
    }
  }
  delete shown.Main;
  Screen->SetSizeOverride(0, 0);
}

TEST(Accessibility, ACircleOpensItsOptionWhoseListAndJumperFollowEachOther) {
  QAccessible::setActive(true);
  Screen->SetSizeOverride(1280, 800);
  TMainForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return main->SetSup->FHelpForm != nullptr; }));
  // Each option opened by a circle's action shows its first item; the jumper's action moves the
  // jumper and the list follows; the user's pick in the list moves the jumper back.
  const struct {
    const char* option;
    const char* component; // the jumper's
    const char* jumper;
    const char* firstItem;
    const char* firstSetting;
    const char* secondItem;
    const char* secondSetting;
  } rows[] = {
      {"Clock Rate", "ClockJumper", "Clock Rate jumper COM", "X1", "left pair", "X4", "right pair"},
      {"Input Termination", "TerminateInJumper", "Input Termination jumper LDI", "Termination on",
       "closed", "Termination off", "open"},
      {"Output Termination", "TermoutJumper", "Output Termination jumper LDO", "Termination on",
       "closed", "Termination off", "open"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.option);
    const QString option = row.option;
    QAccessibleInterface* circle = Find(*main, QAccessible::Button, option + " setting");
    ASSERT_NE(circle, nullptr);
    // The pointer far away: only the action opens the popup, and keeps it open.
    SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
    circle->actionInterface()->doAction(kPress);
    SetCursorPosProvider({});
    TForm* popup = ShownForm(row.option);
    ASSERT_NE(popup, nullptr);
    QAccessibleInterface* list = Find(*popup, QAccessible::ComboBox, option);
    QAccessibleInterface* jumper = Find(*popup, QAccessible::Graphic, row.jumper);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), row.firstItem);
    EXPECT_EQ(jumper->text(QAccessible::Value).toStdString(), row.firstSetting);
    // A reader reads the setting as the drawing's text too.
    ASSERT_NE(jumper->textInterface(), nullptr);
    EXPECT_EQ(jumper->textInterface()->text(0, jumper->textInterface()->characterCount()),
              row.firstSetting);

    jumper->actionInterface()->doAction(kPress);
    EXPECT_EQ(jumper->text(QAccessible::Value).toStdString(), row.secondSetting);
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), row.secondItem);

    auto* box =
        dynamic_cast<TComboBox*>(qtpeers::TaggedControl(static_cast<QWidget*>(list->object())));
    ASSERT_NE(box, nullptr);
    box->UserSelected(0);
    EXPECT_EQ(jumper->text(QAccessible::Value).toStdString(), row.firstSetting);
    // A disabled drawing is not moved by the action, as it is not by a click.
    auto* drawing = dynamic_cast<TControl*>(main->FindComponent(row.component));
    ASSERT_NE(drawing, nullptr);
    drawing->SetEnabled(false);
    jumper->actionInterface()->doAction(kPress);
    EXPECT_EQ(jumper->text(QAccessible::Value).toStdString(), row.firstSetting);
    drawing->SetEnabled(true);
    EXPECT_TRUE(popup->Visible());
    popup->Close();
  }
  delete main;
  Screen->SetSizeOverride(0, 0);
}

TEST(Accessibility, AControlWithoutAWindowIsDescribedByItsHintAndLeavesTheTreeWhenFreed) {
  QAccessible::setActive(true);
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* label = new TLabel(&form);
  label->SetCaption("&Rate");
  label->SetHint("Rate|How fast the clock runs");
  label->SetParent(&form);
  auto* other = new TLabel(&form);
  other->SetCaption("Kept");
  other->SetHint("Stays");
  other->SetParent(&form);
  form.Show();
  Application->ProcessMessages();
  QAccessibleInterface* node = Find(form, QAccessible::StaticText, "Rate");
  ASSERT_NE(node, nullptr);
  QAccessibleInterface* parent = node->parent();
  ASSERT_NE(parent, nullptr);
  const int before = parent->childCount();
  EXPECT_EQ(parent->indexOfChild(node), before - 2);
  // The hint's long part describes a control, a hint without one as a whole.
  EXPECT_EQ(node->text(QAccessible::Description), "How fast the clock runs");
  EXPECT_EQ(parent->child(before - 1)->text(QAccessible::Description), "Stays");

  delete label;
  EXPECT_FALSE(node->isValid());
  EXPECT_TRUE(node->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(node->actionInterface(), nullptr);
  EXPECT_EQ(parent->childCount(), before - 1);
  EXPECT_EQ(parent->child(before - 2)->text(QAccessible::Name), "Kept");
}
