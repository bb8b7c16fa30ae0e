// Byte streams: the abstract TStream, a memory stream and a file stream, and
// the little-endian field helpers of the system's binary forms (int32, float32,
// length-prefixed single-byte strings, fixed-width string fields).
//
// Reading never goes past the data: a short read raises EReadError, and a
// count read from a stream is checked against what the stream can still hold
// before anything is allocated for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/model/UExceptions.h"
#include "core/data/model/UObject.h"

namespace varnel {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  std::string_view ClassName() const override { return "TStream"; }

  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position and returns the new one. A stream that cannot move
  // still answers Seek(0, soCurrent) with its position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  // Size in bytes, -1 when the stream cannot tell (a decompression stream).
  virtual int64_t Size();
  virtual void SetSize(int64_t size);

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  // Bytes left to read, -1 when unknown.
  int64_t Remaining();
  // At most how many bytes are left to read, -1 when the stream cannot tell:
  // Remaining() for a stream that knows its size; a decompression stream
  // bounds it by the most that the rest of its source can expand to, so that
  // a count read from a compressed file is checked against what the file can
  // hold too.
  virtual int64_t LeftAtMost() { return Remaining(); }

  // Read exactly count bytes, or raise EReadError.
  void ReadBuffer(void* buffer, int64_t count);
  // Write exactly count bytes, or raise EWriteError.
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes of source from its position; count 0 copies the whole
  // of source from its start. Returns the number of bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream over a growable block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : Data(std::move(bytes)) {}
  std::string_view ClassName() const override { return "TMemoryStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(Data.size()); }
  void SetSize(int64_t size) override;

  const uint8_t* Memory() const { return Data.data(); }
  const std::vector<uint8_t>& Bytes() const { return Data; }
  void Clear();
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 private:
  std::vector<uint8_t> Data;
  int64_t Pos = 0;
};

enum class TFileMode {
  fmOpenRead,       // an existing file, read only
  fmOpenReadWrite,  // an existing file, read and write
  fmCreate,         // a new file (an existing one is emptied), read and write
};

// A stream on a file. Failing to open raises EFOpenError, failing to create
// EFCreateError, a failing read or write (a device error, a full disk)
// EInOutError, each with the path and the system's reason. A file opened
// for reading must be a regular file: a folder, a pipe or a device is refused
// at once (EFOpenError saying which), without waiting for a pipe's writer.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& path, TFileMode mode);
  ~TFileStream() override;
  std::string_view ClassName() const override { return "TFileStream"; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;
  void SetSize(int64_t size) override;

  const std::string& FileName() const { return Path; }
  // The name its read and write errors give the file (the path by default):
  // the temporary file of a safe save names its target.
  void NameInMessages(std::string name) { Shown = std::move(name); }

  // Reads exactly count bytes from the offset, without moving the position,
  // or raises EReadError; threads may read at once.
  void ReadBufferAt(void* buffer, int64_t count, int64_t offset) const;
  // count little-endian float32 values from the offset into dest, the same.
  void ReadFloat32ArrayAt(float* dest, int64_t count, int64_t offset) const;
  // Tells the system that the file will be read from start to end.
  void AdviseSequential() const;

 private:
  std::string Path;
  std::string Shown;
  int Fd = -1;
};

// A class reference for streams: the class name and how to make an instance
// by its default constructor (nullptr for the file stream, which needs a path).
struct TStreamClass {
  std::string_view Name;
  std::unique_ptr<TStream> (*CreateDefault)();
};
extern const TStreamClass MemoryStreamClass;  // "TMemoryStream"
extern const TStreamClass FileStreamClass;    // "TFileStream"

// Raises EReadError when the stream is known to hold fewer than count bytes
// from its position, or cannot hold as many (LeftAtMost), or count is
// negative.
void CheckAvailable(TStream& stream, int64_t count);

// Little-endian fields.
uint8_t ReadUInt8(TStream& stream);
int32_t ReadInt32(TStream& stream);
float ReadFloat32(TStream& stream);
void WriteUInt8(TStream& stream, uint8_t value);
void WriteInt32(TStream& stream, int32_t value);
void WriteFloat32(TStream& stream, float value);

// count float32 values into dest[0..count-1].
void ReadFloat32Array(TStream& stream, float* dest, int64_t count);
void WriteFloat32Array(TStream& stream, const float* source, int64_t count);
// Appends count float32 values to values. When the stream's size is unknown
// the vector grows chunk by chunk as the data arrives, so a corrupt count
// never allocates more than the data holds.
void AppendFloat32Array(TStream& stream, std::vector<float>& values, int64_t count);
// count bytes, checked against the stream before allocating.
std::string ReadBytes(TStream& stream, int64_t count);

// Short strings: a length byte and that many single-byte characters. The raw
// forms move bytes; the Text forms convert between UTF-8 in memory and
// Windows-1252 in the stream and cut to maxChars characters.
std::string ReadShortString(TStream& stream);
void WriteShortString(TStream& stream, std::string_view raw);  // at most 255 bytes written
// Fixed-width field of width bytes: length byte (0..width-1), the characters,
// then filler. A length byte beyond the field raises EReadError.
std::string ReadFixedShortString(TStream& stream, int width);
void WriteFixedShortString(TStream& stream, std::string_view raw, int width);  // zero filler

// UTF-8 text cut to maxChars characters and converted to Windows-1252.
std::string EncodeShortText(std::string_view utf8, std::size_t maxChars);
std::string ReadShortText(TStream& stream);
void WriteShortText(TStream& stream, std::string_view utf8, std::size_t maxChars = 255);
std::string ReadFixedShortText(TStream& stream, int width);
void WriteFixedShortText(TStream& stream, std::string_view utf8, int width);

// Width of the fixed fields of the native forms: a name or label (length byte
// and 25 characters) and a description (length byte and 255 characters).
inline constexpr int kNameFieldWidth = 26;
inline constexpr int kNameMaxChars = 25;
inline constexpr int kDescriptionFieldWidth = 256;
inline constexpr int kDescriptionMaxChars = 255;

}  // namespace varnel
