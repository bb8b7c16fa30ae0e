// The container library's registries (streamable classes, comparison and hash
// functions by name) and its object stream: an object written as a signature,
// its class name, a 2-byte version and the class's own content, read back by
// making an instance of the registered class.
//
// The stream's typed values: a tag byte, then the value little-endian.
//   0x02 int8, 0x03 int16, 0x04 int32            integers, in the smallest that holds them
//   0x06 length byte + bytes, 0x0C int32 + bytes  strings
//   0x08 false, 0x09 true                         booleans
// Reading checks every length against the data left, so a truncated or
// corrupt stream raises EReadError without reading or allocating beyond it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/files/UStreams.h"
#include "core/text/containers/UContainers.h"

namespace varnel::text {

using THashFunc = int32_t (*)(const TCObject* item, int32_t n);  // 1..n

class TObjectReader;
class TObjectWriter;
using TReaderProc = void (*)(TObjectReader& reader, TCObject& object);
using TWriterProc = void (*)(TObjectWriter& writer, const TCObject& object);

struct TStreamableInterface {
  const TCClass* Class = nullptr;
  std::string ClassName;
  std::vector<TReaderProc> Readers;
  std::vector<TWriterProc> Writers;

  int Version() const { return static_cast<int>(Writers.size()); }
  // The procedure of a version from 1; EClassVersionNotRegistered otherwise.
  TReaderProc Reader(int version) const;
  TWriterProc Writer(int version) const;
};

void RegisterStreamable(const TCClass& c, std::vector<TReaderProc> readers, std::vector<TWriterProc> writers);
const TStreamableInterface& FindStreamable(std::string_view className);  // EClassNotRegistered
// The class reference of an item class named in a stream: the root class or
// a registered one.
const TCClass& ItemClassByName(std::string_view className);

void RegisterCompareFunc(std::string_view name, TCompareFunc f);  // EDuplicateCompareFunc
TCompareFunc CompareFuncByName(std::string_view name);             // ECompareFuncNotRegistered
const std::string& CompareFuncName(TCompareFunc f);                // ECompareFuncNotRegistered

void RegisterHashFunc(std::string_view name, THashFunc f);  // EDuplicateHashFunc
THashFunc HashFuncByName(std::string_view name);             // EHashFuncNotRegistered
const std::string& HashFuncName(THashFunc f);                // EHashFuncNotRegistered

class TObjectWriter {
 public:
  explicit TObjectWriter(TStream& stream) : FStream(stream) {}
  ~TObjectWriter();  // flushes what is buffered, when no error is on its way
  TObjectWriter(const TObjectWriter&) = delete;
  TObjectWriter& operator=(const TObjectWriter&) = delete;

  void WriteObject(const TCObject& object);
  void WriteInteger(int32_t v);
  void WriteBoolean(bool v);
  void WriteString(std::string_view s);
  void WriteRaw(const void* data, std::size_t count);
  void WriteUInt16(uint16_t v);
  void Flush();

  // The common part of every container: item class name, comparison name.
  void WriteContainerHeader(const TContainer& c);

 private:
  TStream& FStream;
  std::vector<uint8_t> FBuffer;  // up to 4096 bytes before a write
};

class TObjectReader {
 public:
  explicit TObjectReader(TStream& stream) : FStream(stream) {}

  // A new object of the class the stream names; freed when its reader fails.
  TCObject* ReadObject();
  int32_t ReadInteger();
  bool ReadBoolean();
  std::string ReadString();
  void ReadRaw(void* data, std::size_t count);
  uint16_t ReadUInt16();
  // Raises EReadError when fewer than count bytes are left.
  void Need(int64_t count);

  void ReadContainerHeader(TContainer& c);

 private:
  uint8_t ReadTag();
  TStream& FStream;
  int FDepth = 0;  // nesting of objects; a corrupt stream cannot nest for ever
};

// Whole-object helpers: one writer or reader for the outermost call.
void WriteObject(TStream& stream, const TCObject& object);
TCObject* ReadObject(TStream& stream);

// Opaque platform objects the registry knows: a memory stream and the three
// graphic forms, each streamed as its size and its bytes.
class TBlobObject : public TCObject {
 public:
  std::vector<uint8_t> Bytes;
};
class TMemoryStreamObject : public TBlobObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
};
class TBitmapObject : public TBlobObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
};
class TIconObject : public TBlobObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
};
class TMetafileObject : public TBlobObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
};

}  // namespace varnel::text
