/*
 * Buffers file input and output for text import and export. ReadChar and ReadLine take their bytes
 * through Peek, which has Fill reload the buffer once At has caught up with Held; Consumed counts
 * the bytes handed out and decides Eof. In the other direction Write gathers small blocks and
 * Flush passes them to the inner stream in the order they came.
 */
#include "core/data/files/UBufStream.h"

#include <cstring>

namespace varnel {

// ---- TBufStreamCHAR -------------------------------------------------------------

TBufStreamCHAR::TBufStreamCHAR(const std::string& path)
    : File(path, TFileMode::fmOpenRead), Buffer(BufferSize) {
  FileSize = File.Size();
  Fill();
}

bool TBufStreamCHAR::Fill() {
  if (At < Held) return true;
  At = Held = 0;
  int64_t remaining = FileSize - File.Position();
  if (remaining <= 0) return false;
  int64_t n = File.Read(Buffer.data(), std::min<int64_t>(BufferSize, remaining));
  if (n <= 0) return false;  // the file shrank under us: treat as its end
  Held = n;
  return true;
}

bool TBufStreamCHAR::Peek(char& c) {
  if (!Fill()) return false;
  c = Buffer[At];
  return true;
}

char TBufStreamCHAR::ReadChar() {
  char c;
  if (!Peek(c)) return 0;
  ++At;
  ++Consumed;
  return c;
}

std::string TBufStreamCHAR::ReadLine() {
  std::string line;
  char c;
  while (Peek(c)) {
    ++At;
    ++Consumed;
    if (c == '\n') break;
    if (c == '\r') {
      // Peek may refill the buffer here, so a CR LF pair split between two buffers still counts as
      // one break.
      if (Peek(c) && c == '\n') {  // CR LF is one break; after a lone CR the next byte stays
        ++At;
        ++Consumed;
      }
      break;
    }
    line += c;
  }
  return line;
}

// ---- TBufferedStream ---------------------------------------------------------------

TBufferedStream::TBufferedStream(const TStreamClass& streamClass, const std::string& path) : Buffer(BufferSize) {
  if (streamClass.Name == FileStreamClass.Name || !streamClass.CreateDefault)
    Stream = std::make_unique<TFileStream>(path, TFileMode::fmCreate);
  else
    Stream = streamClass.CreateDefault();
}

TBufferedStream::~TBufferedStream() {
  try {
    Flush();
  } catch (...) {
  }
}

int64_t TBufferedStream::Write(const void* bytes, int64_t count) {
  if (count <= 0) return 0;
  if (count <= BufferSize) {
    // With 65000 bytes held, 600 more would make 65600, over 65535, so the held bytes go out
    // first.
    if (count + Held > BufferSize) Flush();
    std::memcpy(Buffer.data() + Held, bytes, static_cast<size_t>(count));
    Held += count;
  } else {
    Flush();
    Stream->WriteBuffer(bytes, count);
  }
  return count;
}

void TBufferedStream::Flush() {
  if (Held == 0) return;
  int64_t n = Held;
  // Cleared before the write, so that after a failed write the destructor's Flush does not send
  // the same bytes again.
  Held = 0;
  Stream->WriteBuffer(Buffer.data(), n);
}

}  // namespace varnel
