/*
 * Checks the container library through its public calls, from lists, stack and array to string
 * tables and the registries. The list tests follow the cursor as well as the contents, since
 * adding, removing and searching each have their own effect on it. Buckets made with new pass to
 * the container that accepts them, while an item that is refused or removed stays with the test.
 * Stack objects serve as search keys, as items a container does not own, or as items whose add
 * must fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/containers/UCollections.h"
#include "core/text/containers/UContainerLibrary.h"

namespace varnel::text {
namespace {

class Containers : public ::testing::Test {
 protected:
  // Runs before each test, so RegisterContainerLibrary has to tolerate repeated calls in one
  // process, although the registries throw on a duplicate name.
  void SetUp() override { RegisterContainerLibrary(); }
};

// Follows the node links instead of calling First and Next. The cast is unchecked, so the list
// must hold TIntegerBucket items.
std::vector<int32_t> Values(TOrderedList& l) {
  std::vector<int32_t> v;
  for (TListNode* n = l.FirstNode(); n; n = n->Next) v.push_back(static_cast<TIntegerBucket*>(n->Item)->Value());
  return v;
}

int32_t CurrentValue(TNodeContainer& l) { return static_cast<TIntegerBucket*>(l.CurrentItem())->Value(); }

TEST_F(Containers, OrderedListKeepsOrderAndPutsEqualsBeforeExistingOnes) {
  TOrderedList l(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  for (int v : {3, 1, 2}) l.Add(new TIntegerBucket(v));
  EXPECT_EQ(Values(l), (std::vector<int32_t>{1, 2, 3}));
  // Both items will have the value 2, so only the pointers can show which one comes first.
  TCObject* first2 = l.Get(2);
  auto* second2 = new TIntegerBucket(2);
  l.Add(second2);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{1, 2, 2, 3}));
  EXPECT_EQ(l.Get(2), second2);  // the new one went before the existing 2
  EXPECT_EQ(l.Get(3), first2);
  EXPECT_EQ(l.Count(), 4);

  // the second occurrence is found; the third is not and the cursor stays
  TIntegerBucket two(2);
  ASSERT_TRUE(l.Search(&two, 2));
  EXPECT_EQ(l.CurrentItem(), first2);
  // Puts the cursor on the 3, so that a failed search which moved it would be noticed.
  l.Get(4);
  EXPECT_FALSE(l.Search(&two, 3));
  EXPECT_EQ(CurrentValue(l), 3);
  EXPECT_THROW(l.Search(&two, 0), EInvalidOccurrenceSought);
  EXPECT_THROW(l.Get(0), EInvalidIndex);
  EXPECT_THROW(l.Get(5), EInvalidIndex);

  // a wrong item class is refused before any change
  TStringCombo wrong("x", nullptr);
  EXPECT_THROW(l.Add(&wrong), EInvalidObjectType);
  EXPECT_EQ(l.Count(), 4);
}

TEST_F(Containers, RemovingMovesTheCursorAsSpecified) {
  TOrderedList l(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  for (int v : {1, 2, 3}) l.Add(new TIntegerBucket(v));
  l.Last();
  // RemoveCurrent hands the item to the caller, hence the unique_ptr. The cursor was on the last
  // node and has no next one, so it falls back to the 2.
  std::unique_ptr<TCObject> removed(l.RemoveCurrent());
  EXPECT_EQ(static_cast<TIntegerBucket*>(removed.get())->Value(), 3);
  EXPECT_EQ(CurrentValue(l), 2);  // the new last node
  // From the first node the cursor moves forward instead: with 1 and 2 left, deleting the 1
  // selects the 2, and deleting that leaves no current node.
  l.First();
  l.DeleteCurrent();
  EXPECT_EQ(CurrentValue(l), 2);  // the next node
  l.DeleteCurrent();
  EXPECT_EQ(l.Current(), nullptr);
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_THROW(l.RemoveCurrent(), EContainerIsEmpty);
  EXPECT_THROW(l.CurrentItem(), EContainerIsEmpty);
  EXPECT_FALSE(l.First());
}

TEST_F(Containers, UnorderedAndCircularLists) {
  TUnorderedList u(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  u.Add(new TIntegerBucket(5));
  u.Add(new TIntegerBucket(7));
  // Goes back to the 5 in the list 5, 7, so that the next Add has to insert the 6 between them.
  u.First();
  u.Add(new TIntegerBucket(6));  // after the current node
  u.AddFirst(new TIntegerBucket(1));
  u.AddLast(new TIntegerBucket(9));
  EXPECT_EQ(Values(u), (std::vector<int32_t>{1, 5, 6, 7, 9}));
  // AddLast left the cursor on the 9, and the failed Next must not move it.
  EXPECT_FALSE(u.Next());  // at the last node
  EXPECT_EQ(CurrentValue(u), 9);

  TCircularList c(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  EXPECT_FALSE(c.Next());
  c.AddLast(new TIntegerBucket(1));
  c.AddLast(new TIntegerBucket(2));
  EXPECT_TRUE(c.Next());  // wraps to the first
  EXPECT_EQ(CurrentValue(c), 1);
  EXPECT_TRUE(c.Prev());  // wraps to the last
  EXPECT_EQ(CurrentValue(c), 2);
}

TEST_F(Containers, OwnershipDecidesWhoFreesItems) {
  TIntegerBucket kept(4);
  {
    TUnorderedList l(TIntegerBucket::ClassInfo, CompareIntegerBucket);
    l.SetOwnsItems(false);
    l.Add(&kept);
    l.First();
    // The old and the new item are the same object, so freeing the old one here would leave the
    // list with a dead pointer.
    l.ReplaceCurrent(&kept);
    l.DeleteCurrent();
    l.Add(&kept);
  }  // destroying the list must not free the stack object (ASan checks)
  EXPECT_EQ(kept.Value(), 4);
}

TEST_F(Containers, BucketComparisons) {
  struct Case {
    TCompareFunc f;
    TCObject* a;
    TCObject* b;
    int expected;
  };
  // The values test how each type is interpreted: 1 and 65535 are both true and therefore equal,
  // 200 and 0xE9 compare as unsigned, and the NaN from 0.0L / 0.0L is expected to be less than 1.
  const Case cases[] = {
      {CompareWordBoolBucket, new TWordBoolBucket(1), new TWordBoolBucket(65535), kCompareEqual},
      {CompareWordBoolBucket, new TWordBoolBucket(0), new TWordBoolBucket(2), kCompareLess},
      {CompareLongBoolBucket, new TLongBoolBucket(7), new TLongBoolBucket(0), kCompareGreater},
      {CompareShortIntBucket, new TShortIntBucket(-3), new TShortIntBucket(2), kCompareLess},
      {CompareByteBucket, new TByteBucket(200), new TByteBucket(3), kCompareGreater},
      {CompareCharBucket, new TCharBucket(0xE9), new TCharBucket('a'), kCompareGreater},
      {CompareSingleBucket, new TSingleBucket(1.5f), new TSingleBucket(1.5f), kCompareEqual},
      {CompareCompBucket, new TCompBucket(-(int64_t{1} << 40)), new TCompBucket(1), kCompareLess},
      {CompareExtendedBucket, new TExtendedBucket(0.0L / 0.0L), new TExtendedBucket(1.0L), kCompareLess},
      {CompareExtendedBucket, new TExtendedBucket(2.5L), new TExtendedBucket(1.0L), kCompareGreater},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.f(c.a, c.b), c.expected) << c.a->ClassName();
    // None of these buckets is a TIntegerBucket, so the integer comparison must refuse them by
    // class. A failed EXPECT does not leave the loop body, so the deletes still run.
    EXPECT_THROW(CompareIntegerBucket(c.a, c.b), EInvalidCast) << c.a->ClassName();
    delete c.a;
    delete c.b;
  }
  TExtendedBucket e(1.25L);
  // Ten bytes is the x87 extended format; sizeof(long double) is often larger because of padding.
  EXPECT_EQ(e.Size(), 10);
  EXPECT_EQ(e.Value(), 1.25L);
}

TEST_F(Containers, StackAndArray) {
  TStack s;
  EXPECT_THROW(s.Pop(), EContainerIsEmpty);
  EXPECT_THROW(s.Top(), EContainerIsEmpty);
  s.Push(new TIntegerBucket(1));
  s.Push(new TIntegerBucket(2));
  EXPECT_EQ(static_cast<TIntegerBucket*>(s.Top())->Value(), 2);
  std::unique_ptr<TCObject> top(s.Pop());
  EXPECT_EQ(static_cast<TIntegerBucket*>(top.get())->Value(), 2);
  EXPECT_EQ(s.Count(), 1);

  // Growth step 0 and capacity 1: one item fits and the array cannot grow for a second. The
  // constructor refused below is given capacity 0.
  TArray fixed(TIntegerBucket::ClassInfo, 0, 1, CompareIntegerBucket);
  fixed.Append(new TIntegerBucket(1));
  auto* extra = new TIntegerBucket(2);
  EXPECT_THROW(fixed.Append(extra), EContainerIsFull);
  // The failed Append did not take the item, so it still belongs to the test.
  delete extra;
  EXPECT_THROW(TArray(TIntegerBucket::ClassInfo, 1, 0), EInvalidArrayCapacity);

  // Capacity 2 with growth step 2 becomes 4 at the third item. Index 4 is refused all the same,
  // because it is past the 3 items held.
  TArray a(TIntegerBucket::ClassInfo, 2, 2, CompareIntegerBucket);
  for (int v : {5, 8, 9}) a.Append(new TIntegerBucket(v));
  EXPECT_EQ(a.Capacity(), 4);
  EXPECT_TRUE(a.Sorted());
  EXPECT_THROW(a.SetCapacity(2), ENewArraySizeTooSmall);
  EXPECT_THROW(a.GetItem(4), EInvalidIndex);
  a.PutItem(2, new TIntegerBucket(1));  // 5, 1, 9: no longer sorted
  EXPECT_FALSE(a.Sorted());
  a.Sort();
  EXPECT_TRUE(a.Sorted());
  std::vector<int32_t> v;
  for (int32_t i = 1; i <= a.Count(); ++i) v.push_back(static_cast<TIntegerBucket*>(a.GetItem(i))->Value());
  EXPECT_EQ(v, (std::vector<int32_t>{1, 5, 9}));

  // a comparison answering 2 for the lower key sorts descending (terms by score)
  TArray scores(TDoubleBucket::ClassInfo, 4, 4,
                [](const TCObject* x, const TCObject* y) { return CompareDoubleBucket(y, x); });
  for (double d : {0.5, 3.0, 1.0}) scores.Append(new TDoubleBucket(d));
  scores.Sort();
  EXPECT_EQ(static_cast<TDoubleBucket*>(scores.GetItem(1))->Value(), 3.0);

  // constant comparisons are no order; sorting must stay within the array
  TArray any(TIntegerBucket::ClassInfo, 16, 16, CompareLess);
  for (int i = 0; i < 40; ++i) any.Append(new TIntegerBucket(i));
  // With such a comparison std::sort would have undefined behaviour. The resulting order is left
  // open and only the count is compared.
  any.Sort();
  EXPECT_EQ(any.Count(), 40);
}

TEST_F(Containers, StringHashAndTables) {
  // Expected results for 150 lists numbered from 1: "abcdefgh" and "abcde" share list 16, and an
  // empty string goes to the lowest, 1.
  EXPECT_EQ(StringHash("abc", 150), 117);
  EXPECT_EQ(StringHash("abcdefgh", 150), 16);
  EXPECT_EQ(StringHash("abcde", 150), 16);
  EXPECT_EQ(StringHash("the", 150), 108);
  EXPECT_EQ(StringHash("", 150), 1);

  TStringTable t(150);
  t.AddKey("abcdefgh", new TIntegerBucket(1));
  t.AddKey("abcdexyz", new TIntegerBucket(2));  // same list, found by its full key
  ASSERT_NE(t.FindKey("abcdexyz"), nullptr);
  EXPECT_EQ(static_cast<TIntegerBucket*>(t.FindKey("abcdexyz")->Object)->Value(), 2);
  EXPECT_EQ(static_cast<TIntegerBucket*>(t.FindKey("abcdefgh")->Object)->Value(), 1);
  // This key hashes to the same list as "abcdefgh", so only comparing the full key can reject it.
  EXPECT_EQ(t.FindKey("abcde"), nullptr);
  EXPECT_EQ(t.Count(), 2);

  TIntegerBucket shared(7);
  {
    TGSTringTable g(10);
    g.AddKey("k", &shared);  // the combination does not own the object
    EXPECT_EQ(g.FindKey("k")->Object, &shared);
    EXPECT_THROW(THashTable(TStringCombo::ClassInfo, 0, StringHashFunc, CompareStringCombo), EInvalidArrayCapacity);
  }
  EXPECT_EQ(shared.Value(), 7);
}

TEST_F(Containers, AFailedAddToAStringTableIsRaised) {
  // a hash that answers outside 1..n makes the add fail: raised, nothing kept
  THashTable t(TStringCombo::ClassInfo, 4, [](const TCObject*, int32_t) { return 99; }, CompareStringCombo);
  TStringCombo x("x", nullptr);
  // 99 lies above the 4 lists; the hash given to the string table below answers 0 and covers the
  // lower end. The table must not keep x, which is on the stack.
  EXPECT_THROW(t.Add(&x), EInvalidIndex);
  TStringTable st(4);
  st.SetTable(std::make_unique<THashTable>(TStringCombo::ClassInfo, 4,
                                           [](const TCObject*, int32_t) { return 0; }, CompareStringCombo));
  EXPECT_THROW(st.AddKey("x", new TIntegerBucket(1)), EInvalidIndex);  // combination and object freed
  EXPECT_EQ(st.Count(), 0);
}

TEST_F(Containers, RegistriesRefuseDuplicatesAndUnknownNames) {
  EXPECT_THROW(RegisterCompareFunc("CompareEqual", CompareEqual), EDuplicateCompareFunc);
  EXPECT_THROW(RegisterHashFunc("StringHashFunc", StringHashFunc), EDuplicateHashFunc);
  // The name is checked before the procedure lists are stored, so empty lists do not matter here.
  EXPECT_THROW(RegisterStreamable(TArray::ClassInfo, {}, {}), EDuplicateRegisteredClass);
  EXPECT_THROW(CompareFuncByName("NoSuch"), ECompareFuncNotRegistered);
  EXPECT_THROW(HashFuncByName("NoSuch"), EHashFuncNotRegistered);
  EXPECT_THROW(FindStreamable("TNoSuch"), EClassNotRegistered);
  EXPECT_EQ(CompareFuncName(CompareStringComboNoCase), "CompareStringComboNoCase");
  EXPECT_THROW(CompareFuncName([](const TCObject*, const TCObject*) { return 0; }), ECompareFuncNotRegistered);
  const TStreamableInterface& e = FindStreamable("TArray");
  // One writer makes the version 1, so 0 and 2 are the nearest numbers outside the range.
  EXPECT_EQ(e.Version(), 1);
  EXPECT_THROW(e.Reader(0), EClassVersionNotRegistered);
  EXPECT_THROW(e.Writer(2), EClassVersionNotRegistered);
  EXPECT_EQ(std::string(EContainerIsFull().what()), "TContainer is full");
}

}  // namespace
}  // namespace varnel::text
