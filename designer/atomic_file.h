#pragma once
// Writing a file so that it is either as it was or wholly the new text, whatever happens on the
// way (a crash, a full disk, a power cut): the way editors save.

#include <string>
#include <string_view>

namespace jumpersetup {

// Writes `data` to a new file beside `path`, flushes it to the disk, gives it the permissions
// of the file it replaces (0666 less the umask for a new one) and renames it over `path`; a
// symbolic link is followed, so the file it names is the one replaced. Raises EWriteError
// naming the file and the reason, leaving the old file as it was and no new file behind.
void WriteFileAtomically(const std::string& path, std::string_view data);

} // namespace jumpersetup
