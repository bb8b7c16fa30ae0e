// A list of objects of one class: TObjectList with its entries checked where
// they come in.
#pragma once

#include <string_view>

#include "core/data/model/UObjectList.h"

namespace varnel {

// The error of an entry of the wrong class offered to a typed list: EListError
// "List entry of the wrong class: " + the entry's class name.
[[noreturn]] void ThrowWrongItemClass(const TObject& item);

// A list whose entries are all of class T (a class derived from it, or nil):
// an entry of another class is refused where it comes in (added, inserted,
// put, copied or read from a stream) with EListError, so that Item reads
// every entry back as a T without a check of its own.
template <class T>
class TObjectListOf : public TObjectList {
 public:
  T* Item(int32_t index) const { return static_cast<T*>(Get(index)); }

  int32_t Add(TObject* item) override {
    Require(item);
    return TObjectList::Add(item);
  }
  void Insert(int32_t index, TObject* item) override {
    Require(item);
    TObjectList::Insert(index, item);
  }
  void Put(int32_t index, TObject* item) override {
    Require(item);
    TObjectList::Put(index, item);
  }

 protected:
  bool AcceptsItem(const TObject& item) const override { return dynamic_cast<const T*>(&item) != nullptr; }

 private:
  static void Require(const TObject* item) {
    if (item && !dynamic_cast<const T*>(item)) ThrowWrongItemClass(*item);
  }
};

}  // namespace varnel
