// What a screen reader finds in the program's windows, read through Qt's accessibility as a
// reader's bridge reads it: each control's role, name, value and actions, the controls without a
// window in their place, and their actions doing what a click does.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/template.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_peers.h"
#include "platform/stdctrls.h"
#include "setupctrls/setup_supporter.h"
#include "tests/unit/accessible_tree.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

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

// What the program tells a screen reader, one line an event: the kind and the name of what it
// is about; news is an announcement.
class TToldEvents {
public:
  TToldEvents() {
    qtaccessible::WatchEvents([this](QAccessibleEvent& event) {
      QAccessibleInterface* node = event.accessibleInterface();
      const std::string name = node ? node->text(QAccessible::Name).toStdString() : "?";
      switch (event.type()) {
      case QAccessible::Focus:
        FTold.push_back("focus " + name);
        break;
      case QAccessible::NameChanged:
        FTold.push_back("name " + name);
        break;
      case QAccessible::DescriptionChanged:
        FTold.push_back("description " + name);
        break;
      case QAccessible::ObjectShow:
        FTold.push_back((node && node->role() == QAccessible::Notification ? "news " : "shown ") +
                        name);
        break;
      default:
        break;
      }
    });
  }
  ~TToldEvents() { qtaccessible::WatchEvents({}); }
  std::vector<std::string> Take() { return std::exchange(FTold, {}); }

private:
  std::vector<std::string> FTold;
};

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
  QAccessibleInterface* circle =
      Find(*shown.Main, QAccessible::Button, "Clock Rate setting, 1 of 4");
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

  const std::string explanation = "A crystal oscillator is located on the card. This oscillator "
                                  "permits selection of baud rates up to 115,200 baud with this "
                                  "jumper in the 1X position, or up to 460,800 baud with this "
                                  "jumper in the 4X position.";
  // How many controls of a window have this role and name, each with this value and description
  // (null: not asked; a text area's value is its content) and these actions.
  struct Row {
    TForm* window;
    QAccessible::Role role;
    std::string name;
    const char* value;
    QStringList actions;
    int count;
    const char* description = nullptr;
  };
  std::vector<Row> rows{
      {shown.Main, QAccessible::Window, "Setup", "", {}, 1},
      {shown.Main, QAccessible::Graphic, "PCI-TSX422(485)/4 Series card", "", {kFocus}, 1, ""},
      {shown.Main, QAccessible::Button, "Clock Rate setting", "", {kPress}, 0}, // none alike
      {shown.Main, QAccessible::StaticText, "PCI-TSX422(485)/4 Series Settings Program", "", {}, 1},
      {shown.Main, QAccessible::MenuBar, "", "", {}, 1},
      {shown.Popup, QAccessible::Dialog, "Clock Rate", "", {}, 1, explanation.c_str()},
      {shown.Popup, QAccessible::Pane, "Clock Rate", "", {kFocus}, 1}, // its drawing's stop
      {shown.Popup,
       QAccessible::ComboBox,
       "Clock Rate",
       "X1",
       {kMenu, kPress, kFocus},
       1,
       "Clock Rate jumper COM, left pair"},
      {shown.Popup,
       QAccessible::Graphic,
       "Clock Rate jumper COM, left pair",
       "left pair",
       {kPress},
       1},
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
  // Each circle is told apart from the others of its group by its place there.
  for (const char* option : {"Output Termination", "Input Termination", "Clock Rate"})
    for (int place = 1; place <= 4; ++place)
      rows.push_back({shown.Main,
                      QAccessible::Button,
                      std::string(option) + " setting, " + std::to_string(place) + " of 4",
                      "",
                      {kPress},
                      1});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.window->Caption() + ": " + row.name);
    int count = 0;
    for (QAccessibleInterface* node : AccessibleTree(*row.window)) {
      if (node->role() != row.role || node->text(QAccessible::Name).toStdString() != row.name)
        continue;
      ++count;
      if (row.value) {
        EXPECT_EQ(node->text(QAccessible::Value).toStdString(), row.value);
      }
      if (row.description) {
        EXPECT_EQ(node->text(QAccessible::Description).toStdString(), row.description);
      }
      EXPECT_EQ(Actions(node), row.actions);
    }
    EXPECT_EQ(count, row.count);
  }

  // A reader meets the circles in the order of the Settings menu, as the keyboard does.
  std::vector<std::string> circles;
  for (QAccessibleInterface* node : AccessibleTree(*shown.Main))
    if (node->role() == QAccessible::Button)
      circles.push_back(node->text(QAccessible::Name).toStdString());
  std::vector<std::string> menuOrder;
  for (size_t i = rows.size() - 12; i < rows.size(); ++i)
    menuOrder.push_back(rows[i].name);
  EXPECT_EQ(circles, menuOrder);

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

TEST(Accessibility, ACircleOpensItsOptionWhoseListAndJumperFollowEachOtherAndEveryMoveIsHeard) {
  QAccessible::setActive(true);
  Screen->SetSizeOverride(1280, 800);
  TToldEvents told;
  TMainForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return main->SetSup->FHelpForm != nullptr; }));
  // Each option opened by a circle's action shows its first item; the jumper's action moves the
  // jumper and the list follows, and again back; the user's picks in the list move the jumper.
  // Every move is heard once, as news naming the drawing with its new setting, and the drawing's
  // name and the list's description (which says the drawing) change with it.
  const struct {
    const char* option;
    const char* component; // the jumper's
    const char* jumper;
    const char* firstItem;
    const char* firstSetting;
    const char* secondItem;
    const char* secondSetting;
  } rows[] = {
      // From the right pair a click goes to open, and the list's handler on to the left pair.
      {"Clock Rate", "ClockJumper", "Clock Rate jumper COM", "X1", "left pair", "X4", "right pair"},
      {"Input Termination", "TerminateInJumper", "Input Termination jumper LDI", "Termination on",
       "closed", "Termination off", "open"},
      {"Output Termination", "TermoutJumper", "Output Termination jumper LDO", "Termination on",
       "closed", "Termination off", "open"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.option);
    const QString option = row.option;
    const std::string first = std::string(row.jumper) + ", " + row.firstSetting;
    const std::string second = std::string(row.jumper) + ", " + row.secondSetting;
    QAccessibleInterface* circle = Find(*main, QAccessible::Button, option + " setting, 1 of 4");
    ASSERT_NE(circle, nullptr);
    // The pointer far away: only the action opens the popup, and keeps it open.
    SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
    circle->actionInterface()->doAction(kPress);
    SetCursorPosProvider({});
    TForm* popup = ShownForm(row.option);
    ASSERT_NE(popup, nullptr);
    QAccessibleInterface* list = Find(*popup, QAccessible::ComboBox, option);
    QAccessibleInterface* jumper =
        Find(*popup, QAccessible::Graphic, QString::fromStdString(first));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), row.firstItem);
    EXPECT_EQ(jumper->text(QAccessible::Value).toStdString(), row.firstSetting);
    // A reader reads the setting as the drawing's text too.
    ASSERT_NE(jumper->textInterface(), nullptr);
    EXPECT_EQ(jumper->textInterface()->text(0, jumper->textInterface()->characterCount()),
              row.firstSetting);

    auto heard = [&](const std::string& now) {
      EXPECT_EQ(jumper->text(QAccessible::Name).toStdString(), now);
      EXPECT_EQ(list->text(QAccessible::Description).toStdString(), now);
      EXPECT_EQ(told.Take(),
                (std::vector<std::string>{"name " + now, "description " + option.toStdString(),
                                          "news " + now}));
    };
    told.Take();
    jumper->actionInterface()->doAction(kPress);
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), row.secondItem);
    heard(second);
    jumper->actionInterface()->doAction(kPress);
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), row.firstItem);
    heard(first);

    auto* box =
        dynamic_cast<TComboBox*>(qtpeers::TaggedControl(static_cast<QWidget*>(list->object())));
    ASSERT_NE(box, nullptr);
    box->UserSelected(1);
    heard(second);
    box->UserSelected(0);
    heard(first);
    // A character typed in the list leaves no item chosen, which puts the jumper on its second
    // setting; typing more moves it no further, and nothing is heard.
    box->UserEdited(std::string(row.firstItem) + "x");
    heard(second);
    box->UserEdited(std::string(row.firstItem) + "xy");
    EXPECT_TRUE(told.Take().empty());
    box->UserSelected(0);
    told.Take();
    // A disabled drawing is not moved by the action, as it is not by a click.
    auto* drawing = dynamic_cast<TControl*>(main->FindComponent(row.component));
    ASSERT_NE(drawing, nullptr);
    drawing->SetEnabled(false);
    jumper->actionInterface()->doAction(kPress);
    EXPECT_EQ(jumper->text(QAccessible::Value).toStdString(), row.firstSetting);
    EXPECT_TRUE(told.Take().empty());
    drawing->SetEnabled(true);
    EXPECT_TRUE(popup->Visible());
    popup->Close();
  }
  delete main;
  Screen->SetSizeOverride(0, 0);
}

TEST(Accessibility, TheKeyboardsWayOverTheCirclesAndTheDrawingIsToldAsTheFocus) {
  QAccessible::setActive(true);
  Screen->SetSizeOverride(1280, 800);
  SetCursorPosProvider([] { return TPoint{-1000, -1000}; });
  TToldEvents told;
  TMainForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  TSetupSupporter& sup = *main->SetSup;
  ASSERT_TRUE(RunLoopUntil([&] { return sup.FHelpForm && sup.FHelpForm->Visible(); }));
  sup.FHelpForm->Close();
  main->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return main->Active(); }));
  auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  // The focus a reader is told of: what the control it is on says, at once or once the toolkit
  // has told of the window that holds it.
  auto toldFocus = [&](const std::string& name) {
    std::vector<std::string> all;
    const bool came = RunLoopUntil([&] {
      for (const std::string& line : told.Take())
        all.push_back(line);
      return std::find(all.begin(), all.end(), "focus " + name) != all.end();
    });
    return came ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "told: " << testing::PrintToString(all);
  };
  // Focused for a reader: the control the keyboard is on, and not the window that holds it.
  auto focused = [](TForm& window, QAccessible::Role role, const std::string& name,
                    QAccessible::Role holderRole, const QString& holder) {
    QAccessibleInterface* node = Find(window, role, QString::fromStdString(name));
    QAccessibleInterface* host = Find(window, holderRole, holder);
    return node && host && node->state().focused && node->state().focusable &&
           !host->state().focused;
  };
  const QString board = "PCI-TSX422(485)/4 Series card";

  press(Qt::Key_Tab);
  EXPECT_TRUE(toldFocus("Output Termination setting, 1 of 4"));
  EXPECT_TRUE(focused(*main, QAccessible::Button, "Output Termination setting, 1 of 4",
                      QAccessible::Graphic, board));
  press(Qt::Key_Right);
  EXPECT_EQ(told.Take(), (std::vector<std::string>{"focus Output Termination setting, 2 of 4"}));
  EXPECT_TRUE(focused(*main, QAccessible::Button, "Output Termination setting, 2 of 4",
                      QAccessible::Graphic, board));
  EXPECT_FALSE(
      Find(*main, QAccessible::Button, "Output Termination setting, 1 of 4")->state().focused);

  // Enter opens the option's popup on its list; Tab goes on to the drawing.
  press(Qt::Key_Return);
  TForm* popup = ShownForm("Output Termination");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(RunLoopUntil([&] { return popup->Active(); }));
  EXPECT_EQ(popup->ActiveControl(), main->TermoutBox);
  press(Qt::Key_Tab);
  EXPECT_EQ(popup->ActiveControl(), main->TermoutPanel);
  EXPECT_TRUE(toldFocus("Output Termination jumper LDO, closed"));
  EXPECT_TRUE(focused(*popup, QAccessible::Graphic, "Output Termination jumper LDO, closed",
                      QAccessible::Pane, "Output Termination"));
  // Space moves it as a click does, and the move is heard.
  press(Qt::Key_Space);
  EXPECT_FALSE(main->TermoutJumper->Closed());
  EXPECT_EQ(told.Take(), (std::vector<std::string>{"name Output Termination jumper LDO, open",
                                                   "description Output Termination",
                                                   "news Output Termination jumper LDO, open"}));
  // On to Previous; Esc closes the popup, and the board's circle has the focus again.
  press(Qt::Key_Tab);
  EXPECT_EQ(popup->ActiveControl(), popup->FindComponent("PreviousButton"));
  press(Qt::Key_Escape);
  EXPECT_FALSE(popup->Visible());
  main->SetFocus(); // as the window manager activates it again
  ASSERT_TRUE(RunLoopUntil([&] { return main->Active(); }));
  EXPECT_TRUE(toldFocus("Output Termination setting, 2 of 4"));
  // Opened again, the popup starts on its list, wherever the keyboard left it.
  press(Qt::Key_Return);
  ASSERT_TRUE(RunLoopUntil([&] { return popup->Active(); }));
  EXPECT_EQ(popup->ActiveControl(), main->TermoutBox);
  popup->Close();
  delete main;
  SetFocusMarksShown(false);
  SetCursorPosProvider({});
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

} // namespace jumpersetup
