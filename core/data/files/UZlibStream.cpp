/*
 * Packs and unpacks zlib data through a fixed 64 KB buffer, so memory use does not grow with the
 * data. When writing, each Write runs deflate and passes what it gives to the target, and Finish
 * drains the rest and closes the zlib stream. When reading, Read refills the buffer from the
 * source and inflates straight into the caller's memory until the count is met or the stream ends.
 * Both directions keep a byte count, which Seek reports, and hold the other stream by reference,
 * so it must outlive them.
 */
#include "core/data/files/UZlibStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

#include "core/data/files/ULzrw1KH.h"

namespace varnel {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;

// zlib leaves msg null for some errors; the numeric code then stands in for it.
std::string ZlibReason(const z_stream& z, int code) {
  return z.msg ? z.msg : std::to_string(code);
}

// zlib counts in unsigned int: feed it at most this much at a time.
constexpr int64_t kMaxStep = std::numeric_limits<uInt>::max() / 2;

}  // namespace

struct TZCompressionStream::State {
  z_stream Stream{};
};

struct TZDecompressionStream::State {
  z_stream Stream{};
};

// ---- TZCompressionStream --------------------------------------------------------

TZCompressionStream::TZCompressionStream(TStream& target, int level)
    : Z(std::make_unique<State>()), Target(target), Out(kBufferSize) {
  const int rc = deflateInit2(&Z->Stream, level, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) throw EWriteError("zlib: cannot start compression (" + ZlibReason(Z->Stream, rc) + ")");
}

// The target must still be alive here, since Finish writes the last bytes to it; deflateEnd then
// frees zlib's memory whether or not that worked.
TZCompressionStream::~TZCompressionStream() {
  try {
    Finish();
  } catch (...) {
  }
  deflateEnd(&Z->Stream);
}

int64_t TZCompressionStream::Read(void*, int64_t) { throw EReadError("Cannot read from a compression stream"); }

int64_t TZCompressionStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  if (Finished) throw EWriteError();
  z_stream& z = Z->Stream;
  const auto* p = static_cast<const uint8_t*>(buffer);
  for (int64_t left = count; left > 0;) {
    const int64_t step = std::min(left, kMaxStep);
    z.next_in = const_cast<Bytef*>(p);
    z.avail_in = static_cast<uInt>(step);
    // One step of input may fill Out several times, so it is emptied to the target after each
    // call. deflate may also take input and give nothing yet, which writes 0 bytes.
    while (z.avail_in > 0) {
      z.next_out = Out.data();
      z.avail_out = static_cast<uInt>(Out.size());
      const int rc = deflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_BUF_ERROR) throw EWriteError("zlib: " + ZlibReason(z, rc));
      Target.WriteBuffer(Out.data(), static_cast<int64_t>(Out.size() - z.avail_out));
    }
    p += step;
    left -= step;
  }
  Written += count;
  return count;
}

void TZCompressionStream::Finish() {
  if (Finished) return;
  // Set before the loop, so that after a failed Finish the destructor does not try again and Write
  // refuses more data.
  Finished = true;
  z_stream& z = Z->Stream;
  z.next_in = nullptr;
  z.avail_in = 0;
  for (;;) {
    z.next_out = Out.data();
    z.avail_out = static_cast<uInt>(Out.size());
    const int rc = deflate(&z, Z_FINISH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw EWriteError("zlib: " + ZlibReason(z, rc));
    Target.WriteBuffer(Out.data(), static_cast<int64_t>(Out.size() - z.avail_out));
    // Z_OK here means that output is still pending, so another round with an empty buffer is
    // needed.
    if (rc == Z_STREAM_END) break;
  }
}

int64_t TZCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset != 0 || origin != TSeekOrigin::soCurrent) throw EStreamError("Invalid stream operation");
  return Written;
}

// ---- TZDecompressionStream ------------------------------------------------------

TZDecompressionStream::TZDecompressionStream(TStream& source)
    : Z(std::make_unique<State>()), Source(source), In(kBufferSize) {
  const int rc = inflateInit2(&Z->Stream, kWindowBits);
  if (rc != Z_OK) throw EReadError("zlib: cannot start decompression (" + ZlibReason(Z->Stream, rc) + ")");
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&Z->Stream); }

int64_t TZDecompressionStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || Ended) return 0;
  z_stream& z = Z->Stream;
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count && !Ended) {
    // Refilled only when used up: input left from the last call is still pointed to by next_in and
    // would be lost.
    if (z.avail_in == 0) {
      const int64_t got = Source.Read(In.data(), static_cast<int64_t>(In.size()));
      if (got <= 0) throw ECompressedData("Compressed data file truncated");
      z.next_in = In.data();
      z.avail_in = static_cast<uInt>(got);
    }
    const int64_t step = std::min(count - done, kMaxStep);
    z.next_out = p + done;
    z.avail_out = static_cast<uInt>(step);
    const int rc = inflate(&z, Z_NO_FLUSH);
    // avail_out is what inflate left unfilled: a step of 100 with 30 left adds 70.
    done += step - z.avail_out;
    if (rc == Z_STREAM_END) {
      Ended = true;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      throw ECompressedData("Compressed data file corrupt or not a compressed data file (zlib: " +
                            ZlibReason(z, rc) + ")");
    }
  }
  Consumed += done;
  return done;
}

int64_t TZDecompressionStream::LeftAtMost() {
  if (Ended) return 0;
  const int64_t source = Source.LeftAtMost();
  if (source < 0) return -1;
  // deflate gives at most 258 bytes for 2 bits of its input, 1032 bytes a
  // byte; inflate may still hold the rest of a match and a few bytes of
  // input in its bit buffer
  constexpr int64_t kMaxRatio = 1032, kHeld = 1 << 16;
  // With 10 bytes left in the source and 2 in the buffer the bound is 12 * 1032 + 65536 = 77920
  // bytes.
  return (source + static_cast<int64_t>(Z->Stream.avail_in)) * kMaxRatio + kHeld;
}

int64_t TZDecompressionStream::UnusedInput() const { return Ended ? static_cast<int64_t>(Z->Stream.avail_in) : 0; }

int64_t TZDecompressionStream::Write(const void*, int64_t) {
  throw EWriteError("Cannot write to a decompression stream");
}

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset != 0 || origin != TSeekOrigin::soCurrent) throw EStreamError("Invalid stream operation");
  return Consumed;
}

}  // namespace varnel
