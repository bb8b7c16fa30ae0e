// The folds of a cross-validation on worker threads: for every learner that
// learns concurrently, the same fold records, the same words to the user and
// the generator left in the same place as the folds one after the other; a
// fold's error reaches the caller as in the sequential run; folds that run
// out of memory beside others run again fewer at once, and as many run at
// once as the memory budget holds.
//
// These tests also make the ThreadSanitizer build (VARNEL_TSAN, README).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UCalcMultipleCrossValidation.h"
#include "core/workbench/UResamplingFolds.h"
#include "platform/Random.h"
#include "platform/System.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

// What one run left: the records, what the user was shown, and the
// generator's next draw.
struct RunTrace {
  std::vector<double> Errors;
  std::vector<std::vector<float>> Confusions;
  std::vector<std::string> Report, Messages;
  std::vector<platform::Cursor> Cursors;
  double NextDraw = 0;
  std::string Failure;
};

// A learner that draws while it learns (how many times depends on its
// examples), says so in the report, and fails on a learning set without
// example 7: the fold that tests example 7 fails. It says it draws no more,
// then draws once more: the folds run again one after the other.
class TDrawingLearner : public TLearning {
 public:
  using TLearning::TLearning;
  std::string_view ClassName() const override { return "TDrawingLearner"; }
  bool LearnsConcurrently() const override { return true; }
  void Learning(const TListeIndividus& examples, TAnalysisGrid*) override {
    double sum = 0;
    for (int32_t i = 0; i < examples.Size() % 7 + 2; ++i) sum += platform::RandomUniform();
    platform::Port().AppendReport("learned on " + std::to_string(examples.Size()) + ", drew " + std::to_string(sum));
    if (std::find(examples.begin(), examples.end(), 7) == examples.end()) throw ELearningError("no example 7");
    platform::NoMoreDraws();
    Choice = platform::RandomBelow(ClassAttribute->Categories->Count());
  }
  void Classify(const TObjectList&, int32_t, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override {
    distribution.SetSize(ClassAttribute->Categories->Count());
    prediction = ClassAttribute->Categories->GetModalite(Choice);
    confidence = 1;
  }
  int32_t Choice = 0;
};

class ConcurrentFolds : public MethodsOnData {
 protected:
  void SetUp() override {
    MethodsOnData::SetUp();
    RegisterLearningClass<TDrawingLearner>("TDrawingLearner");
  }

  // A cross-validation (or, with runs, a repeated one) of the store's method
  // on `threads` threads, from seed 11.
  RunTrace Run(int32_t threads, int32_t runs = 0) {
    RunTrace trace;
    platform::ScopedScriptedPort port;
    platform::RandomSeed(11);
    TResamplingOptions options;
    options.FoldCount = 10;
    options.ThreadCount = threads;
    options.RunCount = runs;
    TObjectList records;
    try {
      if (runs > 0) {
        TMultipleCV cv(nullptr, options, Used->Grid);
        cv.Run(Used->All(), Used->Count(), Used->Grid, records);
      } else {
        TCrossValidation cv(nullptr, options, Used->Grid);
        EXPECT_EQ(cv.FoldsRunConcurrently(10), threads > 1);
        cv.Run(Used->All(), Used->Count(), Used->Grid, records);
      }
    } catch (const std::exception& e) {
      trace.Failure = e.what();
    }
    for (int32_t r = 0; r < records.Count(); ++r) {
      const auto& record = *records.GetAs<TResultTest>(r);
      trace.Errors.push_back(record.Error);
      std::vector<float> cells;
      for (int32_t i = 0; i <= record.Confusion->R; ++i)
        for (int32_t j = 0; j <= record.Confusion->C; ++j) cells.push_back(record.Confusion->GetValue(i, j));
      trace.Confusions.push_back(cells);
    }
    trace.Report = port.ReportLines;
    trace.Messages = port.MessageTexts();
    trace.Cursors = port.Cursors;
    trace.NextDraw = platform::RandomUniform();
    return trace;
  }

  static void ExpectSameRun(const RunTrace& sequential, const RunTrace& concurrent) {
    EXPECT_EQ(concurrent.Errors, sequential.Errors);
    EXPECT_EQ(concurrent.Confusions, sequential.Confusions);
    EXPECT_EQ(concurrent.Report, sequential.Report);
    EXPECT_EQ(concurrent.Messages, sequential.Messages);
    EXPECT_EQ(concurrent.Cursors, sequential.Cursors);
    EXPECT_EQ(concurrent.NextDraw, sequential.NextDraw);
    EXPECT_EQ(concurrent.Failure, sequential.Failure);
  }

  Dataset Data{std::string(VARNEL_TEST_DATA) + "/credit-g.arff", "credit-g.arff"};
  // The dataset Run cross-validates.
  Dataset* Used = &Data;
};

}  // namespace

TEST_F(ConcurrentFolds, EveryLearnerThatLearnsConcurrentlyGivesTheSequentialEstimates) {
  for (const char* dialog :
       {"TFrmDlgC45", "TFrmDlgC45Improved", "TFrmDlgChAID", "TFrmDlgImprovedChAID", "TFrmDlgNaiveBayes"}) {
    SCOPED_TRACE(dialog);
    ChooseMethod(dialog);
    const RunTrace sequential = Run(1);
    ASSERT_EQ(sequential.Errors.size(), 12u);
    EXPECT_EQ(sequential.Failure, "");
    ExpectSameRun(sequential, Run(4));
    ExpectSameRun(sequential, Run(16));
  }
  // Repeated cross-validation: each run's folds draw after the previous run's.
  ChooseMethod("TFrmDlgC45");
  ExpectSameRun(Run(1, 3), Run(4, 3));
}

TEST_F(ConcurrentFolds, TiesBrokenAheadOfTheFoldsPlaceGiveTheSequentialConclusions) {
  // C4.5's folds break ties without waiting for the folds before them, then
  // conclude again at their place: a tied leaf that concluded with another
  // draw would judge its test examples otherwise.
  Dataset tied{std::string(VARNEL_TEST_DATA) + "/tied-leaves.arff", "tied-leaves.arff"};
  Used = &tied;
  ChooseMethod("TFrmDlgC45");
  for (const int32_t runs : {0, 3}) {
    SCOPED_TRACE(runs);
    const RunTrace sequential = Run(1, runs);
    EXPECT_EQ(sequential.Failure, "");
    ExpectSameRun(sequential, Run(4, runs));
    ExpectSameRun(sequential, Run(16, runs));
  }
}

TEST_F(ConcurrentFolds, LearnersThatDoNotSayTheyMayRunOneFoldAfterTheOther) {
  for (const char* dialog : {"TFrmDlgMultithreadChAID", "TfrmDlgFastC45", "TFrmDlgCostSensitiveC45"}) {
    SCOPED_TRACE(dialog);
    ChooseMethod(dialog);
    TResamplingOptions options;
    options.ThreadCount = 4;
    EXPECT_FALSE(TCrossValidation(nullptr, options, Data.Grid).FoldsRunConcurrently(10));
  }
}

TEST_F(ConcurrentFolds, APagedColumnKeepsTheFoldsOneAfterTheOther) {
  ChooseMethod("TFrmDlgC45");
  TResamplingOptions options;
  options.ThreadCount = 4;
  const TCrossValidation cv(nullptr, options, Data.Grid);
  EXPECT_TRUE(cv.FoldsRunConcurrently(10));
  EXPECT_FALSE(cv.FoldsRunConcurrently(1));
  // A paged column caches the page it reads: it is not read from two threads.
  const TDataVar& first = *Data.Grid.GetPredictiveAttributes().GetAs<TDataVar>(0);
  TBufferedDataVar paged(first.Name + "_paged", nullptr, first.Count(), first.Kind);
  for (int32_t e = 1; e <= first.Count(); ++e) paged.SetValue(e, first.GetValue(e));
  Data.Grid.GetPredictiveAttributes().Add(&paged);
  EXPECT_FALSE(cv.FoldsRunConcurrently(10));
  Data.Grid.GetPredictiveAttributes().Remove(&paged);
}

TEST_F(ConcurrentFolds, AFailingFoldEndsTheRunAsItDoesOneFoldAfterTheOther) {
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TDrawingLearner");
  const RunTrace sequential = Run(1);
  EXPECT_EQ(sequential.Failure, SLearningProcessError);
  // The folds up to the failing one, its error in the report, then the
  // cursor put back.
  ASSERT_GE(sequential.Report.size(), 2u);
  EXPECT_EQ(sequential.Report.back(), std::string(SLearningErrorLine) + "no example 7");
  const auto learned = std::count_if(sequential.Report.begin(), sequential.Report.end(),
                                     [](const std::string& line) { return line.rfind("learned on", 0) == 0; });
  EXPECT_EQ(sequential.Cursors.size(), size_t(learned) + 1);
  EXPECT_EQ(sequential.Cursors.back(), platform::Cursor::Default);
  ExpectSameRun(sequential, Run(4));
  ExpectSameRun(sequential, Run(10));
}

namespace {

// A learner whose folds run out of memory while another fold learns beside
// them, and learn alone (or always run out, when `Always`); it draws as it
// learns, as the sequential run would.
std::atomic<int32_t> GLearning{0};
class TMemoryHungryLearner : public TDrawingLearner {
 public:
  using TDrawingLearner::TDrawingLearner;
  static inline std::atomic<bool> Always{false};
  std::string_view ClassName() const override { return "TMemoryHungryLearner"; }
  void Learning(const TListeIndividus& examples, TAnalysisGrid*) override {
    struct Inside {
      Inside() { GLearning.fetch_add(1); }
      ~Inside() { GLearning.fetch_sub(1); }
    } inside;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Always.load() || GLearning.load() > 1) throw std::bad_alloc();
    double sum = 0;
    for (int32_t i = 0; i < examples.Size() % 5 + 1; ++i) sum += platform::RandomUniform();
    platform::Port().AppendReport("learned on " + std::to_string(examples.Size()) + ", drew " + std::to_string(sum));
    platform::NoMoreDraws();
  }
};

}  // namespace

TEST_F(ConcurrentFolds, FoldsThatRunOutOfMemoryBesideOthersRunAgainFewerAtOnceAndAWantLeftSaysSo) {
  RegisterLearningClass<TMemoryHungryLearner>("TMemoryHungryLearner");
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TMemoryHungryLearner");
  const RunTrace sequential = Run(1);
  EXPECT_EQ(sequential.Failure, "");
  ASSERT_EQ(sequential.Errors.size(), 12u);
  ExpectSameRun(sequential, Run(4));
  ExpectSameRun(sequential, Run(8));

  // Out of memory on one thread too: "Not enough memory", after the
  // report's line of the failure.
  TMemoryHungryLearner::Always = true;
  const RunTrace alone = Run(1);
  EXPECT_EQ(alone.Failure, SNotEnoughMemory);
  ASSERT_FALSE(alone.Report.empty());
  EXPECT_EQ(alone.Report.back(), std::string(SLearningErrorLine) + std::bad_alloc().what());
  ExpectSameRun(alone, Run(4));
  TMemoryHungryLearner::Always = false;
}

namespace {

// The process's address space now, read from the system.
size_t AddressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * size_t(::sysconf(_SC_PAGESIZE));
}

// In a child process: 0 when the folds run at once under a limit 8 GB above
// the address space are those of a 4 GB budget.
int FoldsAtOnceUnderALimit() {
  constexpr size_t GB = size_t{1} << 30;
  const rlimit limit{AddressSpaceNow() + 8 * GB, RLIM_INFINITY};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  // Unless the machine has less memory left than that.
  const bool roomy = platform::PhysicalMemoryBytes() > 12 * GB;
  const bool right = FoldsAtOnce(10, 8, GB * 4 / 10) == 8 && FoldsAtOnce(10, 8, 5 * GB) == 1 &&
                     (!roomy || FoldsAtOnce(10, 8, 1100 * (GB >> 10)) == 3) && FoldsAtOnce(10, 2, GB * 4 / 10) == 2;
  return right ? 0 : 1;
}

}  // namespace

TEST(FoldsAtOnce, AsManyFoldsRunAtOnceAsHalfTheMemoryLeftUnderTheLimitHolds) {
  EXPECT_EQ(FoldsAtOnce(10, 8, 0), 8);
  EXPECT_EQ(FoldsAtOnce(3, 8, 0), 3);
  EXPECT_EQ(FoldsAtOnce(10, 1, 0), 1);
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory takes the address space";
#endif
  // Under an address-space limit 8 GB above what the process has: a budget
  // of about 4 GB.
  EXPECT_EXIT(std::_Exit(FoldsAtOnceUnderALimit()), ::testing::ExitedWithCode(0), "");
}
