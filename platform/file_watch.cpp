/*
 * Finds changed files by comparing fresh stamps with those kept from the last look. The peer's
 * notice merely prompts Rescan, which decides what changed; FFiles and FStamps run in parallel,
 * index by index.
 */
#include "platform/file_watch.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/backend.h"

namespace jumpersetup {

TFileStamp StampOf(const std::string& path) {
  struct stat info {};
  // A failed stat gives the empty stamp, so a file that stays missing compares equal and is not
  // reported.
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size,
          (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

TFileWatcher::TFileWatcher() : FPeer(backend::CreateFileWatcher([this] { Rescan(); })) {}

TFileWatcher::~TFileWatcher() = default;

void TFileWatcher::SetFiles(const std::vector<std::string>& paths) {
  // A file watched already keeps the version last looked at: a change since is still reported.
  std::vector<TFileStamp> stamps;
  for (const std::string& path : paths) {
    auto known = std::find(FFiles.begin(), FFiles.end(), path);
    stamps.push_back(known != FFiles.end() ? FStamps[size_t(known - FFiles.begin())]
                                           : StampOf(path));
  }
  FFiles = paths;
  FStamps = std::move(stamps);
  FPeer->SetFiles(FFiles);
}

void TFileWatcher::Rescan() {
  std::vector<std::string> changed;
  for (size_t i = 0; i < FFiles.size(); ++i) {
    TFileStamp now = StampOf(FFiles[i]);
    if (now == FStamps[i]) continue;
    FStamps[i] = now;
    changed.push_back(FFiles[i]);
  }
  // By now the stamps are updated and the list is a local copy, so the handler may call SetFiles
  // or Rescan.
  if (!changed.empty() && OnChange) OnChange(changed);
}

} // namespace jumpersetup
