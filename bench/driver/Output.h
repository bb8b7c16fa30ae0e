// The driver's standard output and its messages. Standard output is checked
// like a file: it goes through the safe save's byte writer, and a write that
// fails ends the command with "Write error on standard output: <reason>"
// (exit code 1). Every message the computations hand the port is shown on
// standard error; an error message makes the command fail.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace varnel::bench {

// A failed write to standard output.
class EOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends to standard output (buffered); throws EOutputError once a write
// has failed.
void Print(std::string_view text);
// printf's format into standard output.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes what is buffered (before a long computation, before a message on
// standard error, and at the end); throws EOutputError when a write failed.
void FlushOutput();

// Installs, for the lifetime of the process, the port that shows every
// message on standard error as "<title>: <text>" (the question's default
// answered) and counts the error messages.
void InstallMessagePort();
// The error messages shown so far.
int ErrorMessageCount();

}  // namespace varnel::bench
