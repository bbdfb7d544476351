#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/sysutils.h"

namespace {

namespace fs = std::filesystem;

// Far beyond any description or photograph; a larger file is a mistake, not something to load.
constexpr off_t kMaxFileSize = 64 << 20;

// Closes the descriptor however reading ends.
struct TFileHandle {
  int Fd;
  ~TFileHandle() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Reads a regular file; `shown` is how messages name it.
template <class Bytes> Bytes ReadRegularFile(const fs::path& path, const std::string& shown) {
  auto fail = [&](const std::string& why) -> Bytes {
    throw EFOpenError("cannot read " + shown + ": " + why);
  };
  // Not blocking: a named pipe in the file's place is refused below rather than waited on.
  TFileHandle file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
  if (file.Fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(file.Fd, &info) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  if (info.st_size > kMaxFileSize) return fail("larger than 64 MiB");
  Bytes bytes(size_t(info.st_size), 0);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(file.Fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break; // the file shrank while we read it
    done += size_t(n);
  }
  bytes.resize(done);
  return bytes;
}

} // namespace

std::string ReadTextFile(const std::string& path) {
  return ReadRegularFile<std::string>(path, path);
}

std::vector<uint8_t> ReadFileInFolder(const std::string& folder, const std::string& name) {
  const std::string shown = "'" + name + "'";
  auto refuse = [&](const std::string& why) -> std::vector<uint8_t> {
    throw EFOpenError("cannot read " + shown + ": " + why);
  };
  const fs::path relative(name);
  if (name.empty()) return refuse("the name is empty");
  if (relative.is_absolute() || std::find(relative.begin(), relative.end(), "..") != relative.end())
    return refuse("it is not in the folder " + folder);
  std::error_code error;
  const fs::path base = fs::canonical(folder.empty() ? "." : folder, error);
  if (error) return refuse("no folder " + folder + " (" + error.message() + ")");
  // Symbolic links resolved: the file must really lie inside the folder.
  const fs::path target = fs::canonical(base / relative, error);
  if (error) return refuse(error.message());
  auto inBase = std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first;
  if (inBase != base.end()) return refuse("it leads out of the folder " + folder);
  return ReadRegularFile<std::vector<uint8_t>>(target, shown);
}
