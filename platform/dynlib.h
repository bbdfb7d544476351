#pragma once
// Loading shared libraries at run time, never from the current directory.

#include <string>

using HMODULE = void*;

// A path must be absolute. A bare file name is looked for only in absolute directories: those of
// LD_LIBRARY_PATH, then the system's library directories. Returns null on failure.
HMODULE LoadLibrary(const std::string& name);
void* GetProcAddress(HMODULE module, const std::string& name);
bool FreeLibrary(HMODULE module);
// Why the last LoadLibrary or GetProcAddress failed.
std::string LibraryError();
