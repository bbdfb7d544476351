// --card FILE --watch: the page read anew on each save, the last good page kept through a save
// that does not read, with the fault in the status line until a save reads again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/application.h"
#include "platform/status_bar.h"
#include "platform/stdctrls.h"
#include "setupctrls/board_image.h"
#include "setupctrls/card_watch.h"
#include "tests/unit/run_loop.h"

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;

const fs::path kPhoto = fs::path(TEST_SOURCE_DIR) / "tests/fixtures/eight_port/board.jpg";
const fs::path kSmallPhoto = fs::path(TEST_SOURCE_DIR) / "assets/board.jpg";

struct WatchedCard : testing::Test {
  fs::path folder = fs::temp_directory_path() / ("card_watch_test_" + std::to_string(::getpid()));
  std::string file = (folder / "card.desc").string();
  std::unique_ptr<TCardForm> form;
  std::unique_ptr<TCardWatch> watch;

  WatchedCard() {
    fs::create_directories(folder);
    fs::copy_file(kPhoto, folder / "board.jpg");
    Describe("First");
    form = std::make_unique<TCardForm>(nullptr, TCardFile{file});
    watch = std::make_unique<TCardWatch>(*form, TCardFile{file});
    form->SetBounds(0, 0, 1024, 768); // room for either photograph at its own size
    form->Show();
  }
  ~WatchedCard() override {
    watch.reset();
    form.reset();
    fs::remove_all(folder);
  }

  // Writes a page with its caption and the board to `to` (the description file unless given);
  // `extra` goes inside the board's object.
  void Describe(const std::string& caption, const std::string& extra = "", std::string to = "") {
    std::ofstream(to.empty() ? file : to)
        << "object CardForm: TCardForm\n  Caption = '" << caption
        << "'\n  object BoardImage1: TBoardImage\n    Picture = 'board.jpg'\n"
        << extra << "  end\nend\n";
  }
  TBoardImage* Board() { return static_cast<TBoardImage*>(form->FindComponent("BoardImage1")); }
  TStatusBar* StatusLine() {
    for (int i = 0; i < form->ControlCount(); ++i)
      if (auto* bar = dynamic_cast<TStatusBar*>(form->Controls(i))) return bar;
    return nullptr;
  }
};

} // namespace

TEST_F(WatchedCard, ABrokenSaveKeepsThePageAndShowsItsFaultUntilAGoodOne) {
  const std::string watching = "Watching " + file;
  ASSERT_NE(StatusLine(), nullptr);
  EXPECT_EQ(StatusLine()->Align(), alBottom);
  EXPECT_EQ(watch->Status(), watching);

  Describe("Broken", "    Lefft = 3\n");
  watch->Reload();
  EXPECT_EQ(watch->Status(),
            file + ":5:5: error: unknown property of TBoardImage 'Lefft'; did you mean 'Left'?");
  EXPECT_EQ(form->Caption(), "First");
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(Board()->Width(), 800);

  Describe("Second");
  watch->Reload();
  EXPECT_EQ(form->Caption(), "Second");
  EXPECT_EQ(watch->Status(), watching);
  ASSERT_NE(StatusLine(), nullptr) << "the new page has its status line too";
  EXPECT_EQ(StatusLine()->Panels(0).Text(), watching);
}

// A file's name is quoted as every message quotes what comes from outside: a terminal's escape
// sequence in it reaches neither the terminal nor the status line as it stands.
TEST_F(WatchedCard, AFileNameIsQuotedWithItsControlCharactersEscaped) {
  const fs::path odd = folder / "a\x1b[2Jb";
  fs::create_directories(odd);
  fs::copy_file(kPhoto, odd / "board.jpg");
  const std::string oddFile = (odd / "card.desc").string();
  const std::string shown = (folder / "a#27[2Jb" / "card.desc").string();
  Describe("Odd", "", oddFile);
  TCardForm page(nullptr, TCardFile{oddFile});
  std::ostringstream err;
  struct Restore {
    std::streambuf* Saved;
    ~Restore() { std::cerr.rdbuf(Saved); }
  } restore{std::cerr.rdbuf(err.rdbuf())};
  TCardWatch oddWatch(page, TCardFile{oddFile});
  EXPECT_EQ(oddWatch.Status(), "Watching " + shown);
  Describe("Broken", "    Lefft = 3\n", oddFile);
  oddWatch.Reload();
  const std::string fault =
      shown + ":5:5: error: unknown property of TBoardImage 'Lefft'; did you mean 'Left'?";
  EXPECT_EQ(oddWatch.Status(), fault);
  EXPECT_EQ(err.str(), fault + "\n");
}

TEST_F(WatchedCard, SavesOnDiskReadThePageAgainByThemselves) {
  // The description renamed over, as many editors save.
  Describe("Renamed", "", file + ".new");
  fs::rename(file + ".new", file);
  EXPECT_TRUE(RunLoopUntil([&] { return form->Caption() == "Renamed"; }));
  // A picture saved anew: the board shows the other photograph.
  fs::copy_file(kSmallPhoto, folder / "board.jpg.new");
  fs::rename(folder / "board.jpg.new", folder / "board.jpg");
  EXPECT_TRUE(RunLoopUntil([&] { return Board() && Board()->Width() == 600; }));
}

} // namespace jumpersetup
