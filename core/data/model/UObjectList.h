// The system's own object lists and the stream class registry.
//
// TObjectList holds polymorphic objects (TObject) by pointer, indexed from 0,
// and by default owns them: the freeing operations (destruction, FreeAll,
// FreeAt, FreeObject) delete owned items, while Delete, Remove, Clear,
// DeleteAll, SetCount and CopyFrom only drop entries. A full item array grows
// by half its size, 10 entries at least (so 10, 20, 30, 45, ...), up to
// 268435454 entries.
//
// Both lists have a binary stream form (all integers little-endian):
//   [Duplicates byte: sorted lists only] OwnsItems byte, int32 count n, then n
//   items, each its class name (length byte, at most 63 characters) followed by
//   what the class's store operation writes.
// The class registry maps a class name back to a factory and to the class's
// load and store operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/files/UStreams.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UObject.h"

namespace varnel {

// The text of the system's index error.
inline constexpr const char* SListIndexError = "LoadStr(SListIndexError)";

class TObjectList : public TObject {
 public:
  static constexpr int32_t MaxListSize = 268435454;  // 2^28 - 2
  static constexpr int32_t GrowStep = 10;

  TObjectList() = default;
  ~TObjectList() override;
  std::string_view ClassName() const override { return "TObjectList"; }

  bool OwnsItems = true;

  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }

  // Index checked: outside 0..Count-1 raises the index error.
  TObject* Get(int32_t index) const {
    if (index < 0 || index >= FCount) Error();
    return FItems[index];
  }
  template <class T>
  T* GetAs(int32_t index) const {
    return static_cast<T*>(Get(index));
  }
  TObject* operator[](int32_t index) const { return Get(index); }

  // Stores item at index Count (growing when full); returns its index.
  virtual int32_t Add(TObject* item);
  // Hands an object to an owning list: returns it when the list kept it; when
  // the list does not keep it (a sorted list that ignores duplicates) or adding
  // fails, the object is freed (nullptr returned, or the error raised).
  template <class T>
  T* AddNew(std::unique_ptr<T> item) {
    T* raw = item.get();
    return AdoptItem(std::unique_ptr<TObject>(std::move(item))) ? raw : nullptr;
  }
  virtual void Insert(int32_t index, TObject* item);
  // Replaces the entry; the old item is not freed.
  virtual void Put(int32_t index, TObject* item);
  void Delete(int32_t index);
  void Remove(TObject* item);
  virtual void FreeItem(TObject* item);
  void FreeAt(int32_t index);
  void FreeObject(TObject* item);
  void FreeAll();
  // Count 0 and Capacity 0; items are not freed.
  virtual void Clear();
  void DeleteAll() { Clear(); }
  virtual int32_t IndexOf(const TObject* item) const;
  virtual TObject* First() const { return Get(0); }
  virtual TObject* Last() const { return Get(FCount - 1); }
  // direction 0 = previous, 1 = next; from nullptr: Last (0) or First (1).
  virtual TObject* Navigate(const TObject* item, uint8_t direction) const;
  void Move(int32_t from, int32_t to);
  // Removes the nil entries.
  void Pack();
  void SetCapacity(int32_t n);
  void SetCount(int32_t n);
  // Drops the current entries, then adds every entry of other (shared, so at
  // most one of the two lists may own them).
  virtual void CopyFrom(const TObjectList& other);

  template <class F>
  void ForEach(F&& proc) const {
    for (int32_t i = 0; i < FCount; ++i) proc(FItems[i]);
  }
  template <class F>
  TObject* FirstThat(F&& pred) const {
    for (int32_t i = 0; i < FCount; ++i)
      if (pred(FItems[i])) return FItems[i];
    return nullptr;
  }

  TObject* const* begin() const { return FItems; }
  TObject* const* end() const { return FItems + FCount; }

  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;

  // Raises the list's index error.
  [[noreturn]] virtual void Error() const;

 protected:
  virtual void Grow();
  // Whether an object read from a stream may go into this list; LoadFromStream
  // raises the read error for one that may not.
  virtual bool AcceptsItem(const TObject& item) const { return true; }
  // Called after entries were dropped from the list (the item is nullptr when
  // several were); it may already be freed and must not be used.
  virtual void Dropped(const TObject* item) {}
  // Reads count items into the list (stream form after the count).
  void LoadItems(TStream& stream, int32_t count);
  void SaveItems(TStream& stream) const;
  void ReleaseItems();
  bool AdoptItem(std::unique_ptr<TObject> item);

 private:
  // Gives room for n entries (n <= FCapacity).
  void Reserve(int32_t n);

  // The entries. Up to InlineEntries of them stay in FInline whatever the
  // capacity says, and the array of FCapacity entries is allocated when one
  // more comes: most lists of a tree's candidates and conditions hold one or
  // two, and a tree learner builds millions of them.
  static constexpr int32_t InlineEntries = 2;
  TObject* FInline[InlineEntries] = {};
  std::unique_ptr<TObject*[]> FHeap;
  TObject** FItems = FInline;
  int32_t FCount = 0;
  int32_t FCapacity = 0;
};

// Entries kept in ascending order of KeyOf(item) as Compare orders them.
class TSortedObjectList : public TObjectList {
 public:
  // What an insertion does with a key already present.
  enum : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

  explicit TSortedObjectList(uint8_t duplicates) : Duplicates(duplicates) {}
  std::string_view ClassName() const override { return "TSortedObjectList"; }

  uint8_t Duplicates;

  int32_t Add(TObject* item) override;
  // The index is not used: the item goes to its key's position.
  void Insert(int32_t index, TObject* item) override;
  [[noreturn]] void Put(int32_t index, TObject* item) override;
  int32_t IndexOf(const TObject* item) const override;

  virtual const void* KeyOf(const TObject* item) const { return item; }
  virtual int32_t Compare(const void* key1, const void* key2) const = 0;
  // Binary search; on no match index is the insertion position, in mode 1 the
  // index of a match is the first of the equal entries.
  virtual bool Search(const void* key, int32_t& index) const;

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

 private:
  // Inserts at the searched position; returns the position, -1 when mode 0
  // ignored the item.
  int32_t InsertSorted(TObject* item);
};

// ---- stream class registry --------------------------------------------------

using TStreamLoadProc = void (*)(TObject& object, TStream& stream);
using TStreamStoreProc = void (*)(const TObject& object, TStream& stream);
using TStreamFactory = std::unique_ptr<TObject> (*)();

struct tRegisterRec {
  std::string ClassName;
  TStreamFactory Create;  // a default object; the load operation sets every field
  TStreamLoadProc Load;
  TStreamStoreProc Store;
};

inline constexpr std::size_t kMaxStreamClassName = 63;

// Adds an entry under className (letter case ignored); a name already present
// keeps its first entry.
void RegisterStreamClass(TStreamLoadProc load, TStreamStoreProc store, std::string_view className,
                         TStreamFactory create);
template <class T>
void RegisterStreamClass(TStreamLoadProc load, TStreamStoreProc store) {
  RegisterStreamClass(load, store, T::StaticClassName, [] { return std::unique_ptr<TObject>(new T); });
}
// Looks up the first 63 characters of name; nullptr when not registered.
const tRegisterRec* FindStreamClass(std::string_view name);
// A default object of the named class and its load operation; raises
// EClassNotFound "Class <name> not registered".
std::unique_ptr<TObject> CreateStreamObject(std::string_view name, TStreamLoadProc& load);
// Reads a class name and the object stored under it.
std::unique_ptr<TObject> ReadObject(TStream& stream);
// Writes the object's class name and the object; raises EClassNotFound for a
// nil object or an unregistered class before anything is written.
void WriteObject(const TObject* object, TStream& stream);

}  // namespace varnel
