#pragma once
// Loading shared libraries at run time, never from the current directory.

#include <string>
#include <vector>

namespace jumpersetup {

using HMODULE = void*;

// A name with a slash must be an absolute path and is loaded as it stands. A bare file name is
// found the way the system loader finds it (LD_LIBRARY_PATH as the program started with, the
// program's run path, the loader cache, the system library directories), but in absolute
// directories only: an empty or relative LD_LIBRARY_PATH entry, which the loader would read
// against the current directory, is passed over. Returns null on failure.
HMODULE LoadLibrary(const std::string& name);
void* GetProcAddress(HMODULE module, const std::string& name);
bool FreeLibrary(HMODULE module);
// Why the last LoadLibrary or GetProcAddress failed.
std::string LibraryError();
// The files that the loader cache lists under a bare library name, in the cache's order.
std::vector<std::string> LoaderCacheFiles(const std::string& name);

} // namespace jumpersetup
