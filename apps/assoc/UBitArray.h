// Fixed-size bit arrays over the examples of one mining run.
//
// Bit i stands for the example at 0-based position i of the learning example
// list. The bits are packed in 64-bit words; the bits beyond the size in the
// last word are kept at zero so that counting never needs a mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

class TBitArray {
 public:
  explicit TBitArray(int32_t size = 0);

  int32_t Size() const { return BitCount; }
  void SetBit(int32_t i) { Words[static_cast<std::size_t>(i) >> 6] |= uint64_t{1} << (i & 63); }
  bool Bit(int32_t i) const { return (Words[static_cast<std::size_t>(i) >> 6] >> (i & 63)) & 1U; }
  void ClearAll();
  void SetAll();
  void CopyFrom(const TBitArray& other);
  // this := this AND other; both have the same size.
  void AndWith(const TBitArray& other);
  // this := a AND b, returning the number of set bits of the result (one pass).
  int32_t AssignAnd(const TBitArray& a, const TBitArray& b);
  int32_t CountSet() const;

 private:
  int32_t BitCount;
  std::vector<uint64_t> Words;
};

}  // namespace varnel
