#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dynlib.h"

namespace {

const std::string kLibrary = FIXTURE_LIBRARY;
const std::string kName = FIXTURE_LIBRARY_NAME;
const std::string kDirectory = std::filesystem::path(kLibrary).parent_path().string();

// Runs `body` with LD_LIBRARY_PATH and the working directory set, then puts both back.
template <class F> void With(const char* libraryPath, const std::string& directory, F body) {
  const char* saved = std::getenv("LD_LIBRARY_PATH");
  std::string savedValue = saved ? saved : "";
  auto cwd = std::filesystem::current_path();
  setenv("LD_LIBRARY_PATH", libraryPath, 1);
  std::filesystem::current_path(directory);
  body();
  std::filesystem::current_path(cwd);
  if (saved) setenv("LD_LIBRARY_PATH", savedValue.c_str(), 1);
  else unsetenv("LD_LIBRARY_PATH");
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
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Libraries, TheCurrentDirectoryIsNeverSearched) {
  With("", kDirectory, [] {
    EXPECT_EQ(LoadLibrary(kName), nullptr);
    EXPECT_EQ(LoadLibrary("./" + kName), nullptr);
    EXPECT_NE(LibraryError().find("relative"), std::string::npos);
  });
  With(".:lib:", kDirectory, [] { EXPECT_EQ(LoadLibrary(kName), nullptr); });
}

TEST(Libraries, ABareNameIsFoundInAnAbsoluteLibraryDirectory) {
  With(("/nonexistent:" + kDirectory).c_str(), "/", [] {
    HMODULE module = LoadLibrary(kName);
    EXPECT_NE(module, nullptr) << LibraryError();
    if (module) FreeLibrary(module);
  });
}

TEST(Libraries, MissingLibrariesSayWhy) {
  EXPECT_EQ(LoadLibrary("/nonexistent/libnothing.so"), nullptr);
  EXPECT_FALSE(LibraryError().empty());
  EXPECT_EQ(LoadLibrary(""), nullptr);
}
