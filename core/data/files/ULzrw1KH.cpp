/*
 * Packs a byte block greedily into literals, copies and runs, unpacks it with every item checked
 * against both buffers, and carries streams of blocks as length-prefixed frames. The writer
 * gathers input until a block is full, compresses it and passes the frame to its sink; the reader
 * pulls one frame at a time, decodes it and serves bytes from the decoded chunk. A chunk shorter
 * than 32767 bytes is the only end mark, so Finish has to follow the last Write, or the reader
 * reports truncation.
 */
#include "core/data/files/ULzrw1KH.h"

#include <algorithm>
#include <cstring>

namespace varnel {

namespace {

constexpr int HashSize = 4096;
// The most that 12 bits hold. Offset 0 is left over, and marks a run.
constexpr int MaxOffset = 4095;
// The low 4 bits of a copy hold 0..15, hence lengths 3..18.
constexpr int MaxCopy = 18;
constexpr int MinCopy = 3;
constexpr int MinRun = 16;
// Keeps run - 16 at or below 4079 (0x0FEF): the top 4 bits of the length stay zero, and the
// decoder needs them zero to read offset 0 and recognise a run.
constexpr int MaxRun = 4095;

const char* const TruncatedText = "Compressed data file truncated";
const char* const CorruptText = "Compressed data file corrupt or not a compressed data file";

// Byte i of the source, 0 past the end: the hash of the last two positions then
// looks at bytes that are not there, whose values cannot change the output
// (no match can start there).
inline uint32_t At(const uint8_t* s, int i, int n) { return i < n ? s[i] : 0u; }

}  // namespace

// At each position a run of 16 or more wins, then the single earlier position remembered for the
// hash of the next three bytes, then a literal.
int Lzrw1KHCompress(const uint8_t* source, uint8_t* dest, int n) {
  int16_t hash[HashSize];
  std::memset(hash, 0xFF, sizeof hash);  // every entry -1

  dest[0] = Lzrw1KHFlagCompressed;
  uint16_t key = 0;
  int bits = 0;
  int control = 1;
  // Byte 0 is the flag and bytes 1..2 are kept for the first control word, filled in once its
  // group is complete.
  int y = 3;
  int x = 0;
  // Gives up as soon as the output is longer than the input. One pass adds at most 6 bytes
  // (control word and run), so y stays within n + 6 and inside dest.
  while (x < n && y <= n) {
    // Room for the next control word is taken only when another item follows, as the decoder
    // rejects a control word with nothing after it. key needs no reset: 16 shifts push the old
    // bits out.
    if (bits > 15) {
      dest[control] = static_cast<uint8_t>(key >> 8);
      dest[control + 1] = static_cast<uint8_t>(key);
      bits = 0;
      control = y;
      y += 2;
    }
    const uint8_t c = source[x];
    int run = 1;
    while (run < MaxRun && x + run < n && source[x + run] == c) ++run;
    if (run >= MinRun) {
      dest[y] = 0;
      dest[y + 1] = static_cast<uint8_t>((run - MinRun) >> 8);
      dest[y + 2] = static_cast<uint8_t>(run - MinRun);
      dest[y + 3] = c;
      y += 4;
      x += run;
      key = static_cast<uint16_t>((key << 1) + 1);
    } else {
      const uint32_t h =
          ((40543u * ((((At(source, x, n) << 4) ^ At(source, x + 1, n)) << 4) ^ At(source, x + 2, n))) >> 4) &
          0xFFF;
      const int p = hash[h];
      int m = 0;
      // The match may run on past x into the bytes being coded; the decoder's bytewise copy
      // reproduces such an overlap.
      if (p != -1 && x - p <= MaxOffset) {
        while (m < MaxCopy && x + m < n && source[x + m] == source[p + m]) ++m;
      }
      // Only positions where a literal or copy starts are entered, the newest replacing the older;
      // 32766, the highest, fits an int16_t.
      hash[h] = static_cast<int16_t>(x);
      if (m >= MinCopy) {
        // Offset 5 and length 7 give 5 * 16 + 4 = 84, bytes 00 54. The offset is at least 1, so a
        // copy cannot be taken for a run.
        const int v = (x - p) * 16 + (m - MinCopy);
        dest[y] = static_cast<uint8_t>(v >> 8);
        dest[y + 1] = static_cast<uint8_t>(v);
        y += 2;
        x += m;
        key = static_cast<uint16_t>((key << 1) + 1);
      } else {
        dest[y++] = c;
        ++x;
        key = static_cast<uint16_t>(key << 1);
      }
    }
    ++bits;
  }
  // Moves the first item of a partial group up to bit 15: three items 1, 0, 1 become 0xA000.
  key = static_cast<uint16_t>(bits >= 16 ? key : key << (16 - bits));
  dest[control] = static_cast<uint8_t>(key >> 8);
  dest[control + 1] = static_cast<uint8_t>(key);
  // Also taken when the loop stopped early with input left over, and for n below 3, where the loop
  // never starts.
  if (y > n) {
    dest[0] = Lzrw1KHFlagStored;
    if (n > 0) std::memcpy(dest + 1, source, static_cast<size_t>(n));
    return n + 1;
  }
  return y;
}

int Lzrw1KHDecompress(const uint8_t* block, uint8_t* dest, int blockSize, int capacity) {
  if (blockSize < 1) return -1;
  if (block[0] == Lzrw1KHFlagStored) {
    const int size = blockSize - 1;
    if (size > capacity) return -1;
    if (size > 0) std::memcpy(dest, block + 1, static_cast<size_t>(size));
    return size;
  }
  if (block[0] != Lzrw1KHFlagCompressed || blockSize < 3) return -1;

  unsigned control = (unsigned{block[1]} << 8) | block[2];
  int bits = 16;
  int x = 3;
  int y = 0;
  while (x < blockSize) {
    // Loaded only when another item is due, so a block may end exactly with a full group.
    if (bits == 0) {
      if (x + 2 > blockSize) return -1;
      control = (unsigned{block[x]} << 8) | block[x + 1];
      x += 2;
      bits = 16;
      if (x >= blockSize) return -1;  // a control word with no item after it
    }
    if ((control & 0x8000) == 0) {
      if (y >= capacity) return -1;
      dest[y++] = block[x++];
    } else {
      if (x + 2 > blockSize) return -1;
      const int offset = (int{block[x]} << 4) | (block[x + 1] >> 4);
      // Here the upper half of the second byte is zero too, which limits a run to 4095 + 16 = 4111
      // bytes.
      if (offset == 0) {
        if (x + 4 > blockSize) return -1;
        const int length = ((int{block[x + 1]} << 8) | block[x + 2]) + MinRun;
        if (length > capacity - y) return -1;
        std::memset(dest + y, block[x + 3], static_cast<size_t>(length));
        y += length;
        x += 4;
      } else {
        const int length = (block[x + 1] & 15) + MinCopy;
        // An offset beyond y would reach before the start of dest.
        if (offset > y || length > capacity - y) return -1;
        const uint8_t* from = dest + y - offset;
        // overlapping copies repeat the pattern: byte by byte
        for (int i = 0; i < length; ++i) dest[y + i] = from[i];
        y += length;
        x += 2;
      }
    }
    // Bits shifted above bit 15 stay in the unsigned value, but only bit 15 is tested.
    control <<= 1;
    --bits;
  }
  return y;
}

// ---------------------------------------------------------------- framing

TFramedBlockWriter::TFramedBlockWriter(Sink sink)
    : Out(std::move(sink)), Input(Lzrw1KHMaxInput), Output(2 + Lzrw1KHBufferSize) {}

void TFramedBlockWriter::Write(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (count > 0) {
    // At least 1, because a full buffer is emitted at once and Held is back to 0 before the next
    // pass.
    const size_t take = std::min(count, static_cast<size_t>(Lzrw1KHMaxInput - Held));
    std::memcpy(Input.data() + Held, p, take);
    Held += static_cast<int>(take);
    p += take;
    count -= take;
    if (Held == Lzrw1KHMaxInput) EmitBlock(Held);
  }
}

void TFramedBlockWriter::Finish() {
  if (Finished) return;
  Finished = true;
  EmitBlock(Held);  // shorter than a full block, possibly empty: ends the frames
}

// Compresses behind two reserved bytes so that prefix and block reach the sink in one call. The
// size is at most 32768 and fits the 16-bit prefix. Output is reused by the next block, so the
// sink must consume the bytes during the call.
void TFramedBlockWriter::EmitBlock(int inputSize) {
  const int size = Lzrw1KHCompress(Input.data(), Output.data() + 2, inputSize);
  Output[0] = static_cast<uint8_t>(size);
  Output[1] = static_cast<uint8_t>(size >> 8);
  Held = 0;
  Out(Output.data(), static_cast<size_t>(size) + 2);
}

TFramedBlockReader::TFramedBlockReader(Source source)
    : In(std::move(source)), Block(Lzrw1KHBufferSize), Decoded(Lzrw1KHMaxInput) {}

namespace {
// Fills count bytes from the source; false when it ends first.
bool ReadFully(const TFramedBlockReader::Source& in, uint8_t* data, size_t count) {
  while (count > 0) {
    // A short count is not the end; only 0 is.
    const size_t got = in(data, count);
    if (got == 0) return false;
    data += got;
    count -= got;
  }
  return true;
}
}  // namespace

bool TFramedBlockReader::NextBlock() {
  if (Final) return false;
  uint8_t prefix[2];
  // Even a source that ends cleanly between two frames is truncated, since no short block has been
  // seen yet.
  if (!ReadFully(In, prefix, 2)) throw ECompressedData(TruncatedText);
  const int size = prefix[0] | (prefix[1] << 8);
  // a block holds at least its flag and at most the 32767 input bytes stored
  if (size < 1 || size > Lzrw1KHMaxInput + 1) throw ECompressedData(CorruptText);
  if (!ReadFully(In, Block.data(), static_cast<size_t>(size))) throw ECompressedData(TruncatedText);
  const int produced = Lzrw1KHDecompress(Block.data(), Decoded.data(), size, Lzrw1KHMaxInput);
  if (produced < 0) throw ECompressedData(CorruptText);
  DecodedSize = produced;
  DecodedPos = 0;
  Final = produced < Lzrw1KHMaxInput;
  return true;
}

size_t TFramedBlockReader::Read(void* data, size_t count) {
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < count) {
    if (DecodedPos == DecodedSize) {
      if (!NextBlock()) break;
      // Checks again instead of copying, as the new block may be empty.
      continue;
    }
    const size_t take = std::min(count - done, static_cast<size_t>(DecodedSize - DecodedPos));
    std::memcpy(p + done, Decoded.data() + DecodedPos, take);
    DecodedPos += static_cast<int>(take);
    done += take;
  }
  return done;
}

// May read and decode the next frame to find out. An empty final block takes a second pass, in
// which NextBlock returns false.
bool TFramedBlockReader::AtEnd() {
  while (DecodedPos == DecodedSize) {
    if (!NextBlock()) return true;
  }
  return false;
}

int64_t TFramedBlockReader::LeftAtMost(int64_t sourceLeft) const {
  const int64_t held = DecodedSize - DecodedPos;
  if (Final) return held;
  // The extra block covers the division's remainder: 100 source bytes give 100 / 37 + 1 = 3
  // blocks, 98301 bytes on top of those held. A negative sourceLeft counts as 0.
  return held + (std::max<int64_t>(sourceLeft, 0) / Lzrw1KHMinFullFrame + 1) * Lzrw1KHMaxInput;
}

std::vector<uint8_t> FramedCompress(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  TFramedBlockWriter writer([&out](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
  writer.Write(data.data(), data.size());
  writer.Finish();
  return out;
}

// Bytes after the final frame are ignored, while empty input raises ECompressedData because even
// empty data has a frame.
std::vector<uint8_t> FramedDecompress(std::span<const uint8_t> framed) {
  size_t pos = 0;
  TFramedBlockReader reader([&](uint8_t* p, size_t n) {
    const size_t take = std::min(n, framed.size() - pos);
    if (take > 0) std::memcpy(p, framed.data() + pos, take);
    pos += take;
    return take;
  });
  std::vector<uint8_t> out;
  uint8_t chunk[Lzrw1KHMaxInput];
  for (;;) {
    const size_t got = reader.Read(chunk, sizeof chunk);
    out.insert(out.end(), chunk, chunk + got);
    // A short read means the end; data that fills the last chunk exactly takes one more read,
    // which returns 0.
    if (got < sizeof chunk) break;
  }
  return out;
}

}  // namespace varnel
