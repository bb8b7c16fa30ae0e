// zlib streams (RFC 1950: deflate with a 15-bit window, memory level 8, default
// strategy) over another stream, for the zlib-compressed native data file.
#pragma once

#include <memory>
#include <vector>

#include "core/data/files/UStreams.h"

namespace varnel {

// Compresses what is written to it into target, at the given level (1, the
// fastest, by default). Finish() (or the destructor, which swallows errors)
// ends the zlib stream; call Finish() to see write errors.
class TZCompressionStream : public TStream {
 public:
  explicit TZCompressionStream(TStream& target, int level = 1);
  ~TZCompressionStream() override;
  std::string_view ClassName() const override { return "TZCompressionStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Only tells the position (the number of bytes written).
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return -1; }
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> Z;
  TStream& Target;
  std::vector<uint8_t> Out;
  int64_t Written = 0;
  bool Finished = false;
};

// Decompresses a zlib stream read from source. Its size is unknown (-1); what
// is left is bounded by deflate's largest expansion (1032 to 1) of the bytes
// left in source (LeftAtMost). Data that is not a zlib stream, or one cut
// short, raises ECompressedData (an EReadError).
class TZDecompressionStream : public TStream {
 public:
  explicit TZDecompressionStream(TStream& source);
  ~TZDecompressionStream() override;
  std::string_view ClassName() const override { return "TZDecompressionStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Only tells the position (the number of bytes read).
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return -1; }
  int64_t LeftAtMost() override;
  // Once the zlib stream has ended: the bytes read from source after its end.
  int64_t UnusedInput() const;

 private:
  struct State;
  std::unique_ptr<State> Z;
  TStream& Source;
  std::vector<uint8_t> In;
  int64_t Consumed = 0;
  bool Ended = false;
};

}  // namespace varnel
