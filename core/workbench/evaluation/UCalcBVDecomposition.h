// "Bias-Variance Decomposition..." (menu "&Error measurements"): the error
// rate of the current method on the test examples and its decomposition
// into noise, bias and variance under 0-1 loss. The method learns
// `Iterations` times on pools of `TrainingSize` learning examples drawn
// without replacement; the spread of its predictions on each test example
// gives the decomposition:
//   p(j, k) = share of the runs that predicted class k for test example j,
//   t(j, k) = 1 for the actual class of j, else 0,
//   Bias     = sum over j, k of (t - p)^2 - p (1 - p) / (Iterations - 1), / 2m
//   Variance = sum over j of 1 - sum over k of p^2, / 2m
//   Noise    = sum over j of 1 - sum over k of t^2, / 2m (0 with a known class)
// Without the correction term p (1 - p) / (Iterations - 1) (which makes the
// squared bias unbiased), noise + bias + variance is the error rate.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/data/model/UObjectList.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "platform/UiPort.h"

namespace varnel {

class TLearningSetAccess;

inline constexpr const char* SIdleSampleNotInitialized = "Idle sample must be initialized";
inline constexpr const char* SLearningSampleTooSmall = "Learning sample size is too small (< 2*Trainpool size)";

class TBVDResult : public TObject {
 public:
  std::string_view ClassName() const override { return "TBVDResult"; }
  int32_t TrainingSize = 0;
  int32_t Iterations = 0;
  double ErrorRate = 0, Noise = 0, Bias = 0, Variance = 0;
  // The result table: 6 rows with 4 decimals, column 1 "Value".
  void Show(TSaveCopyGrid& table) const;
};

// The examples the decomposition predicts, with the columns they are read from.
struct TBVDTestSet {
  const TListeIndividus* Examples = nullptr;
  const TDataVar* ClassAttribute = nullptr;  // its codes are those of the learning class attribute
  const TObjectList* Attributes = nullptr;   // the predictive attributes, in the learning order
  int32_t RowCount = 0;                      // rows of the columns
};

class TBVDecomposition : public TBaseResampling {
 public:
  // A training pool of at least 1 example and at least 2 iterations, else
  // std::invalid_argument: the bias correction divides by Iterations - 1.
  TBVDecomposition(platform::TMemIniFile* store, int32_t trainingSize, int32_t iterations, TAnalysisGrid& grid,
                   const TBVDTestSet& test);
  // Appends one TBVDResult to results; returns its error rate.
  double Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid, TObjectList& results) override;

  // The decomposition of a tally: tally[j * classCount + k - 1] runs predicted
  // class k (from 1) for test example j (from 0); actual[j] is the position of
  // j's class (0 when unknown); errors counts the wrong predictions.
  static void Decompose(std::span<const uint32_t> tally, std::span<const int32_t> actual, int32_t classCount,
                        int32_t iterations, uint64_t errors, TBVDResult& result, bool correction = true);

  int32_t TrainingSize;
  int32_t Iterations;
  TBVDTestSet Test;
};

// "Bias-Variance Decomposition".
struct TfrmDlgBVDecomposition : platform::DialogRequest {
  static constexpr const char* Caption = "Bias-Variance Decomposition";
  static constexpr int32_t MinPoolSize = 1;
  static constexpr int32_t MinIterations = 2;
  static constexpr int32_t MaxCount = 1000000;
  std::string ClassName() const override { return "TfrmDlgBVDecomposition"; }
  int32_t spinTPoolSize = 100;
  int32_t spinIterations = 50;
};

// The window "Bias-Variance Decomposition Result"; it owns the results.
struct TBVDecomposeResult : platform::ResultObject {
  std::string WindowClass() const override { return "TfrmBVDecomposeResult"; }
  std::string Caption() const override { return "Bias-Variance Decomposition Result"; }
  TObjectList Results;  // TBVDResult
  // The table of the first result (an empty table without one).
  std::unique_ptr<TSaveCopyGrid> Table() const;
};

// The command on the learning set: test examples, the dialog, the run.
void BiasVarianceCommand(TLearningSetAccess& access);

}  // namespace varnel
