/*
 * Writes container objects to a memory stream and reads them back, to check that the copy has the
 * same class and contents and that damaged input ends in an exception. The fixture registers the
 * container library before each test, since the stream refuses classes and functions that are not
 * registered. Write and Read turn an object into bytes and back, and RoundTrip chains the two; the
 * corruption tests change the bytes in between. The offsets they patch follow the written layout,
 * so a change of format means changing them too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/containers/UCollections.h"
#include "core/text/containers/UContainerLibrary.h"

namespace varnel::text {
namespace {

class ObjectStream : public ::testing::Test {
 protected:
  void SetUp() override { RegisterContainerLibrary(); }

  static std::vector<uint8_t> Write(const TCObject& o) {
    TMemoryStream s;
    WriteObject(s, o);
    return s.Bytes();
  }
  static std::unique_ptr<TCObject> Read(std::vector<uint8_t> bytes) {
    TMemoryStream s(std::move(bytes));
    return std::unique_ptr<TCObject>(ReadObject(s));
  }
  template <class T>
  static std::unique_ptr<T> RoundTrip(const TCObject& o) {
    std::unique_ptr<TCObject> back = Read(Write(o));
    EXPECT_EQ(back->ClassName(), o.ClassName());
    return std::unique_ptr<T>(static_cast<T*>(back.release()));
  }
};

template <class B>
void ExpectBucket(const typename B::ValueType v) {
  B b(v);
  TMemoryStream s;
  WriteObject(s, b);
  // Writing leaves the position behind the last byte, so reading has to start over from 0.
  s.SetPosition(0);
  std::unique_ptr<TCObject> back(ReadObject(s));
  ASSERT_EQ(back->ClassName(), b.ClassName());
  EXPECT_EQ(static_cast<B*>(back.get())->Value(), v) << b.ClassName();
}

TEST_F(ObjectStream, EveryStreamableClassRoundTrips) {
  // Several values need the full width of their type: 250 is above 127, 65000 above 32767, 70000
  // above 65535 and 1e300 beyond the range of a float, so a too narrow or wrongly signed read
  // would change them.
  ExpectBucket<TShortIntBucket>(-7);
  ExpectBucket<TIntegerBucket>(-100000);
  ExpectBucket<TLongIntBucket>(123456);
  ExpectBucket<TByteBucket>(250);
  ExpectBucket<TWordBucket>(65000);
  ExpectBucket<TCharBucket>('z');
  ExpectBucket<TBooleanBucket>(1);
  ExpectBucket<TWordBoolBucket>(300);
  ExpectBucket<TLongBoolBucket>(70000);
  ExpectBucket<TRealBucket>(-2.5);
  ExpectBucket<TSingleBucket>(0.1f);
  ExpectBucket<TDoubleBucket>(1e300);
  ExpectBucket<TExtendedBucket>(1.0L / 3.0L);
  ExpectBucket<TCompBucket>(int64_t{1} << 50);
  ExpectBucket<TDateTimeBucket>(45000.75);

  const uint8_t raw[3] = {1, 2, 3};
  auto plain = RoundTrip<TBucket>(TBucket(3, raw));
  EXPECT_EQ(std::vector<uint8_t>(plain->Data(), plain->Data() + plain->Size()), std::vector<uint8_t>(raw, raw + 3));

  TStringCombo combo(std::string(300, 'k'), new TIntegerBucket(4));  // a key longer than 255
  auto c = RoundTrip<TStringCombo>(combo);
  EXPECT_EQ(c->Key, combo.Key);
  EXPECT_TRUE(c->OwnsObject);
  EXPECT_EQ(static_cast<TIntegerBucket*>(c->Object)->Value(), 4);
  EXPECT_EQ(RoundTrip<TStringCombo>(TStringCombo("empty", nullptr))->Object, nullptr);

  TCircularList list(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  for (int v : {3, 1, 2}) list.AddLast(new TIntegerBucket(v));
  auto l = RoundTrip<TCircularList>(list);
  ASSERT_EQ(l->Count(), 3);
  // Functions and class descriptors are compared by address: reading has to find the registered
  // original, not build an equal one.
  EXPECT_EQ(l->Compare(), &CompareIntegerBucket);
  EXPECT_EQ(&l->ItemClass(), &TIntegerBucket::ClassInfo);
  EXPECT_EQ(static_cast<TIntegerBucket*>(l->Get(1))->Value(), 3);  // insertion order kept

  TOrderedList ordered(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  for (int v : {3, 1, 2}) ordered.Add(new TIntegerBucket(v));
  // Added as 3, 1, 2 and kept as 1, 2, 3, so the third item, counted from 1, is 3. The temporary
  // copy lives until the end of the full expression, long enough for Value().
  EXPECT_EQ(static_cast<TIntegerBucket*>(RoundTrip<TOrderedList>(ordered)->Get(3))->Value(), 3);

  TStack stack(TIntegerBucket::ClassInfo);
  stack.Push(new TIntegerBucket(1));
  stack.Push(new TIntegerBucket(2));
  auto st = RoundTrip<TStack>(stack);
  EXPECT_EQ(static_cast<TIntegerBucket*>(st->Top())->Value(), 2);
  EXPECT_EQ(st->Count(), 2);

  TArray array(TIntegerBucket::ClassInfo, 5, 7, CompareIntegerBucket);
  for (int v : {9, 4}) array.Append(new TIntegerBucket(v));
  auto a = RoundTrip<TArray>(array);
  EXPECT_EQ(a->Count(), 2);
  // Capacity 7 is more than the two items need, so it must come from the stream and not from the
  // count.
  EXPECT_EQ(a->Capacity(), 7);
  EXPECT_EQ(a->Delta(), 5);
  EXPECT_FALSE(a->Sorted());
  EXPECT_EQ(static_cast<TIntegerBucket*>(a->GetItem(2))->Value(), 4);

  TStringTable table(150);
  table.AddKey("the", new TDoubleBucket(1.5));
  table.AddKey("and", nullptr);
  auto t = RoundTrip<TStringTable>(table);
  EXPECT_EQ(t->Count(), 2);
  EXPECT_EQ(t->Table().BucketCount(), 150);
  ASSERT_NE(t->FindKey("the"), nullptr);
  EXPECT_EQ(static_cast<TDoubleBucket*>(t->FindKey("the")->Object)->Value(), 1.5);

  TMemoryStreamObject blob;
  blob.Bytes = {0, 255, 7};
  EXPECT_EQ(RoundTrip<TMemoryStreamObject>(blob)->Bytes, blob.Bytes);
}

TEST_F(ObjectStream, WhatCannotBeWrittenIsRefused) {
  TGSTringTable g(10);  // neither the class nor its hash is registered
  TMemoryStream s;
  EXPECT_THROW(WriteObject(s, g), EContainerError);
  THashTable unnamedHash(TStringCombo::ClassInfo, 3, [](const TCObject*, int32_t) { return 1; },
                         CompareStringCombo);
  EXPECT_THROW(WriteObject(s, unnamedHash), EHashFuncNotRegistered);
  TUnorderedList unnamedCompare(TCObject::ClassInfo, [](const TCObject*, const TCObject*) { return 0; });
  EXPECT_THROW(WriteObject(s, unnamedCompare), ECompareFuncNotRegistered);
}

TEST_F(ObjectStream, TruncatedOrCorruptInputIsRejected) {
  TArray array(TIntegerBucket::ClassInfo, 5, 7, CompareIntegerBucket);
  for (int v : {9, 4, 100000}) array.Append(new TIntegerBucket(v));
  const std::vector<uint8_t> good = Write(array);
  // every proper prefix fails cleanly
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(Read(std::vector<uint8_t>(good.begin(), good.begin() + n)), EVarnelError) << n;

  std::vector<uint8_t> bad = good;
  bad[0] = 'X';  // signature
  EXPECT_THROW(Read(bad), EReadError);

  // a string length far beyond the data, an item count far beyond it
  TStringCombo combo("key", nullptr);
  std::vector<uint8_t> c = Write(combo);
  const std::size_t tagAt = c.size() - 1 - 3 - 1 - 1;  // tag, length, "key", boolean
  // The tail is six bytes long, so the tag is at size - 6. The ASSERT stops the test if the layout
  // has moved, before a wrong byte is patched.
  ASSERT_EQ(c[tagAt], 0x06);
  c[tagAt] = 0x0C;  // a long string of 0x7FFFFFFF bytes
  c[tagAt + 1] = 0xFF;
  c.insert(c.begin() + tagAt + 2, {0xFF, 0xFF, 0x7F});
  EXPECT_THROW(Read(c), EReadError);

  TUnorderedList list(TIntegerBucket::ClassInfo, CompareIntegerBucket);
  std::vector<uint8_t> l = Write(list);
  ASSERT_EQ(l[l.size() - 2], 0x02);  // the count, as int8 0
  // The one-byte count becomes a four-byte one: tag 0x04, then FF FF FF 7F, low byte first, which
  // is 2147483647 items where none follow.
  l[l.size() - 2] = 0x04;
  l.back() = 0xFF;
  l.insert(l.end(), {0xFF, 0xFF, 0x7F});
  EXPECT_THROW(Read(l), EReadError);

  // a version that is not registered, an unknown class
  std::vector<uint8_t> v = Write(TIntegerBucket(1));
  // 4 + 2 + 14 = 20: the name takes bytes 6 to 19 and the version comes right after it.
  const std::size_t versionAt = 4 + 2 + std::string("TIntegerBucket").size();
  v[versionAt] = 2;
  EXPECT_THROW(Read(v), EClassVersionNotRegistered);
  std::vector<uint8_t> u = Write(TIntegerBucket(1));
  // Byte 6 is the first letter of the name, so the stream now asks for XIntegerBucket.
  u[4 + 2] = 'X';
  EXPECT_THROW(Read(u), EClassNotRegistered);
}

}  // namespace
}  // namespace varnel::text
