// The card driver binding, each case in a fresh program: the binding keeps its state for the
// whole run, and the loader reads LD_LIBRARY_PATH only at start-up.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "child_process.h"

namespace {

// Every entry point, in the order the binding must look them up.
const std::string kAllNames =
    "GetNumCards,QueryCardInfo,QueryBARBase,WaitForIRQ,COSWaitForIRQ,WDGHandleIRQ,AbortRequest,"
    "CloseCard,WDGInit,WDGSetTimeout,WDGSetResetDuration,WDGPet,WDGReadTemp,WDGReadStatus,WDGStart,"
    "WDGStop,EmergencyReboot,InPortB,OutPortB,InPort,OutPort,InPortL,OutPortL,InPortDWord,"
    "OutPortDWord,RelInPortB,RelOutPortB,RelInPort,RelOutPort,RelInPortL,RelOutPortL,"
    "RelInPortDWord,"
    "RelOutPortDWord";

const std::string kComplete = FAKE_DRIVER_COMPLETE;
const std::string kPartial = FAKE_DRIVER_PARTIAL;
const std::string kNegative = FAKE_DRIVER_NEGATIVE;

std::map<std::string, std::string> Report(const std::optional<std::string>& libraryPath,
                                          const std::string& directory, bool laterLoadsFail) {
  TChildRun run = RunChild(DRIVER_PROBE,
                           laterLoadsFail ? std::vector<std::string>{"--later-loads-fail"}
                                          : std::vector<std::string>{},
                           libraryPath, directory);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  std::map<std::string, std::string> report;
  std::istringstream lines(run.Output);
  std::string key, value;
  while (lines >> key) {
    std::getline(lines, value);
    report[key] = value.empty() ? value : value.substr(1);
  }
  return report;
}

struct Case {
  const char* what;
  std::optional<std::string> libraryPath;
  std::string directory;
  // What the second LoadDriver did: loaded the library again, and looked every name up again.
  int secondLoads;
  bool secondLookups;
  bool available;
  std::string unbound;
  std::string count;
  std::string installed;
  bool laterLoadsFail = false; // the library is gone after the first load
};

} // namespace

TEST(Driver, BindingFollowsWhatTheLibraryOffers) {
  const Case cases[] = {
      {"all 33 entry points", kComplete, "/", 0, false, true, "", "3", "3"},
      {"one entry point missing", kPartial, "/", 1, true, false, "WDGPet", "2", "2"},
      {"a negative count", kNegative, "/", 0, false, true, "", "-7", "0"},
      {"no library anywhere", std::nullopt, "/", 1, false, false, kAllNames, "none", "0"},
      {"the library only in the current directory", std::nullopt, kComplete, 1, false, false,
       kAllNames, "none", "0"},
      {"the current directory named by an empty entry", ":", kComplete, 1, false, false, kAllNames,
       "none", "0"},
      {"the current directory named by a relative entry", ".", kComplete, 1, false, false,
       kAllNames, "none", "0"},
      // A failed load keeps what the earlier one bound.
      {"one entry point missing, then no library", kPartial, "/", 1, false, false, "WDGPet", "2",
       "2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = Report(c.libraryPath, c.directory, c.laterLoadsFail);
    bool loaded = c.count != "none";
    EXPECT_EQ(report["loads1"], "1");
    EXPECT_EQ(report["lookups1"], loaded ? kAllNames : "");
    EXPECT_EQ(report["loads2"], std::to_string(c.secondLoads));
    EXPECT_EQ(report["lookups2"], c.secondLookups ? kAllNames : "");
    EXPECT_EQ(report["available1"], c.available ? "1" : "0");
    EXPECT_EQ(report["available2"], c.available ? "1" : "0");
    EXPECT_EQ(report["unbound"], c.unbound);
    EXPECT_EQ(report["count"], c.count);
    EXPECT_EQ(report["installed"], c.installed);
  }
}
