#include "platform/dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace jumpersetup {

namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

bool Absolute(std::string_view path) {
  return !path.empty() && path[0] == '/';
}

// The directories in which the loader looks for a bare name asked for by the program, in its
// order: LD_LIBRARY_PATH as it was at start-up, the run path, the system directories.
std::optional<std::vector<std::string>> LoaderDirectories() {
  void* self = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size;
  if (!self || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) return std::nullopt;
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
  info->dls_size = size.dls_size;
  info->dls_cnt = size.dls_cnt;
  if (dlinfo(self, RTLD_DI_SERINFO, info) != 0) return std::nullopt;
  std::vector<std::string> dirs;
  for (unsigned i = 0; i < info->dls_cnt; ++i)
    dirs.emplace_back(info->dls_serpath[i].dls_name);
  return dirs;
}

HMODULE Open(const std::string& path) {
  HMODULE module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    LastError() = why ? why : "cannot load " + path;
  }
  return module;
}

} // namespace

HMODULE LoadLibrary(const std::string& name) {
  LastError().clear();
  if (name.empty()) {
    LastError() = "no library name given";
    return nullptr;
  }
  if (name.find('/') != std::string::npos) {
    if (!Absolute(name)) {
      LastError() = name + ": relative library paths are not loaded";
      return nullptr;
    }
    return Open(name);
  }
  auto dirs = LoaderDirectories();
  // Nothing in the loader's own search can reach the current directory: let it search.
  if (dirs &&
      std::all_of(dirs->begin(), dirs->end(), [](const std::string& d) { return Absolute(d); }))
    return Open(name);
  // Otherwise walk the same places ourselves, leaving out what is not absolute.
  std::vector<std::string> candidates;
  for (const std::string& dir : dirs.value_or(std::vector<std::string>{}))
    if (Absolute(dir)) candidates.push_back(dir + "/" + name);
  for (const std::string& file : LoaderCacheFiles(name))
    if (Absolute(file)) candidates.push_back(file);
  for (const std::string& path : candidates)
    if (access(path.c_str(), F_OK) == 0)
      if (HMODULE module = Open(path)) return module;
  if (LastError().empty()) LastError() = name + ": not found in the library directories";
  return nullptr;
}

void* GetProcAddress(HMODULE module, const std::string& name) {
  if (!module) return nullptr;
  dlerror();
  void* symbol = dlsym(module, name.c_str());
  if (!symbol) {
    const char* why = dlerror();
    LastError() = why ? why : name + ": no such entry point";
  }
  return symbol;
}

bool FreeLibrary(HMODULE module) {
  return module && dlclose(module) == 0;
}

std::string LibraryError() {
  return LastError();
}

std::vector<std::string> LoaderCacheFiles(const std::string& name) {
  // The format glibc has written since 2.32: a header, fixed-size entries whose key (the
  // library's name) and value (its file) are offsets of strings from the start of the file.
  constexpr std::string_view kMagic = "glibc-ld.so.cache1.1";
  constexpr size_t kHeaderSize = 48, kEntrySize = 24;
  std::ifstream in("/etc/ld.so.cache", std::ios::binary);
  const std::string cache{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> files;
  if (cache.size() < kHeaderSize || cache.compare(0, kMagic.size(), kMagic) != 0) return files;
  auto word = [&](size_t at) {
    uint32_t value;
    std::memcpy(&value, cache.data() + at, sizeof value);
    return value;
  };
  auto text = [&](uint32_t at) -> std::string_view {
    size_t end = at < cache.size() ? cache.find('\0', at) : std::string::npos;
    return end == std::string::npos ? std::string_view()
                                    : std::string_view(cache).substr(at, end - at);
  };
  const uint32_t count = word(20);
  if (count > (cache.size() - kHeaderSize) / kEntrySize) return files;
  for (size_t i = 0; i < count; ++i) {
    size_t entry = kHeaderSize + i * kEntrySize;
    if (text(word(entry + 4)) != name) continue;
    std::string_view file = text(word(entry + 8));
    if (!file.empty()) files.emplace_back(file);
  }
  return files;
}

} // namespace jumpersetup
