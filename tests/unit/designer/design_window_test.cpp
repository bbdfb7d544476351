#include "designer/design_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer_fixture.h"

namespace {

using namespace designer_test;

class DesignWindow : public testing::Test {
protected:
  TFolder folder;
  std::string path = CopyEightPort(folder);
};

// A pane that writes down what it saw of the window each time it was told.
struct TRecordingView : IDesignView {
  TDesignWindow* Window = nullptr;
  std::vector<std::string> Seen;
  void SessionChanged() override { Seen.push_back(Window->Caption()); }
};

TEST_F(DesignWindow, PanesAreToldOfEveryChangeAfterTheWindowShowsIt) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  TRecordingView first, second;
  first.Window = second.Window = &window;
  window.AddView(first);
  window.AddView(second);
  window.AddView(first); // once only
  window.Session().Select(Find(window.Session(), "ClockHighlight1"));
  window.Session().MoveSelection(3, 0);
  window.RemoveView(second);
  window.Session().Undo();
  const std::vector<std::string> expected = {"card.desc \u2014 Card Designer",
                                             "card.desc \u2014 Card Designer",
                                             "*card.desc \u2014 Card Designer",
                                             "card.desc \u2014 Card Designer"};
  EXPECT_EQ(first.Seen, expected);
  EXPECT_EQ(second.Seen, std::vector<std::string>(expected.begin(), expected.end() - 1));
}

TEST_F(DesignWindow, TheDocksStandEitherSideOfTheBoard) {
  TDesignWindow window(nullptr, std::make_unique<TDesignSession>(path));
  EXPECT_EQ(window.StructureDock().Align(), alLeft);
  EXPECT_EQ(window.InspectorDock().Align(), alRight);
  EXPECT_LT(window.StructureDock().Left() + window.StructureDock().Width(),
            window.InspectorDock().Left());
}

} // namespace
