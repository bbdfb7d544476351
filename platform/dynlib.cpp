#include "platform/dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("LD_LIBRARY_PATH")) {
    std::stringstream list(env);
    std::string dir;
    // Empty and relative entries would mean the current directory: they are skipped.
    while (std::getline(list, dir, ':'))
      if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
  }
  for (const char* dir : {"/usr/local/lib", "/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu",
                          "/usr/lib/aarch64-linux-gnu", "/lib/aarch64-linux-gnu", "/usr/lib64", "/lib64",
                          "/usr/lib", "/lib"})
    dirs.emplace_back(dir);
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
    if (name[0] != '/') {
      LastError() = name + ": relative library paths are not loaded";
      return nullptr;
    }
    return Open(name);
  }
  for (const std::string& dir : SearchDirectories()) {
    std::string path = dir + "/" + name;
    if (access(path.c_str(), F_OK) == 0) return Open(path);
  }
  LastError() = name + ": not found in the library directories";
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

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

std::string LibraryError() { return LastError(); }
