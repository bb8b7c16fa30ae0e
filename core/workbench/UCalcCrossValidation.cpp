/*
 * Estimates a learner's error by cross-validation and supplies steps that the bootstrap shares.
 * Run orders the examples, which also fixes the number of folds, cuts that order into contiguous
 * slices, then learns outside each slice and tests inside it, in sequence or on worker threads.
 * The records gather in a local list, the mean and the deviation are inserted in front, and the
 * whole list moves to the caller. The stratified variant changes the ordering; the clustered one
 * also changes the split, its OrderExamples filling the Clusters that its SplitFold reads.
 */
#include "core/workbench/UCalcCrossValidation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UResamplingFolds.h"
#include "platform/AnalysisRun.h"
#include "platform/Random.h"
#include "platform/RecordingPort.h"

namespace varnel {

namespace {

// Fills a list with the entries.
void Assign(TListeIndividus& list, const std::vector<int32_t>& entries) {
  list.SetSize(static_cast<int32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) list.Put(static_cast<int32_t>(i + 1), entries[i]);
}

// 1-based position of the category an example's value stands for; -1 none.
int32_t PositionAt(const TDataVar& column, int32_t example) {
  int32_t code = 0;
  return CategoryCodeOf(column.GetValue(example), code) ? column.Categories->PositionOfCode(code) : -1;
}

}  // namespace

void CheckAnalysisStop() {
  if (platform::AnalysisStopRequested()) throw EAnalysisStopped();
}

void TBaseResampling::BeginStep(int32_t i, const std::string& text) {
  platform::UiPort& port = platform::Port();
  // The cursor of fold or replicate i while it runs.
  port.SetCursor(static_cast<platform::Cursor>(static_cast<int>(platform::Cursor::Progress1) +
                                               (i % 10 == 0 ? 9 : i % 10 - 1)));
  port.SetStatusText(1, text);
  // Messages are run before the test, so that a stop the user has just asked for is seen at this
  // step and not at the next.
  port.ProcessMessages();
  CheckAnalysisStop();
}

// ---- base ----------------------------------------------------------------------------------------

TBaseResampling::TBaseResampling(platform::TMemIniFile* store, const TResamplingOptions& options,
                                 TAnalysisGrid& grid)
    : Parameters(store), Grid(&grid), Options(options) {}

TBaseResampling::~TBaseResampling() = default;

// On false, BuildAnalysisObject has already shown its error box; the callers turn the result into
// an exception. The old learner is freed before the new one is built.
bool TBaseResampling::BuildLearner() {
  Learner.reset();
  Learner = BuildAnalysisObject(*Grid, false, Parameters);
  return Learner != nullptr;
}

int32_t TBaseResampling::ClassCount() const {
  const TDataVar* cls = Grid->GetClassAttribute();
  return cls ? cls->Categories->Count() : 0;
}

namespace {

// Learns on one set with the analysis object, tests it on the other: the record.
std::unique_ptr<TResultTest> LearnAndTestWith(TComiteLearning& learner, const TListeIndividus& learning,
                                              const TListeIndividus& test, int32_t rowCount, TAnalysisGrid& grid) {
  learner.Learn(learning, &grid);
  double error = 1.0;
  std::unique_ptr<TTableauCroise> confusion;
  // The learner's plain attributes are passed, not the constructed ones: Predict applies the
  // construction itself and would otherwise apply it twice.
  learner.Test(test, *learner.ClassAttribute, nullptr, error, rowCount, confusion, *learner.Attributes);
  return std::make_unique<TResultTest>(std::move(confusion), error);
}

}  // namespace

void TBaseResampling::LearnAndTest(const TListeIndividus& learning, const TListeIndividus& test, int32_t rowCount,
                                   TAnalysisGrid& grid, TObjectList& results) {
  if (!BuildLearner()) throw EResamplingStopped("Error on building learning object");
  std::unique_ptr<TResultTest> record = LearnAndTestWith(*Learner, learning, test, rowCount, grid);
  // Skipped when learning or testing throws: the learner then stays in the field until the next
  // BuildLearner or until the caller frees it, as the bootstrap does.
  FreeLearner();
  results.AddNew(std::move(record));
}

// Keeps its learner in a local variable instead of the shared Learner field, so that several folds
// can run this at once.
std::unique_ptr<TResultTest> TBaseResampling::LearnAndTestAlone(const TListeIndividus& learning,
                                                                const TListeIndividus& test, int32_t rowCount,
                                                                TAnalysisGrid& grid) const {
  const std::unique_ptr<TComiteLearning> learner = BuildAnalysisObject(*Grid, false, Parameters);
  if (!learner) throw EResamplingStopped("Error on building learning object");
  return LearnAndTestWith(*learner, learning, test, rowCount, grid);
}

int32_t TBaseResampling::FoldThreads() const {
  return Options.ThreadCount > 0 ? Options.ThreadCount : ResamplingThreadCount();
}

bool TBaseResampling::FoldsRunConcurrently(int32_t folds) const {
  if (folds <= 1 || FoldThreads() <= 1 || !FoldWorkersInstalled()) return false;
  const TDataVar* cls = Grid->GetClassAttribute();
  // Paged columns use buffers that the destructor of an analysis object frees, so a fold that
  // finishes could take them from one still running.
  if (!cls || cls->Paged()) return false;
  for (TObject* item : Grid->GetPredictiveAttributes())
    if (static_cast<const TDataVar*>(item)->Paged()) return false;
  // A port and a random stream of its own take whatever the probe shows or draws. Declared before
  // the probe, they are still in place when it is destroyed. A probe that cannot be built gives
  // false, and the sequential path then reports the failure.
  platform::RecordingPort dropped;
  const platform::ScopedThreadPort silent(dropped);
  platform::RandomStream unused = platform::RandomStream::FromProcessGenerator();
  const platform::ScopedRandomStream random(unused);
  const std::unique_ptr<TComiteLearning> probe = BuildAnalysisObject(*Grid, false, Parameters);
  return probe && probe->LearnsConcurrently();
}

void TBaseResampling::AverageMatrices(int32_t k, TObjectList& results) {
  const int32_t m = results.Count();
  auto mean = std::make_unique<TTableauCroise>(k, k);
  auto sd = std::make_unique<TTableauCroise>(k, k);
  if (m > 0) {
    for (int32_t r = 1; r <= k; ++r)
      for (int32_t c = 1; c <= k; ++c) {
        double sum = 0, squares = 0;
        for (int32_t t = 0; t < m; ++t) {
          const TTableauCroise* table = results.GetAs<TResultTest>(t)->Confusion.get();
          // A record without a matrix, or with a smaller one, adds 0 to the sum but still counts
          // in the divisor m.
          double v = table && r <= table->R && c <= table->C ? table->GetValue(r, c) : 0.0;
          sum += v;
          squares += v * v;
        }
        const double mu = sum / m;
        mean->SetValue(r, c, static_cast<float>(mu));
        // The divisor is m, not m - 1: cells 8, 10, 12 give mu = 10 and sqrt(308 / 3 - 100) =
        // 1.63. Rounding can make the difference slightly negative when the values are equal,
        // which fabs keeps out of the square root.
        sd->SetValue(r, c, static_cast<float>(std::sqrt(std::fabs(squares / m - mu * mu))));
      }
  }
  // The deviation goes in first and the mean then pushes it to index 1. AverageErrors and
  // MeanError count on this layout: mean, deviation, then the records from index 2.
  results.Insert(0, new TResultTest(std::move(sd), 0.0));
  results.Insert(0, new TResultTest(std::move(mean), 0.0));
}

void TBaseResampling::AverageErrors(TObjectList& results) {
  const int32_t m = results.Count() - 2;
  if (m < 0) return;
  double sum = 0, squares = 0;
  for (int32_t t = 2; t < results.Count(); ++t) {
    const double e = results.GetAs<TResultTest>(t)->Error;
    sum += e;
    squares += e * e;
  }
  const double mean = m > 0 ? sum / m : 1.0;
  results.GetAs<TResultTest>(0)->Error = mean;
  results.GetAs<TResultTest>(1)->Error = m > 0 ? std::sqrt(std::fabs(squares / m - mean * mean)) : 0.0;
}

// Takes from the front and adds at the back, so the mean and the deviation stay ahead of their
// records.
void TBaseResampling::MoveRecords(TObjectList& from, TObjectList& to) {
  while (from.Count() > 0) {
    TObject* record = from.Get(0);
    from.Delete(0);
    to.Add(record);
  }
}

double TBaseResampling::MeanError(const TObjectList& results) {
  return results.Count() > 2 ? results.GetAs<TResultTest>(0)->Error : 1.0;
}

// ---- cross-validation ------------------------------------------------------------------------------

std::vector<int32_t> TCrossValidation::CumulativeFoldSizes(int32_t n, int32_t k) {
  // For n = 10 and k = 3 the result is 0, 4, 7, 10: the first n % k folds take one example more.
  // With k > n the last folds are empty, and k <= 0 gives the single entry 0.
  std::vector<int32_t> cumulative(static_cast<size_t>(std::max(k, 0)) + 1, 0);
  for (int32_t i = 1; i <= k; ++i) cumulative[i] = cumulative[i - 1] + n / k + (i <= n % k ? 1 : 0);
  return cumulative;
}

// Each of the k passes draws size / k entries, rounded down, from each cell. When the cells divide
// evenly and no example lies outside them, each slice therefore has the proportions of the whole.
// Cells of 7 and 5 with k = 3 give passes of 2 + 1, and leave 1 + 2 entries for the end.
std::vector<int32_t> TCrossValidation::OrderByCells(const TListeIndividus& examples, int32_t cellCount, int32_t k,
                                                    const std::vector<int32_t>& cellOfEntry) {
  std::vector<std::vector<int32_t>> cells(static_cast<size_t>(cellCount) + 1);
  std::vector<int32_t> outside;
  for (int32_t i = 0; i < examples.Size(); ++i) {
    const int32_t cell = cellOfEntry[i];
    (cell >= 1 && cell <= cellCount ? cells[cell] : outside).push_back(examples.Get(i + 1));
  }
  std::vector<int32_t> ordered;
  ordered.reserve(static_cast<size_t>(examples.Size()));
  std::vector<size_t> remaining(cells.size());
  for (size_t c = 1; c < cells.size(); ++c) remaining[c] = cells[c].size();
  for (int32_t pass = 0; pass < k; ++pass)
    for (size_t c = 1; c < cells.size(); ++c) {
      const size_t q = cells[c].size() / static_cast<size_t>(k);
      for (size_t draw = 0; draw < q; ++draw) {
        // A uniform draw among the entries of the cell still in the copy,
        // which keeps them at the front.
        const size_t p = static_cast<size_t>(platform::RandomBelow(static_cast<int32_t>(remaining[c])));
        ordered.push_back(cells[c][p]);
        // The drawn entry trades places with the last one still available, so it cannot be drawn
        // again. RandomBelow gets at least 1 because k times q never exceeds the cell's size.
        std::swap(cells[c][p], cells[c][--remaining[c]]);
      }
    }
  for (size_t c = 1; c < cells.size(); ++c) {
    // The swaps have shuffled what is left; sorting by example number undoes that.
    std::sort(cells[c].begin(), cells[c].begin() + static_cast<ptrdiff_t>(remaining[c]));
    ordered.insert(ordered.end(), cells[c].begin(), cells[c].begin() + static_cast<ptrdiff_t>(remaining[c]));
  }
  ordered.insert(ordered.end(), outside.begin(), outside.end());
  return ordered;
}

std::vector<int32_t> TCrossValidation::OrderExamples(const TListeIndividus& examples, TDataVar* first, TDataVar*) {
  // Without a discrete attribute the examples keep the order they came in, with no random draw.
  if (!first || !first->IsDiscrete()) return {examples.begin(), examples.end()};
  std::vector<int32_t> cells(static_cast<size_t>(examples.Size()));
  for (int32_t i = 0; i < examples.Size(); ++i) cells[i] = PositionAt(*first, examples.Get(i + 1));
  return OrderByCells(examples, first->Categories->Count(), Options.FoldCount, cells);
}

std::vector<int32_t> TStratifiedCrossValidation::OrderExamples(const TListeIndividus& examples, TDataVar* first,
                                                               TDataVar* second) {
  if (!second || !second->IsDiscrete()) return TCrossValidation::OrderExamples(examples, first, nullptr);
  if (!first || !first->IsDiscrete()) return TCrossValidation::OrderExamples(examples, second, nullptr);
  const int32_t columns = second->Categories->Count();
  std::vector<int32_t> cells(static_cast<size_t>(examples.Size()));
  for (int32_t i = 0; i < examples.Size(); ++i) {
    const int32_t r = PositionAt(*first, examples.Get(i + 1)), c = PositionAt(*second, examples.Get(i + 1));
    // Cells are numbered row by row from 1: with 3 columns, r = 2 and c = 1 give cell 4. An
    // example lacking either category gets -1, which OrderByCells places after the others.
    cells[i] = r < 1 || c < 1 ? -1 : c + (r - 1) * columns;
  }
  return OrderByCells(examples, first->Categories->Count() * columns, Options.FoldCount, cells);
}

void TCrossValidation::SplitFold(int32_t fold, const std::vector<int32_t>& ordered,
                                 const std::vector<int32_t>& cumulative, TListeIndividus& learning,
                                 TListeIndividus& test) {
  // fold is 1-based and the upper bound is excluded: with 0, 4, 7, 10, fold 2 tests positions 4 to
  // 6 and learns on the other seven.
  const int32_t low = cumulative[fold - 1], high = cumulative[fold];
  std::vector<int32_t> in, out;
  for (int32_t p = 0; p < static_cast<int32_t>(ordered.size()); ++p)
    (p >= low && p < high ? out : in).push_back(ordered[p]);
  Assign(learning, in);
  Assign(test, out);
}

std::vector<int32_t> TCrossValidation::OrderForFolds(const TListeIndividus& examples) {
  std::vector<int32_t> ordered;
  if (!OrdersExamples()) {
    // Sorting on one random key per example shuffles the list; equal keys keep the incoming order.
    std::vector<std::pair<double, int32_t>> keyed;
    keyed.reserve(static_cast<size_t>(examples.Size()));
    for (int32_t example : examples) keyed.emplace_back(platform::RandomUniform(), example);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed) ordered.push_back(entry.second);
  } else {
    ordered = OrderExamples(examples, Options.StratificationAttribute1, Options.StratificationAttribute2);
  }
  // Set after the ordering, because the clustered variant has its groups only once OrderExamples
  // has filled Clusters.
  Folds = FoldsToRun();
  return ordered;
}

double TCrossValidation::Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                             TObjectList& results) {
  const int32_t n = examples.Size();
  const std::vector<int32_t> ordered = OrderForFolds(examples);
  const std::vector<int32_t> cumulative = CumulativeFoldSizes(n, Folds);
  TObjectList folds;
  struct CursorGuard {
    ~CursorGuard() { platform::Port().SetCursor(platform::Cursor::Default); }
  } guard;
  const auto announce = [this](int32_t fold) {
    const std::string step = "Fold " + std::to_string(fold) + " / " + std::to_string(Folds);
    BeginStep(fold, StepPrefix.empty() ? step : StepPrefix + " - " + step);
  };
  if (FoldsRunConcurrently(Folds)) {
    // What the first fold's analysis object would release on its way out,
    // released here, so that the folds' objects find nothing to release.
    FreeColumnBuffers();
    // The folds only read ordered and cumulative, and each has its own lists and learner. The
    // memory figure rests on the largest learning set: n - n / Folds is 7 for n = 10 and 3 folds.
    RunFoldsConcurrently(
        Folds, FoldThreads(),
        [&](int32_t fold) {
          TListeIndividus learning, test;
          SplitFold(fold, ordered, cumulative, learning, test);
          return LearnAndTestAlone(learning, test, rowCount, grid);
        },
        announce, folds, FoldMemoryBytes(n - n / Folds, Grid->GetPredictiveAttributes().Count()));
  } else {
    for (int32_t fold = 1; fold <= Folds; ++fold) {
      announce(fold);
      TListeIndividus learning, test;
      SplitFold(fold, ordered, cumulative, learning, test);
      LearnAndTest(learning, test, rowCount, grid, folds);
    }
  }
  AverageMatrices(ClassCount(), folds);
  AverageErrors(folds);
  const double error = MeanError(folds);
  MoveRecords(folds, results);
  return error;
}

// ---- clustered folds -------------------------------------------------------------------------------

std::vector<int32_t> TGrappesCrossValidation::OrderExamples(const TListeIndividus& examples, TDataVar* first,
                                                            TDataVar*) {
  // The useful result is Clusters, not the returned order, which this class's SplitFold ignores.
  // An example without a category joins no cluster, so it is neither learned nor tested.
  Clusters.clear();
  if (first && first->IsDiscrete()) {
    const int32_t categories = first->Categories->Count();
    std::vector<std::vector<int32_t>> byCategory(static_cast<size_t>(categories) + 1);
    for (int32_t example : examples) {
      const int32_t position = PositionAt(*first, example);
      if (position >= 1) byCategory[position].push_back(example);
    }
    std::vector<std::vector<int32_t>> clusters;
    for (size_t c = 1; c < byCategory.size(); ++c)
      if (!byCategory[c].empty()) clusters.push_back(std::move(byCategory[c]));
    const int32_t g = static_cast<int32_t>(clusters.size());
    const int32_t k = Options.FoldCount;
    if (k < g) {
      // Every cluster goes into one of the k folds: a random order of the
      // clusters cut into k groups whose sizes differ by one at most.
      std::vector<std::pair<double, int32_t>> keyed;
      for (int32_t c = 0; c < g; ++c) keyed.emplace_back(platform::RandomUniform(), c);
      std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      Clusters.assign(static_cast<size_t>(k), {});
      int32_t next = 0;
      // With g = 7 and k = 3 the folds get 3, 2 and 2 clusters. next runs on across the folds, so
      // each cluster is placed once.
      for (int32_t fold = 0; fold < k; ++fold)
        for (int32_t count = g / k + (fold < g % k ? 1 : 0); count > 0; --count, ++next) {
          const auto& cluster = clusters[static_cast<size_t>(keyed[next].second)];
          Clusters[fold].insert(Clusters[fold].end(), cluster.begin(), cluster.end());
        }
    } else {
      Clusters = std::move(clusters);
    }
  }
  return {examples.begin(), examples.end()};
}

void TGrappesCrossValidation::SplitFold(int32_t fold, const std::vector<int32_t>&, const std::vector<int32_t>&,
                                        TListeIndividus& learning, TListeIndividus& test) {
  std::vector<int32_t> in;
  for (size_t f = 0; f < Clusters.size(); ++f)
    if (static_cast<int32_t>(f) + 1 != fold) in.insert(in.end(), Clusters[f].begin(), Clusters[f].end());
  Assign(learning, in);
  // fold must lie between 1 and Clusters.size(). Clusters move whole, so examples of one category
  // are never split between learning and test.
  Assign(test, Clusters[static_cast<size_t>(fold - 1)]);
}

}  // namespace varnel
