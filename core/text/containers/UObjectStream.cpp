/*
 * Keeps process-wide registries of classes, comparisons and hashes, and uses them to turn objects
 * into bytes and back. TObjectWriter and TObjectReader handle the frame around an object
 * (signature, class name, version) and leave its content to the procedure registered for that
 * class and version. Writing collects bytes in a buffer that has to be flushed at the end; reading
 * goes straight to the stream and creates the object before its procedure fills it. A stream
 * refers to classes and comparisons by name, so they must be registered before either direction is
 * used.
 */
#include "core/text/containers/UObjectStream.h"

#include <algorithm>
#include <cstring>

namespace varnel::text {
namespace {

// Functions registered under their names (the comparisons, the hashes): a
// name registered twice throws Duplicate, a name or function not registered
// Missing.
template <class F, class Duplicate, class Missing>
class TNamedFuncs {
 public:
  // Uniqueness applies to the name alone: a function may be entered under two names, and NameOf
  // then answers the one registered first. The name is copied, so the caller's text need not
  // outlive the call.
  void Register(std::string_view name, F f) {
    if (std::any_of(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Name == name; }))
      throw Duplicate();
    Entries.push_back({std::string(name), f});
  }
  F ByName(std::string_view name) const {
    for (const TEntry& e : Entries)
      if (e.Name == name) return e.Func;
    throw Missing();
  }
  const std::string& NameOf(F f) const {
    for (const TEntry& e : Entries)
      if (e.Func == f) return e.Name;
    throw Missing();
  }

 private:
  struct TEntry {
    std::string Name;
    F Func;
  };
  std::vector<TEntry> Entries;
};

// A function-local static is built on the first call, so registering also works from the
// initialisers of other static objects. Adding entries takes no lock.
std::vector<TStreamableInterface>& Streamables() {
  static std::vector<TStreamableInterface> r;
  return r;
}
TNamedFuncs<TCompareFunc, EDuplicateCompareFunc, ECompareFuncNotRegistered>& Compares() {
  static TNamedFuncs<TCompareFunc, EDuplicateCompareFunc, ECompareFuncNotRegistered> r;
  return r;
}
TNamedFuncs<THashFunc, EDuplicateHashFunc, EHashFuncNotRegistered>& Hashes() {
  static TNamedFuncs<THashFunc, EDuplicateHashFunc, EHashFuncNotRegistered> r;
  return r;
}

constexpr uint8_t kSignature[4] = {'T', 'C', 'O', '1'};
constexpr uint8_t kInt8 = 0x02, kInt16 = 0x03, kInt32 = 0x04, kShortString = 0x06, kFalse = 0x08,
                  kTrue = 0x09, kLongString = 0x0C;
constexpr int kMaxDepth = 64;
constexpr std::size_t kBufferSize = 4096;

}  // namespace

// Versions count from 1 and the vector from 0, so version 2 takes Readers[1]. The check is needed
// because the number comes from the stream when ReadObject calls this.
TReaderProc TStreamableInterface::Reader(int version) const {
  if (version < 1 || version > static_cast<int>(Readers.size())) throw EClassVersionNotRegistered();
  return Readers[version - 1];
}

TWriterProc TStreamableInterface::Writer(int version) const {
  if (version < 1 || version > static_cast<int>(Writers.size())) throw EClassVersionNotRegistered();
  return Writers[version - 1];
}

// Keeps the address of c, which must therefore outlive the registry, but copies its name. The
// number of writers is the current version; leaving older readers in their places lets streams of
// earlier versions still be read.
void RegisterStreamable(const TCClass& c, std::vector<TReaderProc> readers, std::vector<TWriterProc> writers) {
  auto& r = Streamables();
  for (const auto& e : r)
    if (e.ClassName == c.Name) throw EDuplicateRegisteredClass();
  r.push_back({&c, std::string(c.Name), std::move(readers), std::move(writers)});
}

// The reference points into the registry's vector, so a later RegisterStreamable can invalidate
// it.
const TStreamableInterface& FindStreamable(std::string_view className) {
  for (const auto& e : Streamables())
    if (e.ClassName == className) return e;
  throw EClassNotRegistered();
}

const TCClass& ItemClassByName(std::string_view className) {
  for (const TCClass* c : {&TCObject::ClassInfo, &TContainer::ClassInfo, &TNodeContainer::ClassInfo})
    if (c->Name == className) return *c;
  return *FindStreamable(className).Class;
}

void RegisterCompareFunc(std::string_view name, TCompareFunc f) { Compares().Register(name, f); }
TCompareFunc CompareFuncByName(std::string_view name) { return Compares().ByName(name); }
const std::string& CompareFuncName(TCompareFunc f) { return Compares().NameOf(f); }

void RegisterHashFunc(std::string_view name, THashFunc f) { Hashes().Register(name, f); }
THashFunc HashFuncByName(std::string_view name) { return Hashes().ByName(name); }
const std::string& HashFuncName(THashFunc f) { return Hashes().NameOf(f); }

// ---- TObjectWriter -------------------------------------------------------------

TObjectWriter::~TObjectWriter() = default;

// The buffer size is a threshold and not a limit: the bytes are appended whole and flushed
// afterwards, so one call with 10000 bytes makes the buffer at least that large.
void TObjectWriter::WriteRaw(const void* data, std::size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  FBuffer.insert(FBuffer.end(), p, p + count);
  if (FBuffer.size() >= kBufferSize) Flush();
}

void TObjectWriter::Flush() {
  if (FBuffer.empty()) return;
  FStream.WriteBuffer(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
  FBuffer.clear();
}

void TObjectWriter::WriteUInt16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  WriteRaw(b, 2);
}

// Takes the shortest form by signed range: 127 gives 02 7F, 128 gives 03 80 00, and 70000 gives 04
// 70 11 01 00.
void TObjectWriter::WriteInteger(int32_t v) {
  if (v >= INT8_MIN && v <= INT8_MAX) {
    const uint8_t b[2] = {kInt8, static_cast<uint8_t>(v)};
    WriteRaw(b, 2);
  } else if (v >= INT16_MIN && v <= INT16_MAX) {
    WriteRaw(&kInt16, 1);
    WriteUInt16(static_cast<uint16_t>(v));
  } else {
    const auto u = static_cast<uint32_t>(v);
    const uint8_t b[5] = {kInt32, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    WriteRaw(b, 5);
  }
}

void TObjectWriter::WriteBoolean(bool v) { WriteRaw(v ? &kTrue : &kFalse, 1); }

// A length of 255 still fits the one-byte form, while 256 gives 0C 00 01 00 00 before the text. An
// empty string is just 06 00.
void TObjectWriter::WriteString(std::string_view s) {
  if (s.size() <= 255) {
    const uint8_t b[2] = {kShortString, static_cast<uint8_t>(s.size())};
    WriteRaw(b, 2);
  } else {
    const auto n = static_cast<uint32_t>(s.size());
    const uint8_t b[5] = {kLongString, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                          static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
    WriteRaw(b, 5);
  }
  WriteRaw(s.data(), s.size());
}

// Both lookups come before the first byte, so an unregistered class, or one without writers
// (version 0), throws with nothing added. A writer procedure may call this again for a nested
// object, whose bytes then follow in the same buffer.
void TObjectWriter::WriteObject(const TCObject& object) {
  const TStreamableInterface& e = FindStreamable(object.ClassName());
  const TWriterProc w = e.Writer(e.Version());
  WriteRaw(kSignature, sizeof kSignature);
  WriteString(e.ClassName);
  WriteUInt16(static_cast<uint16_t>(e.Version()));
  w(*this, object);
}

void TObjectWriter::WriteContainerHeader(const TContainer& c) {
  WriteString(c.ItemClass().Name);
  WriteString(CompareFuncName(c.Compare()));
}

void WriteObject(TStream& stream, const TCObject& object) {
  TObjectWriter w(stream);
  w.WriteObject(object);
  // Sends what is still below the threshold. If the writer throws, this is skipped, but blocks
  // flushed earlier are already in the stream.
  w.Flush();
}

// ---- TObjectReader ---------------------------------------------------------------

void TObjectReader::Need(int64_t count) { CheckAvailable(FStream, count); }

void TObjectReader::ReadRaw(void* data, std::size_t count) {
  FStream.ReadBuffer(data, static_cast<int64_t>(count));
}

uint8_t TObjectReader::ReadTag() {
  uint8_t t;
  ReadRaw(&t, 1);
  return t;
}

uint16_t TObjectReader::ReadUInt16() {
  uint8_t b[2];
  ReadRaw(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t TObjectReader::ReadInteger() {
  switch (ReadTag()) {
    case kInt8: {
      int8_t v;
      ReadRaw(&v, 1);
      return v;
    }
    case kInt16:
      return static_cast<int16_t>(ReadUInt16());
    case kInt32: {
      uint8_t b[4];
      ReadRaw(b, 4);
      return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    default:
      throw EReadError("Invalid integer in the object stream");
  }
}

bool TObjectReader::ReadBoolean() {
  switch (ReadTag()) {
    case kFalse:
      return false;
    case kTrue:
      return true;
    default:
      throw EReadError("Invalid boolean in the object stream");
  }
}

std::string TObjectReader::ReadString() {
  uint32_t n;
  switch (ReadTag()) {
    case kShortString: {
      uint8_t b;
      ReadRaw(&b, 1);
      n = b;
      break;
    }
    case kLongString: {
      uint8_t b[4];
      ReadRaw(b, 4);
      n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
      break;
    }
    default:
      throw EReadError("Invalid string in the object stream");
  }
  return ReadBytes(FStream, static_cast<int64_t>(n));
}

// The caller owns the result. Nested objects have to be read through this same reader, because the
// free ReadObject starts a new one at depth 0. The outermost object is read at depth 0, so 64
// levels are accepted and the 65th throws.
TCObject* TObjectReader::ReadObject() {
  if (FDepth >= kMaxDepth) throw EReadError("Objects nested too deeply in the object stream");
  uint8_t sig[sizeof kSignature];
  ReadRaw(sig, sizeof sig);
  if (std::memcmp(sig, kSignature, sizeof sig) != 0) throw EReadError("Invalid object stream signature");
  const std::string name = ReadString();
  const int version = ReadUInt16();
  const TStreamableInterface& e = FindStreamable(name);
  const TReaderProc r = e.Reader(version);
  if (!e.Class->Create) throw EClassNotRegistered();
  TCObject* object = e.Class->Create();
  // The depth rises only around the reader procedure, so a throw before this point has nothing to
  // undo. The handler restores the depth and frees the half-read object before passing the error
  // on.
  ++FDepth;
  try {
    r(*this, *object);
  } catch (...) {
    --FDepth;
    delete object;
    throw;
  }
  --FDepth;
  return object;
}

void TObjectReader::ReadContainerHeader(TContainer& c) {
  const std::string itemClass = ReadString();
  const std::string compare = ReadString();
  c.SetItemClass(ItemClassByName(itemClass));
  c.SetCompare(CompareFuncByName(compare));
  // Objects made by ReadObject have no other owner, so the container must free them. The header
  // does not record the ownership setting of the container that was written.
  c.SetOwnsItems(true);
}

TCObject* ReadObject(TStream& stream) {
  TObjectReader r(stream);
  return r.ReadObject();
}

// ---- Opaque platform objects ------------------------------------------------------

const TCClass TMemoryStreamObject::ClassInfo{"TMemoryStream", &TCObject::ClassInfo,
                                             [] { return static_cast<TCObject*>(new TMemoryStreamObject); }};
// The registry and the stream use this name, not the C++ type name. ReadObject makes the instance
// by calling the lambda through Create.
const TCClass TBitmapObject::ClassInfo{"TBitmap", &TCObject::ClassInfo,
                                       [] { return static_cast<TCObject*>(new TBitmapObject); }};
const TCClass TIconObject::ClassInfo{"TIcon", &TCObject::ClassInfo,
                                     [] { return static_cast<TCObject*>(new TIconObject); }};
const TCClass TMetafileObject::ClassInfo{"TMetafile", &TCObject::ClassInfo,
                                         [] { return static_cast<TCObject*>(new TMetafileObject); }};

}  // namespace varnel::text
