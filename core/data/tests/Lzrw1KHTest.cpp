#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/data/files/ULzrw1KH.h"

using namespace varnel;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Compress(const Bytes& in) {
  Bytes out(in.size() + 16);
  out.resize(static_cast<size_t>(Lzrw1KHCompress(in.data(), out.data(), static_cast<int>(in.size()))));
  return out;
}

Bytes Decompress(const Bytes& block, int capacity = Lzrw1KHMaxInput) {
  Bytes out(static_cast<size_t>(capacity));
  const int n = Lzrw1KHDecompress(block.data(), out.data(), static_cast<int>(block.size()), capacity);
  if (n < 0) return {0xDE, 0xAD};  // marker: never a valid result in these tests
  out.resize(static_cast<size_t>(n));
  return out;
}

Bytes RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<uint8_t>(gen());
  return b;
}

// Bytes that compress: text with repetitions, runs, and float columns.
Bytes MixedBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b;
  b.reserve(n);
  const std::string words[] = {"alpha ", "beta ", "gamma ", "delta\r\n", "epsilon "};
  while (b.size() < n) {
    switch (gen() % 4) {
      case 0: {
        const std::string& w = words[gen() % 5];
        b.insert(b.end(), w.begin(), w.end());
        break;
      }
      case 1:
        b.insert(b.end(), gen() % 300, static_cast<uint8_t>(gen()));
        break;
      case 2: {
        float f = static_cast<float>(gen() % 7) * 0.5f;
        uint8_t raw[4];
        std::memcpy(raw, &f, 4);
        b.insert(b.end(), raw, raw + 4);
        break;
      }
      default:
        b.push_back(static_cast<uint8_t>(gen()));
    }
  }
  b.resize(n);
  return b;
}

}  // namespace

TEST(Lzrw1KH, CompressesTheWorkedExamplesByteForByte) {
  // 100 equal bytes: one run item of length 16 + 84
  EXPECT_EQ(Compress(Bytes(100, 0x41)), (Bytes{0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x41}));
  // "abc" four times: three literals and one copy of offset 3, length 9
  const std::string abc = "abcabcabcabc";
  EXPECT_EQ(Compress(Bytes(abc.begin(), abc.end())), (Bytes{0x40, 0x10, 0x00, 0x61, 0x62, 0x63, 0x00, 0x36}));
  // nothing: the flag of a stored block alone
  EXPECT_EQ(Compress({}), (Bytes{0x80}));
  // 1000 random bytes do not compress: stored, 1001 bytes
  const Bytes noise = RandomBytes(1000, 7);
  const Bytes stored = Compress(noise);
  ASSERT_EQ(stored.size(), 1001u);
  EXPECT_EQ(stored[0], 0x80);
  EXPECT_TRUE(std::equal(noise.begin(), noise.end(), stored.begin() + 1));
}

TEST(Lzrw1KH, LongestRunAndCopyFields) {
  // a run is capped at 4095 bytes: 5000 zeros give a run of 4095 (high byte 0x0F)
  // then a run of 905
  const Bytes block = Compress(Bytes(5000, 0));
  EXPECT_EQ(block, (Bytes{0x40, 0xC0, 0x00, 0x00, 0x0F, 0xEF, 0x00, 0x00, 0x03, 0x79, 0x00}));
  // a copy is at most 18 bytes and the hash keeps the latest position only:
  // "xyz" 15 times (45 bytes) gives 3 literals, a copy of 18 bytes at offset 3,
  // then copies at offset 18 (the previous copy's start) of 18 and 6 bytes
  std::string s;
  for (int i = 0; i < 15; ++i) s += "xyz";
  EXPECT_EQ(Compress(Bytes(s.begin(), s.end())),
            (Bytes{0x40, 0x1C, 0x00, 'x', 'y', 'z', 0x00, 0x3F, 0x01, 0x2F, 0x01, 0x23}));
}

TEST(Lzrw1KH, RoundTripsAcrossSizesAndContents) {
  for (int n : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19, 100, 4095, 4096, 4097, 20000, 32766, 32767}) {
    for (const Bytes& in : {MixedBytes(static_cast<size_t>(n), static_cast<unsigned>(n)),
                            RandomBytes(static_cast<size_t>(n), static_cast<unsigned>(n) + 1),
                            Bytes(static_cast<size_t>(n), 0x20)}) {
      const Bytes block = Compress(in);
      ASSERT_LE(block.size(), in.size() + 1) << n;
      ASSERT_EQ(Decompress(block), in) << n;
    }
  }
}

TEST(Lzrw1KH, RejectsMalformedBlocksWithoutReadingOrWritingOutOfBounds) {
  struct Case {
    const char* what;
    Bytes block;
    int capacity;
  };
  const Case cases[] = {
      {"empty block", {}, 100},
      {"unknown flag", {0x41, 0x00, 0x00, 0x61}, 100},
      {"compressed block without a control word", {0x40, 0x00}, 100},
      {"copy cut short", {0x40, 0x80, 0x00, 0x00}, 100},
      {"run cut short", {0x40, 0x80, 0x00, 0x00, 0x00, 0x54}, 100},
      {"copy before the start of the output", {0x40, 0x40, 0x00, 0x61, 0x00, 0x20}, 100},
      {"run beyond the capacity", {0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x41}, 99},
      {"stored block beyond the capacity", {0x80, 1, 2, 3}, 2},
      {"literal beyond the capacity", {0x40, 0x00, 0x00, 1, 2, 3}, 2},
      {"control word with no item after it",
       {0x40, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x00, 0x00}, 100},
  };
  for (const Case& c : cases) {
    Bytes out(static_cast<size_t>(c.capacity));
    EXPECT_EQ(Lzrw1KHDecompress(c.block.data(), out.data(), static_cast<int>(c.block.size()), c.capacity), -1)
        << c.what;
  }
  // the same run fits exactly in 100 bytes
  EXPECT_EQ(Decompress({0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x41}, 100), Bytes(100, 0x41));
}

TEST(FramedBlocks, FramesTheWorkedExamples) {
  EXPECT_EQ(FramedCompress({}), (Bytes{0x01, 0x00, 0x80}));
  EXPECT_EQ(FramedDecompress(Bytes{0x01, 0x00, 0x80}), Bytes{});

  // exactly one full block: the full block, then the empty block
  const Bytes full = RandomBytes(32767, 3);
  Bytes framed = FramedCompress(full);
  ASSERT_EQ(framed.size(), 2u + 32768u + 3u);
  EXPECT_EQ(framed[0], 0x00);  // 32768 little-endian: 00 80
  EXPECT_EQ(framed[1], 0x80);
  EXPECT_EQ(framed[2], 0x80);  // stored
  EXPECT_EQ(Bytes(framed.end() - 3, framed.end()), (Bytes{0x01, 0x00, 0x80}));
  EXPECT_EQ(FramedDecompress(framed), full);

  // one byte more: the full block, then a block for the last byte
  Bytes more = full;
  more.push_back(0x5A);
  framed = FramedCompress(more);
  ASSERT_EQ(framed.size(), 2u + 32768u + 4u);
  EXPECT_EQ(Bytes(framed.end() - 4, framed.end()), (Bytes{0x02, 0x00, 0x80, 0x5A}));
  EXPECT_EQ(FramedDecompress(framed), more);
}

TEST(FramedBlocks, StreamingWriterMatchesTheWholeBufferForm) {
  const Bytes data = MixedBytes(100000, 11);
  Bytes streamed;
  TFramedBlockWriter writer([&](const uint8_t* p, size_t n) { streamed.insert(streamed.end(), p, p + n); });
  // uneven pieces across block boundaries
  for (size_t pos = 0, step = 1; pos < data.size(); pos += step, step = step * 3 % 40000 + 1) {
    writer.Write(data.data() + pos, std::min(step, data.size() - pos));
  }
  writer.Finish();
  EXPECT_EQ(streamed, FramedCompress(data));
  EXPECT_EQ(FramedDecompress(streamed), data);

  // reading in small pieces gives the same bytes and then the end
  size_t at = 0;
  TFramedBlockReader reader([&](uint8_t* p, size_t n) {
    n = std::min(n, streamed.size() - at);
    std::memcpy(p, streamed.data() + at, n);
    at += n;
    return n;
  });
  Bytes back;
  uint8_t piece[777];
  while (!reader.AtEnd()) {
    const size_t got = reader.Read(piece, sizeof piece);
    back.insert(back.end(), piece, piece + got);
  }
  EXPECT_EQ(back, data);
  EXPECT_EQ(reader.Read(piece, sizeof piece), 0u);
}

TEST(FramedBlocks, TruncatedOrForeignFramesRaise) {
  const Bytes good = FramedCompress(MixedBytes(70000, 5));
  // every cut of a valid frame sequence is detected
  for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{100}, good.size() / 2, good.size() - 1}) {
    EXPECT_THROW(FramedDecompress(std::span(good.data(), cut)), ECompressedData) << cut;
  }
  const std::string text = "Name\tValue\r\nx\t1\r\n";
  EXPECT_THROW(FramedDecompress(Bytes(text.begin(), text.end())), ECompressedData);
  EXPECT_THROW(FramedDecompress(Bytes{0x00, 0x00, 0x80}), ECompressedData);  // block of length 0
  EXPECT_THROW(FramedDecompress(Bytes{0x01, 0x90, 0x80}), ECompressedData);  // longer than any block
  // a block that decodes to more than 32767 bytes: 8 runs of 4111 bytes
  Bytes big = {35, 0x00, 0x40, 0xFF, 0x00};
  for (int i = 0; i < 8; ++i) big.insert(big.end(), {0x00, 0x0F, 0xFF, 0x00});
  EXPECT_THROW(FramedDecompress(big), ECompressedData);
  big[3] = 0xFE;  // 7 runs, 28777 bytes: a valid final block
  big[0] = 31;
  big.resize(2 + 31);
  EXPECT_EQ(FramedDecompress(big), Bytes(7 * 4111, 0));
}

TEST(FramedBlocks, CorruptedFramesNeverCrash) {
  // flipped bytes anywhere: either an error or some output, never a fault
  // (the sanitizer build checks the memory accesses)
  const Bytes good = FramedCompress(MixedBytes(80000, 9));
  std::mt19937 gen(1);
  int errors = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Bytes bad = good;
    for (int k = 0; k < 3; ++k) bad[gen() % bad.size()] ^= static_cast<uint8_t>(1 + gen() % 255);
    try {
      FramedDecompress(bad);
    } catch (const ECompressedData&) {
      ++errors;
    }
  }
  EXPECT_GT(errors, 0);
}
