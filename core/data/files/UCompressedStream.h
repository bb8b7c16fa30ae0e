// The block-compressed form of a stream.
//
// TCompressedStream is a file stream that can write its whole content in the
// framed LZRW1-KH blocks of the compressed native data file, fill itself from
// such a file, and do the same with the LZHUF form of a whole stream (a
// little-endian int32 size, then the LZHUF code), which no file of the system
// uses.
//
// TBlockCompressionStream and TBlockDecompressionStream are the streaming forms
// of the block framing: the first compresses what is written to it into a
// target stream, the second decompresses a source stream as it is read. The
// native data file reads and writes its block-compressed variant through them,
// without an intermediate file.
#pragma once

#include <string>

#include "core/data/files/ULzrw1KH.h"
#include "core/data/files/UStreams.h"

namespace varnel {

class TCompressedStream : public TFileStream {
 public:
  TCompressedStream(const std::string& path, TFileMode mode);
  std::string_view ClassName() const override { return "TCompressedStream"; }

  // Rewinds this stream and writes all of it to target in framed blocks.
  virtual void CompressTo(TStream& target);
  // CompressTo a memory stream, then saves it as the file.
  virtual void CompressToFile(const std::string& path);
  // Appends the decompressed content of a framed file to this stream, then
  // rewinds it. A truncated or corrupt file raises EReadError (ECompressedData).
  virtual void DecompressFromFile(const std::string& path);
  // Rewinds this stream and writes its LZHUF form to target.
  virtual void LzhCompressTo(TStream& target);
  // Loads an LZHUF file, decodes it into this stream and rewinds it.
  virtual void LzhDecompressFromFile(const std::string& path);
  // LzhCompressTo a memory stream saved as the file.
  virtual void LzhCompressToFile(const std::string& path);
};

// Compresses what is written into framed blocks on target. Finish() (or the
// destructor, which swallows errors) writes the final block; call Finish() to
// see write errors.
class TBlockCompressionStream : public TStream {
 public:
  explicit TBlockCompressionStream(TStream& target);
  ~TBlockCompressionStream() override;
  std::string_view ClassName() const override { return "TBlockCompressionStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Only tells the position (the number of bytes written).
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return -1; }
  void Finish();

 private:
  TFramedBlockWriter Writer;
  int64_t Written = 0;
};

// Decompresses framed blocks from source as it is read. Its size is unknown
// (-1): readers that check counts grow their buffers as the data arrives.
// What is left is bounded by the codec's largest expansion of the bytes left
// in source (LeftAtMost).
class TBlockDecompressionStream : public TStream {
 public:
  explicit TBlockDecompressionStream(TStream& source);
  std::string_view ClassName() const override { return "TBlockDecompressionStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Only tells the position (the number of bytes read).
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return -1; }
  int64_t LeftAtMost() override;

 private:
  TStream& Source;
  TFramedBlockReader Reader;
  int64_t Consumed = 0;
};

}  // namespace varnel
