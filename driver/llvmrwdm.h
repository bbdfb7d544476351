#pragma once
// Run-time binding of the card maker's driver library. The program does not link against it: the
// library is loaded by name the first time it is needed, its entry points are looked up by name,
// and it stays loaded until the program ends. Only the card count is used here.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dynlib.h"

namespace jumpersetup {

// The library's entry points in the order they are looked up: name, result, parameters.
#define LLVMRWDM_ENTRY_POINTS(X)                                                                   \
  X(GetNumCards, int32_t, ())                                                                      \
  X(QueryCardInfo, int32_t, (int32_t Card, void* Info, uint32_t Size))                             \
  X(QueryBARBase, uint32_t, (int32_t Card, int32_t Bar))                                           \
  X(WaitForIRQ, int32_t, (int32_t Card, uint32_t Milliseconds))                                    \
  X(COSWaitForIRQ, int32_t, (int32_t Card, uint32_t Milliseconds))                                 \
  X(WDGHandleIRQ, int32_t, (int32_t Card))                                                         \
  X(AbortRequest, int32_t, (int32_t Card))                                                         \
  X(CloseCard, int32_t, (int32_t Card))                                                            \
  X(WDGInit, int32_t, (int32_t Card))                                                              \
  X(WDGSetTimeout, int32_t, (int32_t Card, uint32_t Seconds))                                      \
  X(WDGSetResetDuration, int32_t, (int32_t Card, uint32_t Milliseconds))                           \
  X(WDGPet, int32_t, (int32_t Card))                                                               \
  X(WDGReadTemp, int32_t, (int32_t Card))                                                          \
  X(WDGReadStatus, int32_t, (int32_t Card))                                                        \
  X(WDGStart, int32_t, (int32_t Card))                                                             \
  X(WDGStop, int32_t, (int32_t Card))                                                              \
  X(EmergencyReboot, int32_t, ())                                                                  \
  X(InPortB, uint8_t, (uint32_t Port))                                                             \
  X(OutPortB, void, (uint32_t Port, uint8_t Value))                                                \
  X(InPort, uint16_t, (uint32_t Port))                                                             \
  X(OutPort, void, (uint32_t Port, uint16_t Value))                                                \
  X(InPortL, uint32_t, (uint32_t Port))                                                            \
  X(OutPortL, void, (uint32_t Port, uint32_t Value))                                               \
  X(InPortDWord, uint32_t, (uint32_t Port))                                                        \
  X(OutPortDWord, void, (uint32_t Port, uint32_t Value))                                           \
  X(RelInPortB, uint8_t, (int32_t Card, uint32_t Offset))                                          \
  X(RelOutPortB, void, (int32_t Card, uint32_t Offset, uint8_t Value))                             \
  X(RelInPort, uint16_t, (int32_t Card, uint32_t Offset))                                          \
  X(RelOutPort, void, (int32_t Card, uint32_t Offset, uint16_t Value))                             \
  X(RelInPortL, uint32_t, (int32_t Card, uint32_t Offset))                                         \
  X(RelOutPortL, void, (int32_t Card, uint32_t Offset, uint32_t Value))                            \
  X(RelInPortDWord, uint32_t, (int32_t Card, uint32_t Offset))                                     \
  X(RelOutPortDWord, void, (int32_t Card, uint32_t Offset, uint32_t Value))

namespace LLVMRWDM {

// The library's file, found by the system loader's search (see LoadLibrary).
inline constexpr const char* DriverLibraryName = "libvmrwdm.so";

// One variable per entry point, named after it: its address in the library, or null.
#define LLVMRWDM_DECLARE(Name, Result, Params)                                                     \
  using T##Name = Result(*) Params;                                                                \
  extern T##Name Name;
LLVMRWDM_ENTRY_POINTS(LLVMRWDM_DECLARE)
#undef LLVMRWDM_DECLARE

// True once the library was loaded and every entry point was found.
extern bool DriverAvailable;

// Loads the library and looks up every entry point, unless that already succeeded for all of
// them. A library that lacks some is loaded and searched again at the next call; a missing
// library leaves every variable as it was. Nothing is reported: the variables tell.
void LoadDriver();

// The card count as the card listing needs it: binds the library, asks GetNumCards when it was
// found, and answers 0 for no library, no such entry point or a negative count.
int32_t InstalledCardCount();

// How LoadDriver reaches the system loader, replaceable so tests can watch its calls; empty
// functions put back LoadLibrary and GetProcAddress.
using TLoadLibraryFunc = std::function<HMODULE(const std::string& name)>;
using TGetProcAddressFunc = std::function<void*(HMODULE module, const std::string& name)>;
void SetDriverLoader(TLoadLibraryFunc load, TGetProcAddressFunc lookup);

} // namespace LLVMRWDM

} // namespace jumpersetup
