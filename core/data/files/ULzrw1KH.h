// The LZRW1-KH block codec and the block framing of the compressed native data
// file.
//
// A block is the compressed form of at most 32767 input bytes: a flag byte
// (0x40 compressed, 0x80 stored) followed either by the input unchanged or by
// groups of up to 16 items, each group preceded by a 16-bit control word (high
// byte first, one bit per item, most significant first: 0 literal, 1 copy or
// run). A copy is two bytes, big-endian v: offset v >> 4 (1..4095 back from the
// current output position) and length (v & 15) + 3; a run is four bytes: 0, the
// 16-bit big-endian length - 16, then the repeated byte.
//
// The framing cuts a byte stream into chunks of 32767 bytes, the last one
// shorter (possibly empty), and writes each as a little-endian uint16 block
// length followed by the block. The frame sequence ends after the first block
// whose input was shorter than 32767 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/data/model/UExceptions.h"

namespace varnel {

// Largest input of one block, and the room a block needs (worst-case expansion).
inline constexpr int Lzrw1KHMaxInput = 32767;
inline constexpr int Lzrw1KHBufferSize = Lzrw1KHMaxInput + 16;
// The fewest framed bytes that decode to a full block of 32767 bytes: the
// 2-byte length, the flag, a control word and eight 4-byte run items (a run
// gives at most 4111 bytes, the most any item gives for its size).
inline constexpr int Lzrw1KHMinFullFrame = 2 + 1 + 2 + 8 * 4;

inline constexpr uint8_t Lzrw1KHFlagCompressed = 0x40;
inline constexpr uint8_t Lzrw1KHFlagStored = 0x80;

// Compresses n bytes (0..32767) of source into dest, which has room for n + 16
// bytes; returns the block size (at most n + 1). Reentrant: the hash table lives
// on the caller's stack.
int Lzrw1KHCompress(const uint8_t* source, uint8_t* dest, int n);

// Decompresses a block of blockSize bytes into dest, which has room for
// capacity bytes. Returns the number of bytes produced, or -1 when the block is
// malformed: empty, an unknown flag, an item cut short, a copy reaching before
// the start of the output, or output beyond capacity. Never reads or writes out
// of bounds.
int Lzrw1KHDecompress(const uint8_t* block, uint8_t* dest, int blockSize, int capacity);

// A framed stream that cannot be decoded: truncated, foreign or corrupt.
class ECompressedData : public EReadError {
 public:
  explicit ECompressedData(const std::string& what) : EReadError(what) {}
};

// Cuts what is written into framed blocks and hands them to a sink. Finish()
// writes the final short block (the empty block 01 00 80 when the total is a
// multiple of 32767) and must be called once after the last Write.
class TFramedBlockWriter {
 public:
  using Sink = std::function<void(const uint8_t* data, size_t count)>;
  explicit TFramedBlockWriter(Sink sink);

  void Write(const void* data, size_t count);
  void Finish();

 private:
  void EmitBlock(int inputSize);

  Sink Out;
  std::vector<uint8_t> Input;   // pending input, at most 32767 bytes
  std::vector<uint8_t> Output;  // length prefix + block
  int Held = 0;
  bool Finished = false;
};

// Reads framed blocks from a source and hands out the decompressed bytes. Read
// returns fewer bytes than asked only at the end of the framed data; a
// truncated, foreign or corrupt frame raises ECompressedData.
class TFramedBlockReader {
 public:
  // Reads up to count bytes into data and returns how many it read (0 at the
  // end of the source).
  using Source = std::function<size_t(uint8_t* data, size_t count)>;
  explicit TFramedBlockReader(Source source);

  size_t Read(void* data, size_t count);
  bool AtEnd();  // true once the final block has been consumed entirely
  // The most that Read can still hand out when the source holds sourceLeft
  // more bytes: what the current block holds, 32767 bytes for each
  // Lzrw1KHMinFullFrame bytes of the source, and a last short block.
  int64_t LeftAtMost(int64_t sourceLeft) const;

 private:
  bool NextBlock();  // false after the final block

  Source In;
  std::vector<uint8_t> Block;
  std::vector<uint8_t> Decoded;
  int DecodedSize = 0;
  int DecodedPos = 0;
  bool Final = false;
};

// Whole-buffer forms of the framing.
std::vector<uint8_t> FramedCompress(std::span<const uint8_t> data);
std::vector<uint8_t> FramedDecompress(std::span<const uint8_t> framed);

}  // namespace varnel
