#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/menus.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"
#include "setupctrls/board_highlight.h"
#include "setupctrls/board_image.h"
#include "setupctrls/radio_panel.h"
#include "setupctrls/setupctrls.h"
#include "tests/unit/run_loop.h"
#include "tests/unit/setupctrls/board_highlight_probe.h"
#include "tests/unit/window_watch.h"

namespace jumpersetup {

namespace {

using Probe = TBoardHighlightProbe;

// A main window stand-in: a board image at its stored place (150, 184) with highlights, a menu of
// "&File" and "&Help", and panels; the pointer and the screen size are the test's.
struct PopupFixture : testing::Test {
  TForm* form = new TForm(Application);
  TBoardImage* board = new TBoardImage(form);
  TMainMenu* menu = new TMainMenu(form);
  TPoint pointer{-1000, -1000};

  PopupFixture() {
    form->SetBounds(0, 0, 900, 700);
    board->SetAutoSize(false);
    board->SetBounds(150, 184, 600, 206);
    board->SetParent(form);
    board->SetMenu(menu);
    for (const char* caption : {"&File", "&Help"})
      AddMenu(caption);
    SetCursorPosProvider([this] { return pointer; });
    Screen->SetSizeOverride(1280, 800);
  }
  ~PopupFixture() override {
    delete form;
    SetCursorPosProvider({});
    Screen->SetSizeOverride(0, 0);
  }
  TMenuItem* AddMenu(const std::string& caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    return item;
  }
  TBoardHighlight* Add(const std::string& title, THighlightType type = htSettings,
                       TRadioPanel* panel = nullptr) {
    auto* h = new TBoardHighlight(form);
    h->SetBounds(10 + 20 * board->ControlCount(), 10, 14, 22);
    h->SetParent(board);
    h->SetTitle(title);
    h->SetHighlightType(type);
    h->SetRadioPanel(panel);
    return h;
  }
  TRadioPanel* Panel(const std::string& name, TRect bounds, int memoHeight = 58) {
    auto* panel = new TRadioPanel(form);
    panel->SetName(name);
    panel->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    panel->SetMemoHeight(memoHeight);
    panel->SetParent(form);
    return panel;
  }
  // The first paint: the board records its place, the highlights enter the menu.
  void Paint() {
    TBitmap surface(board->Width(), board->Height());
    board->PaintWindow(surface.Surface(), Rect(0, 0, board->Width(), board->Height()));
  }
  TMenuItem* Item(const std::string& top, const std::string& title) {
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      TMenuItem* t = menu->Items()->Items(i);
      if (t->Caption() != top) continue;
      for (int j = 0; j < t->Count(); ++j)
        if (t->Items(j)->Caption() == title) return t->Items(j);
    }
    return nullptr;
  }
  void PointAt(int x, int y) { pointer = {x, y}; }
  void PointInto(const TForm* popup) { pointer = {popup->Left() + 10, popup->Top() + 10}; }
  void PointOutside() { pointer = {-1000, -1000}; }
  static void Enter(TControl* c) { c->Perform(CM_MOUSEENTER, 0, 0); }
  static void Leave(TControl* c) { c->Perform(CM_MOUSELEAVE, 0, 0); }
};

enum TGroupState { Closed, Hover, Held, Pinned };
const char* const kStateNames[] = {"Closed", "Hover", "Held", "Pinned"};

} // namespace

// Two groups: "&Output Termination" (A, B) and "Clock &Rate" (C). Each row starts from a state
// of the first group, with the main window active, applies one event and checks the whole
// picture: the state, every member's lit flag, the menu check, whether the popup shows, how
// often it was shown, and which window is active.
TEST_F(PopupFixture, EveryStateAndEventLeadsWhereTheTableSays) {
  enum Event {
    EnterA,
    EnterB,
    LeaveOutside,
    LeaveIntoPopup,
    ClickA,
    ClickB,
    PopupLeftOutside,
    PopupLeftOverFrame,
    Done,
    CloseBox,
    Escape,
    MenuItem
  };
  const char* const eventNames[] = {"enter A",
                                    "enter B",
                                    "leave A outside",
                                    "leave A into popup",
                                    "click A",
                                    "click B",
                                    "popup left outside",
                                    "popup left over its frame",
                                    "Done",
                                    "close box",
                                    "Esc",
                                    "menu item"};
  // How the start state is reached: through A; through A after a pinned popup closed, with the
  // pointer left where it was; or through B, which then holds the popup that A's item names.
  enum TPath { ThroughA, Reopened, ThroughB };
  const char* const pathNames[] = {"", " (reopened)", " (through B)"};
  // What the user sees: nothing new, the popup taking the focus, or the popup shown with it.
  enum TSeen { Quiet, Focused, Shown };
  struct Row {
    TGroupState from;
    TPath path;
    Event event;
    TGroupState to;
    TSeen seen;
  } rows[] = {
      {Closed, ThroughA, EnterA, Hover, Shown},
      {Closed, ThroughA, EnterB, Hover, Shown},
      {Closed, Reopened, EnterB, Hover, Shown}, // shown again, unpinned
      {Closed, ThroughA, MenuItem, Pinned, Shown},
      {Closed, Reopened, MenuItem, Pinned, Shown},
      {Closed, Reopened, ClickA, Pinned, Shown}, // the pointer never left A
      {Hover, ThroughA, LeaveOutside, Closed, Quiet},
      {Hover, ThroughA, LeaveIntoPopup, Held, Focused},
      {Hover, ThroughA, ClickA, Pinned, Focused},
      {Hover, ThroughA, ClickB, Pinned, Focused},
      {Hover, ThroughA, MenuItem, Pinned, Focused},
      {Hover, ThroughA, EnterB, Hover, Quiet}, // already lit: nothing
      {Hover, ThroughA, Done, Closed, Quiet},
      {Hover, Reopened, CloseBox, Closed, Quiet},
      {Hover, ThroughA, Escape, Closed, Quiet},
      {Held, ThroughA, PopupLeftOutside, Closed, Quiet},
      {Held, ThroughA, PopupLeftOverFrame, Held, Quiet},
      {Held, ThroughA, ClickA, Held, Focused},
      {Held, ThroughA, MenuItem, Closed, Quiet},
      {Held, ThroughA, LeaveOutside, Held, Quiet},
      {Held, ThroughA, EnterA, Held, Quiet}, // back on the circle: still lit, nothing
      {Held, ThroughA, Done, Closed, Quiet},
      {Held, ThroughA, Escape, Closed, Quiet},
      {Pinned, ThroughA, LeaveOutside, Pinned, Quiet},
      {Pinned, ThroughA, PopupLeftOutside, Pinned, Quiet},
      {Pinned, ThroughA, EnterA, Pinned, Quiet},
      {Pinned, ThroughA, EnterB, Pinned, Quiet},
      {Pinned, ThroughA, ClickB, Pinned, Focused},
      {Pinned, ThroughA, MenuItem, Closed, Quiet},
      {Pinned, ThroughB, MenuItem, Closed, Quiet}, // A's item hands on to B
      {Pinned, ThroughA, CloseBox, Closed, Quiet},
      {Pinned, Reopened, Done, Closed, Quiet},
      {Pinned, ThroughB, Escape, Closed, Quiet},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << kStateNames[row.from] << pathNames[row.path] << " + " << eventNames[row.event]);
    delete form;
    form = new TForm(Application);
    form->SetBounds(0, 0, 900, 700);
    board = new TBoardImage(form);
    board->SetAutoSize(false);
    board->SetBounds(150, 184, 600, 206);
    board->SetParent(form);
    menu = new TMainMenu(form);
    board->SetMenu(menu);
    AddMenu("&Help");
    TBoardHighlight* a = Add("&Output Termination");
    TBoardHighlight* c = Add("Clock &Rate");
    TBoardHighlight* b = Add("&Output Termination");
    Paint();
    TMenuItem* item = Item("&Settings", "&Output Termination");
    ASSERT_TRUE(item);
    form->Show();
    PointOutside();
    if (row.path == Reopened) {
      Enter(a);
      a->Click();
      Probe::Popup(*a)->Close();
    }
    TBoardHighlight* first = row.path == ThroughB ? b : a;
    if (row.from != Closed) Enter(first);
    if (row.from == Held) {
      PointInto(Probe::Popup(*first));
      Leave(first);
    }
    if (row.from == Pinned) first->Click();
    TPopupForm* popup = Probe::Popup(*first);
    // The user is back in the main window.
    form->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return form->Active(); }));
    TWindowWatch watch;
    switch (row.event) {
    case EnterA:
      Enter(a);
      break;
    case EnterB:
      Enter(b);
      break;
    case LeaveOutside:
      PointOutside();
      Leave(a);
      break;
    case LeaveIntoPopup:
      PointInto(popup);
      Leave(a);
      break;
    case ClickA:
      a->Click();
      break;
    case ClickB:
      b->Click();
      break;
    case PopupLeftOutside:
      PointOutside();
      popup->Perform(CM_MOUSELEAVE);
      break;
    case PopupLeftOverFrame:
      PointAt(popup->Left() + 1, popup->Top() + 1);
      popup->Perform(CM_MOUSELEAVE);
      break;
    case Done:
      dynamic_cast<TButton*>(popup->FindComponent("DoneButton"))->Click();
      break;
    case CloseBox:
      popup->Close();
      break;
    case Escape:
      popup->WindowKey(27);
      break;
    case MenuItem:
      item->Click();
      break;
    }
    // The member entered first holds the popup; the other makes none.
    TBoardHighlight* holder = Probe::Popup(*a) ? a : b;
    popup = Probe::Popup(*holder);
    ASSERT_TRUE(popup);
    EXPECT_EQ(Probe::Popup(holder == a ? *b : *a), nullptr);
    if (row.path == ThroughB) {
      EXPECT_EQ(holder, b); // not A, whose item the menu row clicks
    }
    const bool open = row.to != Closed;
    EXPECT_EQ(popup->Visible(), open);
    TWindowWatch::Settle();
    EXPECT_EQ(watch.Shows[popup], row.seen == Shown ? 1 : 0);
    EXPECT_EQ(watch.Shows[form], 0);
    EXPECT_EQ(TWindowWatch::Active(), row.seen == Quiet ? static_cast<TControl*>(form) : popup);
    if (row.seen == Quiet) {
      EXPECT_EQ(watch.Raises[popup], 0);
    }
    EXPECT_EQ(Probe::Lit(*a), open);
    EXPECT_EQ(Probe::Lit(*b), open);
    EXPECT_FALSE(Probe::Lit(*c));
    EXPECT_EQ(item->Checked(), row.to == Held || row.to == Pinned);
    EXPECT_FALSE(Item("&Settings", "Clock &Rate")->Checked());
    if (open) {
      EXPECT_EQ(Probe::Pinned(*holder), row.to != Hover);
      EXPECT_EQ(Probe::CloseOnLeave(*popup), row.to == Held);
    } else {
      EXPECT_FALSE(Probe::CloseOnLeave(*popup));
    }
  }
}

TEST_F(PopupFixture, ActivationLightsTheWholeGroupHotAndBringsItToTheFront) {
  TBoardHighlight* a = Add("&Output Termination");
  TBoardHighlight* c = Add("Clock &Rate");
  TBoardHighlight* b = Add("&Output Termination");
  TBoardHighlight* d = Add("Clock &Rate");
  Paint();
  Enter(b);
  TPopupForm* popup = Probe::Popup(*b);
  ASSERT_TRUE(popup);
  for (WPARAM state : {WA_ACTIVE, WA_CLICKACTIVE, WA_INACTIVE}) {
    SCOPED_TRACE(state);
    EXPECT_EQ(popup->Perform(WM_ACTIVATE, state, 0), 0);
    const bool active = state != WA_INACTIVE;
    EXPECT_EQ(Probe::PopupActive(*a), active);
    EXPECT_EQ(Probe::PopupActive(*b), active);
    EXPECT_FALSE(Probe::PopupActive(*c) || Probe::PopupActive(*d));
    // The holder first, then the other members in their earlier order, above everything else.
    std::vector<TControl*> order;
    for (int i = 0; i < board->ControlCount(); ++i)
      order.push_back(board->Controls(i));
    EXPECT_EQ(order, (std::vector<TControl*>{c, d, b, a}));
  }
}

// A popup is no taller than the screen it is kept on: a memo that would make it so is cut to fit,
// and the popup opens with everything in its place below the panel.
TEST_F(PopupFixture, AMemoTallerThanTheScreenIsCutToFit) {
  for (int memoHeight : {800, TControl::MaxCoordinate, INT_MAX}) {
    SCOPED_TRACE(memoHeight);
    TRadioPanel* panel = Panel("TermoutPanel", Bounds(248, 24, 225, 65), memoHeight);
    TBoardHighlight* h = Add("&Output Termination", htSettings, panel);
    Paint();
    Enter(h);
    TPopupForm* popup = Probe::Popup(*h);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Visible());
    EXPECT_EQ(popup->Height(), 800); // the screen's, as the fixture gives it
    EXPECT_EQ(popup->Top(), 0);
    auto* memo = static_cast<TMemo*>(popup->FindComponent("StatusMemo"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->Top(), 65 + 1);
    EXPECT_EQ(memo->Height(), popup->ClientHeight() - 65 - 51);
    PointOutside();
    Leave(h);
    delete h; // the popup goes with it, and the panel standing in it
  }
}

// A panel narrower than a popup's least width stands in the popup before it grows: anchored to
// the right, it grows with the popup; the buttons stand on the popup as it is grown.
TEST_F(PopupFixture, ANarrowPanelIsInThePopupWhenItGrowsToItsLeastWidth) {
  const struct {
    const char* name;
    TAnchors anchors;
    bool grows;
  } cases[] = {
      {"anchored left", akLeft | akTop, false},
      {"anchored left and right", akLeft | akTop | akRight, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRadioPanel* panel = Panel("NarrowPanel", Bounds(248, 24, 100, 65));
    panel->SetFinalAnchors(c.anchors);
    TBoardHighlight* h = Add("&Narrow", htSettings, panel);
    Paint();
    Enter(h);
    TPopupForm* popup = Probe::Popup(*h);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Width(), 194);
    EXPECT_EQ(panel->Width(), c.grows ? popup->ClientWidth() : 100);
    EXPECT_EQ(static_cast<TControl*>(popup->FindComponent("DoneButton"))->Left(),
              popup->ClientWidth() - 64);
    PointOutside();
    Leave(h);
    delete h; // the popup goes with it, and the panel standing in it
  }
}

TEST_F(PopupFixture, APopupWithAPanelTakesItWithItsMemoButtonsAndStatusBar) {
  TRadioPanel* panel = Panel("TermoutPanel", Bounds(248, 24, 225, 65), 50);
  panel->Lines().SetItems({"first line", "", "last line"});
  panel->SetFinalAnchors(akLeft | akTop | akRight);
  std::vector<std::string> log;
  panel->OnEnter = [&](TObject*) { log.push_back("enter"); };
  panel->OnActivate = [&](TObject*) { log.push_back("activate"); };
  // The panel's first control in tab order takes the focus: the list, not the button made first.
  auto* button = new TButton(form);
  button->SetParent(panel);
  button->SetTabOrder(1);
  auto* hidden = new TComboBox(form);
  hidden->SetParent(panel);
  hidden->SetVisible(false);
  hidden->SetTabOrder(0);
  auto* list = new TComboBox(form);
  list->SetParent(panel);
  list->SetTabOrder(0);
  list->OnEnter = [&](TObject*) { log.push_back("enter list"); };
  TBoardHighlight* h = Add("&Output Termination", htSettings, panel);
  Paint();
  board->SetBounds(200, 250, 600, 206); // the board moved after its first paint
  Enter(h);
  TPopupForm* popup = Probe::Popup(*h);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->Caption(), "Output Termination");
  EXPECT_EQ(popup->Tag(), htSettings);
  EXPECT_EQ(popup->Owner(), h);
  EXPECT_EQ(popup->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(popup->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(popup->Visible());
  // The panel's stored place moved with the board: 200 - (150 - 248), 250 - (184 - 24).
  EXPECT_EQ(popup->Left(), 298);
  EXPECT_EQ(popup->Top(), 90);
  const int CW = 225, CH = 65 + 50 + 51;
  EXPECT_EQ(popup->ClientWidth(), CW);
  EXPECT_EQ(popup->ClientHeight(), CH);
  EXPECT_EQ(popup->Constraints().MinWidth(), popup->Width());
  EXPECT_EQ(popup->Constraints().MinHeight(), popup->Height());

  EXPECT_EQ(panel->Owner(), form);
  EXPECT_EQ(panel->Parent(), popup);
  EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 225, 65));
  EXPECT_TRUE(panel->Visible() && panel->InPopup());
  EXPECT_EQ(panel->Anchors(), TAnchors(akLeft | akTop | akRight));

  struct Expected {
    const char* name;
    const char* caption;
    TRect bounds;
    TAnchors anchors;
  } expected[] = {
      {"PopupStatus", "", Bounds(0, CH - 19, CW, 19), akLeft | akRight | akBottom},
      {"PreviousButton", "Previous", Bounds(6, CH - 44, 58, 25), akLeft | akBottom},
      {"NextButton", "Next", Bounds((CW - 58) / 2, CH - 44, 58, 25), akBottom},
      {"DoneButton", "Done", Bounds(CW - 64, CH - 44, 58, 25), akRight | akBottom},
      {"StatusMemo", "", Bounds(6, CH - 50 - 50, CW - 12, 50), akLeft | akTop | akRight | akBottom},
  };
  ASSERT_EQ(popup->ComponentCount(), 5);
  ASSERT_EQ(popup->ControlCount(), 6);
  EXPECT_EQ(popup->Controls(0), panel);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    auto* control = dynamic_cast<TControl*>(popup->Components(i)); // in creation order
    ASSERT_TRUE(control);
    EXPECT_EQ(control->Name(), expected[i].name);
    EXPECT_EQ(control->Caption(), expected[i].caption);
    EXPECT_EQ(control->BoundsRect(), expected[i].bounds);
    EXPECT_EQ(control->Anchors(), expected[i].anchors);
    EXPECT_EQ(control->Parent(), popup);
    EXPECT_EQ(popup->Controls(i + 1), control);
  }
  EXPECT_EQ(popup->PopupStatus, popup->Components(0));
  EXPECT_EQ(popup->PopupStatus->Align(), alNone);
  ASSERT_EQ(popup->PopupStatus->PanelCount(), 1);
  EXPECT_EQ(popup->PopupStatus->Panels(0).Bevel(), pbNone);
  auto* memo = dynamic_cast<TMemo*>(popup->FindComponent("StatusMemo"));
  EXPECT_EQ(panel->StatusMemo(), memo);
  EXPECT_EQ(memo->Lines().Items(), (std::vector<std::string>{"first line", "", "last line"}));
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  // The list took the focus as the popup opened, the panel entered on the way; the panel's
  // events are the popup's.
  EXPECT_EQ(popup->ActiveControl(), list);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "enter");
  EXPECT_EQ(log[1], "enter list");
  EXPECT_TRUE(RunLoopUntil([&] { return popup->Active(); }));
  EXPECT_EQ(std::count(log.begin(), log.end(), "activate"), 1);
  // Pinning focuses the popup, not the panel again: its list is not reset a second time.
  h->Click();
  RunLoopFor(20);
  EXPECT_EQ(std::count(log.begin(), log.end(), "enter"), 1);
  EXPECT_EQ(popup->ActiveControl(), list);
}

TEST_F(PopupFixture, AtAZoomEachPopupKeepsItsPlaceBesideItsCircles) {
  Screen->SetSizeOverride(4000, 3000); // room for every place
  board->SetCenterOnForm(false);
  board->SetBounds(300, 300, 600, 206);
  // Each group: two circles at (100, 60) and (140, 60), 14 x 22, and its panel's stored place on
  // the main window, 225 x 65 (the popup's client area 225 x 174).
  struct Row {
    const char* what;
    TPoint panel;
    TPoint at1, at2, atHalf; // the popup's place at zoom 1, 2 and 0.5
  } rows[] = {
      // Above them, overlapping across: 220 above their top, 2 left of their left.
      {"above", {398, 140}, {398, 140}, {498, 200}, {348, 110}},
      // Left of them, overlapping down: 300 left of their left, 44 above their top.
      {"left", {100, 316}, {100, 316}, {200, 376}, {50, 286}},
      // Right of and below them: 96 past their right, 34 below their bottom.
      {"right and below", {550, 416}, {550, 416}, {704, 498}, {473, 375}},
  };
  std::vector<TBoardHighlight*> holders;
  for (const Row& row : rows) {
    TRadioPanel* panel = Panel(std::string("Panel") + char('A' + holders.size()),
                               Bounds(row.panel.X, row.panel.Y, 225, 65));
    for (int left : {100, 140}) {
      TBoardHighlight* h = Add(row.what, htSettings, panel);
      h->SetBounds(left, 60, 14, 22);
      if (left == 100) holders.push_back(h);
    }
  }
  Paint();
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.what);
    board->SetZoom(1);
    Enter(holders[i]);
    TPopupForm* popup = Probe::Popup(*holders[i]);
    ASSERT_TRUE(popup);
    // The cases lie as their names say only for a popup of about this size.
    ASSERT_LE(popup->Height(), 220);
    ASSERT_LE(popup->Width(), 300);
    EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), row.at1);
    // Open or closed, a popup goes with the zoom.
    board->SetZoom(2);
    EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), row.at2);
    popup->Close();
    board->SetZoom(0.5);
    EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), row.atHalf);
    board->SetZoom(1);
    EXPECT_EQ((TPoint{popup->Left(), popup->Top()}), row.at1);
  }
  // Made at a zoom, a popup stands where one made before it was put.
  TRadioPanel* panel = Panel("Late", Bounds(550, 416, 225, 65));
  TBoardHighlight* late = Add("Late", htSettings, panel);
  late->SetBounds(100, 60, 14, 22);
  Add("Late", htSettings, panel)->SetBounds(140, 60, 14, 22);
  board->SetZoom(2);
  // Asked before it opens, as a designer draws it, the place is the one it opens at.
  const TPopupForm* made = Probe::Popup(*holders[2]);
  EXPECT_EQ(
      PopupPlace(*late, {board->DesignLeft(), board->DesignTop()}, made->Width(), made->Height()),
      rows[2].at2);
  Enter(late);
  ASSERT_TRUE(Probe::Popup(*late));
  EXPECT_EQ((TPoint{Probe::Popup(*late)->Left(), Probe::Popup(*late)->Top()}), rows[2].at2);
}

TEST_F(PopupFixture, APlaceOffTheScreenIsMovedBackOntoIt) {
  // Without a panel: at the board's left edge, 38 below its bottom, 194 x 141 outside.
  struct Case {
    const char* what;
    TPoint board;
    TPoint expected;
  } cases[] = {
      {"on screen", {150, 184}, {150, 184 + 206 + 38}},
      {"past the left edge", {-40, 184}, {0, 428}},
      {"past the right edge", {1200, 184}, {1280 - 194, 428}},
      {"past the bottom", {150, 600}, {150, 800 - 141}},
      {"past the top", {150, -300}, {150, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board->SetBounds(c.board.X, c.board.Y, 600, 206);
    TBoardHighlight* h = Add(c.what);
    Enter(h);
    TPopupForm* popup = Probe::Popup(*h);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->BoundsRect(), Bounds(c.expected.X, c.expected.Y, 194, 141));
    auto* memo = dynamic_cast<TControl*>(popup->FindComponent("StatusMemo"));
    EXPECT_EQ(memo->Height(), 58);
    EXPECT_EQ(popup->ActiveControl(), popup->FindComponent("DoneButton"));
    popup->Close();
  }
}

TEST_F(PopupFixture, OpenPopupsStayOnAScreenWhoseSizeChanges) {
  // Both start at (150, 428), 194 x 141; the second is closed before the screen changes.
  TBoardHighlight* open = Add("Open");
  TBoardHighlight* closed = Add("Closed");
  Enter(open);
  Enter(closed);
  TPopupForm* shown = Probe::Popup(*open);
  TPopupForm* hidden = Probe::Popup(*closed);
  ASSERT_TRUE(shown && hidden);
  hidden->Close();
  struct Case {
    int width, height;
    TPoint expected;
  } cases[] = {
      {1280, 800, {150, 428}},  // unchanged: nothing moves
      {1920, 1080, {150, 428}}, // larger: it stays where it is
      {300, 500, {106, 359}},   // past the right and bottom edges: ends at them
      {1280, 800, {106, 359}},  // larger again: it does not go back
      {100, 100, {-94, -41}},   // wider than the screen: its right edge at the screen's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Screen->SetSizeOverride(c.width, c.height);
    Screen->SizeChanged();
    EXPECT_EQ(shown->BoundsRect(), Bounds(c.expected.X, c.expected.Y, 194, 141));
    EXPECT_EQ(hidden->BoundsRect(), Bounds(150, 428, 194, 141));
  }
  // At a negative place after all, the next change puts it at 0.
  shown->SetBounds(-20, -30, 194, 141);
  Screen->SizeChanged();
  EXPECT_EQ(shown->BoundsRect(), Bounds(0, 0, 194, 141));
}

TEST_F(PopupFixture, OneCaptionOneTypeOnePopup) {
  // "&Output" and "Out&put" are two groups with one caption: the one entered first gets the popup.
  TBoardHighlight* first = Add("&Output");
  TBoardHighlight* second = Add("Out&put");
  TBoardHighlight* other = Add("Out&put", htCalibration); // same caption, another type
  Paint();
  Enter(second);
  Enter(first);
  Enter(other);
  EXPECT_TRUE(Probe::Popup(*second));
  EXPECT_EQ(Probe::Popup(*first), nullptr);
  EXPECT_TRUE(Probe::Popup(*other));
  EXPECT_TRUE(
      Probe::Lit(*first)); // lit without a popup: only a closing popup of its own group unlights it
  Probe::Popup(*second)->Close();
  EXPECT_TRUE(Probe::Lit(*first));
  EXPECT_FALSE(Probe::Lit(*second));
}

TEST_F(PopupFixture, WithoutAPopupAHighlightStaysLitUntilItsGroupsPopupCloses) {
  TBoardHighlight* silent = Add("&Output Termination");
  silent->SetCreatePopup(false);
  TBoardHighlight* lonely = Add("Clock &Rate");
  lonely->SetCreatePopup(false);
  TBoardHighlight* talker = Add("&Output Termination");
  Paint();
  Enter(silent); // the copy lights the talker, which makes the popup
  EXPECT_EQ(Probe::Popup(*silent), nullptr);
  ASSERT_TRUE(Probe::Popup(*talker));
  Enter(lonely);
  Leave(lonely);
  EXPECT_TRUE(Probe::Lit(*lonely));
  PointOutside();
  Leave(silent);
  EXPECT_FALSE(Probe::Lit(*silent));
  EXPECT_TRUE(Probe::Lit(*lonely)); // no popup of its group ever closes
}

TEST_F(PopupFixture, ClosingAHiddenPopupStillUnchecksAndUnlights) {
  TBoardHighlight* h = Add("&Output Termination");
  Paint();
  Enter(h);
  h->Click();
  TPopupForm* popup = Probe::Popup(*h);
  popup->Hide(); // hidden behind the group's back
  ASSERT_TRUE(Item("&Settings", "&Output Termination")->Checked());
  popup->Close();
  EXPECT_FALSE(Item("&Settings", "&Output Termination")->Checked());
  EXPECT_FALSE(Probe::Lit(*h));
}

TEST_F(PopupFixture, AClickOnALitCircleWhosePopupIsHiddenShowsItPinned) {
  TBoardHighlight* holder = Add("&Output Termination");
  TBoardHighlight* member = Add("&Output Termination");
  Paint();
  Enter(holder);
  TPopupForm* popup = Probe::Popup(*holder);
  ASSERT_TRUE(popup);
  popup->Hide(); // hidden behind the group's back: the group stays lit
  member->Click();
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(Probe::Pinned(*holder));
  EXPECT_TRUE(Item("&Settings", "&Output Termination")->Checked());
  EXPECT_TRUE(RunLoopUntil([&] { return popup->Active(); }));
}

TEST_F(PopupFixture, PreviousAndNextWalkTheMenuRoundItsEnds) {
  TBoardHighlight* out = Add("&Output Termination");
  TBoardHighlight* in = Add("&Input Termination");
  TBoardHighlight* clock = Add("Clock &Rate");
  TBoardHighlight* alone = Add("Alone", htCalibration);
  Paint();
  struct Step {
    TBoardHighlight* from;
    const char* button;
    TBoardHighlight* to;
  } steps[] = {
      {out, "NextButton", in},          {in, "NextButton", clock},     {clock, "NextButton", out},
      {out, "PreviousButton", clock},   {clock, "PreviousButton", in}, {alone, "NextButton", alone},
      {alone, "PreviousButton", alone}, // one item: itself again
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.from->Title() << " " << step.button);
    TMenuItem* item = Item(step.from == alone ? "&Calibration" : "&Settings", step.from->Title());
    item->Click();
    TPopupForm* from = Probe::Popup(*step.from);
    ASSERT_TRUE(from && from->Visible());
    dynamic_cast<TButton*>(from->FindComponent(step.button))->Click();
    TPopupForm* to = Probe::Popup(*step.to);
    ASSERT_TRUE(to);
    EXPECT_TRUE(to->Visible());
    EXPECT_TRUE(Probe::Pinned(*step.to));
    EXPECT_TRUE(Item(step.to == alone ? "&Calibration" : "&Settings", step.to->Title())->Checked());
    if (step.to != step.from) {
      EXPECT_FALSE(from->Visible());
      EXPECT_FALSE(item->Checked());
    }
    to->Close();
  }
}

TEST_F(PopupFixture, TheTourOpensAndPinsTheFirstGroupWithTheFocusInIt) {
  TBoardHighlight* other = Add("Clock &Rate");
  TBoardHighlight* first = Add("&Output Termination");
  TBoardHighlight* member = Add("&Output Termination");
  TRadioPanel* panel = Panel("TermoutPanel", Bounds(248, 24, 225, 65));
  first->SetRadioPanel(panel);
  member->SetRadioPanel(panel);
  board->SetFirst(first);
  Paint();
  form->Show();
  EXPECT_EQ(board->Perform(WM_STARTTOUR, 0, 0), 0);
  TPopupForm* popup = Probe::Popup(*first);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(Probe::Pinned(*first));
  EXPECT_TRUE(Probe::Lit(*first) && Probe::Lit(*member));
  EXPECT_FALSE(Probe::Lit(*other));
  EXPECT_TRUE(Item("&Settings", "&Output Termination")->Checked());
  EXPECT_TRUE(RunLoopUntil([&] { return popup->Active(); }));
  EXPECT_EQ(popup->ActiveControl(), panel);
  EXPECT_TRUE(Probe::PopupActive(*first) && Probe::PopupActive(*member));
}

TEST_F(PopupFixture, APanelServesOneGroupAndDesignersAreAskedAboutTheRest) {
  std::vector<std::string> dialogs;
  int answer = IDNO;
  Application->SetMessageBoxFunc([&](const std::string& text, const std::string&, unsigned) {
    dialogs.push_back(text);
    return answer;
  });
  TRadioPanel* panel = Panel("TermoutPanel", Bounds(0, 0, 100, 50));
  TRadioPanel* spare = Panel("SparePanel", Bounds(0, 0, 100, 50));
  TBoardHighlight* a = Add("&Output Termination", htSettings, panel);
  a->SetName("A");
  TBoardHighlight* b = Add("&Output Termination");
  b->SetName("B");
  TBoardHighlight* stranger = Add("Clock &Rate");
  stranger->SetName("Stranger");
  TBoardHighlight* sameTitleOtherType = Add("&Output Termination", htOptions);
  sameTitleOtherType->SetName("OtherType");

  // At run time a panel of another group is refused without a word.
  stranger->SetRadioPanel(panel);
  sameTitleOtherType->SetRadioPanel(panel);
  b->SetRadioPanel(panel); // the same group may share it
  EXPECT_EQ(stranger->RadioPanel(), nullptr);
  EXPECT_EQ(sameTitleOtherType->RadioPanel(), nullptr);
  EXPECT_EQ(b->RadioPanel(), panel);
  EXPECT_TRUE(dialogs.empty());

  // In a designer the refusal says why, and a new panel offers itself to the rest of the group.
  form->SetDesigning(true);
  stranger->SetRadioPanel(panel);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"TermoutPanel has already been assigned to A."}));
  dialogs.clear();
  a->SetRadioPanel(spare);
  EXPECT_EQ(dialogs, (std::vector<std::string>{
                         "A's RadioPanel property changed. Synchronize linked component B?"}));
  EXPECT_EQ(b->RadioPanel(), panel); // answered No
  dialogs.clear();
  answer = IDYES;
  a->SetRadioPanel(panel);
  a->SetRadioPanel(spare);
  EXPECT_EQ(b->RadioPanel(), spare);
  // While a description is read, nobody is asked.
  dialogs.clear();
  a->SetLoading(true);
  a->SetRadioPanel(panel);
  a->SetLoading(false);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(b->RadioPanel(), spare);
  b->LinkRadioPanel(panel); // no checks, no questions
  EXPECT_EQ(b->RadioPanel(), panel);
  EXPECT_TRUE(dialogs.empty());
  form->SetDesigning(false);
  Application->SetMessageBoxFunc({});
  // Once its group is gone, or has let it go, the panel is free for another.
  delete a;
  stranger->SetRadioPanel(panel);
  EXPECT_EQ(stranger->RadioPanel(), nullptr) << "B still holds it";
  b->SetRadioPanel(spare);
  stranger->SetRadioPanel(panel);
  EXPECT_EQ(stranger->RadioPanel(), panel);
  sameTitleOtherType->SetRadioPanel(panel);
  EXPECT_EQ(sameTitleOtherType->RadioPanel(), nullptr) << "now the stranger holds it";
}

// A holder that changes its title, its type or its board after taking a panel holds it for its
// new group: a circle of the new group may share it, one of the old group may not; from another
// board it stands in nobody's way here.
TEST_F(PopupFixture, AHolderThatChangesItsGroupHoldsThePanelForItsNewGroup) {
  auto* otherBoard = new TBoardImage(form);
  otherBoard->SetParent(form);
  const struct {
    const char* Name;
    std::function<void(TBoardHighlight&, TRadioPanel*)> Change;
    const char* Title; // of a circle on the first board that claims the panel afterwards
    THighlightType Type;
    bool Takes;
  } cases[] = {
      {"unchanged", [](auto&, auto) {}, "Clock &Rate", htSettings, false},
      {"new title, old group", [](auto& h, auto) { h.SetTitle("Clock &Rate"); },
       "&Output Termination", htSettings, false},
      {"new title, new group", [](auto& h, auto) { h.SetTitle("Clock &Rate"); }, "Clock &Rate",
       htSettings, true},
      {"new type, old group", [](auto& h, auto) { h.SetHighlightType(htOptions); },
       "&Output Termination", htSettings, false},
      {"new type, new group", [](auto& h, auto) { h.SetHighlightType(htOptions); },
       "&Output Termination", htOptions, true},
      {"to another board", [&](auto& h, auto) { h.SetParent(otherBoard); }, "Clock &Rate",
       htSettings, true},
      {"back from another board",
       [&](auto& h, auto* panel) {
         h.SetRadioPanel(nullptr);
         h.SetParent(otherBoard);
         h.SetRadioPanel(panel);
         h.SetParent(board);
       },
       "Clock &Rate", htSettings, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRadioPanel* panel = Panel("Panel", Bounds(0, 0, 100, 50));
    TBoardHighlight* holder = Add("&Output Termination", htSettings, panel);
    c.Change(*holder, panel);
    ASSERT_EQ(holder->RadioPanel(), panel);
    TBoardHighlight* claimer = Add(c.Title, c.Type);
    claimer->SetRadioPanel(panel);
    EXPECT_EQ(claimer->RadioPanel() == panel, c.Takes);
    delete claimer;
    delete holder;
    delete panel;
  }
}

TEST_F(PopupFixture, FreeingAPopupWithItsPanelLeavesNoMemberHoldingIt) {
  TRadioPanel* panel = Panel("TermoutPanel", Bounds(248, 24, 225, 65));
  TBoardHighlight* holder = Add("&Output Termination", htSettings, panel);
  TBoardHighlight* member = Add("&Output Termination", htSettings, panel);
  Paint();
  Enter(holder);
  ASSERT_EQ(panel->Parent(), Probe::Popup(*holder));
  TMenuItem* item = Item("&Settings", "&Output Termination");
  PointOutside();
  Leave(holder);
  delete holder; // its popup goes, and the panel standing in it
  EXPECT_EQ(member->RadioPanel(), nullptr);
  EXPECT_EQ(form->FindComponent("TermoutPanel"), nullptr);
  item->Click(); // the item's highlight is gone: nothing happens
  Enter(member);
  EXPECT_TRUE(Probe::Popup(*member)); // the group makes a new, panel-less popup
  delete form;                        // the rest goes with the window, each thing once
  form = nullptr;
}

} // namespace jumpersetup
