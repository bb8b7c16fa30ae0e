/*
 * Moves bytes between the program and memory or files, and reads and writes the basic fields of
 * the binary formats on top of that. A stream supplies Read, Write and Seek, which may transfer
 * less than asked; ReadBuffer and WriteBuffer repeat them until the count is met or throw, and the
 * field helpers are built on these two. Most calls share the stream's current position, so fields
 * must be read in the order they were written; the reads at a given offset leave it alone. Helpers
 * that take a count from the data compare it with what the stream can still hold before they
 * allocate.
 */
#include "core/data/files/UStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/System.h"

namespace varnel {

namespace {

constexpr int64_t kCopyChunk = 65536;
// Values read per step from a stream whose size is unknown.
constexpr int64_t kFloatChunk = 1 << 18;

// Reads errno, so it has to be called before another system call can change it.
std::string SystemReason() { return std::strerror(errno); }

}  // namespace

// ---- TStream ----------------------------------------------------------------

int64_t TStream::Size() {
  // Finds the end by seeking there, then returns to the old position so that the caller's next
  // read is not disturbed.
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

// -1 means that the size is unknown; ReadBytes and AppendFloat32Array then read in steps. A
// position beyond the end counts as 0 left.
int64_t TStream::Remaining() {
  int64_t size = Size();
  if (size < 0) return -1;
  return std::max<int64_t>(0, size - Position());
}

// On a failure the buffer may be partly filled and the position has moved on. A count of 0
// succeeds without a read.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0) throw EReadError();
  auto* p = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    int64_t n = Read(p, count);
    if (n <= 0) throw EReadError();
    p += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0) throw EWriteError();
  auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    int64_t n = Write(p, count);
    // A write that takes nothing counts as a failure, otherwise the loop would never end.
    if (n <= 0) throw EWriteError();
    p += n;
    count -= n;
  }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of 0 means the whole source from its start, not an empty copy, and moves the source's
  // position.
  bool whole = count == 0;
  if (whole) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<uint8_t> buf(kCopyChunk);
  int64_t copied = 0;
  if (count < 0) {  // whole source of unknown size: up to its end
    for (int64_t n; (n = source.Read(buf.data(), kCopyChunk)) > 0; copied += n) WriteBuffer(buf.data(), n);
    return copied;
  }
  while (copied < count) {
    // 150000 bytes go as 65536, 65536 and 18928. If the source ends early, ReadBuffer throws and
    // the chunks already written stay in the target.
    int64_t n = std::min(kCopyChunk, count - copied);
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    copied += n;
  }
  return copied;
}

// ---- TMemoryStream ------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  int64_t size = Size();
  // Seek lets the position lie beyond the end; a read from there returns 0 instead of forming a
  // negative length.
  if (count <= 0 || Pos >= size) return 0;
  int64_t n = std::min(count, size - Pos);
  std::memcpy(buffer, Data.data() + Pos, static_cast<size_t>(n));
  Pos += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Writing inside the data overwrites it and only the part past the end enlarges it: with 4 bytes
  // held and Pos 10, writing 2 bytes gives a size of 12.
  if (Pos + count > Size()) Data.resize(static_cast<size_t>(Pos + count));
  std::memcpy(Data.data() + Pos, buffer, static_cast<size_t>(count));
  Pos += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? Pos : Size();
  int64_t target = base + offset;
  // Thrown before Pos changes, so a refused seek leaves the position as it was. There is no upper
  // bound.
  if (target < 0) throw EStreamError("Invalid stream position");
  Pos = target;
  return Pos;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size");
  Data.resize(static_cast<size_t>(size));
  // Shrinking pulls the position back to the new end; growing leaves it in place.
  Pos = std::min(Pos, size);
}

void TMemoryStream::Clear() {
  Data.clear();
  // clear() alone keeps the allocation; this asks for the memory to be given back.
  Data.shrink_to_fit();
  Pos = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  // Opened before Clear, so a file that cannot be opened leaves the present contents untouched.
  // After a successful load Pos is 0, ready for reading.
  TFileStream file(path, TFileMode::fmOpenRead);
  Clear();
  int64_t size = file.Size();
  Data.resize(static_cast<size_t>(size));
  file.ReadBuffer(Data.data(), size);
}

void TMemoryStream::SaveToFile(const std::string& path) const {
  try {
    // Writes all the data whatever Pos is. A platform error leaves as EFCreateError, the type that
    // a TFileStream throws when it cannot create its file.
    platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(Data.data()), Data.size()));
  } catch (const std::runtime_error& e) {
    throw EFCreateError(e.what());  // names the file and the reason
  }
}

const TStreamClass MemoryStreamClass{"TMemoryStream", [] { return std::unique_ptr<TStream>(new TMemoryStream); }};
// There is no factory here because a TFileStream needs a path and a mode; callers have to test for
// null.
const TStreamClass FileStreamClass{"TFileStream", nullptr};

// ---- TFileStream --------------------------------------------------------------

TFileStream::TFileStream(const std::string& path, TFileMode mode) : Path(path) {
  // Both modes that open an existing file go on to the check of its kind, and the non-blocking
  // flag they open with is cleared at the end, so that later reads and writes behave normally.
  switch (mode) {
    case TFileMode::fmOpenRead:
      // without waiting: opening a pipe for reading waits for a writer
      Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      break;
    case TFileMode::fmOpenReadWrite:
      Fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
      break;
    case TFileMode::fmCreate:
      // Creates the file or empties an existing one; the descriptor can also read, so the content
      // can be read back through the same stream.
      Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (Fd < 0) throw EFCreateError("Cannot create file \"" + path + "\". " + SystemReason());
      return;
  }
  if (Fd < 0) throw EFOpenError("Cannot open file \"" + path + "\". " + SystemReason());
  // Only a regular file is read: a folder, a pipe or a device (a terminal,
  // /dev/zero, /dev/urandom) has no size to check counts against and may
  // never end.
  struct stat st{};
  const char* refused = nullptr;
  if (::fstat(Fd, &st) != 0)
    refused = "Its kind cannot be told";
  else if (S_ISDIR(st.st_mode))
    refused = "It is a folder, not a file";
  else if (!S_ISREG(st.st_mode))
    refused = S_ISFIFO(st.st_mode)                          ? "It is a pipe, not a regular file"
              : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "It is a device, not a regular file"
                                                             : "It is not a regular file";
  // The destructor does not run for an object whose constructor throws, so the descriptor must be
  // closed here.
  if (refused) {
    ::close(Fd);
    Fd = -1;
    throw EFOpenError("Cannot open file \"" + path + "\". " + refused);
  }
  ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
}

TFileStream::~TFileStream() {
  if (Fd >= 0) ::close(Fd);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  for (;;) {
    // One call asks for at most 1 GiB and may return less, 0 at the end of the file; ReadBuffer
    // does the repeating. A call interrupted by a signal is tried again.
    ssize_t n = ::read(Fd, buffer, static_cast<size_t>(std::min<int64_t>(count, 1 << 30)));
    if (n >= 0) return n;
    if (errno != EINTR) throw EInOutError("Read error on \"" + (Shown.empty() ? Path : Shown) + "\". " + SystemReason());
  }
}

// pread takes its own offset and leaves the descriptor's position alone, so several threads can
// read different parts through one stream, each into its own buffer.
void TFileStream::ReadBufferAt(void* buffer, int64_t count, int64_t offset) const {
  if (count < 0 || offset < 0) throw EReadError();
  auto* at = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const auto step = static_cast<size_t>(std::min<int64_t>(count, 1 << 30));
    const ssize_t n = ::pread(Fd, at, step, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("Read error on \"" + Path + "\". " + SystemReason());
    // The file ended before count bytes were read, for example because it was shortened after its
    // size was checked.
    if (n == 0) throw EReadError();
    at += n;
    offset += n;
    count -= n;
  }
}

// Length 0 covers the file to its end. The result is ignored because the advice affects only
// speed.
void TFileStream::AdviseSequential() const { ::posix_fadvise(Fd, 0, 0, POSIX_FADV_SEQUENTIAL); }

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  for (;;) {
    ssize_t n = ::write(Fd, buffer, static_cast<size_t>(std::min<int64_t>(count, 1 << 30)));
    if (n >= 0) return n;
    // Shown, when set, stands in the message in place of Path, the name that was really opened.
    if (errno != EINTR) throw EInOutError("Write error on \"" + (Shown.empty() ? Path : Shown) + "\". " + SystemReason());
  }
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(Fd, static_cast<off_t>(offset), whence);
  if (r < 0) throw EStreamError("Invalid stream position");
  return r;
}

// Asks the system instead of seeking, so the position does not move. On failure -1 goes on to
// Remaining as an unknown size.
int64_t TFileStream::Size() {
  struct stat st{};
  if (::fstat(Fd, &st) != 0) return -1;
  return st.st_size;
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(Fd, static_cast<off_t>(size)) != 0) throw EWriteError();
  // ftruncate leaves the position where it was; beyond the new end, the next write would leave a
  // gap of zeros.
  if (Position() > size) SetPosition(size);
}

// ---- field helpers ------------------------------------------------------------

void CheckAvailable(TStream& stream, int64_t count) {
  if (count < 0) throw EReadError();
  int64_t remaining = stream.LeftAtMost();
  // A negative bound means that none is known: the check passes and a shortage shows up in the
  // read itself.
  if (remaining >= 0 && remaining < count) throw EReadError();
}

uint8_t ReadUInt8(TStream& stream) {
  uint8_t b;
  stream.ReadBuffer(&b, 1);
  return b;
}

int32_t ReadInt32(TStream& stream) {
  uint8_t b[4];
  stream.ReadBuffer(b, 4);
  // Put together byte by byte, so the host's byte order does not matter: 2C 01 00 00 gives 300.
  // The unsigned casts keep the top byte's shift out of the sign bit.
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

float ReadFloat32(TStream& stream) { return std::bit_cast<float>(ReadInt32(stream)); }

void WriteUInt8(TStream& stream, uint8_t value) { stream.WriteBuffer(&value, 1); }

void WriteInt32(TStream& stream, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  stream.WriteBuffer(b, 4);
}

void WriteFloat32(TStream& stream, float value) { WriteInt32(stream, std::bit_cast<int32_t>(value)); }

namespace {
void SwapFloats(float* values, int64_t count) {
  // The file order is little-endian, so on such a host this does nothing.
  if constexpr (std::endian::native == std::endian::big) {
    for (int64_t i = 0; i < count; ++i) {
      auto u = std::bit_cast<uint32_t>(values[i]);
      values[i] = std::bit_cast<float>(__builtin_bswap32(u));
    }
  }
}
}  // namespace

void ReadFloat32Array(TStream& stream, float* dest, int64_t count) {
  CheckAvailable(stream, count * 4);
  stream.ReadBuffer(dest, count * 4);
  SwapFloats(dest, count);
}

void TFileStream::ReadFloat32ArrayAt(float* dest, int64_t count, int64_t offset) const {
  // The upper bound keeps count * 4 from overflowing before it is used as a byte count.
  if (count < 0 || count > INT64_MAX / 4) throw EReadError();
  ReadBufferAt(dest, count * 4, offset);
  SwapFloats(dest, count);
}

void WriteFloat32Array(TStream& stream, const float* source, int64_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    stream.WriteBuffer(source, count * 4);
  } else {
    // The source is const and cannot be swapped in place, so a big-endian host writes value by
    // value.
    for (int64_t i = 0; i < count; ++i) WriteFloat32(stream, source[i]);
  }
}

void AppendFloat32Array(TStream& stream, std::vector<float>& values, int64_t count) {
  if (count < 0) throw EReadError();
  CheckAvailable(stream, count * 4);
  // With an unknown size the count cannot be checked, so memory grows only as data really arrives:
  // 600000 values come as 262144, 262144 and 75712.
  int64_t step = stream.Remaining() >= 0 ? count : kFloatChunk;
  if (step == count) {
    // the whole array at once: untouched memory, which huge pages fill faster
    values.reserve(values.size() + static_cast<size_t>(count));
    // Has to stand between reserve, which fixes the address, and resize, which first touches the
    // pages.
    platform::AdviseHugePages(values.data() + values.size(), static_cast<size_t>(count) * sizeof(float));
  }
  for (int64_t done = 0; done < count;) {
    int64_t n = std::min(step, count - done);
    size_t at = values.size();
    values.resize(at + static_cast<size_t>(n));
    ReadFloat32Array(stream, values.data() + at, n);
    done += n;
  }
}

std::string ReadBytes(TStream& stream, int64_t count) {
  CheckAvailable(stream, count);
  std::string out;
  // An unknown size means steps of 64 KiB, so that a false count fails at the end of the data and
  // not in one huge allocation.
  int64_t step = stream.Remaining() >= 0 ? count : kCopyChunk;
  for (int64_t done = 0; done < count;) {
    int64_t n = std::min(step, count - done);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    stream.ReadBuffer(out.data() + at, n);
    done += n;
  }
  return out;
}

std::string ReadShortString(TStream& stream) {
  uint8_t len = ReadUInt8(stream);
  // No check of the count is needed before this allocation, since one length byte allows at most
  // 255.
  std::string out(len, '\0');
  stream.ReadBuffer(out.data(), len);
  return out;
}

void WriteShortString(TStream& stream, std::string_view raw) {
  // Longer texts are cut to 255 bytes, the most that the length byte can tell.
  auto len = static_cast<uint8_t>(std::min<size_t>(raw.size(), 255));
  uint8_t buf[256];
  buf[0] = len;
  std::memcpy(buf + 1, raw.data(), len);
  stream.WriteBuffer(buf, len + 1);
}

std::string ReadFixedShortString(TStream& stream, int width) {
  std::array<uint8_t, 256> buf{};
  if (width < 1 || width > 256) throw EReadError();
  stream.ReadBuffer(buf.data(), width);
  // The width includes the length byte, so a field of width 11 holds up to 10 bytes of text and a
  // stored length of 11 is an error. The whole width is consumed, whatever the length.
  if (buf[0] > width - 1) throw EReadError();
  return std::string(reinterpret_cast<const char*>(buf.data() + 1), buf[0]);
}

void WriteFixedShortString(TStream& stream, std::string_view raw, int width) {
  // Zeroed so that the bytes behind a short text are written as zeros and not as leftover memory.
  std::array<uint8_t, 256> buf{};
  if (width < 1 || width > 256) throw EWriteError();
  size_t len = std::min<size_t>(raw.size(), width - 1);
  buf[0] = static_cast<uint8_t>(len);
  std::memcpy(buf.data() + 1, raw.data(), len);
  stream.WriteBuffer(buf.data(), width);
}

std::string EncodeShortText(std::string_view utf8, std::size_t maxChars) {
  // Cut while still UTF-8, so that the limit counts characters; in Windows-1252 each of them then
  // takes one byte.
  return platform::Utf8ToCp1252(platform::Utf8Cut(utf8, maxChars));
}

std::string ReadShortText(TStream& stream) { return platform::Cp1252ToUtf8(ReadShortString(stream)); }

void WriteShortText(TStream& stream, std::string_view utf8, std::size_t maxChars) {
  WriteShortString(stream, EncodeShortText(utf8, std::min<std::size_t>(maxChars, 255)));
}

std::string ReadFixedShortText(TStream& stream, int width) {
  return platform::Cp1252ToUtf8(ReadFixedShortString(stream, width));
}

void WriteFixedShortText(TStream& stream, std::string_view utf8, int width) {
  // The lower bound of 0 keeps a width below 1 from turning into a huge unsigned limit;
  // WriteFixedShortString then refuses such a width.
  WriteFixedShortString(stream, EncodeShortText(utf8, static_cast<std::size_t>(std::max(width - 1, 0))), width);
}

}  // namespace varnel
