#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/data/files/ULzh.h"

using namespace varnel;
using Bytes = std::vector<uint8_t>;

namespace {
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
}  // namespace

TEST(Lzh, CodesTheSizeHeaderAndTheFirstSymbolOfTheInitialTree) {
  EXPECT_EQ(LzhCompress({}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(LzhDecompress(Bytes{0, 0, 0, 0}), Bytes{});
  // In the initial tree (all frequencies 1) the literal 'A' (65) has the 9-bit
  // code 111001101, padded with zeros to whole bytes.
  EXPECT_EQ(LzhCompress(Text("A")), (Bytes{1, 0, 0, 0, 0xE6, 0x80}));
  EXPECT_EQ(LzhDecompress(Bytes{1, 0, 0, 0, 0xE6, 0x80}), Text("A"));
}

TEST(Lzh, RingBufferStartsFilledWithSpaces) {
  // 60 spaces match the preset ring buffer at once: one length symbol and one
  // position, a few bytes; 60 'x' need literals first
  const Bytes spaces = LzhCompress(Bytes(60, ' '));
  const Bytes xs = LzhCompress(Bytes(60, 'x'));
  EXPECT_LE(spaces.size(), 4u + 4u);
  EXPECT_GT(xs.size(), spaces.size());
  EXPECT_EQ(LzhDecompress(spaces), Bytes(60, ' '));
  EXPECT_EQ(LzhDecompress(xs), Bytes(60, 'x'));
}

TEST(Lzh, RoundTripsTextNoiseAndLongInputs) {
  std::mt19937 gen(42);
  std::string text;
  const char* words[] = {"the ", "native ", "data ", "file ", "stores ", "columns\r\n", "  "};
  while (text.size() < 300000) text += words[gen() % 7];
  Bytes noise(50000);
  for (auto& c : noise) c = static_cast<uint8_t>(gen());
  // long enough for the frequencies to reach the limit and the tree to be rebuilt
  const Bytes zeros(2000000, 0);
  for (const Bytes& in : {Text("abcabcabcabc"), Text(text), noise, zeros, Text("  a  b")}) {
    const Bytes code = LzhCompress(in);
    ASSERT_EQ(LzhDecompress(code), in) << in.size();
  }
  EXPECT_LT(LzhCompress(Text(text)).size(), text.size() / 3);
}

TEST(Lzh, TruncatedOrForeignCodeRaises) {
  const Bytes code = LzhCompress(Bytes(5000, 'q'));
  EXPECT_THROW(LzhDecompress(Bytes{1, 0}), ELzhError);                   // no full size
  EXPECT_THROW(LzhDecompress(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), ELzhError);  // negative size
  EXPECT_THROW(LzhDecompress(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0x12}), ELzhError);
  EXPECT_THROW(LzhDecompress(std::span(code.data(), code.size() - 2)), ELzhError);
  // random code: decodes or raises, never faults
  std::mt19937 gen(3);
  for (int trial = 0; trial < 200; ++trial) {
    Bytes junk(4 + gen() % 200);
    for (auto& c : junk) c = static_cast<uint8_t>(gen());
    junk[3] &= 0x7F;
    try {
      const Bytes out = LzhDecompress(junk);
      EXPECT_LE(out.size(), (junk.size() - 4) * 8 * 60);
    } catch (const ELzhError&) {
    }
  }
}
