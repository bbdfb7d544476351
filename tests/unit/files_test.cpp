#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sysutils.h"

namespace {

namespace fs = std::filesystem;

// A card's folder with pictures in it and below it, and things around it that a name could
// reach out to.
struct FolderFixture : testing::Test {
  fs::path root = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()));
  fs::path card = root / "card";

  FolderFixture() {
    fs::create_directories(card / "pictures");
    fs::create_directories(root / "elsewhere");
    Write(card / "board.jpg", "inside");
    Write(card / "pictures" / "close-up.jpg", "below");
    Write(root / "secret.jpg", "outside");
    Write(root / "elsewhere" / "other.jpg", "outside too");
    fs::create_symlink(card / "board.jpg", card / "same.jpg");
    fs::create_symlink(root / "secret.jpg", card / "link-out.jpg");
    fs::create_symlink(root / "elsewhere", card / "folder-out");
    ::mkfifo((card / "pipe.jpg").c_str(), 0600);
  }
  ~FolderFixture() override { fs::remove_all(root); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
};

} // namespace

TEST_F(FolderFixture, ReadsOnlyRegularFilesThatLieInTheFolder) {
  struct Case {
    std::string name;
    std::string content; // what is read; empty: refused
    std::string reason;  // part of the refusal's message
  } cases[] = {
      {"board.jpg", "inside", ""},
      {"pictures/close-up.jpg", "below", ""},
      {"./board.jpg", "inside", ""},
      {"same.jpg", "inside", ""}, // a link that stays inside
      {"../secret.jpg", "", "it is not in the folder"},
      {"pictures/../board.jpg", "", "it is not in the folder"},
      {(card / "board.jpg").string(), "", "it is not in the folder"},
      {"link-out.jpg", "", "it leads out of the folder"},
      {"folder-out/other.jpg", "", "it leads out of the folder"},
      {"pictures", "", "not a regular file"},
      {"pipe.jpg", "", "not a regular file"},
      {"missing.jpg", "", "No such file or directory"},
      {"", "", "the name is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.content.empty()) {
      const std::vector<uint8_t> bytes = ReadFileInFolder(card.string(), c.name);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
      continue;
    }
    try {
      ReadFileInFolder(card.string(), c.name);
      ADD_FAILURE() << "read";
    } catch (const EFOpenError& e) {
      EXPECT_NE(e.Message().find("'" + c.name + "'"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

TEST_F(FolderFixture, ATextFileIsReadWholeAndAFailureNamesIt) {
  EXPECT_EQ(ReadTextFile((card / "board.jpg").string()), "inside");
  for (const fs::path& path : {card / "missing.desc", card / "pictures"}) {
    try {
      ReadTextFile(path.string());
      ADD_FAILURE() << path;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message().rfind("cannot read " + path.string() + ": ", 0), 0u) << e.Message();
    }
  }
}
