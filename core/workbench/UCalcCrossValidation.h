// Error estimation by resampling: every fold or replicate builds a fresh
// analysis object from the parameter store (no window), learns on one part of
// the learning examples, tests on the rest and keeps the confusion matrix and
// the error. A run appends to a list of TResultTest: the mean record, the
// standard-deviation record, then one record per fold, replicate or run.
//
// The folds of a cross-validation run on worker threads when the learner
// says it may (TComiteLearning::LearnsConcurrently), with the records, the
// words to the user and the generator's state of the folds run one after the
// other (UResamplingFolds.h); the bootstrap's replicates run one after the
// other, each drawing its sample after the learning before it.
//
//   TBaseResampling
//     TCrossValidation            k folds, simple or class-stratified order
//       TStratifiedCrossValidation  folds stratified on two attributes
//       TGrappesCrossValidation     folds made of whole clusters
//     TBootstrap (UCalcBootstrap)  the .632 estimate
//       TBootStrapPlus              the .632+ estimate
//     TMultipleCV (UCalcMultipleCrossValidation)  repeated cross-validation
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/model/UObjectList.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/IniFile.h"

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TListeIndividus;
class TResultTest;

// A fold's learner could not be built: the box "Error on building learning
// object" has been shown and the command ends without a result.
class EResamplingStopped : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// The user stopped the running analysis ("Stop analysis", or the main window
// closed: platform/AnalysisRun.h): the command ends at once, without a result
// and without a box.
class EAnalysisStopped : public EResamplingStopped {
 public:
  EAnalysisStopped() : EResamplingStopped("Analysis stopped") {}
};
// Throws EAnalysisStopped once the user asked the running analysis to stop.
void CheckAnalysisStop();

// The options of the resampling dialogs.
struct TResamplingOptions {
  int32_t FoldCount = 10;
  int32_t Sampling = 0;  // 0 simple shuffle, 1 ordered by OrderExamples
  int32_t ReplicationCount = 20;
  int32_t RunCount = 5;
  // The threads the folds of a cross-validation may run on; 0 the setting
  // (ResamplingThreadCount, UResamplingFolds.h).
  int32_t ThreadCount = 0;
  // The grid's stratification attributes: the class (or the first chosen
  // attribute, or the cluster attribute) and the second chosen attribute.
  TDataVar* StratificationAttribute1 = nullptr;
  TDataVar* StratificationAttribute2 = nullptr;
};

class TBaseResampling {
 public:
  // store: the parameter store whose settings every fold reads (the global one
  // when nil).
  TBaseResampling(platform::TMemIniFile* store, const TResamplingOptions& options, TAnalysisGrid& grid);
  virtual ~TBaseResampling();

  // Appends the records of the run to results; returns the mean error (1.0
  // when no record was produced).
  virtual double Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                     TObjectList& results) = 0;

  // Frees the previous learner and builds a new analysis object as the
  // workbench does, without windows; false (the box shown) when it cannot.
  bool BuildLearner();
  void FreeLearner() { Learner.reset(); }
  // Learns on one set, tests on another and appends the record.
  void LearnAndTest(const TListeIndividus& learning, const TListeIndividus& test, int32_t rowCount,
                    TAnalysisGrid& grid, TObjectList& results);
  // The same with an analysis object of its own, freed before it returns
  // (Learner is not touched): what a fold on a worker thread does.
  std::unique_ptr<TResultTest> LearnAndTestAlone(const TListeIndividus& learning, const TListeIndividus& test,
                                                 int32_t rowCount, TAnalysisGrid& grid) const;
  // Whether `folds` folds may run on worker threads: more than one fold and
  // one thread (Options.ThreadCount, else the setting), the workers
  // installed, no paged column among the class and predictive attributes
  // (a paged column caches a page as it is read), and an analysis object
  // built from the store that says it learns concurrently (built under a
  // port and a random stream of its own, which are dropped).
  bool FoldsRunConcurrently(int32_t folds) const;
  // The threads the folds run on.
  int32_t FoldThreads() const;

  // Cell-by-cell mean and (population) standard deviation of the records'
  // K x K matrices, inserted at the head: the mean record, then the
  // standard-deviation record.
  static void AverageMatrices(int32_t k, TObjectList& results);
  // The mean and standard deviation of the errors of the records from the
  // third on, stored as the errors of the first two.
  static void AverageErrors(TObjectList& results);
  // The mean error of a run's list (1.0 without records).
  static double MeanError(const TObjectList& results);
  // Moves every record of one list to the end of another.
  static void MoveRecords(TObjectList& from, TObjectList& to);
  // Step i of a run begins: its cursor, its text in status panel 1 ("Fold 3
  // / 10"), the window messages let run, and the run ends there
  // (EAnalysisStopped) when the user asked it to stop.
  static void BeginStep(int32_t i, const std::string& text);

  std::unique_ptr<TComiteLearning> Learner;  // the current fold's analysis object
  platform::TMemIniFile* Parameters;
  TAnalysisGrid* Grid;
  TResamplingOptions Options;

 protected:
  int32_t ClassCount() const;
};

class TCrossValidation : public TBaseResampling {
 public:
  using TBaseResampling::TBaseResampling;
  double Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
             TObjectList& results) override;
  // The order the folds are cut from: k passes that each hold every category
  // of the first stratification attribute in proportion, then the leftovers.
  virtual std::vector<int32_t> OrderExamples(const TListeIndividus& examples, TDataVar* first, TDataVar* second);
  // The fold's test set (ordered positions C[fold-1]+1 .. C[fold]), in
  // ordered position order, and learning set (every other ordered entry), in
  // example order.
  virtual void SplitFold(int32_t fold, const std::vector<int32_t>& ordered, const std::vector<int32_t>& cumulative,
                         TListeIndividus& learning, TListeIndividus& test);
  // Fold sizes n div k, plus 1 for the first n mod k folds, made cumulative
  // (C[0] = 0).
  static std::vector<int32_t> CumulativeFoldSizes(int32_t n, int32_t k);
  // The folds of the last run (the clustered variant may run fewer).
  int32_t FoldCount() const { return Folds; }
  // Put before each fold's step text (the repeated cross-validation's run).
  std::string StepPrefix;

 protected:
  // The order the folds are cut from (a shuffle, or OrderExamples), and
  // Folds set.
  std::vector<int32_t> OrderForFolds(const TListeIndividus& examples);
  // The number of folds, once the examples are ordered.
  virtual int32_t FoldsToRun() const { return Options.FoldCount; }
  // Whether the folds are cut from OrderExamples (else from a shuffle).
  virtual bool OrdersExamples() const { return Options.Sampling != 0; }
  // Draws, k times, (cell count) div k random entries of every cell, in cell
  // order; the leftovers of every cell follow in example order, then entries
  // in no cell (a missing value).
  static std::vector<int32_t> OrderByCells(const TListeIndividus& examples, int32_t cellCount, int32_t k,
                                           const std::vector<int32_t>& cellOfEntry);
  int32_t Folds = 0;
};

class TStratifiedCrossValidation : public TCrossValidation {
 public:
  using TCrossValidation::TCrossValidation;
  // The cells of the cross table of the two attributes.
  std::vector<int32_t> OrderExamples(const TListeIndividus& examples, TDataVar* first, TDataVar* second) override;
};

class TGrappesCrossValidation : public TCrossValidation {
 public:
  using TCrossValidation::TCrossValidation;
  // Groups the clusters (one per category of the first attribute) into the
  // folds; the order is a copy of the examples.
  std::vector<int32_t> OrderExamples(const TListeIndividus& examples, TDataVar* first, TDataVar* second) override;
  void SplitFold(int32_t fold, const std::vector<int32_t>& ordered, const std::vector<int32_t>& cumulative,
                 TListeIndividus& learning, TListeIndividus& test) override;
  // The examples of each fold, once grouped.
  std::vector<std::vector<int32_t>> Clusters;

 protected:
  int32_t FoldsToRun() const override { return static_cast<int32_t>(Clusters.size()); }
  bool OrdersExamples() const override { return true; }
};

}  // namespace varnel
