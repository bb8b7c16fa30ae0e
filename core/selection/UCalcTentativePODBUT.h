// PODBUT: a small set of attributes that separates every pair of examples of
// different classes that the whole set separates, with its reasoning as a
// report (in French, as the method's authors wrote it).
//
// An attribute separates a pair when its values on the two examples differ
// (compared as stored, 32-bit values for continuous attributes) and so do
// their classes. No pair is ever held: the pairs that a set of attributes
// leaves unseparated are the different-class pairs within the groups of
// examples that agree on every attribute of the set, so every count is a
// grouping of the examples, linear in their number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/selection/UCalcBaseFeatureSelection.h"

namespace varnel {

// Counts of different-class pairs over examples 1..n by grouping.
class TPairGrouping {
 public:
  TPairGrouping(int32_t n, const TDataVar& classAttribute);
  // The number of pairs a < b whose classes differ.
  int64_t DifferentClassPairs() const { return TotalDifferent; }
  // The pairs of different classes that at least one attribute of the set separates.
  int64_t SeparationCount(const TAttributeList& set);
  // The pairs of different classes on which every attribute of the set agrees.
  int64_t UnseparatedPairs(const TAttributeList& set);
  // The same for the set plus one attribute, from the set's groups
  // (Group(set)) without grouping again.
  int64_t UnseparatedPairsWith(TDataVar* attribute);
  // Groups the examples on the set (kept for UnseparatedPairsWith).
  void Group(const TAttributeList& set);

 private:
  const std::vector<int32_t>& Codes(TDataVar* attribute, int32_t& count);
  // ids := the groups of (ids, attribute's code); returns the new group count.
  int32_t Refine(const std::vector<int32_t>& ids, int32_t groups, TDataVar* attribute, std::vector<int32_t>& out);
  int64_t Unseparated(const std::vector<int32_t>& ids, int32_t groups);

  int32_t N;
  std::vector<int32_t> ClassCode;
  int32_t ClassCount = 0;
  int64_t TotalDifferent = 0;
  struct TCodes {
    TDataVar* Column;
    int32_t Count;
    std::vector<int32_t> Codes;
  };
  std::vector<TCodes> Cache;
  std::vector<int32_t> SetIds, WorkIds, Table, Counts;
  int32_t SetGroups = 1;
};

class TSelectingVariable : public TBaseSelectVar {
 public:
  TSelectingVariable(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                     int32_t exampleCount);
  std::string WindowClass() const override { return "TFrmPDBut"; }
  std::string Caption() const override { return "PDBut attribute selection"; }

  // The whole selection over examples 1..ExampleCount (examples and
  // applyAtEnd are not used; the window's "Update attributes list" writes
  // Chosen back); Done := 1 at the end.
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;

  int32_t ExampleCount;
  TAttributeList S;       // the remaining candidates
  TAttributeList Chosen;  // S'
  std::vector<std::string> Report;
  uint8_t Done = 0;

 private:
  void Line(const std::string& text) { Report.push_back(text); }
  void InitCouples();
  void SelectEssential();
  void UpdateCouples();
  void SelectRemaining();
  void RemoveRedundant();
  void ReportTotals(int64_t n, int64_t chosen, const char* rule);
  // Different-class pairs on which every attribute of Chosen agrees: the couples still to separate.
  int64_t Couples = 0;
  TPairGrouping* Pairs = nullptr;
};

}  // namespace varnel
