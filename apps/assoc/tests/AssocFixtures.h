// Fixtures of the association miner tests: small tables (taken from a dataset
// or drawn at random), their conversion into a dataset, a run of the miner, and
// an exhaustive enumerator that computes every rule of a table directly, with
// no bit vector, no memo and no pruning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"

namespace assoctest {

struct SourceAttribute {
  std::string Name;
  bool Discrete = true;
  std::vector<std::pair<int32_t, std::string>> Categories;  // (code, label), any order
  std::vector<float> Values;                                  // one per row
};

struct SourceTable {
  std::vector<SourceAttribute> Attributes;
  int32_t Rows() const { return Attributes.empty() ? 0 : static_cast<int32_t>(Attributes[0].Values.size()); }
};

// The table of a dataset's columns.
SourceTable FromDataset(const varnel::TListeVariable& dataset);

// A random table of discrete attributes (two to four categories with scattered
// codes and mixed-case labels, each attribute leaning on the previous one so
// that rules appear) and continuous attributes (values around 0 and 1, some
// missing).
SourceTable RandomTable(uint32_t seed, int32_t rows, int32_t attributes);

std::unique_ptr<varnel::TListeVariable> MakeDataset(const SourceTable& table);

// Every attribute of the dataset, in order.
std::vector<const varnel::TDataVar*> AllAttributes(const varnel::TListeVariable& dataset);

struct MinedRun {
  std::unique_ptr<varnel::TZSRuleBase> Rules;
  int32_t FrequentItemsets = 0;
  int32_t RuleCount = 0;
  std::vector<std::string> ItemLabels;  // in the miner's item order
};

// Parameters as the user types them in the miner's dialog.
varnel::TZSAssocParameters Params(double support, double confidence, int32_t length, int32_t consequent,
                                  double beta = 1.0);

// Mines all examples of the dataset with the parameters as the user types them.
MinedRun Mine(const varnel::TListeVariable& dataset, const varnel::TZSAssocParameters& parameters);

struct ExpectedRule {
  std::string Antecedent, Consequent;
  int32_t AntecedentLength = 0, ConsequentLength = 0;
  double Support = 0, Confidence = 0, Recall = 0, Lift = 0, Conviction = 0;
};

struct Enumeration {
  std::vector<ExpectedRule> Rules;
  int32_t FrequentItemsets = 0;     // of two items or more
  int32_t Items = 0;
};

Enumeration EnumerateAll(const SourceTable& table, const varnel::TZSAssocParameters& parameters);

// A file's bytes ("" when it cannot be read).
std::string ReadBytes(const std::string& path);
// A path in the temporary folder of the test's own (the tests run side by
// side): the test's name and the process's number before the name.
std::string TestFile(const std::string& name);

}  // namespace assoctest
