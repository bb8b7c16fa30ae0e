// Two small buffered streams of the text import and export code.
//
// TBufStreamCHAR reads a file byte by byte and line by line through a
// 65535-byte buffer. A line ends at CR LF, at a lone CR or at a lone LF (the
// break is not part of the line); the text after the last break, when there is
// any, is the last line. Eof is true once every byte of the file has been
// consumed, so a caller that tests Eof before each ReadLine gets every line.
// At the end of the file ReadChar gives 0 and ReadLine "", reading nothing.
//
// TBufferedStream writes through a 65535-byte buffer into an inner stream that
// it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/files/UStreams.h"

namespace varnel {

class TBufStreamCHAR : public TObject {
 public:
  static constexpr int32_t BufferSize = 65535;
  explicit TBufStreamCHAR(const std::string& path);
  std::string_view ClassName() const override { return "TBufStreamCHAR"; }

  char ReadChar();
  std::string ReadLine();
  bool Eof() const { return Consumed >= FileSize; }

  int64_t Size() const { return FileSize; }
  // Bytes of the file consumed so far.
  int64_t Position() const { return Consumed; }

 private:
  bool Fill();  // refills an empty buffer; false at the end of the file
  bool Peek(char& c);

  TFileStream File;
  std::vector<char> Buffer;
  int64_t FileSize = 0;
  int64_t Held = 0;      // bytes in the buffer
  int64_t At = 0;        // next byte of the buffer
  int64_t Consumed = 0;  // bytes of the file consumed
};

class TBufferedStream : public TObject {
 public:
  static constexpr int64_t BufferSize = 65535;
  // A new file stream on path (an existing file is overwritten) when the class
  // is the file stream; otherwise an instance of the class by its default
  // constructor, and path is not used.
  TBufferedStream(const TStreamClass& streamClass, const std::string& path);
  // Flushes what is held (a failure is ignored here), then frees the inner
  // stream. Callers that need to know whether the data reached the stream call
  // Flush themselves first.
  ~TBufferedStream() override;
  std::string_view ClassName() const override { return "TBufferedStream"; }

  int64_t Write(const void* bytes, int64_t count);
  void Flush();

  TStream& Inner() { return *Stream; }
  int64_t HeldBytes() const { return Held; }

 private:
  std::unique_ptr<TStream> Stream;
  std::vector<uint8_t> Buffer;
  int64_t Held = 0;
};

}  // namespace varnel
