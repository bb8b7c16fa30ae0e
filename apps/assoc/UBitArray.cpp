#include "UBitArray.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace varnel {

namespace {

// The counting loops are built twice, for processors with and without the
// population-count instruction; the loader picks one at start. Not under
// ThreadSanitizer (VARNEL_NO_TARGET_CLONES), whose runtime is not ready when
// the loader runs the picking function.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(VARNEL_NO_TARGET_CLONES)
#define VARNEL_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define VARNEL_POPCOUNT_CLONES
#endif

VARNEL_POPCOUNT_CLONES
int32_t CountWords(const uint64_t* w, size_t n) {
  int64_t total = 0;
  for (size_t i = 0; i < n; ++i) total += std::popcount(w[i]);
  return static_cast<int32_t>(total);
}

VARNEL_POPCOUNT_CLONES
int32_t AndCountWords(uint64_t* out, const uint64_t* a, const uint64_t* b, size_t n) {
  int64_t total = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t w = a[i] & b[i];
    out[i] = w;
    total += std::popcount(w);
  }
  return static_cast<int32_t>(total);
}

}  // namespace

TBitArray::TBitArray(int32_t size) : BitCount(size) {
  if (size < 0) throw std::invalid_argument("negative bit array size");
  Words.assign((static_cast<size_t>(size) + 63) / 64, 0);
}

void TBitArray::ClearAll() { std::fill(Words.begin(), Words.end(), 0); }

void TBitArray::SetAll() {
  std::fill(Words.begin(), Words.end(), ~uint64_t{0});
  if (const int tail = BitCount & 63; tail != 0) Words.back() = (uint64_t{1} << tail) - 1;
}

void TBitArray::CopyFrom(const TBitArray& other) {
  BitCount = other.BitCount;
  Words = other.Words;
}

void TBitArray::AndWith(const TBitArray& other) {
  const size_t n = std::min(Words.size(), other.Words.size());
  for (size_t i = 0; i < n; ++i) Words[i] &= other.Words[i];
}

int32_t TBitArray::AssignAnd(const TBitArray& a, const TBitArray& b) {
  return AndCountWords(Words.data(), a.Words.data(), b.Words.data(),
                       std::min({Words.size(), a.Words.size(), b.Words.size()}));
}

int32_t TBitArray::CountSet() const { return CountWords(Words.data(), Words.size()); }

}  // namespace varnel
