// Binds the card driver library twice, as a freshly started program would, and reports what each
// call asked of the system loader, which entry points stayed unbound and what the card count is.
// With "--later-loads-fail" every load after the first fails, as when the library is taken away.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/llvmrwdm.h"

namespace jumpersetup {

namespace {

std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const auto& name : names)
    joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

} // namespace

} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  const bool laterLoadsFail = argc > 1 && std::string(argv[1]) == "--later-loads-fail";
  int loads = 0, allLoads = 0;
  std::vector<std::string> lookups;
  LLVMRWDM::SetDriverLoader(
      [&](const std::string& name) -> HMODULE {
        ++loads;
        if (laterLoadsFail && ++allLoads > 1) return nullptr;
        return LoadLibrary(name);
      },
      [&](HMODULE module, const std::string& name) {
        lookups.push_back(name);
        return GetProcAddress(module, name);
      });
  for (int call = 1; call <= 2; ++call) {
    loads = 0;
    lookups.clear();
    LLVMRWDM::LoadDriver();
    std::printf("loads%d %d\nlookups%d %s\navailable%d %d\n", call, loads, call,
                Join(lookups).c_str(), call, int(LLVMRWDM::DriverAvailable));
  }
  std::vector<std::string> unbound;
#define PROBE_UNBOUND(Name, Result, Params)                                                        \
  if (!LLVMRWDM::Name) unbound.push_back(#Name);
  LLVMRWDM_ENTRY_POINTS(PROBE_UNBOUND)
#undef PROBE_UNBOUND
  std::printf("unbound %s\n", Join(unbound).c_str());
  if (LLVMRWDM::GetNumCards)
    std::printf("count %d\n", int(LLVMRWDM::GetNumCards()));
  else
    std::printf("count none\n");
  std::printf("installed %d\n", int(LLVMRWDM::InstalledCardCount()));
  return 0;
}
