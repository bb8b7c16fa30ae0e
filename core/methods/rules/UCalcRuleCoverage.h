// Which examples of a learning list each condition and each rule covers, as
// bit sets over the list's positions.
//
// Rules learned from a tree share most of their conditions (the conditions of
// a path's prefix are those of every leaf below it), and a rule learner
// evaluates its rules many times over the same examples. TCoverageBits
// evaluates each distinct condition once over the examples (with the loop of
// its kind: a threshold, or a table of the categories a membership holds) and
// keeps its bit set; a rule's coverage is then the AND of its conditions'
// sets, and its class counts the population counts of that set ANDed with
// each class's set.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UVecteur.h"

namespace varnel {

class TBaseRegle;
class TRegle;

// The first n bits set, the others clear (the set's size kept).
void AllOnes(std::vector<uint64_t>& bits, size_t n);

class TCoverageBits {
 public:
  using TBits = std::vector<uint64_t>;

  // The examples (positions 0..n-1 of the list) and their classes; examples
  // whose class is missing are in no class set.
  TCoverageBits(const TListeIndividus& examples, const TDataVar& classAttribute);

  size_t Words() const { return WordCount; }
  size_t ExampleCount() const { return size_t(Examples.Size()); }
  int32_t ClassCount() const { return K; }

  // The examples for which the condition holds (read on its own column),
  // computed on the first call for a condition of that attribute, operator
  // and value(s).
  const TBits& Condition(const TProposition& condition);
  // The examples the premise covers: the AND of its conditions (all examples
  // for an empty premise).
  void Cover(const TPremisse& premise, TBits& bits);
  // The AND of the conditions but the one at position `skip`.
  void CoverWithout(const TPremisse& premise, int32_t skip, TBits& bits);
  // counts := the class counts of the examples of the set.
  void CountClasses(const TBits& bits, TVecteur& counts) const;
  // The examples that no active rule of the base covers.
  void Uncovered(const TBaseRegle& rules, TBits& bits);

  // Every rule's distribution := the class counts of the examples it covers;
  // the default rule's := those of the examples no rule covers. Then, as
  // TBaseRegle::Evaluate does, each rule's conclusion is chosen afresh
  // (against the reference) or its accuracy updated, and the default rule's
  // conclusion chosen. Every rule is made active.
  void Evaluate(TBaseRegle& rules, const TVecteur* reference, bool chooseConclusions);

 private:
  using TKey = std::tuple<const TDataVar*, uint8_t, uint32_t, std::vector<int32_t>>;
  void Fill(const TProposition& condition, TBits& bits) const;

  const TListeIndividus& Examples;
  const TDataVar& ClassAttribute;
  int32_t K = 0;
  size_t WordCount = 0;
  std::vector<TBits> Classes;  // index 1..K
  std::map<TKey, TBits> Conditions;
};

}  // namespace varnel
