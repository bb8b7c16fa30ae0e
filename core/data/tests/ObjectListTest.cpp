/*
 * These tests cover lists of object pointers: the plain list that may own its items, the sorted
 * list, the typed list, their stream form, and a string list with hashed lookup. Test items count
 * their destructions in an integer of the test, which tells an item that was freed from one that
 * was merely dropped. Saving and loading go through a registry keyed by class name, so the stream
 * tests register the item class first. Refused calls are checked by error text or exception type,
 * often followed by a look at what the list still holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/data/model/UObjectListOf.h"
#include "core/data/model/UStringFastHash.h"
#include "core/data/testing/ErrorText.h"

using namespace varnel;
using varnel::test_support::ErrorText;

namespace {

constexpr const char* kIndexError = "LoadStr(SListIndexError)";

// An item that counts its destructions and carries an integer key.
class TItem : public TObject {
 public:
  static constexpr std::string_view StaticClassName = "TItem";
  TItem() = default;
  TItem(int key, int* freed = nullptr) : Key(key), Freed(freed) {}
  ~TItem() override {
    if (Freed) ++*Freed;
  }
  std::string_view ClassName() const override { return StaticClassName; }
  int Key = 0;
  // Counter owned by the test, which has to outlive the item; null means the item is not counted.
  int* Freed = nullptr;
};

class TItemList : public TSortedObjectList {
 public:
  explicit TItemList(uint8_t duplicates) : TSortedObjectList(duplicates) {}
  // The sign gives the order and 0 means equal keys, which is what the duplicate modes and IndexOf
  // act on. The subtraction stays in range for the small keys used here.
  int32_t Compare(const void* a, const void* b) const override {
    return static_cast<const TItem*>(a)->Key - static_cast<const TItem*>(b)->Key;
  }
};

// The key is the whole payload of an item: four bytes, written after the class name and read back
// into a newly created item.
void RegisterItem() {
  RegisterStreamClass<TItem>([](TObject& o, TStream& s) { static_cast<TItem&>(o).Key = ReadInt32(s); },
                             [](const TObject& o, TStream& s) { WriteInt32(s, static_cast<const TItem&>(o).Key); });
}

// A nil entry shows up as -1, so it can't be confused with an item whose key is 0.
std::vector<int> Keys(const TObjectList& list) {
  std::vector<int> keys;
  for (TObject* o : list) keys.push_back(o ? static_cast<TItem*>(o)->Key : -1);
  return keys;
}

}  // namespace

TEST(ObjectList, CheckedAccessRaisesTheIndexError) {
  TObjectList list;
  int freed = 0;
  list.AddNew(std::make_unique<TItem>(1, &freed));
  list.AddNew(std::make_unique<TItem>(2, &freed));
  // The list holds two items, so the valid indexes are 0 and 1. Insert also takes the index 2,
  // which appends, and fails only from 3 on. SetCapacity(1) is refused because it would cut off an
  // entry.
  for (auto op : std::vector<std::function<void()>>{
           [&] { list.Get(2); }, [&] { list.Get(-1); }, [&] { list.Put(2, nullptr); },
           [&] { list.Delete(2); }, [&] { list.Insert(3, nullptr); }, [&] { list.FreeAt(-1); },
           [&] { list.Move(0, 2); }, [&] { list.SetCapacity(1); },
           [&] { list.SetCapacity(TObjectList::MaxListSize + 1); }, [&] { list.SetCount(-1); },
           [&] { list.SetCount(TObjectList::MaxListSize + 1); }})
    EXPECT_EQ(ErrorText(op), kIndexError);
  // A refused call must change nothing: both items are still there in order, and none was freed.
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(freed, 0);
  TObjectList empty;
  EXPECT_EQ(ErrorText([&] { empty.First(); }), kIndexError);
  EXPECT_EQ(ErrorText([&] { empty.Last(); }), kIndexError);
}

// Ten entries at first, then half the size again: a list built item by item
// is copied a logarithmic number of times, not once per ten items.
TEST(ObjectList, GrowsByTenEntriesThenByHalf) {
  TObjectList list;
  // The same stack item is added many times, so the list must not delete its entries.
  list.OwnsItems = false;
  TItem item(0);
  EXPECT_EQ(list.Capacity(), 0);
  list.Add(&item);
  EXPECT_EQ(list.Capacity(), 10);
  for (int i = 0; i < 10; ++i) list.Add(&item);
  EXPECT_EQ(list.Count(), 11);
  // At this size the step is still ten entries: half of 10 would have given only 15.
  EXPECT_EQ(list.Capacity(), 20);
  list.SetCapacity(15);
  EXPECT_EQ(list.Capacity(), 15);
  // Clear gives up the reserved room as well as the entries.
  list.Clear();
  EXPECT_EQ(list.Capacity(), 0);

  int grown = 0;
  for (int i = 0; i < 100000; ++i) {
    const int32_t before = list.Capacity();
    list.Insert(list.Count(), &item);
    grown += list.Capacity() != before;
  }
  // Growing by half reaches 100000 entries in about two dozen steps; a fixed step of ten would
  // take 10000.
  EXPECT_LE(grown, 30);
  // Trimming the capacity to the count makes the next Add grow the list, so the step can be
  // checked exactly: 100000 becomes 150000.
  list.SetCapacity(list.Count());
  const int32_t full = list.Count();
  list.Add(&item);
  EXPECT_EQ(list.Capacity(), full + full / 2);
}

// A list keeps its first two entries without an array: every way of growing
// past them, or of shrinking back, keeps the entries in order.
TEST(ObjectList, EntriesSurviveGoingPastTheFirstTwoAndBack) {
  TItem a(1), b(2), c(3), d(4);
  const auto keys = [](const TObjectList& list) {
    std::vector<int> k;
    for (TObject* item : list) k.push_back(item ? static_cast<TItem*>(item)->Key : 0);
    return k;
  };
  TObjectList list;
  list.OwnsItems = false;
  list.Add(&b);
  list.Insert(0, &a);
  EXPECT_EQ(keys(list), (std::vector<int>{1, 2}));
  list.Insert(1, &c);
  EXPECT_EQ(keys(list), (std::vector<int>{1, 3, 2}));
  list.Delete(0);
  list.SetCapacity(2);
  EXPECT_EQ(list.Capacity(), 2);
  EXPECT_EQ(keys(list), (std::vector<int>{3, 2}));
  list.Add(&d);
  EXPECT_EQ(keys(list), (std::vector<int>{3, 2, 4}));
  // Half of 2 would be a step of one, so the step of ten applies again: 2 + 10.
  EXPECT_EQ(list.Capacity(), 12);

  TObjectList counted;
  counted.OwnsItems = false;
  counted.Add(&a);
  // Raising the count fills the new places with nil, which the local keys function shows as 0.
  counted.SetCount(5);
  EXPECT_EQ(keys(counted), (std::vector<int>{1, 0, 0, 0, 0}));
  // Back to a single entry and then past two again: the entry written by Put must be the one
  // carried over, not the old one.
  counted.SetCount(1);
  counted.SetCapacity(1);
  counted.Put(0, &c);
  counted.Add(&d);
  counted.Add(&a);
  EXPECT_EQ(keys(counted), (std::vector<int>{3, 4, 1}));
  counted.Clear();
  counted.Add(&b);
  EXPECT_EQ(keys(counted), (std::vector<int>{2}));

  int freed = 0;
  auto owner = std::make_unique<TObjectList>();
  for (int i = 0; i < 3; ++i) owner->Add(new TItem(i, &freed));
  // Destroying the list must free all its entries after it has grown past the first two.
  owner.reset();
  EXPECT_EQ(freed, 3);
}

TEST(ObjectList, InsertDeleteMovePackAndSetCount) {
  int freed = 0;
  TObjectList list;
  for (int k : {1, 2, 3}) list.AddNew(std::make_unique<TItem>(k, &freed));
  list.Insert(0, new TItem(0, &freed));
  list.Insert(4, new TItem(4, &freed));
  EXPECT_EQ(Keys(list), (std::vector<int>{0, 1, 2, 3, 4}));
  // The target is the item's index after the move, so going from 0 to 4 puts it last and shifts
  // the others down by one.
  list.Move(0, 4);
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 4, 0}));
  list.Move(3, 1);
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 4, 2, 3, 0}));
  list.Move(2, 2);
  // Delete gives the item back to the caller even though the list owns its items. The pointer has
  // to be fetched first, or nobody could free it.
  TObject* dropped = list.Get(1);
  list.Delete(1);  // dropped, not freed
  EXPECT_EQ(freed, 0);
  delete dropped;
  list.SetCount(7);
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 0, -1, -1, -1}));
  list.Put(5, new TItem(9, &freed));
  // Pack removes the nil entries and keeps the order of the rest, so 9 moves from index 5 to 4.
  list.Pack();
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, 0, 9}));
  TObject* last = list.Get(4);
  list.SetCount(4);  // shrinking drops without freeing
  EXPECT_EQ(freed, 1);
  delete last;
  list.FreeAt(0);
  // The three are dropped, last and the item with key 1 that FreeAt has just destroyed.
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(Keys(list), (std::vector<int>{2, 3, 0}));
}

// Direction 1 goes to the next entry and 0 to the previous one. A nil start gives the first or the
// last entry, and stepping off either end gives nil. On an empty list even a nil start raises the
// index error.
TEST(ObjectList, NavigateWalksTheListAndRefusesStrangers) {
  TObjectList list;
  EXPECT_EQ(ErrorText([&] { list.Navigate(nullptr, 1); }), kIndexError);
  TItem* a = list.AddNew(std::make_unique<TItem>(1));
  TItem* b = list.AddNew(std::make_unique<TItem>(2));
  EXPECT_EQ(list.Navigate(nullptr, 1), a);
  EXPECT_EQ(list.Navigate(nullptr, 0), b);
  EXPECT_EQ(list.Navigate(a, 1), b);
  EXPECT_EQ(list.Navigate(b, 1), nullptr);
  EXPECT_EQ(list.Navigate(a, 0), nullptr);
  EXPECT_EQ(list.Navigate(b, 0), a);
  TItem stranger(3);
  EXPECT_EQ(ErrorText([&] { list.Navigate(&stranger, 1); }), "tObject TItem not in item list");
  // The stranger lives on the stack, so FreeObject has to refuse it before deleting anything.
  EXPECT_EQ(ErrorText([&] { list.FreeObject(&stranger); }), "tObject TItem not in item list");
}

TEST(ObjectList, OwnershipDecidesWhatIsFreed) {
  int freed = 0;
  {
    TObjectList owner;
    for (int k = 0; k < 3; ++k) owner.AddNew(std::make_unique<TItem>(k, &freed));
    TObjectList view;
    // Both lists will hold the same pointers, so only one of them may own the items; otherwise
    // each would be deleted twice.
    view.OwnsItems = false;
    view.CopyFrom(owner);  // shares the items
    EXPECT_EQ(Keys(view), Keys(owner));
    view.FreeAll();  // does not own: frees nothing
    EXPECT_EQ(freed, 0);
    TObject* second = owner.Get(1);
    // Remove only takes the item out, leaving the test to delete it, while FreeObject on the next
    // line also destroys it. Of the three items, that leaves key 2 for the owner's destructor.
    owner.Remove(second);
    owner.FreeObject(owner.Get(0));
    EXPECT_EQ(freed, 1);
    delete second;
    EXPECT_EQ(freed, 2);
  }
  EXPECT_EQ(freed, 3);  // destroying the owner freed the last one, once
  TObjectList list;
  int n = 0;
  list.AddNew(std::make_unique<TItem>(1, &n));
  list.ForEach([&](TObject* o) { static_cast<TItem*>(o)->Key *= 10; });
  EXPECT_EQ(list.FirstThat([](TObject* o) { return static_cast<TItem*>(o)->Key == 10; }), list.Get(0));
  EXPECT_EQ(list.FirstThat([](TObject*) { return false; }), nullptr);
  // The counter n is declared after the list and goes out of scope before it, so the item must be
  // freed here and not by the list's destructor.
  list.FreeAll();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(SortedObjectList, DuplicateModes) {
  int freed = 0;
  struct Case {
    uint8_t mode;
    std::vector<int> keys;
    const char* error;
  } cases[] = {
      {TSortedObjectList::dupIgnore, {1, 5, 9}, nullptr},
      {TSortedObjectList::dupAccept, {1, 5, 5, 9}, nullptr},
      {TSortedObjectList::dupError, {1, 5, 9}, "Duplicate Object index"},
  };
  for (const auto& c : cases) {
    TItemList list(c.mode);
    // Added as 9, 1, 5, the items are sorted to 1, 5, 9, which puts the first 5 at index 1. These
    // carry no counter, so freed tells only what became of the second 5.
    for (int k : {9, 1, 5}) list.AddNew(std::make_unique<TItem>(k));
    TObject* firstFive = list.Get(1);
    freed = 0;
    if (c.error) {
      EXPECT_EQ(ErrorText([&] { list.AddNew(std::make_unique<TItem>(5, &freed)); }), c.error);
      // The list threw without taking the item over, so its unique_ptr freed it.
      EXPECT_EQ(freed, 1);
    } else {
      TItem* added = list.AddNew(std::make_unique<TItem>(5, &freed));
      if (c.mode == TSortedObjectList::dupIgnore) {
        EXPECT_EQ(added, nullptr);
        EXPECT_EQ(freed, 1);  // not kept, so not leaked
      } else {
        EXPECT_EQ(list.Get(1), added);  // before the equal entry
        EXPECT_EQ(list.Get(2), firstFive);
      }
    }
    EXPECT_EQ(Keys(list), c.keys) << int(c.mode);
  }
}

TEST(SortedObjectList, InsertIgnoresTheIndexAndPutIsRefused) {
  TItemList list(TSortedObjectList::dupError);
  for (int k : {10, 20, 30}) list.AddNew(std::make_unique<TItem>(k));
  auto* item = new TItem(15);
  // Index 5 would be out of range for three entries, but the place comes from the key alone.
  list.Insert(5, item);
  EXPECT_EQ(Keys(list), (std::vector<int>{10, 15, 20, 30}));
  EXPECT_EQ(list.IndexOf(item), 1);
  TItem probe(20), absent(25);
  EXPECT_EQ(list.IndexOf(&probe), 2);  // by key
  EXPECT_EQ(list.IndexOf(&absent), -1);
  int32_t index;
  EXPECT_FALSE(list.Search(&absent, index));
  // When nothing matches, Search still sets index to the place where the key belongs: 25 goes
  // between 20 and 30, at 3.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.Add(new TItem(0)), 0);
  // Put would store an item at a place chosen by the caller, which could break the sort order.
  EXPECT_EQ(ErrorText([&] { list.Put(0, nullptr); }), "Cannot <Put> an Object in a sorted list!");
  list.Move(0, 3);  // re-sorted by the virtual Insert
  EXPECT_EQ(Keys(list), (std::vector<int>{0, 10, 15, 20, 30}));
}

// SetUp runs before each test of this fixture, so none depends on another having registered the
// class. Registering it again does no harm, because the first entry is kept.
class StreamFormTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterItem(); }
};

TEST_F(StreamFormTest, ListRoundTripAndExactBytes) {
  TObjectList list;
  for (int k : {7, 3}) list.AddNew(std::make_unique<TItem>(k));
  TMemoryStream s;
  list.SaveToStream(s);
  // The ownership flag comes first, then the count as four bytes, low byte first. Each entry is a
  // length byte, the class name and its four-byte key: 5 + 2 * 10 = 25 bytes.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 0, 0, 0, 5, 'T', 'I', 't', 'e', 'm', 7, 0, 0, 0, 5, 'T', 'I',
                                             't', 'e', 'm', 3, 0, 0, 0}));
  // Saving leaves the position at the end, so reading has to start with a rewind.
  s.SetPosition(0);
  TObjectList back;
  back.AddNew(std::make_unique<TItem>(1));
  // Switched off only so that the load has something to change. The item added above is owned
  // again once the flag is read.
  back.OwnsItems = false;
  back.LoadFromStream(s);
  EXPECT_TRUE(back.OwnsItems);  // the stored flag replaces the current one
  EXPECT_EQ(Keys(back), (std::vector<int>{1, 7, 3}));  // appended

  TItemList sorted(TSortedObjectList::dupAccept);
  for (int k : {3, 1, 2}) sorted.AddNew(std::make_unique<TItem>(k));
  TMemoryStream t;
  sorted.SaveToStream(t);
  EXPECT_EQ(t.Bytes()[0], TSortedObjectList::dupAccept);
  t.SetPosition(0);
  // The target already holds a 2 and starts out refusing duplicates. Loading another 2 works only
  // because the stored mode is read and applied before the entries.
  TItemList target(TSortedObjectList::dupError);
  target.AddNew(std::make_unique<TItem>(2));
  target.LoadFromStream(t);
  EXPECT_EQ(target.Duplicates, TSortedObjectList::dupAccept);
  EXPECT_EQ(Keys(target), (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(StreamFormTest, ATypedListRefusesAnEntryOfAnotherClassWhereverItComesIn) {
  class TOther : public TObject {
   public:
    std::string_view ClassName() const override { return "TOther"; }
  };
  int freed = 0;
  TObjectListOf<TItem> typed;
  typed.AddNew(std::make_unique<TItem>(4));
  typed.Add(nullptr);  // nil stays allowed
  // Item returns the entry as a TItem without a cast by the caller, which is why no other class
  // may get into the list.
  EXPECT_EQ(typed.Item(0)->Key, 4);
  EXPECT_EQ(ErrorText([&] { typed.AddNew(std::make_unique<TOther>()); }),
            "List entry of the wrong class: TOther");  // freed with its unique_ptr
  // On the stack and in a list that owns its entries: if Insert or Put kept it, the list would
  // later try to delete it.
  TOther other;
  EXPECT_THROW(typed.Insert(0, &other), EListError);
  EXPECT_THROW(typed.Put(1, &other), EListError);
  TObjectList mixed;
  mixed.OwnsItems = false;
  mixed.Add(&other);
  TObjectListOf<TItem> copy;
  copy.OwnsItems = false;
  // Copying checks the class of the entries too, so a plain list is no way around the rule, and
  // the target stays empty.
  EXPECT_THROW(copy.CopyFrom(mixed), EListError);
  EXPECT_EQ(copy.Count(), 0);
  typed.FreeAll();
  typed.AddNew(std::make_unique<TItem>(5, &freed));
  EXPECT_EQ(Keys(typed), (std::vector<int>{5}));
  // From a stream, entries of its class.
  TObjectList plain;
  plain.AddNew(std::make_unique<TItem>(6));
  TMemoryStream s;
  plain.SaveToStream(s);
  s.SetPosition(0);
  typed.LoadFromStream(s);
  EXPECT_EQ(Keys(typed), (std::vector<int>{5, 6}));
  typed.FreeAll();
  // Only the item with key 5 was given the counter; the others are freed uncounted.
  EXPECT_EQ(freed, 1);
}

TEST_F(StreamFormTest, CorruptStreamsRaiseAndKeepWhatWasRead) {
  TObjectList list;
  for (int k : {1, 2, 3}) list.AddNew(std::make_unique<TItem>(k));
  TMemoryStream s;
  list.SaveToStream(s);
  std::vector<uint8_t> bytes = s.Bytes();

  // Every truncation raises; the items read before the cut stay.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    TObjectList back;
    EXPECT_THROW(back.LoadFromStream(part), EReadError) << cut;
    EXPECT_LE(back.Count(), 3);
  }
  // With the last byte gone the third key can't be read, so the third item is not added while the
  // first two stay.
  TMemoryStream part(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  TObjectList back;
  EXPECT_THROW(back.LoadFromStream(part), EReadError);
  EXPECT_EQ(Keys(back), (std::vector<int>{1, 2}));

  // A count far beyond the data raises before reserving room for it.
  std::vector<uint8_t> huge = bytes;
  // Bytes 1 to 4 are the count, after the flag and with the low byte first, so this makes it
  // 0x0FFFFFFF, or 268435455.
  huge[1] = 0xFF, huge[2] = 0xFF, huge[3] = 0xFF, huge[4] = 0x0F;
  TMemoryStream h(huge);
  TObjectList big;
  EXPECT_THROW(big.LoadFromStream(h), EReadError);
  EXPECT_EQ(big.Capacity(), 0);
  // With all four bytes at 0xFF the count reads as -1.
  huge[4] = 0xFF;  // negative
  TMemoryStream neg(huge);
  EXPECT_THROW(big.LoadFromStream(neg), EReadError);

  // A sorted list's duplicates byte outside 0..2.
  TMemoryStream bad(std::vector<uint8_t>{3, 1, 0, 0, 0, 0});
  TItemList sorted(TSortedObjectList::dupError);
  EXPECT_THROW(sorted.LoadFromStream(bad), EReadError);
}

TEST_F(StreamFormTest, RegistryErrorsAndLookups) {
  TMemoryStream s;
  EXPECT_EQ(ErrorText([&] { WriteObject(nullptr, s); }), "Nil Source Class!");
  class TUnknown : public TObject {
    std::string_view ClassName() const override { return "TUnknown"; }
  } unknown;
  EXPECT_EQ(ErrorText([&] { WriteObject(&unknown, s); }), "Source Class <TUnknown> not registered");
  // The class is looked up before its name is written, so a failed save leaves no partial entry in
  // the stream.
  EXPECT_EQ(s.Size(), 0);  // nothing of the object was written

  TMemoryStream named;
  WriteShortString(named, "TNowhere");
  named.SetPosition(0);
  EXPECT_EQ(ErrorText([&] { ReadObject(named); }), "Class <TNowhere> not registered");
  // The failed read has consumed the name, so the stream is rewound before the exception type is
  // checked.
  named.SetPosition(0);
  EXPECT_THROW(ReadObject(named), EClassNotFound);

  // Letter case is ignored, and a second registration keeps the first entry.
  EXPECT_NE(FindStreamClass("titem"), nullptr);
  // This registration passes no create function. Finding one afterwards shows that the first entry
  // for the name was kept.
  RegisterStreamClass([](TObject&, TStream&) {}, [](const TObject&, TStream&) {}, "TITEM", nullptr);
  EXPECT_NE(FindStreamClass("TItem")->Create, nullptr);
  TStreamLoadProc load = nullptr;
  // The object comes back newly created but not loaded; the load procedure is handed out for the
  // caller to run on the stream.
  auto object = CreateStreamObject("tItem", load);
  EXPECT_EQ(object->ClassName(), "TItem");
  EXPECT_NE(load, nullptr);
}

TEST_F(StreamFormTest, LongClassNamesAreCutTo63Characters) {
  // Static for two reasons: a local class can't use automatic variables of its function, and
  // ClassName returns a view that needs the text to stay alive.
  static const std::string longName(70, 'L');
  class TLong : public TObject {
   public:
    std::string_view ClassName() const override { return longName; }
  };
  RegisterStreamClass([](TObject&, TStream&) {}, [](const TObject&, TStream& s) { WriteUInt8(s, 0xEE); }, longName,
                      [] { return std::unique_ptr<TObject>(new TLong); });
  TLong item;
  TMemoryStream s;
  WriteObject(&item, s);
  // One length byte, 63 characters of the name and the single byte 0xEE from the save procedure,
  // which therefore sits at index 64.
  ASSERT_EQ(s.Size(), 1 + 63 + 1);
  EXPECT_EQ(s.Bytes()[0], 63);
  EXPECT_EQ(s.Bytes()[64], 0xEE);
  s.SetPosition(0);
  // The stream holds only the cut name, yet the lookup finds the class registered with all 70
  // characters, and the new object reports its full name.
  EXPECT_EQ(ReadObject(s)->ClassName(), longName);
}

TEST(FastHashedStrings, LookupFollowsEveryChange) {
  TFastHashedStrings h;
  // Both objects live on the stack; the list is given their addresses and must not delete them.
  TObject a, b;
  EXPECT_EQ(h.IndexOf("x"), -1);
  h.AddObject("alpha", &a);
  h.Add("beta");
  h.Add("alpha");  // the later entry answers
  EXPECT_EQ(h.IndexOf("alpha"), 2);
  EXPECT_EQ(h.IndexOf("Alpha"), -1);  // case-sensitive
  EXPECT_EQ(h.Objects(0), &a);
  h.Insert(0, "gamma", &b);
  EXPECT_EQ(h.IndexOf("beta"), 2);
  EXPECT_EQ(h.IndexOf("gamma"), 0);
  // After the insertion the order is gamma, alpha, beta, alpha. Deleting index 3 removes the later
  // alpha, so the lookup has to fall back to the one at 1.
  h.Delete(3);
  EXPECT_EQ(h.IndexOf("alpha"), 1);
  h.SetString(1, "delta");
  EXPECT_EQ(h.IndexOf("alpha"), -1);
  EXPECT_EQ(h.IndexOf("delta"), 1);
  // Changes made between BeginUpdate and EndUpdate must show in lookups afterwards: the new entry
  // is found and the cleared ones are not.
  h.BeginUpdate();
  h.Clear();
  h.Add("one");
  h.EndUpdate();
  EXPECT_EQ(h.IndexOf("one"), 0);
  EXPECT_EQ(h.IndexOf("delta"), -1);
  EXPECT_THROW(h.Strings(1), EListError);
}
