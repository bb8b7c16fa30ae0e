// Node characterisation tables.
//
// Every tree node describes its examples attribute by attribute and compares
// them with the whole learning set (the root's examples), so that the node
// information window can show which attributes characterise the node:
// - a continuous attribute (TStatDesContinue): the node's mean against the
//   root's by a test value, the standardised difference of a mean drawn
//   without replacement;
// - a discrete attribute (TStatDesDiscret), the class attribute included: each
//   category's count against the count expected from the root (a
//   hypergeometric test value per category), and the whole distribution by
//   the divergence from the root's weighted by the node's share of examples.
// The tables of a node are kept in a TLstStatDesComp and rendered as two HTML
// pages, one for the continuous and one for the discrete attributes.
//
// Missing values take no part: a continuous table's mean, deviation and test
// value are computed over the examples whose value is known (ValueCount of
// them), a discrete table counts the known categories only.
//
// A table below the root refers to the root's table of the same attribute
// (Global) without owning it: the root's list must live as long as the lists
// of the other nodes of its tree.
//
// The HTML texts escape attribute names and category labels ("&", "<", ">"
// and the double quote), so that any name shows as typed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/counting/UVecteur.h"
#include "core/data/model/UObjectList.h"

namespace varnel {

class TDataVar;
class TListeIndividus;

class TStatDes : public TObject {
 public:
  std::string_view ClassName() const override { return "TStatDes"; }

  TDataVar* Attribute;            // the attribute described (not owned)
  bool IsClassAttribute = false;  // the class attribute's table (another colour)
  int32_t Count = 0;              // examples of the node
  const TStatDes* Global = nullptr;  // the root's table of the attribute; nullptr at the root
  double Strength = 0;  // how strongly the node differs from the root here; 0 until compared

  // Count := the number of examples, then Compute.
  void Init(const TListeIndividus& examples);
  // Global := global, then Compare (global).
  void SetGlobal(const TStatDes& global);

  virtual void Compute(const TListeIndividus& examples) = 0;
  // global is a table of the same class on the same attribute.
  virtual void Compare(const TStatDes& global) = 0;
  virtual std::string GetHTML() const = 0;

 protected:
  TStatDes(TDataVar& attribute, bool isClassAttribute)
      : Attribute(&attribute), IsClassAttribute(isClassAttribute) {}
};

class TStatDesContinue : public TStatDes {
 public:
  explicit TStatDesContinue(TDataVar& attribute, bool isClassAttribute = false)
      : TStatDes(attribute, isClassAttribute) {}
  std::string_view ClassName() const override { return "TStatDesContinue"; }

  int32_t ValueCount = 0;  // examples whose value is known
  double Mean = 0;
  double StdDev = 0;  // population standard deviation

  // Mean and standard deviation of the known values; both 0 without any.
  void Compute(const TListeIndividus& examples) override;
  // With n known values here and N, mean M and deviation S at the root:
  // (Mean - M) / sqrt((N - n) / (N - 1) x S^2 / n), 0 when that variance is
  // not positive.
  void Compare(const TStatDes& global) override;
  // One table row's cells: name, strength (" - " at the root), mean, root's
  // mean (" - " at the root).
  std::string GetHTML() const override;
};

class TStatDesDiscret : public TStatDes {
 public:
  explicit TStatDesDiscret(TDataVar& attribute, bool isClassAttribute = false);
  std::string_view ClassName() const override { return "TStatDesDiscret"; }

  TVecteur Counts;             // per category, element 0 the total
  TVecteur CategoryStrengths;  // per category (element 0 unused)

  // The category counts of the examples (missing values skipped).
  void Compute(const TListeIndividus& examples) override;
  // Strength := (n/N) x the Kullback-Leibler divergence in bits of the node's
  // distribution from the root's; per category i, (n_i - E) / sqrt(V) with
  // E = N_i n / N and V = (N - N_i)/(N - 1) N_i (n/N) (1 - n/N), 0 when V is
  // not positive or N < 2.
  void Compare(const TStatDes& global) override;
  // A nested table: title with the strength, one row per category with its
  // strength, local and global counts and shares, and recall.
  std::string GetHTML() const override;
};

// The tables of one node, owned, in the order added until sorted.
class TLstStatDesComp : public TObjectList {
 public:
  std::string_view ClassName() const override { return "TLstStatDesComp"; }

  using TObjectList::Add;
  void Add(std::unique_ptr<TStatDes> table) { AddNew(std::move(table)); }
  TStatDes* Get(int32_t index) const { return GetAs<TStatDes>(index); }
  // Decreasing Strength (equal strengths keep their order).
  void SortByStrength();
  // The page of the continuous tables, in list order.
  std::string ContinuousHTML() const;
  // The page of the discrete tables, in list order.
  std::string DiscreteHTML() const;

 protected:
  bool AcceptsItem(const TObject& item) const override;
};

// The characterisation of a node: the class attribute's discrete table, then
// one table per attribute of `attributes` (discrete or continuous by kind),
// each computed on the node's examples. Below the root (root given: the root
// node's characterisation, built by this function with root nullptr) each
// table is compared with the root's table at the same place, and the list is
// then sorted by decreasing strength; the root's list stays in creation order.
std::unique_ptr<TLstStatDesComp> BuildNodeCharacterisation(TDataVar& classAttribute,
                                                           const TObjectList& attributes,
                                                           const TListeIndividus& examples,
                                                           const TLstStatDesComp* root);

}  // namespace varnel
