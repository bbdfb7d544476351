/*
 * Expands one list of entry points twice, into null function pointers and then into the lookups
 * that fill them, so the two cannot drift apart.
 */
#include "driver/llvmrwdm.h"

#include <utility>

namespace jumpersetup {

namespace LLVMRWDM {

#define LLVMRWDM_DEFINE(Name, Result, Params) T##Name Name = nullptr;
LLVMRWDM_ENTRY_POINTS(LLVMRWDM_DEFINE)
#undef LLVMRWDM_DEFINE

bool DriverAvailable = false;

namespace {
TLoadLibraryFunc gLoad;
TGetProcAddressFunc gLookup;
} // namespace

// Once DriverAvailable is true, functions set here are not called, since LoadDriver returns before
// reaching them.
void SetDriverLoader(TLoadLibraryFunc load, TGetProcAddressFunc lookup) {
  gLoad = std::move(load);
  gLookup = std::move(lookup);
}

void LoadDriver() {
  if (DriverAvailable) return;
  // No handle is kept: the library is never unloaded, and a later call simply loads it again.
  HMODULE module = gLoad ? gLoad(DriverLibraryName) : LoadLibrary(DriverLibraryName);
  if (!module) return;
  auto lookup = [&](const char* name) {
    return gLookup ? gLookup(module, name) : GetProcAddress(module, name);
  };
  bool all = true;
// The assignment comes before the test, so one missing name leaves its own pointer null and the
// later names are still bound.
#define LLVMRWDM_BIND(Name, Result, Params)                                                        \
  Name = reinterpret_cast<T##Name>(lookup(#Name));                                                 \
  all = all && Name != nullptr;
  LLVMRWDM_ENTRY_POINTS(LLVMRWDM_BIND)
#undef LLVMRWDM_BIND
  DriverAvailable = all;
}

int32_t InstalledCardCount() {
  LoadDriver();
  // Tests this pointer, not DriverAvailable: a library lacking only other entry points still gives
  // its count.
  if (!GetNumCards) return 0;
  int32_t count = GetNumCards();
  return count > 0 ? count : 0;
}

} // namespace LLVMRWDM

} // namespace jumpersetup
