#pragma once
// Reading the user's files: a card description and the pictures beside it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct open_how;

namespace jumpersetup {

// A whole regular file. Raises EFOpenError naming the file and the reason.
std::string ReadTextFile(const std::string& path);

// The regular file `name` inside `folder` or a folder below it. A name that leads elsewhere (an
// absolute path, "..", a symbolic link anywhere on the way) is refused with EFOpenError, as is
// anything that is not a regular file, so that a description cannot make the program read what
// its folder does not hold. The kernel resolves the name beneath the folder's own handle, so a
// folder swapped for a link while the name is read does not lead out either. A name that leads
// nowhere raises EFileNotFound.
std::vector<uint8_t> ReadFileInFolder(const std::string& folder, const std::string& name);

// The kernel's openat2, through which ReadFileInFolder opens; replaceable so that tests can
// have it refused, as older kernels and some sandboxes refuse it (ReadFileInFolder then walks
// the name part by part), or act just before it. An empty function puts the kernel's back.
using TOpenat2Func = std::function<long(int dirfd, const char* path, open_how* how, size_t size)>;
void SetOpenat2Func(TOpenat2Func func);
long KernelOpenat2(int dirfd, const char* path, open_how* how, size_t size);

} // namespace jumpersetup
