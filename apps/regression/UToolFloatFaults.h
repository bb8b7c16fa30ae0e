// Floating-point faults of the regression computations.
//
// A degenerate computation (0 / 0, x / 0, a result too large for the format)
// must end the command with an error instead of producing a result. Nothing
// traps: a command clears the exception flags when it starts, tests them after
// each stage and raises the error of the fault met before it keeps or shows
// anything. Inexact results and underflow are not faults.
#pragma once

#include <cfenv>

#include "core/data/model/UExceptions.h"

namespace varnel {

class EMathError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp();
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide();
};
class EOverflow : public EMathError {
 public:
  EOverflow();
};

// Clears the invalid-operation, division-by-zero and overflow flags for its
// lifetime; Check() raises the error of the flag found set (invalid operation
// first, then division by zero, then overflow). The flags that were set before
// the scope are restored when it ends, so scopes nest.
class TFloatFaultScope {
 public:
  TFloatFaultScope();
  ~TFloatFaultScope();
  TFloatFaultScope(const TFloatFaultScope&) = delete;
  TFloatFaultScope& operator=(const TFloatFaultScope&) = delete;

  // Values computed so far are settled first: pass the scalars of the stage.
  template <class... T>
  void Check(const T&... values) const {
    (Settle(values), ...);
    CheckFlags();
  }

 private:
  // Forces a value to be computed before the flags are read: the compiler may
  // not move its computation past this point.
  template <class T>
  static void Settle(const T& value) {
    asm volatile("" : : "m"(value) : "memory");
  }
  static void CheckFlags();

  fexcept_t Saved{};
};

}  // namespace varnel
