#pragma once
// Reading the user's files: a card description and the pictures beside it.

#include <cstdint>
#include <string>
#include <vector>

// A whole regular file. Raises EFOpenError naming the file and the reason.
std::string ReadTextFile(const std::string& path);

// The regular file `name` inside `folder` or a folder below it. A name that leads elsewhere (an
// absolute path, "..", a symbolic link that points out of the folder) is refused with
// EFOpenError, as is anything that is not a regular file, so that a description cannot make the
// program read what its folder does not hold.
std::vector<uint8_t> ReadFileInFolder(const std::string& folder, const std::string& name);
