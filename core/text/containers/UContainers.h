// The text categorisation's container library, first half: class references,
// the container root with its ownership and comparison rules, linked lists,
// string combinations and boxed values (buckets) with their comparisons.
//
// Comparison functions answer 0 (equal), 1 (the first is less) or 2 (the
// first is greater); ordered containers keep their items ascending by that
// code. Containers hold raw item pointers: an owning container frees its
// items when they are deleted, replaced or cleared. Single-threaded.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/data/model/UObject.h"
#include "core/text/containers/UContainerErrors.h"

namespace varnel::text {

class TCObject;

// A class reference: its name, its parent and how to make an empty instance
// (nullptr for abstract classes).
struct TCClass {
  std::string_view Name;
  const TCClass* Parent = nullptr;
  TCObject* (*Create)() = nullptr;

  bool InheritsFrom(const TCClass& other) const;
};

// The root of what the library's containers hold.
class TCObject : public TObject {
 public:
  static const TCClass ClassInfo;  // "TObject": every item derives from it
  virtual const TCClass& ClassType() const { return ClassInfo; }
  std::string_view ClassName() const override { return ClassType().Name; }
  bool InheritsFrom(const TCClass& c) const { return ClassType().InheritsFrom(c); }
};

enum : int { kCompareEqual = 0, kCompareLess = 1, kCompareGreater = 2 };
using TCompareFunc = int (*)(const TCObject*, const TCObject*);
using TForEachProc = void (*)(TCObject* item, void* userValue);
using TForEachWithProc = void (*)(void* userValue, TCObject* item, void* argument);

// The constant comparisons.
int CompareEqual(const TCObject*, const TCObject*);
int CompareLess(const TCObject*, const TCObject*);
int CompareGreater(const TCObject*, const TCObject*);

class TContainer : public TCObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  TContainer(const TCClass& itemClass, TCompareFunc compare) : FItemClass(&itemClass), FCompare(compare) {}

  virtual int32_t Count() const { return FCount; }
  virtual bool IsEmpty() const { return Count() == 0; }
  virtual bool GetOwnsItems() const { return FOwnsItems; }
  virtual TContainer& SetOwnsItems(bool owns) {
    FOwnsItems = owns;
    return *this;
  }
  virtual void ForEach(TForEachProc proc, void* userValue) = 0;
  virtual void ForEachWith(TForEachWithProc proc, void* userValue, void* argument) = 0;
  virtual void Clear() = 0;

  const TCClass& ItemClass() const { return *FItemClass; }
  TCompareFunc Compare() const { return FCompare; }
  // Used by the stream readers, which learn both from the stream.
  void SetItemClass(const TCClass& c) { FItemClass = &c; }
  void SetCompare(TCompareFunc f) { FCompare = f; }

 protected:
  // Raises EInvalidObjectType unless the item is of the item class.
  void CheckItem(const TCObject* item) const;
  void FreeItem(TCObject* item) const {
    if (FOwnsItems) delete item;
  }

  const TCClass* FItemClass;
  TCompareFunc FCompare;
  int32_t FCount = 0;
  bool FOwnsItems = true;
};

// A list node: frees its item when destroyed (lists detach an item they must
// not free first).
class TNode {
 public:
  explicit TNode(TCObject* item) : Item(item) {}
  virtual ~TNode() { delete Item; }
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  TCObject* Item;
};

class TListNode : public TNode {
 public:
  using TNode::TNode;
  TListNode* Prev = nullptr;
  TListNode* Next = nullptr;
};

class TNodeContainer : public TContainer {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
  using TContainer::TContainer;

  TListNode* Current() const { return FCurrent; }

  virtual TCObject* CurrentItem() const;
  virtual void ReplaceCurrent(TCObject* item);
  virtual TCObject* Get(int32_t n) = 0;
  virtual void Add(TCObject* item) = 0;
  virtual bool DeleteItem(const TCObject* item, int32_t occurrence) = 0;
  virtual TCObject* RemoveCurrent() = 0;
  virtual void DeleteCurrent();
  virtual bool Search(const TCObject* item, int32_t occurrence) = 0;
  virtual bool First() = 0;
  virtual bool Last() = 0;
  virtual bool Next() = 0;
  virtual bool Prev() = 0;

 protected:
  TListNode* FCurrent = nullptr;
};

// A doubly linked list kept in comparison order.
class TOrderedList : public TNodeContainer {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  TOrderedList(const TCClass& itemClass = TCObject::ClassInfo, TCompareFunc compare = CompareEqual)
      : TNodeContainer(itemClass, compare) {}
  ~TOrderedList() override;

  void ForEach(TForEachProc proc, void* userValue) override;
  void ForEachWith(TForEachWithProc proc, void* userValue, void* argument) override;
  void Clear() override;

  TCObject* Get(int32_t n) override;
  void Add(TCObject* item) override;
  bool DeleteItem(const TCObject* item, int32_t occurrence) override;
  TCObject* RemoveCurrent() override;
  bool Search(const TCObject* item, int32_t occurrence) override;
  bool First() override;
  bool Last() override;
  bool Next() override;
  bool Prev() override;

  TListNode* FirstNode() const { return FFirst; }
  TListNode* LastNode() const { return FLast; }

 protected:
  // Links a new node for item before `before` (at the end when null) and
  // makes it current.
  TListNode* InsertBefore(TListNode* before, TCObject* item);

  TListNode* FFirst = nullptr;
  TListNode* FLast = nullptr;
};

// A list in insertion order.
class TUnorderedList : public TOrderedList {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
  using TOrderedList::TOrderedList;

  void Add(TCObject* item) override;
  TListNode* AddFirst(TCObject* item);
  TListNode* AddLast(TCObject* item);
  bool Search(const TCObject* item, int32_t occurrence) override;
};

// An insertion-order list whose cursor wraps around.
class TCircularList : public TUnorderedList {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
  using TUnorderedList::TUnorderedList;

  bool Next() override;
  bool Prev() override;
};

// A string key with an object.
class TStringCombo : public TCObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  TStringCombo() = default;
  TStringCombo(std::string key, TCObject* object) : Key(std::move(key)), Object(object) {}
  ~TStringCombo() override {
    if (OwnsObject) delete Object;
  }

  std::string Key;
  TCObject* Object = nullptr;
  bool OwnsObject = true;
};

// By key, case-sensitive or not, in the locale's order.
int CompareStringCombo(const TCObject* a, const TCObject* b);
int CompareStringComboNoCase(const TCObject* a, const TCObject* b);

// A boxed value: a copy of Size bytes.
class TBucket : public TCObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  TBucket() = default;
  TBucket(uint16_t size, const void* source);

  uint16_t Size() const { return static_cast<uint16_t>(FData.size()); }
  const uint8_t* Data() const { return FData.data(); }
  void GetValue(void* destination) const;
  // Replaces the bytes (the stream reader).
  void SetData(std::vector<uint8_t> bytes) { FData = std::move(bytes); }

 private:
  std::vector<uint8_t> FData;
};

// The typed buckets. Each value type has its class and its comparison.
enum class TBucketKind {
  ShortInt, Integer, LongInt, Byte, Word, Char, Boolean, WordBool, LongBool,
  Real, Single, Double, Extended, Comp, DateTime
};

template <TBucketKind K, typename T>
class TTypedBucket : public TBucket {
 public:
  using ValueType = T;
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  TTypedBucket() : TTypedBucket(T{}) {}
  explicit TTypedBucket(T value) : TTypedBucket(ValueBytes(value)) {}

  T Value() const {
    T v{};
    const std::size_t n = Size() < kValueSize ? Size() : kValueSize;
    std::memcpy(&v, Data(), n);
    return v;
  }

  // Bytes that carry the value: the 80-bit float uses 10 of its 16.
  static constexpr std::size_t kValueSize = std::is_same_v<T, long double> ? 10 : sizeof(T);

 private:
  struct TBytes {
    uint16_t Size;
    uint8_t B[sizeof(T)];
  };
  explicit TTypedBucket(const TBytes& b) : TBucket(b.Size, b.B) {}
  static TBytes ValueBytes(T value) {
    TBytes b{static_cast<uint16_t>(kValueSize), {}};
    std::memcpy(b.B, &value, kValueSize);
    return b;
  }
  static TCObject* Make() { return new TTypedBucket(); }
};

constexpr std::string_view BucketClassName(TBucketKind k) {
  constexpr std::string_view names[] = {
      "TShortIntBucket", "TIntegerBucket", "TLongIntBucket", "TByteBucket",   "TWordBucket",
      "TCharBucket",     "TBooleanBucket", "TWordBoolBucket", "TLongBoolBucket", "TRealBucket",
      "TSingleBucket",   "TDoubleBucket",  "TExtendedBucket", "TCompBucket",   "TDateTimeBucket"};
  return names[static_cast<int>(k)];
}

template <TBucketKind K, typename T>
const TCClass TTypedBucket<K, T>::ClassInfo{BucketClassName(K), &TBucket::ClassInfo, &TTypedBucket<K, T>::Make};

using TShortIntBucket = TTypedBucket<TBucketKind::ShortInt, int8_t>;
using TIntegerBucket = TTypedBucket<TBucketKind::Integer, int32_t>;
using TLongIntBucket = TTypedBucket<TBucketKind::LongInt, int32_t>;
using TByteBucket = TTypedBucket<TBucketKind::Byte, uint8_t>;
using TWordBucket = TTypedBucket<TBucketKind::Word, uint16_t>;
using TCharBucket = TTypedBucket<TBucketKind::Char, unsigned char>;
using TBooleanBucket = TTypedBucket<TBucketKind::Boolean, uint8_t>;
using TWordBoolBucket = TTypedBucket<TBucketKind::WordBool, uint16_t>;
using TLongBoolBucket = TTypedBucket<TBucketKind::LongBool, uint32_t>;
using TRealBucket = TTypedBucket<TBucketKind::Real, double>;
using TSingleBucket = TTypedBucket<TBucketKind::Single, float>;
using TDoubleBucket = TTypedBucket<TBucketKind::Double, double>;
using TExtendedBucket = TTypedBucket<TBucketKind::Extended, long double>;
using TCompBucket = TTypedBucket<TBucketKind::Comp, int64_t>;
using TDateTimeBucket = TTypedBucket<TBucketKind::DateTime, double>;

// The typed comparisons; an item of another class raises EInvalidCast.
int CompareShortIntBucket(const TCObject* a, const TCObject* b);
int CompareIntegerBucket(const TCObject* a, const TCObject* b);
int CompareLongIntBucket(const TCObject* a, const TCObject* b);
int CompareByteBucket(const TCObject* a, const TCObject* b);
int CompareWordBucket(const TCObject* a, const TCObject* b);
int CompareCharBucket(const TCObject* a, const TCObject* b);
int CompareBooleanBucket(const TCObject* a, const TCObject* b);
int CompareWordBoolBucket(const TCObject* a, const TCObject* b);  // false before true
int CompareLongBoolBucket(const TCObject* a, const TCObject* b);  // false before true
int CompareRealBucket(const TCObject* a, const TCObject* b);
int CompareSingleBucket(const TCObject* a, const TCObject* b);
int CompareDoubleBucket(const TCObject* a, const TCObject* b);
int CompareExtendedBucket(const TCObject* a, const TCObject* b);  // unordered counts as less
int CompareCompBucket(const TCObject* a, const TCObject* b);
int CompareDateTimeBucket(const TCObject* a, const TCObject* b);

}  // namespace varnel::text
