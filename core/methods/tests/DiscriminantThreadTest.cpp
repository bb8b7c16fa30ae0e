// The threaded linear discriminant analyses: the same functions as the plain
// learner with any number of threads, the slices, the cap on the per-class
// workers, a worker's error raised on the calling thread and the fallback on
// paged columns. Built under ThreadSanitizer too
// (./test --tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/data/model/UBufferedDataVar.h"
#include "core/methods/discriminant/UCalcLinearDAThread.h"
#include "core/methods/discriminant/UCalcLinearDAThreadBis.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// n examples of 4 attributes and a class of `classes` categories (codes
// 1..classes), drawn from a fixed generator; every 97th example lacks its
// second value, example 5 its class. With `empty` the last class has no
// example.
struct GeneratedCase {
  GeneratedCase(int32_t n, int32_t classes, bool empty = false, const TDataVarClass& columns = DataVarClass) {
    // The seed is fixed, so two cases built with the same n, classes and empty hold the same
    // values whatever the kind of column; the paged test compares learners across two such cases.
    uint64_t state = 12345;
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on. The upper 53 bits
    // divided by 2^53 give a double in [0, 1), never 1, so the class drawn below stays within
    // 1..drawn.
    auto next = [&state] {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return double(state >> 11) / double(1ull << 53);
    };
    auto y = columns.Create("class", nullptr, n, 1);
    for (int32_t c = 1; c <= classes; ++c) y->Categories->AddCategory(c, "c" + std::to_string(c));
    std::vector<std::unique_ptr<TDataVar>> xs;
    for (int32_t j = 0; j < 4; ++j) xs.push_back(columns.Create("x" + std::to_string(j), nullptr, n, 0));
    const int32_t drawn = empty ? classes - 1 : classes;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t c = 1 + int32_t(next() * drawn);
      y->SetValue(i, i == 5 ? MissingValue : float(c));
      for (int32_t j = 0; j < 4; ++j) {
        // The modulo applies to the whole integer product: class 2 and j = 1 give 40 % 7 = 5, to
        // which noise in [0, 3) is added. The last attribute also takes half of the first, so the
        // two are correlated. It reads a value stored earlier in this inner loop, and the first
        // attribute is never missing.
        const double value = 10 * c * (j + 1) % 7 + 3 * next() + (j == 3 ? 0.5 * xs[0]->GetValue(i) : 0);
        xs[size_t(j)]->SetValue(i, j == 1 && i % 97 == 0 ? MissingValue : float(value));
      }
    }
    Class = Data.AddVariable(std::move(y));
    // The variables are moved into Data, so this list only refers to them; owning them as well
    // would delete them twice.
    Attributes.OwnsItems = false;
    for (auto& x : xs) Attributes.Add(Data.AddVariable(std::move(x)));
  }
  template <class L>
  std::unique_ptr<L> Learned(const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    // The keys stay in Store after the call, so a later learner of the same case reads them too
    // unless they are overwritten.
    for (const auto& [key, value] : keys) Store.WriteString("Parameters", key, value);
    TLearningArgs args;
    args.Section = "Parameters";
    args.Store = &Store;
    args.Attributes = &Attributes;
    args.ClassAttribute = Class;
    auto learner = NewLearning<L>(args);
    learner->Learning(Range(1, Class->Count()), nullptr);
    return learner;
  }
  TListeVariable Data;
  TDataVar* Class = nullptr;
  TObjectList Attributes;
  platform::TMemIniFile Store;
};

// Classes count from 1 and attributes from 0. The tolerance is relative, since sums added in
// another order may differ in their last bits: a constant of 20 may be off by 2e-8. The priors
// must match exactly.
void ExpectSameFunctions(const TLinearDA& a, const TLinearDA& b, int32_t classes) {
  for (int32_t k = 1; k <= classes; ++k) {
    EXPECT_EQ(a.InModel(k), b.InModel(k)) << k;
    // A class outside the model has no function to compare.
    if (!a.InModel(k)) continue;
    EXPECT_NEAR(a.Constant(k), b.Constant(k), 1e-9 * std::abs(a.Constant(k))) << k;
    for (int32_t j = 0; j < 4; ++j)
      EXPECT_NEAR(a.Coefficient(j, k), b.Coefficient(j, k), 1e-9 * std::abs(a.Coefficient(j, k))) << k << " " << j;
  }
  EXPECT_EQ(a.Priors.Data, b.Priors.Data);
}

// Sets the run's thread count for a scope and restores the former one on any exit. Saved is
// initialised before the constructor's body runs, so it holds the count from before the change.
struct ThreadCountScope {
  explicit ThreadCountScope(int32_t threads) { platform::SetRunThreadCount(threads); }
  ~ThreadCountScope() { platform::SetRunThreadCount(Saved); }
  int32_t Saved = platform::RunThreadCount();
};

}  // namespace

TEST(ThreadedLinearDA, BothVariantsGiveThePlainFunctionsWithAnyThreadCount) {
  platform::ScopedScriptedPort port;
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "a class without examples" : "every class");
    // 3001 leaves a remainder of 1 when divided by 2, 3 or 8, so the slices are uneven with each
    // of these thread counts.
    GeneratedCase c(3001, 5, empty);
    const auto plain = c.Learned<TLinearDA>();
    EXPECT_EQ(plain->InModel(5), !empty);
    for (const int32_t threads : {1, 2, 3, 8}) {
      SCOPED_TRACE(threads);
      const ThreadCountScope scope(threads);
      ExpectSameFunctions(*plain, *c.Learned<TLinearDAThread>(), 5);
      // This variant takes its number of slices from the NbThreads key, which each round
      // overwrites.
      ExpectSameFunctions(*plain, *c.Learned<TLinearDAThreadBis>({{"NbThreads", std::to_string(threads)}}), 5);
    }
  }
}

TEST(ThreadedLinearDA, SlicesAreContiguousAndTheLastTakesTheRest) {
  platform::ScopedScriptedPort port;
  GeneratedCase c(10, 2);
  // Bounds are inclusive. Ten examples over 3 threads give 10 / 3 = 3 each, and the last slice
  // runs from 7 to 10. With 11 threads, more than the examples, a single slice covers them all.
  // Example 5 is counted although its class is missing.
  struct Row {
    int32_t Threads;
    std::vector<std::pair<int32_t, int32_t>> Slices;
  } rows[] = {{3, {{1, 3}, {4, 6}, {7, 10}}},
              {1, {{1, 10}}},
              {11, {{1, 10}}},
              {5, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}}};
  for (const Row& r : rows) {
    const auto lda = c.Learned<TLinearDAThreadBis>({{"NbThreads", std::to_string(r.Threads)}});
    EXPECT_EQ(lda->Slices, r.Slices) << r.Threads;
  }
}

TEST(ThreadedLinearDA, ThePerClassVariantRunsAtMostTheConfiguredWorkers) {
  platform::ScopedScriptedPort port;
  GeneratedCase c(500, 5);
  // The expected number is the smaller of threads and classes: 8 threads for 5 classes start 5
  // workers.
  for (const auto& [threads, workers] : {std::pair{2, 2}, {8, 5}, {1, 1}}) {
    const ThreadCountScope scope(threads);
    EXPECT_EQ(c.Learned<TLinearDAThread>()->StartedWorkers, workers) << threads;
  }
}

TEST(ThreadedLinearDA, AnErrorWhileCountingEndsLearningOnTheCallingThread) {
  platform::ScopedScriptedPort port;
  GeneratedCase c(40, 3);
  const ThreadCountScope scope(4);
  // An example number the columns do not have: the load-balanced variant meets
  // it in the last slice's worker, the per-class one when it splits the classes.
  TListeIndividus examples = Range(1, 41);
  // Catching this type and checking its text shows that the error reaches the caller unchanged; a
  // normal return is reported as a failure.
  auto expectFailure = [&](TLinearDA& learner) {
    try {
      learner.Learning(examples, nullptr);
      ADD_FAILURE() << learner.ClassName() << " learned";
    } catch (const ERangeError& e) {
      EXPECT_EQ(std::string(e.what()), "Example number 41 out of range");
    }
  };
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &c.Store;
  args.Attributes = &c.Attributes;
  args.ClassAttribute = c.Class;
  // With 4 slices of 41 / 4 = 10 examples, the last one runs from 31 to 41 and holds the bad
  // number.
  c.Store.WriteString("Parameters", "NbThreads", "4");
  expectFailure(*NewLearning<TLinearDAThread>(args));
  expectFailure(*NewLearning<TLinearDAThreadBis>(args));
}

TEST(ThreadedLinearDA, PagedColumnsAreLearnedWithoutThreads) {
  platform::ScopedScriptedPort port;
  GeneratedCase memory(300, 3);
  GeneratedCase paged(300, 3, false, BufferedDataVarClass);
  ASSERT_TRUE(paged.Class->Paged());
  const ThreadCountScope scope(3);
  const auto plain = memory.Learned<TLinearDA>();
  const auto perClass = paged.Learned<TLinearDAThread>();
  // Three threads are configured, so zero workers shows that the fallback was taken.
  EXPECT_EQ(perClass->StartedWorkers, 0);
  ExpectSameFunctions(*plain, *perClass, 3);
  const auto slices = paged.Learned<TLinearDAThreadBis>({{"NbThreads", "3"}});
  EXPECT_TRUE(slices->Slices.empty());
  ExpectSameFunctions(*plain, *slices, 3);
}
