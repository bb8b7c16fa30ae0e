// LZHUF: LZSS over a 4096-byte ring buffer (positions 0..4035 preset to spaces,
// matches of 3..60 bytes found with binary search trees) with an adaptive
// Huffman code of the literals and match lengths (314 symbols) and a fixed code
// for the upper 6 bits of match positions. Bits are packed most significant bit
// first.
//
// The compressed form of a whole stream is its size as a little-endian int32
// followed by the bit stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/data/model/UExceptions.h"

namespace varnel {

class ELzhError : public EStreamError {
 public:
  explicit ELzhError(const std::string& what) : EStreamError(what) {}
};

// Size header and code of the whole input (at most 2^31 - 1 bytes).
std::vector<uint8_t> LzhCompress(std::span<const uint8_t> data);

// Decodes a size header and its code. A negative size, a code that ends before
// the announced size is reached, or a match that runs past it raises
// ELzhError; the output never grows beyond what the code can hold.
std::vector<uint8_t> LzhDecompress(std::span<const uint8_t> compressed);

}  // namespace varnel
