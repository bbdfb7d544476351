#pragma once
// Watching files on disk: a card's description and its pictures, which a card maker edits while
// the program shows them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace jumpersetup {

class IFileWatchPeer;

// What tells one version of a file from another: which file stands under the name (a file renamed
// over it is another), its size and when it was last written.
struct TFileStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  long long Written = 0; // nanoseconds
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp StampOf(const std::string& path);

// Calls OnChange from the message loop once changes to the watched files have settled: a file
// written, replaced by another renamed over it (as many editors save), removed, or made again.
// A file that does not exist yet is watched too, and reported when it comes.
class TFileWatcher {
public:
  TFileWatcher();
  ~TFileWatcher();
  TFileWatcher(const TFileWatcher&) = delete;
  TFileWatcher& operator=(const TFileWatcher&) = delete;

  // The files to watch, replacing those watched so far; a file new to the watch counts as
  // unchanged as it is now.
  void SetFiles(const std::vector<std::string>& paths);
  const std::vector<std::string>& Files() const { return FFiles; }
  // Looks at every watched file again and reports those that changed since it last looked;
  // the window system's notices call it, and so may anyone who knows better.
  void Rescan();

  // The files that changed, in the order of Files().
  std::function<void(const std::vector<std::string>& changed)> OnChange;

private:
  std::vector<std::string> FFiles;
  std::vector<TFileStamp> FStamps;
  std::unique_ptr<IFileWatchPeer> FPeer;
};

} // namespace jumpersetup
