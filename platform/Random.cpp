#include "platform/Random.h"

#include <chrono>
#include <random>

namespace varnel::platform {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 engine(0x5eed);
  return engine;
}
}  // namespace

void RandomSeed(uint64_t seed) { Generator().seed(seed); }

void RandomizeFromClock() {
  RandomSeed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double RandomUniform() {
  // 53 random bits, so the result is never 1.
  return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

int32_t RandomBelow(int32_t bound) {
  if (bound <= 0) return 0;
  std::uniform_int_distribution<int32_t> d(0, bound - 1);
  return d(Generator());
}

}  // namespace varnel::platform
