// The designer's window with its own panes: the structure tree and the property inspector in
// its docks, told of what the board does, and within reach of the keyboard from anywhere.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/design_window.h"
#include "designer/property_pane.h"
#include "designer/structure_view.h"
#include "designer_fixture.h"
#include "platform/comctrls.h"
#include "platform/extctrls.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace {

using namespace designer_test;

TMenuItem* ItemOf(TMenuItem* menu, const std::string& caption) {
  for (int i = 0; i < menu->Count(); ++i)
    if (menu->Items(i)->Caption() == caption) return menu->Items(i);
  return nullptr;
}

TEST(DesignWindowPanes, ThePanesStandInTheDocksFollowTheBoardAndAreReachedByTheirKeys) {
  TFolder folder;
  TDialogs dialogs;
  auto* window =
      new TDesignWindow(nullptr, std::make_unique<TDesignSession>(CopyEightPort(folder)));
  TDesignSession& s = window->Session();
  EXPECT_EQ(window->Structure().Tree().Parent(), &window->StructureDock());
  EXPECT_EQ(window->Inspector().Grid().Parent(), &window->InspectorDock());
  window->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return window->Active(); }));
  // What the board does shows in both panes.
  s.Select(Find(s, "ClockHighlight1"));
  s.MoveSelection(3, 0);
  EXPECT_EQ(window->Structure().Tree().Selected()->Text(), "ClockHighlight1: TBoardHighlight");
  EXPECT_EQ(window->Inspector().Heading(), "ClockHighlight1: TBoardHighlight");
  auto* left = dynamic_cast<TEdit*>(window->Inspector().Field("Left"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Text(), "473");
  s.Undo();
  EXPECT_EQ(left->Text(), "470");
  // The View menu's items give each pane the keyboard.
  TMenuItem* view = ItemOf(window->Menu()->Items(), "&View");
  ASSERT_NE(view, nullptr);
  const struct {
    const char* Caption;
    TShortCut Key;
    TWinControl* Focused;
  } items[] = {
      {"&Properties", ShortCut(VK_F11, 0), &window->Inspector().NameField()},
      {"&Structure", ShortCut(VK_F11, ssShift), &window->Structure().Tree()},
  };
  for (const auto& item : items) {
    TMenuItem* entry = ItemOf(view, item.Caption);
    ASSERT_NE(entry, nullptr) << item.Caption;
    EXPECT_EQ(entry->ShortCut(), item.Key);
    entry->Click();
    EXPECT_TRUE(RunLoopUntil([&] { return item.Focused->Focused(); })) << item.Caption;
  }
  // The window goes with a field of its inspector holding the keyboard, and its panes first.
  window->Inspector().NameField().SetFocus();
  delete window;
  EXPECT_TRUE(dialogs.Boxes.empty());
}

} // namespace

} // namespace jumpersetup
