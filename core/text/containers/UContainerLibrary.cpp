/*
 * Supplies the fixed error texts and teaches the object stream how to save and rebuild the
 * container classes. Readers and writers come in pairs and must take fields in the same sequence,
 * because the layout carries no field names. A reader fills an object that already exists, checks
 * a count before using it, and holds a new item in a unique_ptr until the container has taken it.
 * RegisterContainerLibrary ties these functions to their classes and names, so it has to run
 * before such objects are streamed.
 */
#include "core/text/containers/UContainerLibrary.h"

#include <array>
#include <mutex>

#include "core/text/containers/UCollections.h"

namespace varnel::text {

// Texts are matched by position alone: InvalidIndex has the value 3 and so takes the fourth entry.
// A new enum value needs its text at the same place; a text left out still compiles and leaves an
// empty string at the end. The index is not checked, so m must be below Count.
const std::string& ContainerMessage(TContainerMessage m) {
  // Built on first use, so an error raised while other statics are still being set up finds its
  // text, and the returned reference stays valid until exit.
  static const std::array<std::string, static_cast<std::size_t>(TContainerMessage::Count)> table = {
      "Invalid object type in TContainer",
      "TContainer is empty",
      "TContainer is full",
      "Invalid index in TContainer",
      "TArray new size is too small",
      "Invalid occurrence sought in TContainer",
      "Invalid array capacity in TArray",
      "Class not registered",
      "Compare function not registered",
      "Hash function not registered",
      "Class version not registered",
      "Duplicate compare function",
      "Duplicate hash function",
      "Duplicate registered class",
      "TContainer marker is not set",
      "TArray is not sorted",
  };
  return table[static_cast<std::size_t>(m)];
}

namespace {

// ---- Stream content of each class ------------------------------------------------

template <class T>
const T& As(const TCObject& o) {
  // No run-time check: the cast holds because RegisterOnce pairs a reader or writer with a class
  // that derives from T. Keep that pairing when registering a new class.
  return static_cast<const T&>(o);
}
template <class T>
T& As(TCObject& o) {
  return static_cast<T&>(o);
}

// A nested object that must be of a class; freed and refused otherwise.
template <class T>
std::unique_ptr<T> ReadNested(TObjectReader& r) {
  std::unique_ptr<TCObject> o(r.ReadObject());
  // Subclasses pass too, so a TCircularList is accepted where a TUnorderedList is asked for. On
  // the throw, o still owns the object and frees it.
  if (!o->InheritsFrom(T::ClassInfo)) throw EReadError("Unexpected object in the object stream");
  return std::unique_ptr<T>(static_cast<T*>(o.release()));
}

// A negative count is stopped here because the callers cast it to an unsigned size or loop on it;
// -1 as a size_t would ask for an enormous buffer.
int32_t ReadCount(TObjectReader& r) {
  const int32_t n = r.ReadInteger();
  if (n < 0) throw EReadError("Negative count in the object stream");
  return n;
}

void WriteList(TObjectWriter& w, const TCObject& o) {
  const auto& l = As<TOrderedList>(o);
  w.WriteContainerHeader(l);
  w.WriteInteger(l.Count());
  // Follows the node links instead of calling ForEach, which is not const and would move the
  // list's cursor.
  for (const TListNode* n = l.FirstNode(); n; n = n->Next) w.WriteObject(*n->Item);
}

// Items go in through the virtual Add. An ordered list therefore places them by its comparison,
// while an unordered one, cleared first, puts each after the one before and keeps the written
// order.
void ReadList(TObjectReader& r, TCObject& o) {
  auto& l = As<TOrderedList>(o);
  r.ReadContainerHeader(l);
  l.Clear();
  const int32_t n = ReadCount(r);
  for (int32_t i = 0; i < n; ++i) {
    std::unique_ptr<TCObject> item(r.ReadObject());
    l.Add(item.get());
    // Released after Add returns: if Add refuses the item's class, the unique_ptr still owns it
    // and frees it.
    item.release();
  }
}

void WriteCombo(TObjectWriter& w, const TCObject& o) {
  const auto& c = As<TStringCombo>(o);
  w.WriteString(c.Key);
  // The flag stands in for a null Object, so the reader knows whether an object follows the key.
  w.WriteBoolean(c.Object != nullptr);
  if (c.Object) w.WriteObject(*c.Object);
}

void ReadCombo(TObjectReader& r, TCObject& o) {
  auto& c = As<TStringCombo>(o);
  c.Key = r.ReadString();
  if (r.ReadBoolean()) {
    c.Object = r.ReadObject();
    // The object was made by the reader and has no other owner, so the combo must free it.
    c.OwnsObject = true;
  }
}

void WriteBucket(TObjectWriter& w, const TCObject& o) {
  const auto& b = As<TBucket>(o);
  w.WriteInteger(b.Size());
  w.WriteRaw(b.Data(), b.Size());
}

void ReadBucket(TObjectReader& r, TCObject& o) {
  const int32_t n = ReadCount(r);
  // TBucket reports its size as 16 bits, so 65536 bytes would read back as size 0. The limit is
  // tested before the buffer is allocated.
  if (n > UINT16_MAX) throw EReadError("Bucket too large in the object stream");
  r.Need(n);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(n));
  r.ReadRaw(bytes.data(), bytes.size());
  As<TBucket>(o).SetData(std::move(bytes));
}

void WriteBlob(TObjectWriter& w, const TCObject& o) {
  const auto& b = As<TBlobObject>(o);
  w.WriteInteger(static_cast<int32_t>(b.Bytes.size()));
  w.WriteRaw(b.Bytes.data(), b.Bytes.size());
}

// Same layout as a bucket, a count and then the raw bytes, but without the 16-bit limit.
void ReadBlob(TObjectReader& r, TCObject& o) {
  const int32_t n = ReadCount(r);
  r.Need(n);
  auto& b = As<TBlobObject>(o);
  b.Bytes.resize(static_cast<std::size_t>(n));
  r.ReadRaw(b.Bytes.data(), b.Bytes.size());
}

void WriteStack(TObjectWriter& w, const TCObject& o) {
  const auto& s = As<TStack>(o);
  w.WriteContainerHeader(s);
  w.WriteObject(s.List());
}

void ReadStack(TObjectReader& r, TCObject& o) {
  auto& s = As<TStack>(o);
  r.ReadContainerHeader(s);
  s.Clear();
  s.SetOwnsItems(true);
  std::unique_ptr<TUnorderedList> inner = ReadNested<TUnorderedList>(r);
  // Moves items one by one from the front of the temporary list to the end of the stack's list,
  // which keeps their order. RemoveCurrent detaches the item, so destroying the temporary list
  // does not free what was moved.
  while (inner->First()) {
    std::unique_ptr<TCObject> item(inner->RemoveCurrent());
    s.List().AddLast(item.get());
    item.release();
  }
}

void WriteArray(TObjectWriter& w, const TCObject& o) {
  const auto& a = As<TArray>(o);
  w.WriteContainerHeader(a);
  w.WriteInteger(a.Count());
  w.WriteInteger(a.Capacity());
  w.WriteInteger(a.Delta());
  w.WriteBoolean(a.Sorted());
  // Array positions start at 1, so the loop runs up to and including Count().
  for (int32_t i = 1; i <= a.Count(); ++i) w.WriteObject(*a.GetItem(i));
}

void ReadArray(TObjectReader& r, TCObject& o) {
  auto& a = As<TArray>(o);
  r.ReadContainerHeader(a);
  a.Clear();
  const int32_t count = ReadCount(r);
  const int32_t capacity = r.ReadInteger();
  const int32_t delta = r.ReadInteger();
  const bool sorted = r.ReadBoolean();
  // Checked before the array is resized: a count of 5 with a capacity of 4 is refused, as is a
  // capacity above kMaxCapacity.
  if (capacity <= 0 || capacity > TArray::kMaxCapacity || count > capacity || delta < 0)
    throw EReadError("Invalid array in the object stream");
  a.SetCapacity(capacity);
  a.SetDelta(delta);
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TCObject> item(r.ReadObject());
    a.Append(item.get());
    item.release();
  }
  // Set after the items are appended, so the flag describes the finished contents.
  a.SetSorted(sorted);
}

// A streamed table's list count: far above what callers make, and bounded so
// that a corrupt count cannot claim the memory.
constexpr int32_t kMaxStreamedBuckets = 1 << 22;

void WriteHashTable(TObjectWriter& w, const TCObject& o) {
  // ForEachWith is not const, hence the cast; the callback itself just writes the items.
  auto& t = const_cast<THashTable&>(As<THashTable>(o));
  // Looked up before the first write, so a lookup that throws leaves no half-written table in the
  // stream.
  const std::string& hashName = HashFuncName(t.Hash());
  w.WriteContainerHeader(t);
  w.WriteInteger(t.Count());
  w.WriteString(hashName);
  w.WriteInteger(t.BucketCount());
  t.ForEachWith([](void* writer, TCObject* item, void*) { static_cast<TObjectWriter*>(writer)->WriteObject(*item); },
                &w, nullptr);
}

void ReadHashTable(TObjectReader& r, TCObject& o) {
  auto& t = As<THashTable>(o);
  r.ReadContainerHeader(t);
  const int32_t count = ReadCount(r);
  const THashFunc hash = HashFuncByName(r.ReadString());
  const int32_t n = r.ReadInteger();
  if (n <= 0 || n > kMaxStreamedBuckets) throw EReadError("Invalid hash table in the object stream");
  // The list count and hash function must be in place before the first Add, because items are
  // rehashed on loading; the stream holds no bucket positions.
  t.Reset(n, hash);
  t.SetOwnsItems(true);
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TCObject> item(r.ReadObject());
    t.Add(item.get());
    item.release();
  }
}

void WriteStringTable(TObjectWriter& w, const TCObject& o) { w.WriteObject(As<TStringTable>(o).Table()); }

// The nested table is handed over as a unique_ptr, so ownership passes to SetTable.
void ReadStringTable(TObjectReader& r, TCObject& o) { As<TStringTable>(o).SetTable(ReadNested<THashTable>(r)); }

void RegisterOnce() {
  const auto one = [](const TCClass& c, TReaderProc rd, TWriterProc wr) { RegisterStreamable(c, {rd}, {wr}); };

  // Part one: string combinations, buckets, lists.
  one(TStringCombo::ClassInfo, ReadCombo, WriteCombo);
  one(TBucket::ClassInfo, ReadBucket, WriteBucket);
  // The typed buckets differ in class, not in layout, so one reader and writer pair serves them;
  // the registered class tells them apart.
  for (const TCClass* c :
       {&TShortIntBucket::ClassInfo, &TIntegerBucket::ClassInfo, &TLongIntBucket::ClassInfo,
        &TByteBucket::ClassInfo, &TWordBucket::ClassInfo, &TCharBucket::ClassInfo, &TBooleanBucket::ClassInfo,
        &TWordBoolBucket::ClassInfo, &TLongBoolBucket::ClassInfo, &TRealBucket::ClassInfo,
        &TSingleBucket::ClassInfo, &TDoubleBucket::ClassInfo, &TExtendedBucket::ClassInfo,
        &TCompBucket::ClassInfo, &TDateTimeBucket::ClassInfo})
    one(*c, ReadBucket, WriteBucket);
  one(TOrderedList::ClassInfo, ReadList, WriteList);
  one(TUnorderedList::ClassInfo, ReadList, WriteList);
  one(TCircularList::ClassInfo, ReadList, WriteList);

  RegisterCompareFunc("CompareStringCombo", CompareStringCombo);
  RegisterCompareFunc("CompareStringComboNoCase", CompareStringComboNoCase);
  RegisterCompareFunc("CompareShortIntBucket", CompareShortIntBucket);
  RegisterCompareFunc("CompareIntegerBucket", CompareIntegerBucket);
  RegisterCompareFunc("CompareLongIntBucket", CompareLongIntBucket);
  RegisterCompareFunc("CompareByteBucket", CompareByteBucket);
  RegisterCompareFunc("CompareWordBucket", CompareWordBucket);
  RegisterCompareFunc("CompareCharBucket", CompareCharBucket);
  RegisterCompareFunc("CompareBooleanBucket", CompareBooleanBucket);
  RegisterCompareFunc("CompareWordBoolBucket", CompareWordBoolBucket);
  RegisterCompareFunc("CompareLongBoolBucket", CompareLongBoolBucket);
  RegisterCompareFunc("CompareRealBucket", CompareRealBucket);
  RegisterCompareFunc("CompareDateTimeBucket", CompareDateTimeBucket);
  RegisterCompareFunc("CompareSingleBucket", CompareSingleBucket);
  RegisterCompareFunc("CompareDoubleBucket", CompareDoubleBucket);
  RegisterCompareFunc("CompareExtendedBucket", CompareExtendedBucket);
  RegisterCompareFunc("CompareCompBucket", CompareCompBucket);

  // Part two: platform objects, the collections, the string hash and the
  // constant comparisons.
  for (const TCClass* c : {&TBitmapObject::ClassInfo, &TIconObject::ClassInfo, &TMetafileObject::ClassInfo,
                           &TMemoryStreamObject::ClassInfo})
    one(*c, ReadBlob, WriteBlob);
  one(TStack::ClassInfo, ReadStack, WriteStack);
  one(TArray::ClassInfo, ReadArray, WriteArray);
  one(THashTable::ClassInfo, ReadHashTable, WriteHashTable);
  one(TStringTable::ClassInfo, ReadStringTable, WriteStringTable);
  // WriteHashTable stores the registered name of the hash function and ReadHashTable looks it up
  // again, so renaming it here would cut off tables already saved.
  RegisterHashFunc("StringHashFunc", StringHashFunc);
  RegisterCompareFunc("CompareEqual", CompareEqual);
  RegisterCompareFunc("CompareLess", CompareLess);
  RegisterCompareFunc("CompareGreater", CompareGreater);
}

}  // namespace

void RegisterContainerLibrary() {
  static std::once_flag once;
  // Later calls return at once, and a call made from another thread during the first one waits
  // until registration is complete.
  std::call_once(once, RegisterOnce);
}

}  // namespace varnel::text
