/*
 * Turns the processor's sticky floating-point flags into exceptions: a scope saves and clears
 * them, each check tests them, and the destructor puts the saved state back.
 */
#include "apps/regression/UToolFloatFaults.h"

#include <cfenv>

namespace varnel {

namespace {

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

}  // namespace

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}

TFloatFaultScope::TFloatFaultScope() {
  fegetexceptflag(&Saved, FaultFlags);
  feclearexcept(FaultFlags);
}

TFloatFaultScope::~TFloatFaultScope() {
  feclearexcept(FaultFlags);
  fesetexceptflag(&Saved, FaultFlags);
}

void TFloatFaultScope::CheckFlags() {
  // Keeps the compiler from moving memory accesses across the flag test.
  asm volatile("" : : : "memory");
  const int raised = fetestexcept(FaultFlags);
  if (raised == 0) return;
  // Cleared before throwing, so a caught fault is not reported again by the next check in the same
  // scope.
  feclearexcept(FaultFlags);
  if (raised & FE_INVALID) throw EInvalidOp();
  if (raised & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}

}  // namespace varnel
