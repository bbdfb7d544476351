/*
 * Checks that a file watcher reports exactly the watched files that changed. The fixture builds a
 * folder, hands the watcher its list and collects each OnChange call as one entry in `reports`.
 * Changes are then found in two ways: by calling Rescan directly, or by running the event loop in
 * Noticed until a notice brings a report.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_watch.h"
#include "run_loop.h"

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;

// A card's folder with a description and a picture, and a second picture that is not there yet.
struct WatchFixture : testing::Test {
  // Declared first because the paths below are built from it. The process id keeps test programs
  // running at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("file_watch_test_" + std::to_string(::getpid()));
  std::string desc = (folder / "card.desc").string();
  std::string photo = (folder / "board.jpg").string();
  std::string later = (folder / "later.jpg").string();
  TFileWatcher watcher;
  std::vector<std::vector<std::string>> reports;

  WatchFixture() {
    fs::create_directories(folder);
    Write(desc, "object CardForm: TCardForm\nend\n");
    Write(photo, "jpeg");
    watcher.OnChange = [this](const std::vector<std::string>& changed) {
      reports.push_back(changed);
    };
    // The first two files are written before this call, so their creation is no change. The third
    // is listed while absent, so that making it later counts as one.
    watcher.SetFiles({desc, photo, later});
  }
  ~WatchFixture() override { fs::remove_all(folder); }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  // As editors save: a new file written beside the old one, then renamed over it.
  void RenameOver(const std::string& path, const std::string& text) {
    Write(path + ".new", text);
    // The rename puts a different file under the watched name, so a watch tied to the old file
    // would miss later writes.
    fs::rename(path + ".new", path);
  }
  // What the watcher reports by itself, through the window system's notices.
  std::vector<std::string> Noticed() {
    reports.clear();
    // On a timeout the result is empty, which a caller expecting a name sees as a failed
    // comparison.
    if (!RunLoopUntil([&] { return !reports.empty(); })) return {};
    return reports.front();
  }
};

} // namespace

TEST_F(WatchFixture, EachKindOfChangeIsReportedForTheFileItTouches) {
  watcher.Rescan();
  EXPECT_TRUE(reports.empty()) << "nothing changed yet";
  // The cases run in order on one folder: "removed" needs the file that "made" left. "Renamed
  // over" writes the same four bytes again, so neither content nor length gives the change away.
  // "Two at once" expects a single report with both names, in the order SetFiles received them.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> reported;
  } cases[] = {
      {"written in place",
       [&] { Write(desc, "object CardForm: TCardForm\n  Caption = 'x'\nend\n"); },
       {desc}},
      {"renamed over", [&] { RenameOver(photo, "jpeg"); }, {photo}},
      {"made", [&] { Write(later, "new"); }, {later}},
      {"removed", [&] { fs::remove(later); }, {later}},
      {"two at once", [&] { RenameOver(desc, "a"), Write(photo, "jpeg too"); }, {desc, photo}},
      {"an unwatched file beside them",
       [&] { Write((folder / "card.desc~").string(), "backup"); },
       {}},
  };
  for (const Case& c : cases) {
    reports.clear();
    c.change();
    watcher.Rescan();
    std::vector<std::string> reported =
        reports.empty() ? std::vector<std::string>{} : reports.front();
    EXPECT_EQ(reported, c.reported) << c.what;
    EXPECT_LE(reports.size(), 1u) << c.what;
  }
}

TEST_F(WatchFixture, TheWindowSystemsNoticesFollowAFileThroughSavesOfEveryKind) {
  RenameOver(desc, "first save");
  EXPECT_EQ(Noticed(), std::vector<std::string>{desc});
  // The file renamed over is another: it is watched from now on, written in place too.
  Write(desc, "second save, in place");
  EXPECT_EQ(Noticed(), std::vector<std::string>{desc});
  Write(later, "a picture made");
  EXPECT_EQ(Noticed(), std::vector<std::string>{later});
  Write(later, "and written again");
  EXPECT_EQ(Noticed(), std::vector<std::string>{later});
}

TEST_F(WatchFixture, AFileWatchedStillAfterANewListKeepsTheChangeNotYetReported) {
  Write(desc, "changed before the list did");
  // The new list changes the order and drops one file. If SetFiles took a fresh look at files it
  // already watched, the write above would become the starting state and Rescan would find
  // nothing.
  watcher.SetFiles({photo, desc});
  watcher.Rescan();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front(), std::vector<std::string>{desc});
}

} // namespace jumpersetup
