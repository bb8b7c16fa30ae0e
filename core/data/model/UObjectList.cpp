/*
 * Keeps growable lists of object pointers, a variant sorted by key, and the table of classes that
 * lets such lists be written to and read from streams. A list's capacity is a number of its own:
 * entries stay in the inline array while they fit there, so capacity is raised first and Reserve
 * then moves them to the heap if needed. Removing an entry and freeing its object are separate
 * steps, and Dropped tells descendants about removals. Loading looks up each item's class by name,
 * creates it empty, reads its contents and hands it to the virtual Add, so a sorted list places it
 * by key.
 */
#include "core/data/model/UObjectList.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/data/model/UObjectListOf.h"
#include "platform/CodePage.h"

namespace varnel {

namespace {

constexpr const char* kDuplicateIndex = "Duplicate Object index";
constexpr const char* kSortedPut = "Cannot <Put> an Object in a sorted list!";
// Items reserved per step when a stream cannot tell how much data it holds.
constexpr int32_t kLoadReserveStep = 65536;

[[noreturn]] void NotInList(const TObject* item) {
  std::string name = item ? std::string(item->ClassName()) : std::string("nil");
  throw EListError("tObject " + name + " not in item list");
}

}  // namespace

// ---- TObjectList --------------------------------------------------------------

TObjectList::~TObjectList() {
  // Derived parts are gone by now: only this class's own FreeItem applies here.
  // A descendant that frees items differently calls FreeAll in its destructor.
  FreeAll();
}

void TObjectList::Error() const { throw EListError(SListIndexError); }

void TObjectList::Grow() {
  // by half again (10 at least), so that a list built item by item copies its
  // array a logarithmic number of times
  if (FCapacity >= MaxListSize) Error();
  // With a step of 10 the capacity goes 0, 10, 20, 30, 45, 67. The smaller of the two amounts
  // keeps the sum within MaxListSize, so it cannot overflow.
  SetCapacity(FCapacity + std::min(MaxListSize - FCapacity, std::max(GrowStep, FCapacity / 2)));
}

// Makes room for n entries once they outgrow the inline array. The heap array is sized by
// FCapacity, not by n, so callers must have raised the capacity to n or more beforehand.
void TObjectList::Reserve(int32_t n) {
  if (FItems != FInline || n <= InlineEntries) return;
  FHeap.reset(new TObject*[size_t(FCapacity)]);
  std::memcpy(FHeap.get(), FInline, sizeof(TObject*) * size_t(FCount));
  FItems = FHeap.get();
}

void ThrowWrongItemClass(const TObject& item) {
  throw EListError("List entry of the wrong class: " + std::string(item.ClassName()));
}

int32_t TObjectList::Add(TObject* item) {
  if (FCount == FCapacity) Grow();
  Reserve(FCount + 1);
  FItems[FCount] = item;
  return FCount++;
}

// Ownership passes to the list only after Add has kept the item. A sorted list that ignores
// duplicates leaves the count unchanged, and if Add raises, the unique_ptr still frees the item.
bool TObjectList::AdoptItem(std::unique_ptr<TObject> item) {
  int32_t before = FCount;
  Add(item.get());
  if (FCount == before) return false;  // not kept: freed with the unique_ptr
  item.release();
  return true;
}

void TObjectList::Insert(int32_t index, TObject* item) {
  if (index < 0 || index > FCount) Error();
  if (FCount == FCapacity) Grow();
  Reserve(FCount + 1);
  std::memmove(&FItems[index + 1], &FItems[index], sizeof(TObject*) * (FCount - index));
  FItems[index] = item;
  ++FCount;
}

void TObjectList::Put(int32_t index, TObject* item) {
  if (index < 0 || index >= FCount) Error();
  TObject* old = FItems[index];
  FItems[index] = item;
  if (old != item) Dropped(old);
}

// Takes the entry out without freeing its object. Dropped runs after the gap is closed, so a
// descendant that rebuilds an index from the list no longer meets the item.
void TObjectList::Delete(int32_t index) {
  if (index < 0 || index >= FCount) Error();
  TObject* item = FItems[index];
  --FCount;
  // FCount is already lowered, so it gives the length of the tail: deleting entry 1 of 5 moves 4 -
  // 1 = 3 pointers.
  std::memmove(&FItems[index], &FItems[index + 1], sizeof(TObject*) * (FCount - index));
  Dropped(item);
}

void TObjectList::Remove(TObject* item) {
  int32_t index = IndexOf(item);
  if (index >= 0) Delete(index);
}

void TObjectList::FreeItem(TObject* item) {
  if (OwnsItems) delete item;
}

void TObjectList::FreeAt(int32_t index) {
  TObject* item = Get(index);
  // The entry leaves the list before its object is freed, so Dropped receives a pointer to an
  // object that still exists.
  Delete(index);
  FreeItem(item);
}

void TObjectList::FreeObject(TObject* item) {
  int32_t index = IndexOf(item);
  if (index < 0) NotInList(item);
  FreeAt(index);
}

void TObjectList::FreeAll() {
  for (int32_t i = 0; i < FCount; ++i) FreeItem(FItems[i]);
  ReleaseItems();
  Dropped(nullptr);
}

void TObjectList::ReleaseItems() {
  FHeap.reset();
  FItems = FInline;
  FCount = 0;
  FCapacity = 0;
}

// Forgets the entries without freeing the objects, whatever OwnsItems says; FreeAll is the call
// that frees them.
void TObjectList::Clear() {
  ReleaseItems();
  Dropped(nullptr);
}

int32_t TObjectList::IndexOf(const TObject* item) const {
  for (int32_t i = 0; i < FCount; ++i)
    if (FItems[i] == item) return i;
  return -1;
}

// Direction 0 steps back, any other value forward. Stepping past an end gives null, and passing
// null starts again from the opposite end, so repeated calls cycle through the list.
TObject* TObjectList::Navigate(const TObject* item, uint8_t direction) const {
  if (!item) return direction == 0 ? Last() : First();
  int32_t index = IndexOf(item);
  if (index < 0) NotInList(item);
  index += direction == 0 ? -1 : 1;
  return index >= 0 && index < FCount ? FItems[index] : nullptr;
}

// The target index counts after the removal: in A B C D, moving 0 to 2 first leaves B C D and then
// gives B C A D.
void TObjectList::Move(int32_t from, int32_t to) {
  if (from == to) return;
  if (to < 0 || to >= FCount) Error();
  TObject* item = Get(from);
  Delete(from);
  Insert(to, item);
}

void TObjectList::Pack() {
  // Going from the end down, a deletion shifts only entries already examined.
  for (int32_t i = FCount - 1; i >= 0; --i)
    if (!FItems[i]) Delete(i);
}

// While the entries are inline this only records the number, and Reserve allocates later.
// Shrinking to InlineEntries or less brings the pointers back inline, copied before the heap array
// is released.
void TObjectList::SetCapacity(int32_t n) {
  if (n == FCapacity) return;
  if (n < FCount || n > MaxListSize) Error();
  FCapacity = n;
  if (FItems == FInline) return;
  if (n <= InlineEntries) {
    std::memcpy(FInline, FItems, sizeof(TObject*) * size_t(FCount));
    FItems = FInline;
    FHeap.reset();
    return;
  }
  std::unique_ptr<TObject*[]> items(new TObject*[size_t(n)]);
  std::memcpy(items.get(), FItems, sizeof(TObject*) * size_t(FCount));
  FHeap = std::move(items);
  FItems = FHeap.get();
}

void TObjectList::SetCount(int32_t n) {
  if (n < 0 || n > MaxListSize) Error();
  if (n > FCapacity) SetCapacity(n);
  Reserve(n);
  for (int32_t i = FCount; i < n; ++i) FItems[i] = nullptr;
  bool shrinking = n < FCount;
  FCount = n;
  if (shrinking) Dropped(nullptr);
}

// Copies pointers, not objects, so at most one of the two lists may own them.
void TObjectList::CopyFrom(const TObjectList& other) {
  DeleteAll();
  for (int32_t i = 0; i < other.FCount; ++i) Add(other.FItems[i]);
}

void TObjectList::LoadItems(TStream& stream, int32_t count) {
  CheckAvailable(stream, count);  // each item takes one byte at least
  bool sized = stream.Remaining() >= 0;
  for (int32_t done = 0; done < count;) {
    // A stream of known length has already been checked against count, so one reservation is
    // enough. Otherwise memory grows with what is really read: 150000 items are reserved as 65536,
    // 65536 and 18928, and a false count fails at the end of the data instead of claiming a huge
    // array.
    int32_t batch = sized ? count : std::min(count - done, kLoadReserveStep);
    if (FCapacity - FCount < batch) {
      if (int64_t(FCount) + batch > MaxListSize) Error();
      SetCapacity(FCount + batch);
    }
    for (int32_t k = 0; k < batch; ++k, ++done) {
      // The item's class is checked before its contents are read, so that a
      // foreign stream cannot nest lists within lists without end.
      const std::string name = ReadShortString(stream);
      TStreamLoadProc load = nullptr;
      std::unique_ptr<TObject> item = CreateStreamObject(name, load);
      if (!AcceptsItem(*item)) throw EReadError();
      load(*item, stream);
      AdoptItem(std::move(item));
    }
  }
}

// A null entry has no class to write and makes WriteObject raise, so a list with empty entries
// needs Pack first.
void TObjectList::SaveItems(TStream& stream) const {
  for (int32_t i = 0; i < FCount; ++i) WriteObject(FItems[i], stream);
}

void TObjectList::LoadFromStream(TStream& stream) {
  OwnsItems = ReadUInt8(stream) != 0;
  LoadItems(stream, ReadInt32(stream));
}

void TObjectList::SaveToStream(TStream& stream) const {
  WriteUInt8(stream, OwnsItems ? 1 : 0);
  WriteInt32(stream, FCount);
  SaveItems(stream);
}

// ---- TSortedObjectList --------------------------------------------------------

bool TSortedObjectList::Search(const void* key, int32_t& index) const {
  bool found = false;
  int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    int32_t c = Compare(KeyOf(Get(middle)), key);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) {
        found = true;
        // When duplicates are refused one match settles it, and low = middle ends the loop there.
        // With dupAccept the search goes on leftwards to the first equal key: for 4 in 1 4 4 7 it
        // gives index 1.
        if (Duplicates != dupAccept) low = middle;
      }
    }
  }
  index = low;
  return found;
}

int32_t TSortedObjectList::InsertSorted(TObject* item) {
  int32_t index;
  if (Search(KeyOf(item), index)) {
    if (Duplicates == dupIgnore) return -1;
    if (Duplicates == dupError) throw EListError(kDuplicateIndex);
  }
  // The base Insert is named explicitly because the virtual one ignores the index and would come
  // back here. With dupAccept the new item lands before its equals.
  TObjectList::Insert(index, item);
  return index;
}

void TSortedObjectList::Insert(int32_t, TObject* item) { InsertSorted(item); }

int32_t TSortedObjectList::Add(TObject* item) {
  int32_t index = InsertSorted(item);
  // An ignored duplicate returns the position of the item already holding that key; the unchanged
  // count is what tells AdoptItem it was not kept.
  if (index < 0) Search(KeyOf(item), index);
  return index;
}

void TSortedObjectList::Put(int32_t, TObject*) { throw EListError(kSortedPut); }

// Matches by key, not by address, so the index may be that of another object with an equal key.
int32_t TSortedObjectList::IndexOf(const TObject* item) const {
  int32_t index;
  return Search(KeyOf(item), index) ? index : -1;
}

void TSortedObjectList::LoadFromStream(TStream& stream) {
  uint8_t duplicates = ReadUInt8(stream);
  if (duplicates > dupError) throw EReadError();
  // Set before the items are read, because each one is inserted under this rule.
  Duplicates = duplicates;
  TObjectList::LoadFromStream(stream);
}

void TSortedObjectList::SaveToStream(TStream& stream) const {
  WriteUInt8(stream, Duplicates);
  TObjectList::SaveToStream(stream);
}

// ---- stream class registry ------------------------------------------------------

namespace {

// Folds ASCII letters only, independently of the locale, so names differing just in case share one
// entry.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
      return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    });
  }
};

using Registry = std::map<std::string, tRegisterRec, CaseInsensitiveLess>;

Registry& TheRegistry() {
  static Registry registry;  // lives until process exit
  return registry;
}

// Registration, lookup and writing all cut names here, so a class with a longer name still finds
// its own record.
std::string RegistryKey(std::string_view name) { return std::string(name.substr(0, kMaxStreamClassName)); }

}  // namespace

void RegisterStreamClass(TStreamLoadProc load, TStreamStoreProc store, std::string_view className,
                         TStreamFactory create) {
  std::string key = RegistryKey(className);
  // The first registration of a name stands; a later one changes nothing.
  TheRegistry().try_emplace(key, tRegisterRec{key, create, load, store});
}

const tRegisterRec* FindStreamClass(std::string_view name) {
  auto& registry = TheRegistry();
  auto it = registry.find(RegistryKey(name));
  // The pointer stays valid as classes are added, since a map does not move its elements.
  return it == registry.end() ? nullptr : &it->second;
}

// Returns the object still unread, with its load procedure apart, so that LoadItems can reject the
// class before reading its contents.
std::unique_ptr<TObject> CreateStreamObject(std::string_view name, TStreamLoadProc& load) {
  const tRegisterRec* rec = FindStreamClass(name);
  if (!rec) {
    // a foreign file's name may hold anything: its control characters are
    // shown as "?", so that the message stays one line
    std::string shown = platform::Cp1252ToUtf8(name);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    throw EClassNotFound("Class <" + shown + "> not registered");
  }
  load = rec->Load;
  return rec->Create();
}

std::unique_ptr<TObject> ReadObject(TStream& stream) {
  std::string name = ReadShortString(stream);
  TStreamLoadProc load = nullptr;
  std::unique_ptr<TObject> object = CreateStreamObject(name, load);
  load(*object, stream);
  return object;
}

void WriteObject(const TObject* object, TStream& stream) {
  if (!object) throw EClassNotFound("Nil Source Class!");
  std::string name = RegistryKey(object->ClassName());
  // Looked up before anything is written, so an unregistered class leaves the stream as it was.
  const tRegisterRec* rec = FindStreamClass(name);
  if (!rec) throw EClassNotFound("Source Class <" + std::string(object->ClassName()) + "> not registered");
  WriteShortString(stream, name);
  rec->Store(*object, stream);
}

}  // namespace varnel
