// Loads one library through LoadLibrary and prints which file the loader took.
#include <dlfcn.h>
#include <link.h>

#include <cstdio>

#include "platform/dynlib.h"

namespace jumpersetup {} // namespace jumpersetup

int main(int argc, char** argv) {
  using namespace jumpersetup;
  if (argc != 2) return 2;
  HMODULE module = LoadLibrary(argv[1]);
  if (!module) {
    std::printf("not loaded: %s\n", LibraryError().c_str());
    return 1;
  }
  link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) return 3;
  std::printf("%s\n", map->l_name);
  return 0;
}
