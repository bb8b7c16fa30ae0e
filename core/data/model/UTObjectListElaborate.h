// A list of example groups (TListeIndividus), owned as in any object list, that
// can cross a continuous attribute, cut into equal-width classes, with the
// groups: the conditional histogram of the statistics views.
#pragma once

#include <cstdint>
#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UObjectList.h"

namespace varnel {

class TDataVar;
class TTableauCroise;
class TVecteur;

class TObjectListElaborate : public TObjectList {
 public:
  static constexpr std::string_view StaticClassName = "TObjectListElaborate";
  std::string_view ClassName() const override { return StaticClassName; }

  TListeIndividus* GetGroup(int32_t index) const { return GetAs<TListeIndividus>(index); }

  // Over the known values of the column for every example of every group: min
  // and max; bounds := k lower bounds min, min + w, min + 2w, ... (w = (max -
  // min) / k, accumulated by repeated addition) in elements 1..k of a new
  // vector. The new table has k rows and one column per group: each known value
  // of group j counts in cell [i][j], i the highest row whose bound is <= the
  // value (the maximum lands in row k). Missing values (-99999, or not a number)
  // neither widen the range nor count. Margins stay 0. With no known value,
  // every bound and cell is 0.
  std::unique_ptr<TTableauCroise> EqualWidthCrossTable(int32_t k, const TDataVar& column,
                                                       std::unique_ptr<TVecteur>& bounds) const;

 protected:
  bool AcceptsItem(const TObject& item) const override {
    return dynamic_cast<const TListeIndividus*>(&item) != nullptr;
  }
};

}  // namespace varnel
