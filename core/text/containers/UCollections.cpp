/*
 * Holds item pointers in a stack laid over a linked list, in an array addressed from 1, and in a
 * hash table whose buckets are lists; the string-keyed tables build on the last. Adding runs the
 * hash on the item to pick a bucket from 1 to n and a lookup runs it again, so whatever the hash
 * reads must not change while the item is stored. The string tables wrap key and object in a
 * combination and share one lookup. The ownership flag is passed down to the inner lists.
 */
#include "core/text/containers/UCollections.h"

#include <algorithm>

namespace varnel::text {
namespace {
// Relies on the default constructor arguments. A THashTable made this way has one bucket and no
// hash, so it needs Reset with a hash before Add, or ListOf throws.
template <class T>
TCObject* MakeInstance() {
  return new T();
}
TCObject* MakeStringTable() { return new TStringTable(1); }
}  // namespace

const TCClass TStack::ClassInfo{"TStack", &TContainer::ClassInfo, &MakeInstance<TStack>};
const TCClass TArray::ClassInfo{"TArray", &TContainer::ClassInfo, &MakeInstance<TArray>};
const TCClass THashTable::ClassInfo{"THashTable", &TContainer::ClassInfo, &MakeInstance<THashTable>};
// No maker: this class has no default constructor for MakeInstance to call.
const TCClass TGSTringTable::ClassInfo{"TGSTringTable", &THashTable::ClassInfo, nullptr};
const TCClass TStringTable::ClassInfo{"TStringTable", &TContainer::ClassInfo, &MakeStringTable};

// ---- TStack ------------------------------------------------------------------------

TStack::TStack(const TCClass& itemClass) : TContainer(itemClass, CompareEqual), FList(itemClass, CompareEqual) {}

TContainer& TStack::SetOwnsItems(bool owns) {
  TContainer::SetOwnsItems(owns);
  FList.SetOwnsItems(owns);
  return *this;
}

TCObject* TStack::Pop() {
  // First does two jobs: it detects the empty stack and makes the top item current, which
  // RemoveCurrent depends on. Push adds at the front, so the first item is the newest.
  if (!FList.First()) throw EContainerIsEmpty();
  return FList.RemoveCurrent();
}

TCObject* TStack::Top() {
  if (!FList.First()) throw EContainerIsEmpty();
  return FList.CurrentItem();
}

// ---- TArray --------------------------------------------------------------------------

TArray::TArray(const TCClass& itemClass, int32_t delta, int32_t capacity, TCompareFunc compare)
    : TContainer(itemClass, compare), FCapacity(capacity), FDelta(delta) {
  if (capacity <= 0 || capacity > kMaxCapacity) throw EInvalidArrayCapacity();
  // Capacity is a limit kept in FCapacity, not allocated storage: a capacity of 1000000 reserves
  // 4096 slots and the vector grows as items arrive.
  FItems.reserve(static_cast<std::size_t>(std::min(capacity, 4096)));
}

// The callback must not append to or clear this array, since that would invalidate the running
// iteration.
void TArray::ForEach(TForEachProc proc, void* userValue) {
  for (TCObject* item : FItems) proc(item, userValue);
}

void TArray::ForEachWith(TForEachWithProc proc, void* userValue, void* argument) {
  for (TCObject* item : FItems) proc(userValue, item, argument);
}

void TArray::Clear() {
  if (FOwnsItems)
    for (TCObject* item : FItems) delete item;
  FItems.clear();
  FCount = 0;
  FSorted = true;
}

TCObject* TArray::GetItem(int32_t i) const {
  if (i < 1 || i > FCount) throw EInvalidIndex();
  return FItems[i - 1];
}

void TArray::PutItem(int32_t i, TCObject* item) {
  CheckItem(item);
  if (i < 1 || i > FCount) throw EInvalidIndex();
  // Storing the same pointer again must not free it, or the slot would keep a dangling item.
  if (FItems[i - 1] != item) FreeItem(FItems[i - 1]);
  FItems[i - 1] = item;
  CheckSorted(i);
}

void TArray::Append(TCObject* item) {
  CheckItem(item);
  if (FCount >= kMaxCapacity) throw EContainerIsFull();
  if (FCount >= FCapacity) {
    if (FDelta <= 0) throw EContainerIsFull();
    // Added in 64 bits so that a large delta cannot overflow, then clipped: 536870900 + 16 becomes
    // 536870911.
    FCapacity = static_cast<int32_t>(std::min<int64_t>(int64_t{FCapacity} + FDelta, kMaxCapacity));
  }
  FItems.push_back(item);
  ++FCount;
  CheckSorted(FCount);
}

void TArray::SetCapacity(int32_t n) {
  if (n <= 0 || n > kMaxCapacity) throw EInvalidArrayCapacity();
  if (n < FCount) throw ENewArraySizeTooSmall();
  FCapacity = n;
}

// Compares item i with its two neighbours after a change. It can only clear FSorted; a replacement
// that happens to restore the order leaves the flag false until Sort, Clear or SetSorted.
void TArray::CheckSorted(int32_t i) {
  if (!FSorted || FCount <= 1) return;
  if (i > 1 && FCompare(FItems[i - 2], FItems[i - 1]) == kCompareGreater) FSorted = false;
  if (i < FCount && FCompare(FItems[i - 1], FItems[i]) == kCompareGreater) FSorted = false;
}

void TArray::Sort() {
  // A merge sort: it stays within the array whatever the comparison answers
  // (the constant comparisons are no order at all).
  const TCompareFunc cmp = FCompare;
  std::stable_sort(FItems.begin(), FItems.end(),
                   [cmp](const TCObject* a, const TCObject* b) { return cmp(a, b) == kCompareLess; });
  FSorted = true;
}

// ---- THashTable ------------------------------------------------------------------------

THashTable::THashTable(const TCClass& itemClass, int32_t n, THashFunc hash, TCompareFunc compare)
    : TContainer(itemClass, compare), FHash(hash) {
  Reset(n, hash);
}

void THashTable::Reset(int32_t n, THashFunc hash) {
  // Checked before Clear, so a bad count leaves the table as it was. Otherwise the stored items
  // are dropped, not rehashed into the new buckets.
  if (n <= 0) throw EInvalidArrayCapacity();
  Clear();
  FBuckets.clear();
  FBuckets.resize(static_cast<std::size_t>(n));  // a list is made when first used
  FHash = hash;
}

// Find and Remove come through here too, so even a miss can create an empty list.
TUnorderedList& THashTable::ListOf(const TCObject* item) {
  if (!FHash) throw EHashFuncNotRegistered();
  const int32_t h = FHash(item, BucketCount());
  if (h < 1 || h > BucketCount()) throw EInvalidIndex();
  return Bucket(h);
}

TUnorderedList& THashTable::Bucket(int32_t i) {
  auto& slot = FBuckets[static_cast<std::size_t>(i - 1)];
  if (!slot) {
    slot = std::make_unique<TUnorderedList>(*FItemClass, FCompare);
    // SetOwnsItems reaches just the lists that exist at that time, so a list made later takes the
    // current flag here.
    slot->SetOwnsItems(FOwnsItems);
  }
  return *slot;
}

const TUnorderedList* THashTable::FindBucket(int32_t i) const {
  return FBuckets[static_cast<std::size_t>(i - 1)].get();
}

TContainer& THashTable::SetOwnsItems(bool owns) {
  TContainer::SetOwnsItems(owns);
  for (auto& l : FBuckets)
    if (l) l->SetOwnsItems(owns);
  return *this;
}

void THashTable::ForEach(TForEachProc proc, void* userValue) {
  for (auto& l : FBuckets)
    if (l) l->ForEach(proc, userValue);
}

void THashTable::ForEachWith(TForEachWithProc proc, void* userValue, void* argument) {
  for (auto& l : FBuckets)
    if (l) l->ForEachWith(proc, userValue, argument);
}

// Empties the lists but keeps them, along with the bucket count and the hash.
void THashTable::Clear() {
  for (auto& l : FBuckets)
    if (l) l->Clear();
  FCount = 0;
}

void THashTable::Add(TCObject* item) {
  CheckItem(item);
  ListOf(item).AddLast(item);
  ++FCount;
}

bool THashTable::Remove(const TCObject* item, int32_t occurrence) {
  if (!ListOf(item).DeleteItem(item, occurrence)) return false;
  --FCount;
  return true;
}

TCObject* THashTable::Find(const TCObject* item, int32_t occurrence) {
  TUnorderedList& l = ListOf(item);
  // Search leaves the list positioned on the match, which CurrentItem then returns; a lookup
  // therefore moves the list's cursor.
  return l.Search(item, occurrence) ? l.CurrentItem() : nullptr;
}

// ---- String tables ------------------------------------------------------------------------

int32_t StringHash(std::string_view key, int32_t n) {
  int32_t h = 0;
  const std::size_t k = std::min<std::size_t>(key.size(), 5);
  // Five bytes give at most 74603055, so h cannot overflow, and the unsigned cast keeps it from
  // going negative. With n = 10, "ab" gives 98 + 23 * 97 = 2329, hence bucket 10; an empty key
  // goes to bucket 1. Keys alike in their first five bytes share a bucket.
  for (std::size_t i = 0; i < k; ++i) h = static_cast<unsigned char>(key[i]) + 23 * h;
  return h % n + 1;
}

int32_t StringHashFunc(const TCObject* item, int32_t n) {
  if (!item || !item->InheritsFrom(TStringCombo::ClassInfo)) throw EInvalidCast();
  return StringHash(static_cast<const TStringCombo*>(item)->Key, n);
}

namespace {
// The generic string table's own hash, the same formula under no registered
// name: such a table cannot be written to a stream.
int32_t GStringHash(const TCObject* item, int32_t n) { return StringHashFunc(item, n); }

TStringCombo* FindIn(THashTable& table, std::string_view key, int32_t occurrence) {
  // Reset or SetTable can bring in a different hash; the bucket must then be found by that hash,
  // which needs an item to work on.
  if (table.Hash() != StringHashFunc && table.Hash() != GStringHash) {
    TStringCombo probe(std::string(key), nullptr);
    return static_cast<TStringCombo*>(table.Find(&probe, occurrence));
  }
  // The string hash on the key itself: no probe object for a lookup.
  if (occurrence < 1) throw EInvalidOccurrenceSought();
  const TUnorderedList* list = table.FindBucket(StringHash(key, table.BucketCount()));
  if (!list) return nullptr;
  for (const TListNode* n = list->FirstNode(); n; n = n->Next) {
    auto* c = static_cast<TStringCombo*>(n->Item);
    // The count drops only on an equal key: with occurrence 2 the first match lowers it to 1 and
    // the second is returned.
    if (c->Key == key && --occurrence == 0) return c;
  }
  return nullptr;
}
}  // namespace

TGSTringTable::TGSTringTable(int32_t n) : THashTable(TStringCombo::ClassInfo, n, GStringHash, CompareStringCombo) {}

void TGSTringTable::AddKey(std::string_view key, TCObject* object) {
  auto* combo = new TStringCombo(std::string(key), object);
  // Cleared before Add, so the delete on failure leaves the caller's object alone.
  combo->OwnsObject = false;
  try {
    Add(combo);
  } catch (...) {
    delete combo;
    throw;
  }
}

TStringCombo* TGSTringTable::FindKey(std::string_view key, int32_t occurrence) {
  return FindIn(*this, key, occurrence);
}

TStringTable::TStringTable(int32_t n)
    : TContainer(TStringCombo::ClassInfo, CompareStringCombo),
      FTable(std::make_unique<THashTable>(TStringCombo::ClassInfo, n, StringHashFunc, CompareStringCombo)) {}

// Existing keys are not looked up first: a duplicate is stored as well and is reached through
// FindKey's occurrence.
void TStringTable::AddKey(std::string_view key, TCObject* object) {
  auto* combo = new TStringCombo(std::string(key), object);
  try {
    FTable->Add(combo);
  } catch (...) {
    delete combo;
    throw;
  }
}

TStringCombo* TStringTable::FindKey(std::string_view key, int32_t occurrence) {
  return FindIn(*FTable, key, occurrence);
}

}  // namespace varnel::text
