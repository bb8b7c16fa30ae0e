// The counting loops that the rule learners share.
//
// The rule learners grow a rule by trying, on the examples it covers, every
// candidate condition of every attribute, and judge each candidate by the
// class counts of the examples it keeps. Counting candidate by candidate
// would go over the covered examples once per candidate; TPremiseCounter goes
// over them once per attribute: it finds, for each example, the candidate
// premise of the attribute that covers it (by code for categories, by a
// binary search over the lower bounds for supervised intervals) and adds its
// class to that premise's row. Premise lists of another shape are counted
// premise by premise.
//
// Class positions are looked up once per learning run (TClassPositions), by
// example number, so that the loops read one integer per example.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UVecteur.h"

namespace varnel {

class TCategoryPositions;
class TRegle;

// The position (1..K) of each example's class, by example number; 0 for an
// example whose class is missing or no category's code.
class TClassPositions {
 public:
  TClassPositions() = default;
  TClassPositions(const TListeIndividus& examples, const TDataVar& classAttribute);
  int32_t operator[](int32_t example) const { return Positions[size_t(example)]; }
  const int32_t* Data() const { return Positions.data(); }

 private:
  std::vector<int32_t> Positions;
};

// The examples of the list whose class is known, in list order: the examples
// whose class is missing have no place in a rule's class counts and are left
// out of learning.
TListeIndividus KnownClassExamples(const TListeIndividus& examples, const TDataVar& classAttribute);

// counts := the class counts of the examples (entry 0 their number).
void CountClasses(const TListeIndividus& examples, const TClassPositions& classes, TVecteur& counts);

// Removes from `working` the examples of `covered` whose class is at
// position classIndex (every example of covered when classIndex is 0); the
// order of `working` is kept. `marks` is scratch.
void RemoveCovered(TListeIndividus& working, const TListeIndividus& covered, const TClassPositions& classes,
                   int32_t classIndex, std::vector<uint8_t>& marks);

// The class counts of each candidate premise of one attribute over a list of
// examples.
class TPremiseCounter {
 public:
  // The premises of the attribute's list (not owned; they must outlive the
  // counter).
  TPremiseCounter(const TListePremisse& premises, const TDataVar& attribute);
  // One premise per category of a discrete attribute, in category order:
  // "value in [category]".
  explicit TPremiseCounter(const TDataVar& attribute);
  ~TPremiseCounter();
  TPremiseCounter(TPremiseCounter&&) noexcept;

  int32_t Count() const { return PremiseCount; }

  // Finds once the premise of each example of the list (those of one
  // premise at most: categories and intervals), so that counting reads it by
  // example number; the counts then go over these examples only.
  void Index(const TListeIndividus& examples);
  bool Indexed() const { return !PremiseOf.empty(); }
  // The premise (0-based) of an example of the indexed list, -1 for none.
  int32_t PremiseOfExample(int32_t example) const { return PremiseOf[size_t(example)]; }

  // Fills the K + 1 counts of every premise (row p of `counts` is premise p,
  // entry 0 its total) over the examples.
  void CountAll(const TListeIndividus& examples, const TClassPositions& classes, int32_t k,
                std::vector<float>& counts) const;
  // The examples of the list that premise p (0-based) covers, in order.
  void Select(const TListeIndividus& examples, int32_t p, TListeIndividus& covered) const;
  // The counts of premise p as a class-count vector.
  static void Row(const std::vector<float>& counts, int32_t p, TVecteur& row);

 private:
  enum class TShape { Categories, Intervals, Any };
  // The premise covering the value: 0-based, -1 when none (Categories and
  // Intervals only).
  int32_t Find(float value) const;

  const TListePremisse* Premises = nullptr;
  const TDataVar* Attribute = nullptr;
  TShape Shape = TShape::Any;
  int32_t PremiseCount = 0;
  std::vector<int32_t> PremiseOfPosition;  // Categories: by category position (1..)
  std::vector<float> Bounds;               // Intervals: the lower bounds, ascending
  std::vector<int32_t> Scratch;
  std::unique_ptr<TCategoryPositions> Position;  // Categories
  std::vector<int32_t> PremiseOf;                // by example number, after Index
  mutable std::vector<int32_t> Tally;
};

// The counters of the input attributes, in attribute order, built once per
// learning run: from the attributes' premise lists, or from the categories
// of the discrete attributes. An attribute without candidates has none.
class TPremiseCounters {
 public:
  void FromPremises(const TObjectList& attributes, const TListeIndividus& examples);
  void FromCategories(const TObjectList& attributes, const TListeIndividus& examples);
  void Clear() { Counters.clear(); }
  // The counter of the attribute at position i, nullptr when there is none
  // (or none was built).
  TPremiseCounter* Get(int32_t i) const {
    return size_t(i) < Counters.size() ? Counters[size_t(i)].get() : nullptr;
  }
  bool Empty() const { return Counters.empty(); }

 private:
  std::vector<std::unique_ptr<TPremiseCounter>> Counters;
};

// A list of examples from a vector of example numbers.
TListeIndividus ListOf(const std::vector<int32_t>& examples);

// The score of a candidate's class counts, lower is better; false when the
// counts are no candidate (a test they fail).
using TCandidateScore = std::function<bool(const TVecteur& counts, double& score)>;

// The candidate chosen by a growing step: the attribute's position and the
// premise (0-based); -1 for none.
struct TPremiseChoice {
  int32_t Attribute = -1;
  int32_t Premise = -1;
};

// One step of growing a rule: among the premises of the counters of the
// attributes that no condition of the rule uses yet (by name), in attribute
// and premise order, the one whose covered examples score lowest, strictly
// below `quality` (the first of equal ones). When there is one: the rule's
// distribution := its counts, covered := its examples, quality := its score.
// `kept`, when given, holds by attribute the counts to read instead of
// counting over `covered` (an empty entry is counted).
TPremiseChoice ChooseBestPremise(const TObjectList& attributes, const TPremiseCounters& counters, TRegle& rule,
                                 TListeIndividus& covered, const TClassPositions& classes, double& quality,
                                 const TCandidateScore& score, const std::vector<std::vector<float>>* kept = nullptr);

// Whether some condition of the premise is on an attribute of that name.
bool PremiseUsesAttribute(const TPremisse& premise, const std::string& name);

}  // namespace varnel
