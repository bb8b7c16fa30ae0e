// The multi-valued oblivious tree: the binary oblivious tree's scheme with
// whole attributes as tests, one outcome per premise of the attribute.
//
// The selection (TSelectVariables) measures the association of two
// contingency tables' rows and columns by a paired correlation ("Measure" 0)
// or a paired Kendall-like measure (1) over the pairs of examples, then
// repeatedly takes the attribute of the largest partial association with the
// class while it exceeds 1 / sqrt(N - s) at step s (s = 2, 3, ...), up to
// "MaxDepth" attributes when "UseDepth" is set. Every step writes each
// candidate's association to the analysis report. Each selected attribute
// keeps its premises and its table of smoothed conditional probabilities, as
// naive Bayes does; an example whose value of a selected attribute no premise
// covers (a missing value) is classified on the other selected attributes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/methods/oblivious/UCalcObliviousTree.h"

namespace varnel {

inline constexpr const char* SMVObliviousTreeName = "Multi-valued Oblivious Tree";

// The choices of "Measure".
enum TObliviousMeasure : int32_t { MeasurePairedCorrelation = 0, MeasurePairedKendall = 1 };

// The settings (UMethodSettings.h).
inline constexpr TMethodSetting
    //                 key          kind            dialog start-up learner range
    MVObliviousUseDepth{"UseDepth", SettingFlag,    "0",   nullptr, "0"},
    MVObliviousMaxDepth{"MaxDepth", SettingInteger, "10",  nullptr, "1"},
    MVObliviousMeasure {"Measure",  SettingInteger, "0",   nullptr, "0",    0, 1};

inline constexpr const TMethodSetting* MVObliviousTreeSettings[] = {&NaiveBayesPriors, &MVObliviousUseDepth,
                                                                    &MVObliviousMaxDepth, &MVObliviousMeasure};

inline constexpr TMethodUnit MVObliviousTreeMethod{SMVObliviousTreeName, "TFrmDlgMVObliviousTree", "TMVODTree", 63,
                                                   MVObliviousTreeSettings};

// The measure of a contingency table (margins included) with N = cell (0, 0),
// over all cells: a = sum n^2, b = sum (N - r_i - c_j + n) n, c = sum (r_i -
// n) n, d = sum (c_j - n) n. Paired correlation: (a b - c d) / sqrt((a + c)
// (b + d) (a + d) (b + c)); paired Kendall-like: with A = sum (n - 1) n,
// (ln(A + 1) + ln(b + 1) - ln(c + 1) - ln(d + 1)) / (the sum of the four
// logarithms). 0 when it cannot be computed. Any measure other than 1 is the
// paired correlation.
double PairedMeasure(const TTableauCroise& table, int32_t measure);

class TMVODTree;

// The multi-valued selection.
class TSelectVariables : public TObject {
 public:
  explicit TSelectVariables(TMVODTree& learner) : Learner(learner) {}
  std::string_view ClassName() const override { return "TSelectVariables"; }

  // covering: for each candidate, the position (from 1) of the first premise
  // covering each example, -1 when none; premises: each candidate's number
  // of premises; classes: the examples' class positions (0 unknown). Fills
  // the learner's averages; Chosen gets the chosen candidates (from 1).
  void Run(const std::vector<std::vector<int32_t>>& covering, const std::vector<int32_t>& premises,
           const std::vector<int32_t>& classes, int32_t classCount);
  // The steps alone, on Correlations as they are, over n examples.
  void Select(int32_t n);

  TMVODTree& Learner;
  std::vector<int32_t> Chosen;
  std::unique_ptr<TTableauCroise> Correlations;  // (P + 1) x (P + 1), index 0 the class
  std::unique_ptr<TTableauCroise> Temporary;
  float Threshold = 0;
};

class TMVODTree : public TODTree {
 public:
  // Also reads "UseDepth" (default 0), "MaxDepth" (default 1) and "Measure"
  // (default 0).
  explicit TMVODTree(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TMVODTree"; }

  // The window "Multi-valued Oblivious Tree".
  void CreateResultForm() override;
  // Priors and premises; the selection over the input attributes; one
  // TTableProba per selected attribute (its premises pass to the table); the
  // learner shown.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // For each class: prior x, over the selected attributes whose premises
  // cover the example, the probability of the first covering premise.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  double PairwiseAverage = 0;  // of the positive measures of the selection
  double TschuprowAverage = 0;
  bool UseDepth = false;
  int32_t MaxDepth = 1;
  int32_t Measure = MeasurePairedCorrelation;
};

}  // namespace varnel
