/*
 * Moves bytes between plain and compressed streams by handing the work to a framed block writer, a
 * framed block reader and the LZH functions. The file stream's methods handle its whole content:
 * packing rewinds first and goes through memory when the result is a file, and unpacking rewinds
 * afterwards. The two adapter streams run one way and count plain bytes, which is the position
 * they report. A compressing stream must be finished before its target is complete.
 */
#include "core/data/files/UCompressedStream.h"

#include <algorithm>
#include <vector>

#include "core/data/files/ULzh.h"

namespace varnel {

// ---- TCompressedStream --------------------------------------------------------

TCompressedStream::TCompressedStream(const std::string& path, TFileMode mode) : TFileStream(path, mode) {}

void TCompressedStream::CompressTo(TStream& target) {
  SetPosition(0);
  TFramedBlockWriter writer([&target](const uint8_t* p, size_t n) { target.WriteBuffer(p, static_cast<int64_t>(n)); });
  std::vector<uint8_t> chunk(Lzrw1KHMaxInput);
  // A short read is passed on with its own length; only a result of 0 or less ends the loop.
  for (int64_t n; (n = Read(chunk.data(), Lzrw1KHMaxInput)) > 0;) writer.Write(chunk.data(), static_cast<size_t>(n));
  writer.Finish();
}

void TCompressedStream::CompressToFile(const std::string& path) {
  TMemoryStream memory;
  // Compression runs to its end in memory, so an error here comes before the target file is
  // touched.
  CompressTo(memory);
  memory.SaveToFile(path);
}

void TCompressedStream::DecompressFromFile(const std::string& path) {
  TFileStream source(path, TFileMode::fmOpenRead);
  TBlockDecompressionStream blocks(source);
  CopyFrom(blocks, -1);
  SetPosition(0);
}

void TCompressedStream::LzhCompressTo(TStream& target) {
  SetPosition(0);
  const int64_t size = Size();
  // The form stores its size as an int32, so 2147483647 bytes is the limit, tested before the
  // buffer is allocated.
  if (size > 0x7FFFFFFF) throw EWriteError("LZH : stream too large");
  std::vector<uint8_t> plain(static_cast<size_t>(size));
  ReadBuffer(plain.data(), size);
  TMemoryStream work(LzhCompress(plain));
  target.WriteBuffer(work.Memory(), work.Size());
}

void TCompressedStream::LzhDecompressFromFile(const std::string& path) {
  TMemoryStream file;
  file.LoadFromFile(path);
  const std::vector<uint8_t> plain = LzhDecompress(file.Bytes());
  WriteBuffer(plain.data(), static_cast<int64_t>(plain.size()));
  SetPosition(0);
}

void TCompressedStream::LzhCompressToFile(const std::string& path) {
  TMemoryStream memory;
  LzhCompressTo(memory);
  memory.SaveToFile(path);
}

// ---- TBlockCompressionStream --------------------------------------------------

TBlockCompressionStream::TBlockCompressionStream(TStream& target)
    : Writer([&target](const uint8_t* p, size_t n) { target.WriteBuffer(p, static_cast<int64_t>(n)); }) {}

TBlockCompressionStream::~TBlockCompressionStream() {
  try {
    // An exception leaving a destructor would terminate the program. After an explicit Finish()
    // this is a second call, which Writer has to bear.
    Writer.Finish();
  } catch (...) {
  }
}

int64_t TBlockCompressionStream::Read(void*, int64_t) { throw EReadError("Cannot read from a compression stream"); }

int64_t TBlockCompressionStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  Writer.Write(buffer, static_cast<size_t>(count));
  // Counted only once Writer has taken the bytes, so a throwing write leaves the position
  // unchanged.
  Written += count;
  return count;
}

int64_t TBlockCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset != 0 || origin != TSeekOrigin::soCurrent) throw EStreamError("Invalid stream operation");
  return Written;
}

void TBlockCompressionStream::Finish() { Writer.Finish(); }

// ---- TBlockDecompressionStream ------------------------------------------------

TBlockDecompressionStream::TBlockDecompressionStream(TStream& source)
    : Source(source),
      Reader([&source](uint8_t* p, size_t n) {
        // A negative result cast to size_t would become a huge count, so it is passed on as 0, no
        // bytes.
        return static_cast<size_t>(std::max<int64_t>(0, source.Read(p, static_cast<int64_t>(n))));
      }) {}

int64_t TBlockDecompressionStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const auto n = static_cast<int64_t>(Reader.Read(buffer, static_cast<size_t>(count)));
  Consumed += n;
  return n;
}

int64_t TBlockDecompressionStream::LeftAtMost() {
  const int64_t source = Source.LeftAtMost();
  return source < 0 ? -1 : Reader.LeftAtMost(source);
}

int64_t TBlockDecompressionStream::Write(const void*, int64_t) {
  throw EWriteError("Cannot write to a decompression stream");
}

int64_t TBlockDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset != 0 || origin != TSeekOrigin::soCurrent) throw EStreamError("Invalid stream operation");
  return Consumed;
}

}  // namespace varnel
