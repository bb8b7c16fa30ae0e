// The container library, second half: the stack, the growable array with its
// sort, the hash table of lists and the two string-keyed tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/containers/UContainers.h"
#include "core/text/containers/UObjectStream.h"

namespace varnel::text {

class TStack : public TContainer {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  explicit TStack(const TCClass& itemClass = TCObject::ClassInfo);
  ~TStack() override { FList.Clear(); }

  int32_t Count() const override { return FList.Count(); }
  bool GetOwnsItems() const override { return FList.GetOwnsItems(); }
  TContainer& SetOwnsItems(bool owns) override;
  void ForEach(TForEachProc proc, void* userValue) override { FList.ForEach(proc, userValue); }
  void ForEachWith(TForEachWithProc proc, void* userValue, void* argument) override {
    FList.ForEachWith(proc, userValue, argument);
  }
  void Clear() override { FList.Clear(); }

  void Push(TCObject* item) { FList.AddFirst(item); }
  TCObject* Pop();                // EContainerIsEmpty
  TCObject* Top();                // EContainerIsEmpty
  TUnorderedList& List() { return FList; }
  const TUnorderedList& List() const { return FList; }

 private:
  TUnorderedList FList;
};

// Items 1..Count; grows by Delta (0: fixed capacity).
class TArray : public TContainer {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
  static constexpr int32_t kMaxCapacity = 536870911;

  TArray(const TCClass& itemClass = TCObject::ClassInfo, int32_t delta = 16, int32_t capacity = 16,
         TCompareFunc compare = CompareEqual);
  ~TArray() override { TArray::Clear(); }

  void ForEach(TForEachProc proc, void* userValue) override;
  void ForEachWith(TForEachWithProc proc, void* userValue, void* argument) override;
  void Clear() override;

  TCObject* GetItem(int32_t i) const;  // EInvalidIndex
  virtual void PutItem(int32_t i, TCObject* item);
  void Append(TCObject* item);
  void SetCapacity(int32_t n);
  void Exchange(int32_t i, int32_t j) { std::swap(FItems[i - 1], FItems[j - 1]); }
  // Ascending by the array's comparison; equal items keep their order.
  void Sort();

  int32_t Capacity() const { return FCapacity; }
  int32_t Delta() const { return FDelta; }
  void SetDelta(int32_t d) { FDelta = d; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool s) { FSorted = s; }

 private:
  void CheckSorted(int32_t i);
  std::vector<TCObject*> FItems;
  int32_t FCapacity;
  int32_t FDelta;
  bool FSorted = true;
};

// n lists; an item goes to list Hash(item, n).
class THashTable : public TContainer {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  THashTable(const TCClass& itemClass = TCObject::ClassInfo, int32_t n = 1, THashFunc hash = nullptr,
             TCompareFunc compare = CompareEqual);
  ~THashTable() override { THashTable::Clear(); }

  TContainer& SetOwnsItems(bool owns) override;
  void ForEach(TForEachProc proc, void* userValue) override;
  void ForEachWith(TForEachWithProc proc, void* userValue, void* argument) override;
  void Clear() override;

  void Add(TCObject* item);
  bool Remove(const TCObject* item, int32_t occurrence);
  TCObject* Find(const TCObject* item, int32_t occurrence);

  int32_t BucketCount() const { return static_cast<int32_t>(FBuckets.size()); }
  THashFunc Hash() const { return FHash; }
  TUnorderedList& Bucket(int32_t i);  // 1..BucketCount
  // The list i when it holds or held items, else nullptr (lists are made when first used).
  const TUnorderedList* FindBucket(int32_t i) const;
  // Rebuilds the lists (the stream reader, which learns the count and hash).
  void Reset(int32_t n, THashFunc hash);

 private:
  TUnorderedList& ListOf(const TCObject* item);
  std::vector<std::unique_ptr<TUnorderedList>> FBuckets;
  THashFunc FHash;
};

// The string hash: h := code(c) + 23 h over the first five characters at
// most; (h mod n) + 1.
int32_t StringHash(std::string_view key, int32_t n);
int32_t StringHashFunc(const TCObject* item, int32_t n);  // on a TStringCombo's key

// A hash table of string combinations that do not own their objects.
class TGSTringTable : public THashTable {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  explicit TGSTringTable(int32_t n);
  // A failure frees the combination and is raised.
  void AddKey(std::string_view key, TCObject* object);
  TStringCombo* FindKey(std::string_view key, int32_t occurrence = 1);
};

// A string-keyed table whose combinations own their objects.
class TStringTable : public TContainer {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }

  explicit TStringTable(int32_t n = 1);

  int32_t Count() const override { return FTable->Count(); }
  bool GetOwnsItems() const override { return FTable->GetOwnsItems(); }
  TContainer& SetOwnsItems(bool owns) override {
    FTable->SetOwnsItems(owns);
    return *this;
  }
  void ForEach(TForEachProc proc, void* userValue) override { FTable->ForEach(proc, userValue); }
  void ForEachWith(TForEachWithProc proc, void* userValue, void* argument) override {
    FTable->ForEachWith(proc, userValue, argument);
  }
  void Clear() override { FTable->Clear(); }

  // A failure frees the combination and its object, and is raised.
  void AddKey(std::string_view key, TCObject* object);
  TStringCombo* FindKey(std::string_view key, int32_t occurrence = 1);
  THashTable& Table() { return *FTable; }
  const THashTable& Table() const { return *FTable; }
  void SetTable(std::unique_ptr<THashTable> t) { FTable = std::move(t); }

 private:
  std::unique_ptr<THashTable> FTable;
};

}  // namespace varnel::text
