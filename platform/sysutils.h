#pragma once
// Exceptions raised by the platform layer and by the controls.

#include <stdexcept>
#include <string>

namespace jumpersetup {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EOutOfResources : public Exception {
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
class EComponentError : public Exception {
  using Exception::Exception;
};
class EReadError : public Exception {
  using Exception::Exception;
};
class EWriteError : public Exception {
  using Exception::Exception;
};
class ELibraryError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public Exception {
  using Exception::Exception;
};
// A file, or named data, that is not there at all, as against one that is there and cannot be
// read: data that may stand beside other data is looked for without a fault when it is missing.
class EFileNotFound : public EFOpenError {
  using EFOpenError::EFOpenError;
};

} // namespace jumpersetup
