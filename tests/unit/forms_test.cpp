#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/comctrls.h"
#include "platform/custom_panel.h"
#include "platform/menus.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_peers.h"
#include "platform/rich_edit.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "tests/unit/widget_of.h"

namespace jumpersetup {

namespace {

// Runs the message loop for a while, so that it also empties and waits.
void RunLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the message loop until `done` holds, at most a few seconds.
template <class Pred> bool RunLoopUntil(Pred done) {
  for (int i = 0; i < 300 && !done(); ++i)
    RunLoopFor(10);
  return done();
}

// The window standing for a form, found by its title.
QWidget* WindowTitled(const std::string& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QString::fromStdString(title)) return w;
  return nullptr;
}

struct FocusFixture : testing::Test {
  std::vector<std::string> log;
  TForm* form = new TForm(Application);

  template <class T> T* Add(TWinControl* parent, const std::string& name) {
    auto* control = new T(form);
    control->SetName(name);
    control->SetParent(parent);
    control->OnEnter = [this, control](TObject*) { log.push_back("enter " + control->Name()); };
    control->OnExit = [this, control](TObject*) { log.push_back("exit " + control->Name()); };
    return control;
  }
  ~FocusFixture() override { delete form; }
};

} // namespace

TEST_F(FocusFixture, EnterAndExitRunAlongTheParentChains) {
  auto* left = Add<TPanel>(form, "Left");
  auto* list = Add<TComboBox>(left, "List");
  auto* memo = Add<TMemo>(left, "Memo");
  auto* right = Add<TPanel>(form, "Right");
  auto* button = Add<TButton>(right, "Button");
  form->Show();
  struct Step {
    TWinControl* target;
    std::vector<std::string> expected;
  } steps[] = {
      {left, {"enter Left"}},
      {list, {"enter List"}},
      {memo, {"exit List", "enter Memo"}},
      {button, {"exit Memo", "exit Left", "enter Right", "enter Button"}},
      {left, {"exit Button", "exit Right", "enter Left"}},
      {left, {}},
  };
  for (const Step& step : steps) {
    log.clear();
    step.target->SetFocus();
    Application->ProcessMessages(); // the window system's echo of the change adds nothing
    EXPECT_EQ(log, step.expected) << step.target->Name();
  }
}

TEST_F(FocusFixture, ActivatingTheWindowAgainFiresNothing) {
  auto* panel = Add<TPanel>(form, "Panel");
  auto* memo = Add<TMemo>(panel, "Memo");
  form->Show();
  memo->SetFocus();
  RunLoopFor(20);
  TForm other(Application);
  other.Show();
  RunLoopUntil([&] { return other.Active(); });
  log.clear();
  form->Show();
  RunLoopUntil([&] { return form->Active(); });
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(form->ActiveControl(), memo);
  EXPECT_TRUE(log.empty());
}

TEST_F(FocusFixture, FocusingTheFormActivatesItAndKeepsItsFocusedControl) {
  auto* panel = Add<TPanel>(form, "Panel");
  Add<TComboBox>(panel, "List");
  form->Show();
  panel->SetFocus();
  TForm other(Application);
  other.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return other.Active(); }));
  log.clear();
  form->SetFocus();
  EXPECT_TRUE(RunLoopUntil([&] { return form->Active(); }));
  EXPECT_EQ(form->ActiveControl(), panel);
  panel->SetFocus(); // the next click on the panel: it never left, so it is not entered again
  RunLoopFor(10);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(FocusFixture, TabOrderDecidesTheFirstFocusAndWhereTabGoes) {
  // Created A, B, C, then a panel holding D; the tab order says B, panel (D), A, then C (none).
  auto* a = Add<TButton>(form, "A");
  auto* b = Add<TButton>(form, "B");
  auto* c = Add<TButton>(form, "C");
  auto* panel = Add<TPanel>(form, "Panel");
  auto* d = Add<TButton>(panel, "D");
  a->SetTabOrder(2);
  b->SetTabOrder(0);
  panel->SetTabOrder(1);
  form->SetCaption("Tab order");
  form->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return form->Active() && form->ActiveControl(); }));
  EXPECT_EQ(form->ActiveControl(), b);
  for (TWinControl* next : {static_cast<TWinControl*>(d), static_cast<TWinControl*>(a),
                            static_cast<TWinControl*>(c), static_cast<TWinControl*>(b)}) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    EXPECT_EQ(form->ActiveControl(), next) << "expected " << next->Name();
  }
  // A change reaches the window at once: C now shares 0 with B and, created later, follows it.
  c->SetTabOrder(0);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &tab);
  EXPECT_EQ(form->ActiveControl(), c);
}

// A panel that takes the keyboard for the labels drawn on it, once it holds one, after the
// controls inside it.
class TDrawingsPanel : public TPanel {
public:
  using TPanel::TPanel;
  bool TakesTab() const override {
    for (int i = 0; i < ControlCount(); ++i)
      if (dynamic_cast<TLabel*>(Controls(i))) return true;
    return false;
  }
  bool ChildrenTabFirst() const override { return true; }
};

TEST_F(FocusFixture, AControlThatTakesTheKeyboardForItsDrawingsComesAfterTheControlsInside) {
  auto* a = Add<TButton>(form, "A");
  auto* panel = Add<TDrawingsPanel>(form, "Panel");
  auto* list = Add<TComboBox>(panel, "List");
  auto* b = Add<TButton>(form, "B");
  form->Show();
  a->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return form->Active() && a->Peer()->Focused(); }));
  auto walk = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      names.push_back(form->ActiveControl() ? form->ActiveControl()->Name() : "none");
    }
    return names;
  };
  EXPECT_EQ(walk(), (std::vector<std::string>{"List", "B", "A", "List"}));
  EXPECT_FALSE(panel->TakesTab());
  // A drawing comes while the panel has its window: it becomes a stop, after its list.
  auto* label = new TLabel(form);
  label->SetParent(panel);
  a->SetFocus();
  EXPECT_EQ(walk(), (std::vector<std::string>{"List", "Panel", "B", "A"}));
  EXPECT_EQ(panel->FirstTabStop(), list);
  // First in the form's order, it gives the first stop to the controls inside it.
  panel->SetTabOrder(0);
  b->SetTabOrder(1);
  a->SetTabOrder(2);
  EXPECT_EQ(form->FirstTabStop(), list);
  delete list;
  EXPECT_EQ(form->FirstTabStop(), panel);
  delete label;
  EXPECT_EQ(form->FirstTabStop(), b);
}

TEST_F(FocusFixture, AControlOfOurOwnThatIsATabStopTakesTheFocusByTabAndItsKeys) {
  auto* a = Add<TButton>(form, "A");
  auto* own = Add<TPanel>(form, "Own");
  own->SetTabStop(true);
  Add<TPanel>(form, "Plain"); // no tab stop: Tab passes it by
  bool keepTab = false;
  std::vector<unsigned> keys;
  own->OnKeyDown = [&](TObject*, unsigned& key, TShiftState shift) {
    keys.push_back(key | (shift << 16));
    if (key == VK_RIGHT || (key == VK_TAB && keepTab)) key = 0;
  };
  SetFocusMarksShown(false);
  form->Show();
  a->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return form->Active() && a->Peer()->Focused(); }));
  EXPECT_FALSE(FocusMarksShown());
  auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  press(Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), own);
  EXPECT_TRUE(FocusMarksShown()); // the first key press shows them
  press(Qt::Key_Right);
  keepTab = true;
  press(Qt::Key_Tab);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form->ActiveControl(), own); // it used Tab itself
  EXPECT_EQ(keys, (std::vector<unsigned>{VK_RIGHT, VK_TAB, VK_TAB | (ssShift << 16)}));
  keepTab = false;
  press(Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), a); // left to the form: on to the next stop, round to A
  // A click gives it no focus: the pointer's user sees what he saw before.
  own->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return own->Peer()->Focused(); }));
  QWidget* ownWidget = QApplication::focusWidget();
  a->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return a->Peer()->Focused(); }));
  QTest::mouseClick(ownWidget, Qt::LeftButton);
  EXPECT_EQ(form->ActiveControl(), a);
  SetFocusMarksShown(false);
}

TEST_F(FocusFixture, EveryControlThatTakesTheFocusShowsIt) {
  auto* elsewhere = Add<TButton>(form, "Elsewhere");
  elsewhere->SetBounds(0, 200, 75, 25);
  auto* button = Add<TButton>(form, "Button");
  auto* list = Add<TComboBox>(form, "List");
  list->Items().SetItems({"X1", "X4"});
  auto* memo = Add<TMemo>(form, "Memo");
  memo->SetReadOnly(true);
  memo->SetText("one line\r\nanother");
  auto* rich = Add<TRichEdit>(form, "Rich");
  rich->SetReadOnly(true);
  rich->LoadRichText("{\\rtf1 Start}");
  auto* edit = Add<TEdit>(form, "Edit");
  edit->SetText("Clock Rate");
  auto* check = Add<TCheckBox>(form, "Check");
  check->SetCaption("&Visible");
  auto* spin = Add<TSpinEdit>(form, "Spin");
  auto* choice = Add<TComboBox>(form, "Choice");
  choice->SetStyle(csDropDownList);
  choice->Items().SetItems({"htOptions", "htSettings"});
  auto* tree = Add<TTreeView>(form, "Tree");
  tree->Items().AddChild(tree->Items().Add(nullptr, "CardForm"), "BoardImage1");
  auto* tool = Add<TToolButton>(form, "Tool");
  tool->SetCaption("Add panel");
  form->SetBounds(0, 0, 400, 300);
  form->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return form->Active(); }));
  SetFocusMarksShown(true); // as after the first key press
  for (TWinControl* control :
       std::vector<TWinControl*>{button, list, memo, rich, edit, check, spin, choice, tree, tool}) {
    SCOPED_TRACE(control->Name());
    control->SetBounds(100, 50, 150, 80);
    control->BringToFront();
    control->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return control->Peer()->Focused(); }));
    QWidget* widget = QApplication::focusWidget();
    if (auto* box = qobject_cast<QComboBox*>(widget->parentWidget()))
      widget = box; // not its line edit
    RunLoopFor(20);
    const QImage focused = widget->grab().toImage();
    elsewhere->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return elsewhere->Peer()->Focused(); }));
    RunLoopFor(20);
    EXPECT_NE(widget->grab().toImage(), focused);
    control->SetBounds(0, 0, 10, 10);
  }
  SetFocusMarksShown(false);
}

TEST_F(FocusFixture, FocusingAHiddenControlIsAnError) {
  auto* panel = Add<TPanel>(form, "Panel");
  EXPECT_THROW(panel->SetFocus(), Exception);
}

TEST(Forms, ActivationFiresOnActivateAndOnDeactivateBetweenOurForms) {
  TForm a(Application), b(Application);
  std::vector<std::string> log;
  std::vector<WPARAM> states;
  a.OnActivate = [&](TObject*) { log.push_back("activate a"); };
  a.OnDeactivate = [&](TObject*) { log.push_back("deactivate a"); };
  b.OnActivate = [&](TObject*) { log.push_back("activate b"); };
  a.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return a.Active(); }));
  b.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return b.Active(); }));
  EXPECT_EQ(log, (std::vector<std::string>{"activate a", "deactivate a", "activate b"}));
}

TEST(Forms, PositionAndPlaceHoldForAWindowThatAlreadyExists) {
  // The window is made before its place is decided, in either order of place and position.
  for (bool positionFirst : {true, false}) {
    TForm form(Application);
    form.SetCaption("Placed");
    form.HandleNeeded();
    if (positionFirst) form.SetPosition(poDesigned);
    form.SetBounds(321, 123, 194, 141);
    if (!positionFirst) form.SetPosition(poDesigned);
    form.Show();
    RunLoopFor(20);
    QWidget* window = WindowTitled("Placed");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frameGeometry(), QRect(321, 123, 194, 141)) << positionFirst;
    EXPECT_EQ(form.BoundsRect(), Bounds(321, 123, 194, 141)) << positionFirst;
  }
}

TEST(Forms, MinimumSizeReachesTheWindowAtOnce) {
  // Before the window exists and after, without any later resize.
  for (bool shownFirst : {false, true}) {
    TForm form(Application);
    form.SetCaption("Limited");
    form.SetBounds(10, 10, 194, 141);
    if (shownFirst) form.Show();
    form.Constraints().SetMinWidth(194);
    form.Constraints().SetMinHeight(141);
    form.Show();
    QWidget* window = WindowTitled("Limited");
    ASSERT_TRUE(window);
    window->resize(10, 10); // as a user dragging the border in would
    EXPECT_EQ(window->frameGeometry().size(), QSize(194, 141)) << shownFirst;
  }
}

TEST(Forms, AFrameOtherThanForetoldKeepsTheClientAreaAndItsLimits) {
  TForm form(Application);
  form.SetBounds(10, 20, 225, 211);
  form.Constraints().SetMinWidth(225);
  form.Constraints().SetMinHeight(211);
  // Foretold 37 pixels of title, framed with 35: two fewer around the same client area.
  form.WindowReframed(Bounds(10, 20, 225, 209));
  EXPECT_EQ(form.BoundsRect(), Bounds(10, 20, 225, 209));
  EXPECT_EQ(form.Constraints().MinWidth(), 225);
  EXPECT_EQ(form.Constraints().MinHeight(), 209);
  EXPECT_EQ(form.Constraints().MaxHeight(), 0) << "no limit stays no limit";
}

TEST(Forms, AClientAreaSizedBeforeItsWindowIsKeptWhenTheFrameTurnsOutOtherwise) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetCaption("Main");
  main->Show();
  TForm form(Application);
  form.SetCaption("Support");
  form.SetClientWidth(305);
  form.SetClientHeight(122);
  // Meanwhile another dialog was framed with a taller title than was foretold, as under a window
  // manager that cannot tell a frame before it frames a window.
  QWidget* mainWindow = WindowTitled("Main");
  const Qt::WindowFlags dialog =
      qtpeers::WindowFlagsOf(TWindowFrame::Sizeable, TWindowRole::Secondary, false);
  const QMargins foretold = ExpectedFrame(dialog, mainWindow);
  FrameSeen(dialog, mainWindow, foretold + QMargins(0, 41, 0, 0));
  form.Show();
  QWidget* window = WindowTitled("Support");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->size(), QSize(305, 122));
  EXPECT_EQ(form.ClientWidth(), 305);
  EXPECT_EQ(form.ClientHeight(), 122);
  form.Hide();
  FrameSeen(dialog, mainWindow, foretold);
  delete main;
}

TEST(Forms, EveryOtherWindowStandsOverTheMainWindow) {
  struct Role {
    TFormBorderStyle border;
    Qt::WindowType type;
  };
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetCaption("Main");
  main->Show();
  for (Role role : {Role{bsSizeToolWin, Qt::Tool}, Role{bsToolWindow, Qt::Tool},
                    Role{bsSizeable, Qt::Dialog}, Role{bsDialog, Qt::Dialog}}) {
    TForm form(Application);
    form.SetCaption("Secondary");
    form.SetBorderStyle(role.border);
    form.SetFormStyle(fsStayOnTop);
    form.Show();
    QWidget* window = WindowTitled("Secondary");
    ASSERT_TRUE(window && window->windowHandle());
    EXPECT_EQ(window->windowType(), role.type) << role.border;
    EXPECT_EQ(window->windowHandle()->transientParent(), WindowTitled("Main")->windowHandle())
        << role.border;
    // Nothing to minimise or maximise on a utility or a dialog window.
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << role.border;
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << role.border;
  }
  QWidget* mainWindow = WindowTitled("Main");
  EXPECT_EQ(mainWindow->windowType(), Qt::Window);
  EXPECT_EQ(mainWindow->windowHandle()->transientParent(), nullptr);
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(Forms, CloseHidesByDefaultAndHonoursTheAction) {
  TForm form(Application);
  form.Show();
  std::vector<TCloseAction> answers = {caNone, caHide, caHide};
  int calls = 0;
  form.OnClose = [&](TObject*, TCloseAction& action) {
    EXPECT_EQ(action, caHide);
    action = answers[calls++];
  };
  form.Close();
  EXPECT_TRUE(form.Visible());
  form.Close();
  EXPECT_FALSE(form.Visible());
  form.Close(); // closing a hidden form still asks
  EXPECT_EQ(calls, 3);
}

TEST(Forms, AutoSizeFitsTheClientAreaToTheVisibleChildren) {
  TForm form(Application);
  auto* a = new TPanel(&form);
  a->SetParent(&form);
  a->SetBounds(8, 8, 305, 89);
  auto* b = new TButton(&form);
  b->SetParent(&form);
  b->SetBounds(165, 105, 73, 25);
  auto* hidden = new TButton(&form);
  hidden->SetParent(&form);
  hidden->SetBounds(500, 500, 10, 10);
  hidden->Hide();
  form.SetAutoSize(true);
  form.SetAutoSize(false);
  EXPECT_EQ(form.ClientWidth(), 305);
  EXPECT_EQ(form.ClientHeight(), 122);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 0, 305, 89));
  EXPECT_EQ(b->BoundsRect(), Bounds(157, 97, 73, 25));
  EXPECT_EQ(hidden->Left(), 500);
}

TEST(Forms, ScreenListsFormsInCreationOrder) {
  int before = Screen->FormCount();
  auto* a = new TForm(Application);
  auto* b = new TForm(Application);
  ASSERT_EQ(Screen->FormCount(), before + 2);
  EXPECT_EQ(Screen->Forms(before), a);
  EXPECT_EQ(Screen->Forms(before + 1), b);
  delete a;
  EXPECT_EQ(Screen->Forms(before), b);
  delete b;
}

TEST(Forms, DefaultAndCancelButtonsAnswerEnterAndEscape) {
  TForm form(Application);
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->SetDefault(true);
  auto* cancel = new TButton(&form);
  cancel->SetParent(&form);
  cancel->SetCancel(true);
  std::vector<std::string> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
  form.Show();
  form.WindowKey(27);
  form.WindowKey(13);
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "ok"}));

  // Real keys, wherever the focus is: the list, the memo and a panel pass Esc and Enter on to
  // the form; a focused button answers Enter itself, as the button the user is on.
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* list = new TComboBox(&form);
  list->SetParent(panel);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  auto* other = new TButton(&form);
  other->SetParent(&form);
  other->OnClick = [&](TObject*) { log.push_back("other"); };
  ASSERT_TRUE(RunLoopUntil([&] { return form.Active(); }));
  struct Case {
    TWinControl* focused;
    Qt::Key key;
    const char* clicked;
  } cases[] = {
      {list, Qt::Key_Escape, "cancel"},  {list, Qt::Key_Return, "ok"},
      {memo, Qt::Key_Escape, "cancel"},  {panel, Qt::Key_Escape, "cancel"},
      {panel, Qt::Key_Enter, "ok"},      {other, Qt::Key_Return, "other"},
      {other, Qt::Key_Escape, "cancel"}, {cancel, Qt::Key_Return, "cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focused->ClassName() << " " << c.key);
    c.focused->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return c.focused->Peer()->Focused(); }));
    log.clear();
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(log, (std::vector<std::string>{c.clicked}));
  }
}

// The form hears of its default and cancel buttons from the buttons themselves: what a button
// tells it, and its leaving, must keep Enter and Esc on the button that stands there now.
TEST(Forms, EnterAndEscapeFollowTheButtonsAsTheyMoveChangeAndGo) {
  TForm first(Application), second(Application);
  first.Show();
  second.Show();
  struct Scene {
    Scene(TForm& first, TForm& second) : a(first), b(second) {}
    TForm& a;
    TForm& b;
    // Owns each case's buttons and panels, on whichever form they stand.
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    std::vector<std::string> clicks;
    TButton* Add(TWinControl* parent, const char* name, bool isDefault, bool isCancel = false) {
      auto* button = new TButton(owner.get());
      button->SetName(name);
      button->SetParent(parent);
      button->SetDefault(isDefault);
      button->SetCancel(isCancel);
      button->OnClick = [this, name](TObject*) { clicks.push_back(name); };
      return button;
    }
    TPanel* Panel(TWinControl* parent) {
      auto* panel = new TPanel(owner.get());
      panel->SetParent(parent);
      return panel;
    }
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> arrange;
    // What Enter and Esc click on the first form, then on the second ("-" for nothing).
    std::vector<std::string> clicked;
  } cases[] = {
      {"a default and a cancel button",
       [](Scene& s) { s.Add(&s.a, "ok", true), s.Add(&s.a, "no", false, true); },
       {"ok", "no", "-", "-"}},
      {"one button both",
       [](Scene& s) { s.Add(&s.a, "both", true, true); },
       {"both", "both", "-", "-"}},
      {"made default, then moved to another form",
       [](Scene& s) { s.Add(&s.a, "ok", true)->SetParent(&s.b); },
       {"-", "-", "ok", "-"}},
      {"moved to another form, then made default",
       [](Scene& s) {
         TButton* ok = s.Add(&s.a, "ok", false);
         ok->SetParent(&s.b);
         ok->SetDefault(true);
       },
       {"-", "-", "ok", "-"}},
      {"told a form it does not stand on",
       [](Scene& s) { s.a.SetButtonRoles(s.Add(&s.b, "ok", false), brDefault); },
       {"-", "-", "-", "-"}},
      {"moved off every form",
       [](Scene& s) { s.Add(&s.a, "ok", true)->SetParent(nullptr); },
       {"-", "-", "-", "-"}},
      {"freed", [](Scene& s) { delete s.Add(&s.a, "ok", true); }, {"-", "-", "-", "-"}},
      {"the first of two freed",
       [](Scene& s) {
         TButton* first = s.Add(&s.a, "first", true);
         s.Add(&s.a, "second", true);
         delete first;
       },
       {"second", "-", "-", "-"}},
      {"Default switched off",
       [](Scene& s) { s.Add(&s.a, "ok", true)->SetDefault(false); },
       {"-", "-", "-", "-"}},
      {"Default switched off, Cancel kept",
       [](Scene& s) { s.Add(&s.a, "ok", true, true)->SetDefault(false); },
       {"-", "ok", "-", "-"}},
      {"Cancel switched off",
       [](Scene& s) { s.Add(&s.a, "ok", true, true)->SetCancel(false); },
       {"ok", "-", "-", "-"}},
      // Of two, the first in child order, whichever was made default first.
      {"two default buttons",
       [](Scene& s) {
         TButton* first = s.Add(&s.a, "first", false);
         s.Add(&s.a, "second", true);
         first->SetDefault(true);
       },
       {"first", "-", "-", "-"}},
      {"two default buttons, the first brought to the front",
       [](Scene& s) {
         TButton* first = s.Add(&s.a, "first", true);
         s.Add(&s.a, "second", true);
         first->BringToFront();
       },
       {"second", "-", "-", "-"}},
      {"two default buttons, the first hidden",
       [](Scene& s) {
         s.Add(&s.a, "first", true)->Hide();
         s.Add(&s.a, "second", true);
       },
       {"second", "-", "-", "-"}},
      {"two default buttons, the first disabled",
       [](Scene& s) {
         s.Add(&s.a, "first", true)->SetEnabled(false);
         s.Add(&s.a, "second", true);
       },
       {"second", "-", "-", "-"}},
      // A panel comes before the controls after it, and the controls inside it come before those.
      {"on a panel inside the form",
       [](Scene& s) {
         TPanel* panel = s.Panel(&s.a);
         s.Add(&s.a, "after", true);
         s.Add(s.Panel(panel), "inner", true, true);
       },
       {"inner", "inner", "-", "-"}},
      {"on a hidden panel",
       [](Scene& s) { s.Add(s.Panel(&s.a), "ok", true)->Parent()->Hide(); },
       {"-", "-", "-", "-"}},
      {"made default on a panel before the panel came onto the form",
       [](Scene& s) {
         TPanel* panel = s.Panel(nullptr);
         s.Add(panel, "ok", true);
         panel->SetParent(&s.a);
       },
       {"ok", "-", "-", "-"}},
      {"on a panel moved to another form",
       [](Scene& s) { s.Add(s.Panel(&s.a), "ok", true, true)->Parent()->SetParent(&s.b); },
       {"-", "-", "ok", "ok"}},
      {"moved from one panel to another on the same form",
       [](Scene& s) { s.Add(s.Panel(&s.a), "ok", true)->SetParent(s.Panel(&s.a)); },
       {"ok", "-", "-", "-"}},
  };
  constexpr int kEnter = 13, kEscape = 27;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene(first, second);
    c.arrange(scene);
    std::vector<std::string> clicked;
    for (TForm* form : {&scene.a, &scene.b})
      for (int key : {kEnter, kEscape}) {
        scene.clicks.clear();
        form->WindowKey(key);
        clicked.push_back(scene.clicks.empty() ? "-" : scene.clicks.front());
        EXPECT_LE(scene.clicks.size(), 1u);
      }
    EXPECT_EQ(clicked, c.clicked);
  }
}

TEST(ComboBox, OnChangeFiresForTheUserOnly) {
  TForm form(Application);
  auto* box = new TComboBox(&form);
  box->SetParent(&form);
  box->Items().SetItems({"X1", "X4"});
  std::vector<int> seen;
  box->OnChange = [&](TObject*) { seen.push_back(box->ItemIndex()); };
  box->SetItemIndex(1);
  EXPECT_EQ(box->Text(), "X4");
  form.Show();
  box->SetItemIndex(0);
  EXPECT_TRUE(seen.empty());
  box->UserSelected(1);
  box->UserEdited("X");
  box->UserEdited("X1");
  box->UserSelected(0); // the item its text already names: nothing changed
  EXPECT_EQ(seen, (std::vector<int>{1, -1, 0}));
}

TEST(Menus, ItemsKeepOrderCaptionsAndChecksAndTellTheirForm) {
  TForm form(Application);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption("&File");
  auto* exit = new TMenuItem(&form);
  exit->SetCaption("&Exit");
  auto* help = new TMenuItem(&form);
  help->SetCaption("&Help");
  menu->Items()->Add(file);
  menu->Items()->Add(help);
  file->Add(exit);
  form.SetMenu(menu);
  form.Show();
  auto* settings = new TMenuItem(&form);
  settings->SetCaption("&Settings");
  menu->Items()->Insert(1, settings);
  ASSERT_EQ(menu->Items()->Count(), 3);
  EXPECT_EQ(menu->Items()->Items(1), settings);
  EXPECT_EQ(help->MenuIndex(), 2);
  exit->SetChecked(true);
  EXPECT_TRUE(exit->Checked());
  EXPECT_EQ(StripHotkey("Clock &Rate"), "Clock Rate");
  EXPECT_EQ(StripHotkey("Fish && &Chips"), "Fish & Chips");
  int clicks = 0;
  exit->OnClick = [&](TObject*) { ++clicks; };
  exit->Click();
  EXPECT_EQ(clicks, 1);
  delete file; // takes its sub-item along and leaves the menu
  EXPECT_EQ(menu->Items()->Count(), 2);
  RunLoopFor(10); // the menu bar is rebuilt from what is left
}

TEST(Menus, ABarRebuiltForEveryCheckMarkKeepsOnlyItsCurrentMenus) {
  // Counted once the loop has run twice, so that menus let go are really gone.
  auto menusAlive = [] {
    RunLoopFor(0);
    RunLoopFor(0);
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
      n += w->inherits("QMenu") ? 1 : 0;
    return n;
  };
  TForm form(Application);
  auto* menu = new TMainMenu(&form);
  for (const char* caption : {"&File", "&Settings", "&Help"}) {
    auto* top = new TMenuItem(&form);
    top->SetCaption(caption);
    auto* item = new TMenuItem(&form);
    item->SetCaption("item");
    top->Add(item);
    menu->Items()->Add(top);
  }
  form.SetMenu(menu);
  form.Show();
  // Ours and the one the bar keeps for items that do not fit.
  const int built = menusAlive();
  TMenuItem* item = menu->Items()->Items(1)->Items(0);
  for (int i = 0; i < 20; ++i) {
    item->SetChecked(i % 2 == 0);
    RunLoopFor(0); // each change rebuilds the bar
  }
  EXPECT_EQ(menusAlive(), built);
}

TEST(Menus, AnItemsKeysClickItFromAnywhereInTheFormTheFirstIsShownAndATextKeepsTheKeysItEditsWith) {
  TForm form(Application);
  form.SetCaption("Shortcuts");
  auto* menu = new TMainMenu(&form);
  std::vector<std::string> log;
  auto add = [&](TMenuItem* parent, const char* caption, TShortCut key,
                 std::vector<TShortCut> moreKeys = {}) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    item->SetShortCut(key);
    item->SetSecondaryShortCuts(moreKeys);
    item->OnClick = [&log, caption](TObject*) { log.push_back(StripHotkey(caption)); };
    parent->Add(item);
    return item;
  };
  TMenuItem* file = add(menu->Items(), "&File", 0);
  add(file, "&Save", ShortCut('S', ssCtrl));
  TMenuItem* tryIt = add(file, "&Try it", ShortCut(VK_F9, 0));
  TMenuItem* edit = add(menu->Items(), "&Edit", 0);
  add(edit, "&Redo", ShortCut('Z', ssCtrl | ssShift));
  add(edit, "&Delete", ShortCut(VK_DELETE, 0));
  add(edit, "D&uplicate", ShortCut('D', ssCtrl))->SetEnabled(false);
  TMenuItem* view = add(menu->Items(), "&View", 0);
  add(view, "&In", ShortCut(VK_OEM_PLUS, ssCtrl),
      {ShortCut('=', ssCtrl), ShortCut(VK_ADD, ssCtrl)});
  add(view, "&Less", 0, {ShortCut(VK_SUBTRACT, ssCtrl)}); // the keypad's alone
  add(view, "&Actual", ShortCut('0', ssCtrl), {ShortCut(VK_NUMPAD0, ssCtrl)});
  add(view, "&Fit", ShortCut('F', 0), {ShortCut(0xE8, 0)}); // and a code that is no key
  form.SetMenu(menu);
  auto* text = new TEdit(&form);
  text->SetParent(&form);
  text->SetText("abc");
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetTop(40);
  panel->SetTabStop(true);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetTop(100);
  form.Show();
  ASSERT_TRUE(RunLoopUntil([&] { return form.Active(); }));
  const struct {
    TWinControl* focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> clicked;
  } cases[] = {
      {panel, Qt::Key_S, Qt::ControlModifier, {"Save"}},
      {text, Qt::Key_S, Qt::ControlModifier, {"Save"}},
      {memo, Qt::Key_F9, Qt::NoModifier, {"Try it"}},
      {panel, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {"Redo"}},
      {panel, Qt::Key_Delete, Qt::NoModifier, {"Delete"}},
      {text, Qt::Key_Delete, Qt::NoModifier, {}},  // deletes a character of the text instead
      {panel, Qt::Key_D, Qt::ControlModifier, {}}, // a disabled item
      {panel, Qt::Key_Plus, Qt::ControlModifier, {"In"}},
      {panel, Qt::Key_Equal, Qt::ControlModifier, {"In"}},
      {panel, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, {"In"}},
      {panel, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, {"Less"}},
      {panel, Qt::Key_Minus, Qt::ControlModifier, {}}, // the main keyboard's is another key
      {panel, Qt::Key_0, Qt::ControlModifier, {"Actual"}},
      {panel, Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, {"Actual"}},
      {panel, Qt::Key_0, Qt::NoModifier, {}}, // not without Ctrl
      {panel, Qt::Key_F, Qt::NoModifier, {"Fit"}},
      {text, Qt::Key_F, Qt::NoModifier, {}}, // typed into the text instead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focused->ClassName() << " "
                                    << QKeySequence(c.key | c.modifiers).toString().toStdString());
    c.focused->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return c.focused->Peer()->Focused(); }));
    if (c.focused == text) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    log.clear();
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    EXPECT_EQ(log, c.clicked);
  }
  EXPECT_EQ(text->Text(), "fbc");
  // Every key of an item on its action, the one shown beside the caption first.
  std::vector<std::string> shown;
  for (QAction* action : WindowTitled("Shortcuts")->findChildren<QAction*>()) {
    if (action->shortcuts().isEmpty()) continue;
    std::string line = action->text().toStdString();
    for (const QKeySequence& key : action->shortcuts())
      line += " " + key.toString(QKeySequence::PortableText).toStdString();
    shown.push_back(line);
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"&Actual Ctrl+0 Ctrl+Num+0", "&Delete Del", "&Fit F",
                                             "&In Ctrl++ Ctrl+= Ctrl+Num++", "&Less Ctrl+Num+-",
                                             "&Redo Ctrl+Shift+Z", "&Save Ctrl+S", "&Try it F9",
                                             "D&uplicate Ctrl+D"}));
  // Still the item's alone once the menu bar is built anew, the old menus not yet gone (they go
  // later, as a menu may still be closing): a key pressed now.
  panel->SetFocus();
  tryIt->SetChecked(true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  log.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
  EXPECT_EQ(log, std::vector<std::string>{"Try it"});
}

TEST(Application, ExceptionsFromEventsAreShownAndTheProgramGoesOn) {
  std::vector<std::string> shown;
  Application->SetMessageBoxFunc([&](const std::string& text, const std::string&, unsigned flags) {
    shown.push_back(text);
    EXPECT_TRUE(flags & MB_ICONERROR);
    return IDOK;
  });
  // What an error quotes from outside shows its bytes that are not text as escapes.
  HWND window = AllocateHWnd([](TMessage&) { throw Exception("tick failed \x1b[2J\xff"); });
  PostMessage(window, WM_USER, 0, 0);
  RunLoopUntil([&] { return !shown.empty(); });
  DeallocateHWnd(window);
  Application->SetMessageBoxFunc({});
  EXPECT_EQ(shown, (std::vector<std::string>{"tick failed #27[2J\\xFF"}));
}

TEST(Application, AMessageBoxAskedToComeForwardIsRaisedAndActiveOnTop) {
  const struct {
    const char* what;
    unsigned flags;
    bool forward, onTop;
  } cases[] = {
      {"foreground and topmost",
       MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_TOPMOST, true, true},
      {"topmost only", MB_RETRYCANCEL | MB_TOPMOST, false, true},
      {"neither", MB_RETRYCANCEL, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Another window of the program is active when the box comes.
    TForm form(nullptr);
    form.Show();
    ASSERT_TRUE(RunLoopUntil([&] { return form.Active(); }));
    struct RaiseCount : QObject {
      int raises = 0;
      bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange && qobject_cast<QMessageBox*>(object)) ++raises;
        return false;
      }
    } count;
    qApp->installEventFilter(&count);
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
      EXPECT_EQ(count.raises > 0, c.forward);
      EXPECT_TRUE(RunLoopUntil([&] { return box->isActiveWindow(); }));
      box->button(QMessageBox::Retry)->click();
    });
    EXPECT_EQ(Application->MessageBox("Total A/D failure", "Total A/D failure", c.flags), IDRETRY);
    qApp->removeEventFilter(&count);
    EXPECT_TRUE(seen);
  }
}

TEST(Application, OnIdleFiresOnceTheQueueHasRunEmpty) {
  int delivered = 0;
  std::vector<int> deliveredAtIdle;
  HWND window = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == WM_USER) ++delivered;
  });
  for (int i = 0; i < 3; ++i)
    PostMessage(window, WM_USER, 0, 0);
  Application->OnIdle = [&](TObject*, bool& done) {
    deliveredAtIdle.push_back(delivered);
    done = true;
  };
  RunLoopFor(30);
  Application->OnIdle = nullptr;
  DeallocateHWnd(window);
  ASSERT_FALSE(deliveredAtIdle.empty());
  EXPECT_EQ(deliveredAtIdle.front(), 3);
}

namespace {
bool gInIdleHandler = false;
// Captured by an idle handler: tells whether it died while that handler was still running.
struct TIdleSentinel {
  bool* diedInHandler;
  ~TIdleSentinel() { *diedInHandler = *diedInHandler || gInIdleHandler; }
};
} // namespace

TEST(Application, AnIdleHandlerMayClearItselfWhileItRuns) {
  bool diedInHandler = false;
  int calls = 0;
  Application->OnIdle = [sentinel = std::make_shared<TIdleSentinel>(TIdleSentinel{&diedInHandler}),
                         &calls](TObject*, bool&) {
    gInIdleHandler = true;
    ++calls;
    Application->OnIdle = nullptr; // the closure running now must outlive this
    gInIdleHandler = false;
  };
  RunLoopFor(30);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Application->OnIdle);
  EXPECT_FALSE(diedInHandler);
}

namespace {
// Owned by an application; when freed, notes whether that application was still whole.
class TApplicationWatcher : public TComponent {
public:
  TApplicationWatcher(TApplication* app, bool& whole) : TComponent(app), FApp(app), FWhole(whole) {}
  ~TApplicationWatcher() override {
    // Seen as a mere component, the application would already be half gone.
    FWhole = dynamic_cast<TApplication*>(static_cast<TComponent*>(FApp)) != nullptr;
  }

private:
  TApplication* FApp;
  bool& FWhole;
};
} // namespace

TEST(Application, ItsFormsGoWhileItIsStillWhole) {
  bool whole = false;
  auto* app = new TApplication(nullptr);
  new TApplicationWatcher(app, whole);
  delete app;
  EXPECT_TRUE(whole);
}

TEST(Messages, TimersTickUntilKilledAndRefuseADeadWindow) {
  int ticks = 0;
  uintptr_t lastId = 0;
  HWND window = AllocateHWnd([&](TMessage& m) {
    if (m.Msg != WM_TIMER) return;
    ++ticks;
    lastId = m.WParam;
  });
  ASSERT_EQ(SetTimer(window, 1, 5), 1u);
  EXPECT_EQ(TimerInterval(window, 1), 5u);
  EXPECT_EQ(TimerInterval(window, 2), 0u);
  ASSERT_TRUE(RunLoopUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(lastId, 1u);
  EXPECT_TRUE(KillTimer(window, 1));
  EXPECT_FALSE(KillTimer(window, 1));
  EXPECT_EQ(TimerInterval(window, 1), 0u);
  int stopped = ticks;
  RunLoopFor(40);
  EXPECT_EQ(ticks, stopped);
  DeallocateHWnd(window);
  EXPECT_EQ(SetTimer(window, 1, 5), 0u);
  EXPECT_EQ(SetTimer(nullptr, 1, 5), 0u);
}

TEST(Messages, ATimerFilterSeesEveryRequestAndMayRefuseIt) {
  HWND window = AllocateHWnd([](TMessage&) {});
  std::vector<unsigned> asked;
  SetTimerFilter([&](HWND, uintptr_t id, unsigned milliseconds) {
    asked.push_back(milliseconds);
    return id != 2;
  });
  EXPECT_EQ(SetTimer(window, 1, 7), 1u);
  EXPECT_EQ(SetTimer(window, 2, 9), 0u);
  SetTimerFilter({});
  EXPECT_EQ(SetTimer(window, 2, 9), 2u);
  EXPECT_EQ(asked, (std::vector<unsigned>{7, 9}));
  EXPECT_EQ(TimerInterval(window, 1), 7u);
  EXPECT_EQ(TimerInterval(window, 2), 9u);
  DeallocateHWnd(window);
  // The window's end ends its timers.
  EXPECT_EQ(TimerInterval(window, 1), 0u);
}

TEST(Messages, PostedMessagesToAFreedWindowAreDropped) {
  int delivered = 0;
  HWND window = AllocateHWnd([&](TMessage&) { ++delivered; });
  EXPECT_TRUE(PostMessage(window, WM_USER, 1, 2));
  DeallocateHWnd(window);
  RunLoopFor(20);
  EXPECT_EQ(delivered, 0);
  EXPECT_FALSE(PostMessage(window, WM_USER, 1, 2));
}

TEST(Messages, TheCursorPositionCanBeReplacedForTests) {
  SetCursorPosProvider([] { return TPoint{12, 34}; });
  TPoint p;
  GetCursorPos(p);
  SetCursorPosProvider({});
  EXPECT_EQ(p, (TPoint{12, 34}));
}

TEST(Forms, AControlsHintShowsAsATooltip) {
  TForm form(Application);
  form.SetCaption("Hinted");
  form.SetBounds(10, 10, 300, 200);
  form.SetShowHint(true);
  auto* panel = new TPanel(&form);
  panel->SetBounds(100, 20, 80, 40);
  panel->SetHint("The panel|and what it is for");
  panel->SetParent(&form);
  auto* label = new TLabel(&form);
  label->SetAutoSize(false);
  label->SetBounds(10, 20, 50, 20);
  label->SetHint("The label");
  label->SetParent(&form);
  form.Show();
  QWidget* window = WindowTitled("Hinted");
  ASSERT_TRUE(window);
  // The tool tip shown where the pointer rests on the form's client area; a widget that has
  // none to show leaves the event unaccepted.
  QWidget* client = window->childAt(window->width() / 2, window->height() - 1);
  ASSERT_TRUE(client);
  auto tipAt = [&](TPoint point) -> std::string {
    const QPoint local = client->mapTo(window, QPoint(point.X, point.Y));
    QWidget* under = window->childAt(local);
    if (!under) return "(no widget)";
    QHelpEvent event(QEvent::ToolTip, under->mapFrom(window, local), window->mapToGlobal(local));
    QApplication::sendEvent(under, &event);
    return event.isAccepted() ? QToolTip::text().toStdString() : "";
  };
  EXPECT_EQ(tipAt({120, 30}), "The panel");
  EXPECT_EQ(tipAt({20, 25}), "The label");
  EXPECT_EQ(tipAt({250, 150}), "");
  form.SetShowHint(false);
  EXPECT_EQ(tipAt({120, 30}), "");
}

// A form goes with its window first and the child windows with it: on the way, no window is told
// that the pointer left it or entered another (which on X11 costs asking the server where the
// pointer is), and no mouse handler runs on a form, or a control of it, being destroyed.
TEST(Forms, DestroyingAFormUnderThePointerSendsNoCrossings) {
  auto* form = new TForm(Application);
  form->SetCaption("Under the pointer");
  form->SetBounds(100, 100, 300, 200);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 20, 200, 120);
  int moves = 0;
  form->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  panel->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  form->Show();
  QWidget* window = WindowTitled("Under the pointer");
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunLoopUntil([&] { return window->windowHandle()->isExposed(); }));
  // The pointer comes to rest on the panel through the window system, as a real one would.
  QWidget* client = window->childAt(window->width() / 2, window->height() - 1);
  ASSERT_TRUE(client);
  const QPoint global = window->mapToGlobal(client->mapTo(window, QPoint(100, 60)));
  QCursor::setPos(global);
  QTest::mouseMove(window->windowHandle(), window->windowHandle()->mapFromGlobal(global));
  RunLoopFor(20);
  ASSERT_GT(moves, 0); // the panel heard it
  moves = 0;
  struct Crossings : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      count += e->type() == QEvent::Enter || e->type() == QEvent::Leave;
      return false;
    }
  } crossings;
  qApp->installEventFilter(&crossings);
  delete form;
  qApp->removeEventFilter(&crossings);
  EXPECT_EQ(crossings.count, 0);
  EXPECT_EQ(moves, 0);
}

// Through the window system, as a real pointer: the cursor follows the control under the pointer,
// and a drag begun on a window stays with it outside the window, with the keys and buttons held.
TEST(Forms, ThePointerShowsItsControlsCursorAndADragStaysWithTheWindowItBeganOn) {
  TForm form(Application);
  form.SetCaption("Dragged");
  form.SetBounds(100, 100, 300, 200);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(20, 20, 200, 120);
  panel->SetCursor(crHandPoint);
  auto* label = new TLabel(&form);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 40, 20);
  label->SetParent(panel);
  label->SetCursor(crCross);
  std::vector<std::string> moves;
  panel->OnMouseMove = [&](TObject*, TShiftState shift, int x, int y) {
    moves.push_back(std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  form.Show();
  QWidget* window = WindowTitled("Dragged");
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunLoopUntil([&] { return window->windowHandle()->isExposed(); }));
  QWidget* panelWidget = WidgetOf(panel);
  ASSERT_TRUE(panelWidget);
  QWindow* handle = window->windowHandle();
  auto on = [&](int x, int y) { return panelWidget->mapTo(window, QPoint(x, y)); };
  QTest::mouseMove(handle, on(100, 100));
  EXPECT_EQ(panelWidget->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(handle, on(20, 15));
  EXPECT_EQ(panelWidget->cursor().shape(), Qt::CrossCursor) << "the label's, drawn on the panel";
  label->SetCursor(crSizeAll); // changed under the pointer: shown at once
  EXPECT_EQ(panelWidget->cursor().shape(), Qt::SizeAllCursor);
  label->SetCursor(crDefault); // the panel's shows through
  EXPECT_EQ(panelWidget->cursor().shape(), Qt::PointingHandCursor);
  panel->SetCursor(crIBeam); // and the panel's new one at once
  EXPECT_EQ(panelWidget->cursor().shape(), Qt::IBeamCursor);
  panel->SetCursor(crHandPoint);
  QTest::mouseMove(handle, on(150, 100));
  EXPECT_EQ(panelWidget->cursor().shape(), Qt::PointingHandCursor);

  QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, on(150, 100));
  moves.clear();
  // Beyond the panel and the window, Shift still held.
  QTest::mouseEvent(QTest::MouseMove, handle, Qt::NoButton, Qt::ShiftModifier, on(-60, 400));
  const std::vector<std::string> dragged = moves;
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::ShiftModifier, on(-60, 400));
  EXPECT_EQ(dragged, std::vector<std::string>{std::to_string(ssShift | ssLeft) + " -60,400"});
  EXPECT_EQ(CaptureControl(), nullptr);
}

} // namespace jumpersetup
