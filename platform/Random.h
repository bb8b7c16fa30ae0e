// The process-wide pseudo-random generator.
//
// Start-up seeds it from the clock; tests and research benches reseed it. Only
// the thread that runs commands draws from it: worker threads never do.
#pragma once

#include <cstdint>

namespace varnel::platform {

void RandomSeed(uint64_t seed);
void RandomizeFromClock();
// A uniform real in [0, 1).
double RandomUniform();
// A uniform integer in [0, bound); 0 when bound <= 0.
int32_t RandomBelow(int32_t bound);

}  // namespace varnel::platform
