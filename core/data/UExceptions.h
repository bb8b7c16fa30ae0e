// The exception types the system raises. Every one derives from EVarnelError,
// itself a std::runtime_error, so a caller can catch the whole family at once
// and what() carries the fixed text of the error.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace varnel {

class EVarnelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Collections: an index out of range, an item that is not in a list, a
// duplicate key in a sorted list.
class EListError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// A class name that the stream class registry does not know.
class EClassNotFound : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// Streams: reading past the data, a short write, a file that cannot be made
// or opened, corrupt contents.
class EStreamError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
  using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
  using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// Input/output failures of the system (a folder that is missing, a disk that
// is full) outside the stream classes.
class EInOutError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// A text that does not hold the number or value expected of it.
class EConvertError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// An index, a size or a dimension outside what a structure holds (example
// lists, count vectors, contingency tables).
class ERangeError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// An argument of the wrong kind for an operation (a condition on an attribute
// of the other kind).
class EInvalidArgument : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// Memory ran out while a file was being read: "Not enough memory to load
// FILE (about N MB needed)", N the reader's estimate of what the whole dataset
// needs, in megabytes rounded up.
class EOutOfMemory : public EVarnelError {
 public:
  EOutOfMemory(const std::string& file, int64_t bytesNeeded)
      : EVarnelError("Not enough memory to load " + file + " (about " +
                     std::to_string(std::max<int64_t>(1, (bytesNeeded + (1 << 20) - 1) >> 20)) + " MB needed)"),
        BytesNeeded(bytesNeeded) {}
  int64_t BytesNeeded;
};

// The message of the exception being handled (to be called in a catch
// block): what() of a standard exception, a fixed text for anything else (a
// plug-in may throw any type).
inline std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a standard one";
  }
}

}  // namespace varnel
