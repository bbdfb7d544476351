/*
 * Checks that ReadFileInFolder reads only what lies beneath the given folder, and that its
 * refusals and those of ReadTextFile are worded usefully. The fixture lays out files, links and a
 * pipe inside and outside a card's folder. UseOpenWay replaces the openat2 call, so the same names
 * can be tried with the kernel resolving them and with the walk used when openat2 is refused. The
 * replacement stays in force until SetOpenat2Func receives an empty function.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sysutils.h"

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;

// A card's folder with pictures in it and below it, and things around it that a name could
// reach out to.
struct FolderFixture : testing::Test {
  fs::path root = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()));
  fs::path card = root / "card";

  // The files outside hold other text than those inside, so a read that escaped would succeed and
  // be noticed. The links cover three cases: to a file inside, to a file outside and to a folder
  // outside.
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
  // remove_all deletes symbolic links themselves and does not follow them.
  ~FolderFixture() override { fs::remove_all(root); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
};

} // namespace

// How a name is opened beneath its folder: by the kernel, or part by part where the kernel
// refuses openat2 for one of the reasons that send ReadFileInFolder on its own way.
struct TOpenWay {
  const char* what;
  int refusal; // 0: the kernel's openat2
};
const TOpenWay kOpenWays[] = {
    {"the kernel resolving beneath the folder", 0},
    {"a walk, the kernel having no openat2", ENOSYS},
    {"a walk, a sandbox refusing openat2", EPERM},
    {"a walk, the kernel knowing less of openat2", E2BIG},
};

// Refuses openat2 with `refusal`, or passes it on to the kernel after `before` ran.
void UseOpenWay(int refusal, std::function<void()> before = {}) {
  SetOpenat2Func(
      [refusal, before](int dirfd, const char* path, open_how* how, size_t size) -> long {
        // Runs before the refusal as well, so a change to the folder also happens ahead of the
        // walk.
        if (before) before();
        if (refusal == 0) return KernelOpenat2(dirfd, path, how, size);
        // Set after `before` ran, since its file operations may change errno. The -1 with errno is
        // how the real call reports failure.
        errno = refusal;
        return -1;
      });
}

// Each of the 13 names is tried in all four ways, and the outcome and reason must be the same in
// each. A name with ".." or an absolute path is refused even when it ends at a file inside the
// folder. The pipe matters because a plain open for reading would wait for a writer and hang the
// test.
TEST_F(FolderFixture, ReadsOnlyRegularFilesThatLieInTheFolder) {
  struct Case {
    std::string name;
    std::string content; // what is read; empty: refused
    std::string reason;  // part of the refusal's message
  } cases[] = {
      {"board.jpg", "inside", ""},
      {"pictures/close-up.jpg", "below", ""},
      {"./board.jpg", "inside", ""},
      {"same.jpg", "", "it passes through a symbolic link"}, // one that stays inside too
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
  for (const TOpenWay& way : kOpenWays) {
    SCOPED_TRACE(way.what);
    UseOpenWay(way.refusal);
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
        // The message must quote the name as it was given; for the empty name that means a bare
        // pair of quotes.
        EXPECT_NE(e.Message().find("'" + c.name + "'"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
      }
    }
  }
  SetOpenat2Func({});
}

TEST_F(FolderFixture, AFolderSwappedForALinkJustBeforeTheOpenLeadsNowhere) {
  for (const TOpenWay& way : kOpenWays) {
    SCOPED_TRACE(way.what);
    fs::create_directories(card / "pictures");
    Write(card / "pictures" / "other.jpg", "below");
    // The name is checked and the folder opened; then "pictures" becomes a link out.
    UseOpenWay(way.refusal, [&] {
      // This works for one openat2 call per read. On a second call "pictures" would already be the
      // link, and renaming a link over the folder "moved" would throw. The link's target also has
      // an other.jpg, so following it would read a file instead of failing for want of one.
      fs::rename(card / "pictures", root / "moved");
      fs::create_symlink(root / "elsewhere", card / "pictures");
    });
    try {
      ReadFileInFolder(card.string(), "pictures/other.jpg");
      ADD_FAILURE() << "read what lies outside";
    } catch (const EFOpenError& e) {
      EXPECT_NE(e.Message().find("it leads out of the folder"), std::string::npos) << e.Message();
    }
    // The hook refers to this test's fixture and must not outlive it.
    SetOpenat2Func({});
    // Removes only the link, leaving "elsewhere" for the next round. "moved" has to go too,
    // because a folder cannot be renamed over one that is not empty.
    fs::remove(card / "pictures");
    fs::remove_all(root / "moved");
  }
}

TEST_F(FolderFixture, MessagesShowTheBytesOfANameThatAreNotPrintable) {
  // The first name fails as a missing file and the second as one outside the folder, so both kinds
  // of refusal are checked for raw bytes.
  for (const std::string name : {"\x1b[2Jboard\xff.jpg", "../\x1b]0;title\x07.jpg"}) {
    try {
      ReadFileInFolder(card.string(), name);
      ADD_FAILURE() << "read";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message().find('\x1b'), std::string::npos) << e.Message();
      EXPECT_EQ(e.Message().find('\xff'), std::string::npos) << e.Message();
      // The escape byte 0x1B is 27 in decimal, hence "#27". ReadTextFile shows such bytes
      // differently, in hexadecimal after a backslash, as the check below expects.
      EXPECT_NE(e.Message().find("#27"), std::string::npos) << e.Message();
    }
  }
  try {
    ReadTextFile((card / "missing\x9b.desc").string());
    ADD_FAILURE() << "read";
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find("missing\\x9B.desc: "), std::string::npos) << e.Message();
  }
}

TEST_F(FolderFixture, ATextFileIsReadWholeAndAFailureNamesIt) {
  EXPECT_EQ(ReadTextFile((card / "board.jpg").string()), "inside");
  // A folder can be opened for reading on Linux and fails only when read, so the second path
  // covers an error that comes after the open.
  for (const fs::path& path : {card / "missing.desc", card / "pictures"}) {
    try {
      ReadTextFile(path.string());
      ADD_FAILURE() << path;
    } catch (const EFOpenError& e) {
      // Searching backwards from position 0 can match only at the start, so this requires the
      // message to begin with the path.
      EXPECT_EQ(e.Message().rfind("cannot read " + path.string() + ": ", 0), 0u) << e.Message();
    }
  }
}

} // namespace jumpersetup
