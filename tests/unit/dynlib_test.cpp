/*
 * Checks how libraries are found and loaded, how entry points resolve, and what the error text
 * says after a failure. Cases that depend on the search path go through LoadedFile, which starts a
 * child program with its own LD_LIBRARY_PATH and current directory, because the loader reads that
 * variable only at start-up. The other cases call the library functions in the test's own process.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <gnu/libc-version.h>

#include <filesystem>
#include <optional>
#include <string>

#include "child_process.h"
#include "platform/dynlib.h"

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;

const std::string kLibrary = FIXTURE_LIBRARY;
const std::string kName = FIXTURE_LIBRARY_NAME;
// The search cases compare paths as text, so FIXTURE_LIBRARY must be spelled exactly as the probe
// prints the file it found through this directory.
const std::string kDirectory = fs::path(kLibrary).parent_path().string();
// Two different libraries under one file name.
const std::string kDriverA = FAKE_DRIVER_COMPLETE;
const std::string kDriverB = FAKE_DRIVER_NEGATIVE;
const std::string kDriverName = "libvmrwdm.so";

// The file a fresh program loads for `name`, or "" when it loads none.
std::string LoadedFile(const std::optional<std::string>& libraryPath, const std::string& directory,
                       const std::string& name) {
  // Exit code 0 means a library was loaded and 1 that none was. Another code, such as that of a
  // crash, fails the test here, since the empty result alone would look like an ordinary "not
  // found".
  TChildRun run = RunChild(LOAD_PROBE, {name}, libraryPath, directory);
  EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << run.Output;
  if (run.ExitCode != 0) return "";
  return run.Output.substr(0, run.Output.find('\n'));
}

} // namespace

TEST(Libraries, AnAbsolutePathLoadsAndEntryPointsResolveByName) {
  HMODULE module = LoadLibrary(kLibrary);
  ASSERT_NE(module, nullptr) << LibraryError();
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "FixtureAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
  EXPECT_NE(LibraryError().find("NoSuchEntry"), std::string::npos);
  // Unloading comes last: `answer` points into the library and must not be called once it is
  // released.
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Libraries, ABareNameIsFoundOnlyInAbsoluteDirectories) {
  const std::string parent = fs::path(kDirectory).parent_path().string();
  const std::string relative = fs::path(kDirectory).filename().string();
  // In the last case this is the current directory, so the entry "complete" reaches the first
  // driver only while that is the last part of kDriverA. The two drivers share a file name, so the
  // path that comes back tells which entry was used.
  const std::string driverParent = fs::path(kDriverA).parent_path().string();
  const std::string driverA = kDriverA + "/" + kDriverName, driverB = kDriverB + "/" + kDriverName;
  struct Case {
    const char* what;
    std::optional<std::string> libraryPath;
    std::string directory, name, loaded;
  } cases[] = {
      {"no search path, library in the current directory", std::nullopt, kDirectory, kName, ""},
      {"an empty entry", ":", kDirectory, kName, ""},
      {"a dot", ".", kDirectory, kName, ""},
      {"a relative directory", relative, parent, kName, ""},
      {"an absolute directory", "/nonexistent:" + kDirectory, "/", kName, kLibrary},
      {"an absolute directory after an empty entry", ":" + kDriverB, kDriverA, kDriverName,
       driverB},
      {"an absolute directory after a relative one", "complete:" + kDriverB, driverParent,
       kDriverName, driverB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadedFile(c.libraryPath, c.directory, c.name), c.loaded);
  }
}

TEST(Libraries, SystemLibrariesStillLoadWhenTheSearchPathHasARelativeEntry) {
  // The loader cache and the system directories serve as they do without LD_LIBRARY_PATH.
  const std::string usual = LoadedFile(std::nullopt, "/", "libm.so.6");
  ASSERT_FALSE(usual.empty());
  // All three entries here are relative: ".", "lib" and the empty one after the last colon. The
  // files are compared by identity, as one file may be reached under two spellings.
  EXPECT_TRUE(fs::equivalent(LoadedFile(".:lib:", "/", "libm.so.6"), usual));
}

TEST(Libraries, TheLoaderCacheNamesTheFilesTheLoaderUses) {
  Dl_info info{};
  // dladdr gives the path of the object that holds an address, here the C library this process
  // already runs with, so no path has to be written into the test.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &info), 0);
  const std::string libc = fs::path(info.dli_fname).filename().string();
  auto files = LoaderCacheFiles(libc);
  ASSERT_FALSE(files.empty()) << libc;
  bool found = false;
  // The cache may list several files under one name, for instance for other architectures, so one
  // match is enough.
  for (const auto& file : files)
    found = found || fs::equivalent(file, info.dli_fname);
  EXPECT_TRUE(found) << info.dli_fname;
  EXPECT_TRUE(LoaderCacheFiles("libno-such-library.so.1").empty());
}

TEST(Libraries, PathsThatAreNotAbsoluteOrMissingSayWhy) {
  EXPECT_EQ(LoadLibrary("./" + kName), nullptr);
  EXPECT_NE(LibraryError().find("relative"), std::string::npos);
  EXPECT_EQ(LoadLibrary("/nonexistent/libnothing.so"), nullptr);
  EXPECT_FALSE(LibraryError().empty());
  EXPECT_EQ(LoadLibrary("libnothing-at-all.so"), nullptr);
  EXPECT_NE(LibraryError().find("libnothing-at-all.so"), std::string::npos);
  EXPECT_EQ(LoadLibrary(""), nullptr);
}

} // namespace jumpersetup
