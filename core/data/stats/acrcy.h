// The accuracy constant of the distribution routines, and their working type.
// Every routine computes in extended precision; where an algorithm stops on a
// tolerance it uses this one.
#pragma once

namespace varnel {

using Extended = long double;

inline constexpr Extended Acu = 1e-7L;

}  // namespace varnel
