/*
 * Implements the class references, the linked lists with their cursor, and the comparisons that
 * order list items. A list changes through InsertBefore and RemoveCurrent, which keep the links,
 * the count and FCurrent in step; Add, AddFirst, AddLast and DeleteItem build on them. FCurrent is
 * null exactly when a list is empty, and searching or fetching an item moves it. Comparisons check
 * the class of both items before reading their values, then reduce the result to the three codes
 * that Add and Search test.
 */
#include "core/text/containers/UContainers.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace varnel::text {

// Climbs from this class through its parents, counting the class itself as a match. Identity is
// the address of the ClassInfo, not its name: TCircularList reaches TOrderedList on the third
// step.
bool TCClass::InheritsFrom(const TCClass& other) const {
  for (const TCClass* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

namespace {
// Needs a default constructor. A list made this way accepts any TCObject and compares everything
// as equal until its item class and comparison are set.
template <class T>
TCObject* MakeInstance() {
  return new T();
}
}  // namespace

// Parents are linked by address, so the order in which these statics are set up does not matter. A
// null Create marks a class that cannot be made by reference.
const TCClass TCObject::ClassInfo{"TObject", nullptr, nullptr};
const TCClass TContainer::ClassInfo{"TContainer", &TCObject::ClassInfo, nullptr};
const TCClass TNodeContainer::ClassInfo{"TNodeContainer", &TContainer::ClassInfo, nullptr};
const TCClass TOrderedList::ClassInfo{"TOrderedList", &TNodeContainer::ClassInfo, &MakeInstance<TOrderedList>};
const TCClass TUnorderedList::ClassInfo{"TUnorderedList", &TOrderedList::ClassInfo,
                                        &MakeInstance<TUnorderedList>};
const TCClass TCircularList::ClassInfo{"TCircularList", &TUnorderedList::ClassInfo,
                                       &MakeInstance<TCircularList>};
const TCClass TStringCombo::ClassInfo{"TStringCombo", &TCObject::ClassInfo, &MakeInstance<TStringCombo>};
const TCClass TBucket::ClassInfo{"TBucket", &TCObject::ClassInfo, &MakeInstance<TBucket>};

// These ignore their arguments, yet they steer TOrderedList::Add: with CompareLess a new item goes
// to the end, with the other two to the front.
int CompareEqual(const TCObject*, const TCObject*) { return kCompareEqual; }
int CompareLess(const TCObject*, const TCObject*) { return kCompareLess; }
int CompareGreater(const TCObject*, const TCObject*) { return kCompareGreater; }

// ---- TContainer, TNodeContainer --------------------------------------------

void TContainer::CheckItem(const TCObject* item) const {
  // Null is refused along with items of a foreign class; subclasses of the item class pass.
  if (!item || !item->InheritsFrom(*FItemClass)) throw EInvalidObjectType();
}

TCObject* TNodeContainer::CurrentItem() const {
  if (!FCurrent) throw EContainerIsEmpty();
  return FCurrent->Item;
}

void TNodeContainer::ReplaceCurrent(TCObject* item) {
  if (!FCurrent) throw EContainerIsEmpty();
  // Checked before the old item is freed, so a refused item leaves the node as it was.
  CheckItem(item);
  // Putting the same item back must not free it, or the node would point at deleted memory. The
  // node keeps its place, so in an ordered list the new item has to sort to that same position.
  if (FCurrent->Item != item) FreeItem(FCurrent->Item);
  FCurrent->Item = item;
}

void TNodeContainer::DeleteCurrent() { FreeItem(RemoveCurrent()); }

// ---- TOrderedList ------------------------------------------------------------

TOrderedList::~TOrderedList() { TOrderedList::Clear(); }

// Walks with the list's own cursor, so proc can use CurrentItem, but it must not move the cursor
// or remove nodes. Afterwards the cursor rests on the last node, not where it was before.
void TOrderedList::ForEach(TForEachProc proc, void* userValue) {
  for (FCurrent = FFirst; FCurrent; FCurrent = FCurrent->Next) proc(FCurrent->Item, userValue);
  FCurrent = FLast;
}

void TOrderedList::ForEachWith(TForEachWithProc proc, void* userValue, void* argument) {
  for (FCurrent = FFirst; FCurrent; FCurrent = FCurrent->Next) proc(userValue, FCurrent->Item, argument);
  FCurrent = FLast;
}

void TOrderedList::Clear() {
  TListNode* n = FFirst;
  while (n) {
    TListNode* next = n->Next;
    // Deleting a node deletes its item, so a list that does not own its items detaches them first.
    if (!FOwnsItems) n->Item = nullptr;
    delete n;
    n = next;
  }
  FFirst = FLast = FCurrent = nullptr;
  FCount = 0;
}

// Callers check the item first. In an empty list both ends are null, so the append branch sets
// FFirst and FLast to the new node.
TListNode* TOrderedList::InsertBefore(TListNode* before, TCObject* item) {
  auto* node = new TListNode(item);
  if (before) {
    node->Next = before;
    node->Prev = before->Prev;
    if (before->Prev)
      before->Prev->Next = node;
    else
      FFirst = node;
    before->Prev = node;
  } else {
    node->Prev = FLast;
    if (FLast)
      FLast->Next = node;
    else
      FFirst = node;
    FLast = node;
  }
  FCurrent = node;
  ++FCount;
  return node;
}

// Stops at the first item that is not less than the new one, so an equal item goes in front of its
// equals: adding b to a, b, c places it directly after a.
void TOrderedList::Add(TCObject* item) {
  CheckItem(item);
  TListNode* n = FFirst;
  while (n && FCompare(n->Item, item) == kCompareLess) n = n->Next;
  InsertBefore(n, item);
}

bool TOrderedList::Search(const TCObject* item, int32_t occurrence) {
  if (occurrence < 1) throw EInvalidOccurrenceSought();
  TListNode* const saved = FCurrent;
  int32_t left = occurrence;
  int last = kCompareLess;
  TListNode* n = FFirst;
  for (; n; n = n->Next) {
    last = FCompare(n->Item, item);
    // Counts items that are not less, which relies on the list being sorted. In a, b, b, c the
    // second b is found on the third node; asking for a third b stops on c.
    if (last != kCompareLess && --left == 0) break;
  }
  // Reaching the wanted count is not enough, since the node may already be past the equal run, as
  // with c above. A miss leaves the cursor where it was.
  if (n && left == 0 && last == kCompareEqual) {
    FCurrent = n;
    return true;
  }
  FCurrent = saved;
  return false;
}

// Positions start at 1 and the walk begins at the nearer end: with 10 items, position 8 takes two
// steps back from the tail. The cursor moves to the item found.
TCObject* TOrderedList::Get(int32_t n) {
  if (n < 1 || n > FCount) throw EInvalidIndex();
  TListNode* node;
  if (n < FCount / 2) {
    node = FFirst;
    for (int32_t i = 1; i < n; ++i) node = node->Next;
  } else {
    node = FLast;
    for (int32_t i = FCount; i > n; --i) node = node->Prev;
  }
  FCurrent = node;
  return node->Item;
}

bool TOrderedList::DeleteItem(const TCObject* item, int32_t occurrence) {
  if (!Search(item, occurrence)) return false;
  DeleteCurrent();
  return true;
}

// Hands the item to the caller, who must free it even if the list owns its items.
TCObject* TOrderedList::RemoveCurrent() {
  if (!FCurrent) throw EContainerIsEmpty();
  TListNode* n = FCurrent;
  if (n->Prev)
    n->Prev->Next = n->Next;
  else
    FFirst = n->Next;
  if (n->Next)
    n->Next->Prev = n->Prev;
  else
    FLast = n->Prev;
  // Runs after FLast is updated, so removing C from A, B, C leaves the cursor on B, while removing
  // B leaves it on C.
  FCurrent = n->Next ? n->Next : FLast;
  TCObject* item = n->Item;
  // Detached because the node's destructor would otherwise free the item being returned.
  n->Item = nullptr;
  delete n;
  --FCount;
  return item;
}

bool TOrderedList::First() {
  if (!FFirst) return false;
  FCurrent = FFirst;
  return true;
}

bool TOrderedList::Last() {
  if (!FLast) return false;
  FCurrent = FLast;
  return true;
}

// At the last node it returns false and stays there, so the cursor does not run off the end.
bool TOrderedList::Next() {
  if (!FCurrent || !FCurrent->Next) return false;
  FCurrent = FCurrent->Next;
  return true;
}

bool TOrderedList::Prev() {
  if (!FCurrent || !FCurrent->Prev) return false;
  FCurrent = FCurrent->Prev;
  return true;
}

// ---- TUnorderedList, TCircularList ---------------------------------------------

void TUnorderedList::Add(TCObject* item) {
  CheckItem(item);
  // Inserts after the cursor, which then moves to the new node. With the cursor on A in A, B,
  // adding X and then Y gives A, X, Y, B; use AddLast to append regardless of the cursor.
  if (!FCurrent || FCurrent == FLast)
    InsertBefore(nullptr, item);
  else
    InsertBefore(FCurrent->Next, item);
}

TListNode* TUnorderedList::AddFirst(TCObject* item) {
  CheckItem(item);
  return InsertBefore(FFirst, item);
}

TListNode* TUnorderedList::AddLast(TCObject* item) {
  CheckItem(item);
  return InsertBefore(nullptr, item);
}

// Without an order the scan cannot stop early, so it counts equal items to the end of the list.
// The cursor moves on a hit alone.
bool TUnorderedList::Search(const TCObject* item, int32_t occurrence) {
  if (occurrence < 1) throw EInvalidOccurrenceSought();
  int32_t left = occurrence;
  for (TListNode* n = FFirst; n; n = n->Next) {
    if (FCompare(n->Item, item) == kCompareEqual && --left == 0) {
      FCurrent = n;
      return true;
    }
  }
  return false;
}

// False means an empty list, not the end, so a loop that runs while Next() is true would not stop
// by itself. With one item it returns to that item.
bool TCircularList::Next() {
  if (!FFirst) return false;
  FCurrent = (FCurrent && FCurrent->Next) ? FCurrent->Next : FFirst;
  return true;
}

bool TCircularList::Prev() {
  if (!FLast) return false;
  FCurrent = (FCurrent && FCurrent->Prev) ? FCurrent->Prev : FLast;
  return true;
}

// ---- TStringCombo --------------------------------------------------------------

namespace {

const TStringCombo& AsCombo(const TCObject* o) {
  if (!o || !o->InheritsFrom(TStringCombo::ClassInfo)) throw EInvalidCast();
  return static_cast<const TStringCombo&>(*o);
}

// strcoll promises just the sign of its result, so -5 becomes 1, 0 stays 0 and 7 becomes 2.
int FromOrder(int c) { return c < 0 ? kCompareLess : (c > 0 ? kCompareGreater : kCompareEqual); }

}  // namespace

// Works on C strings, so a key with a zero byte inside is compared up to that byte.
int CompareStringCombo(const TCObject* a, const TCObject* b) {
  return FromOrder(std::strcoll(AsCombo(a).Key.c_str(), AsCombo(b).Key.c_str()));
}

int CompareStringComboNoCase(const TCObject* a, const TCObject* b) {
  std::string x = AsCombo(a).Key;
  std::string y = AsCombo(b).Key;
  // The cast to unsigned char is required, as tolower is undefined for negative values other than
  // EOF. Folding goes byte by byte on copies, so the keys stay unchanged.
  for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return FromOrder(std::strcoll(x.c_str(), y.c_str()));
}

// ---- Buckets -----------------------------------------------------------------------

TBucket::TBucket(uint16_t size, const void* source)
    : FData(static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + size) {}

void TBucket::GetValue(void* destination) const {
  // The destination must have room for Size() bytes. An empty bucket is skipped because its data
  // pointer may be null, which memcpy does not allow even for zero bytes.
  if (!FData.empty()) std::memcpy(destination, FData.data(), FData.size());
}

namespace {

template <class B>
typename B::ValueType ValueOf(const TCObject* o) {
  // The exact kind matters: a TLongIntBucket given to the TIntegerBucket comparison raises
  // EInvalidCast although both hold an int32_t.
  if (!o || !o->InheritsFrom(B::ClassInfo)) throw EInvalidCast();
  return static_cast<const B&>(*o).Value();
}

// Uses nothing but the less-than test, so for floating-point kinds a NaN is neither less nor
// greater and comes out as equal.
template <class B>
int CompareValues(const TCObject* a, const TCObject* b) {
  const auto x = ValueOf<B>(a);
  const auto y = ValueOf<B>(b);
  if (x < y) return kCompareLess;
  if (y < x) return kCompareGreater;
  return kCompareEqual;
}

// Reduces values to zero or non-zero first, so 1 and 65535 both count as true and compare equal.
template <class B>
int CompareBooleans(const TCObject* a, const TCObject* b) {
  const bool x = ValueOf<B>(a) != 0;
  const bool y = ValueOf<B>(b) != 0;
  return x == y ? kCompareEqual : (x ? kCompareGreater : kCompareLess);
}

}  // namespace

int CompareShortIntBucket(const TCObject* a, const TCObject* b) { return CompareValues<TShortIntBucket>(a, b); }
int CompareIntegerBucket(const TCObject* a, const TCObject* b) { return CompareValues<TIntegerBucket>(a, b); }
int CompareLongIntBucket(const TCObject* a, const TCObject* b) { return CompareValues<TLongIntBucket>(a, b); }
int CompareByteBucket(const TCObject* a, const TCObject* b) { return CompareValues<TByteBucket>(a, b); }
int CompareWordBucket(const TCObject* a, const TCObject* b) { return CompareValues<TWordBucket>(a, b); }
int CompareCharBucket(const TCObject* a, const TCObject* b) { return CompareValues<TCharBucket>(a, b); }
// Compared by byte value, unlike the two wider boolean kinds: 1 sorts before 255.
int CompareBooleanBucket(const TCObject* a, const TCObject* b) { return CompareValues<TBooleanBucket>(a, b); }
int CompareWordBoolBucket(const TCObject* a, const TCObject* b) { return CompareBooleans<TWordBoolBucket>(a, b); }
int CompareLongBoolBucket(const TCObject* a, const TCObject* b) { return CompareBooleans<TLongBoolBucket>(a, b); }
int CompareRealBucket(const TCObject* a, const TCObject* b) { return CompareValues<TRealBucket>(a, b); }
int CompareSingleBucket(const TCObject* a, const TCObject* b) { return CompareValues<TSingleBucket>(a, b); }
int CompareDoubleBucket(const TCObject* a, const TCObject* b) { return CompareValues<TDoubleBucket>(a, b); }
int CompareCompBucket(const TCObject* a, const TCObject* b) { return CompareValues<TCompBucket>(a, b); }
int CompareDateTimeBucket(const TCObject* a, const TCObject* b) { return CompareValues<TDateTimeBucket>(a, b); }

// With a NaN on either side both tests fail and the answer is less, so an ordered list's Add walks
// past every item and puts a NaN at the end.
int CompareExtendedBucket(const TCObject* a, const TCObject* b) {
  const long double x = ValueOf<TExtendedBucket>(a);
  const long double y = ValueOf<TExtendedBucket>(b);
  if (x > y) return kCompareGreater;
  if (x == y) return kCompareEqual;
  return kCompareLess;  // less, or an unordered pair
}

}  // namespace varnel::text
