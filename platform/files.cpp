#include "platform/files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/sysutils.h"
#include "platform/utf8.h"

namespace jumpersetup {

namespace {

namespace fs = std::filesystem;

// Far beyond any description or photograph; a larger file is a mistake, not something to load.
constexpr off_t kMaxFileSize = 64 << 20;

TOpenat2Func gOpenat2;

// Closes the descriptor however reading ends.
struct TFileHandle {
  int Fd;
  explicit TFileHandle(int fd) : Fd(fd) {}
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  ~TFileHandle() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Reads the regular file open in `file`; `shown` is how messages name it.
template <class Bytes> Bytes ReadOpenFile(const TFileHandle& file, const std::string& shown) {
  auto fail = [&](const std::string& why) -> Bytes {
    throw EFOpenError("cannot read " + shown + ": " + why);
  };
  if (file.Fd < 0 && errno == ENOENT)
    throw EFileNotFound("cannot read " + shown + ": " + std::strerror(errno));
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

// Not blocking: a named pipe in the file's place is refused as no regular file rather than
// waited on.
constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Opens `name` part by part beneath `folder`, following no link: the way without openat2.
int WalkBeneath(int folder, const std::string& name) {
  std::vector<std::string> parts;
  for (size_t at = 0; at <= name.size();) {
    size_t end = std::min(name.find('/', at), name.size());
    std::string part = name.substr(at, end - at);
    if (part == "..") {
      errno = EXDEV;
      return -1;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  if (parts.empty()) return ::openat(folder, ".", kFileFlags);
  int at = folder;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    // A handle on the part itself, link or not, opens nothing; what it is decides.
    int next = ::openat(at, parts[i].c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    int error = next < 0 ? errno : 0;
    struct stat info {};
    if (error == 0 && ::fstat(next, &info) != 0) error = errno;
    if (error == 0 && !S_ISDIR(info.st_mode)) error = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    if (at != folder) ::close(at);
    if (error != 0) {
      if (next >= 0) ::close(next);
      errno = error;
      return -1;
    }
    at = next;
  }
  int fd = ::openat(at, parts.back().c_str(), kFileFlags);
  const int error = errno;
  if (at != folder) ::close(at);
  errno = error;
  return fd;
}

// Opens `name` beneath `folder`: the kernel resolves it and refuses every link and every way out.
int OpenBeneath(int folder, const std::string& name) {
  open_how how{};
  how.flags = uint64_t(kFileFlags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = gOpenat2 ? gOpenat2(folder, name.c_str(), &how, sizeof how)
                           : KernelOpenat2(folder, name.c_str(), &how, sizeof how);
  // No openat2 in this kernel, refused by a sandbox, or an older one that knows less of it.
  if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG))
    return WalkBeneath(folder, name);
  return int(fd);
}

// Whether a name refused for its link would lead out of the folder; only the message asks.
bool LeadsOut(const std::string& folder, const std::string& name) {
  std::error_code error;
  const fs::path base = fs::canonical(folder.empty() ? "." : folder, error);
  const fs::path target = fs::weakly_canonical(base / name, error);
  if (error) return true;
  return std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first != base.end();
}

} // namespace

void SetOpenat2Func(TOpenat2Func func) {
  gOpenat2 = std::move(func);
}

long KernelOpenat2(int dirfd, const char* path, open_how* how, size_t size) {
  return ::syscall(SYS_openat2, dirfd, path, how, size);
}

std::string ReadTextFile(const std::string& path) {
  TFileHandle file(::open(path.c_str(), kFileFlags));
  return ReadOpenFile<std::string>(file, PrintableText(path));
}

std::vector<uint8_t> ReadFileInFolder(const std::string& folder, const std::string& name) {
  // Appending (not "'" + temporary + "'") keeps GCC 12 at -O3 from a false -Wrestrict.
  const std::string shown = "'" + PrintableText(name).append("'");
  const std::string shownFolder = PrintableText(folder);
  auto refuse = [&](const std::string& why) -> std::vector<uint8_t> {
    throw EFOpenError("cannot read " + shown + ": " + why);
  };
  const fs::path relative(name);
  if (name.empty()) return refuse("the name is empty");
  if (relative.is_absolute() || std::find(relative.begin(), relative.end(), "..") != relative.end())
    return refuse("it is not in the folder " + shownFolder);
  TFileHandle base(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
  if (base.Fd < 0) return refuse("no folder " + shownFolder + " (" + std::strerror(errno) + ")");
  TFileHandle file(OpenBeneath(base.Fd, name));
  if (file.Fd < 0 && (errno == ELOOP || errno == EXDEV)) {
    if (LeadsOut(folder, name)) return refuse("it leads out of the folder " + shownFolder);
    return refuse("it passes through a symbolic link");
  }
  return ReadOpenFile<std::vector<uint8_t>>(file, shown);
}

} // namespace jumpersetup
