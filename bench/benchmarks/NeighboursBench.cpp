// The neighbour classifiers on synthetic sets of 10 continuous attributes
// (SyntheticLearningSet.h):
// - k-NN (k = 5) classifying 10,000 test examples against 100,000 learning
//   examples, the k best kept in a bounded heap: one thread through Classify
//   as the workbench calls it, and the neighbour search spread over threads
//   (the votes still counted in example order on the calling thread, so that
//   the tie-breaks draw as they would in one thread: the predictions are
//   checked equal). Counter: examples per second.
// - k-NN (k = 5) on one processor (the run's thread count 1), 2,000 test
//   examples against 100,000 learning examples of 5, 10, 20, 50 and 100
//   continuous attributes: the search chosen by its cost (the kd-tree, or the
//   scan in blocks) against the scan of every learning example one test
//   example at a time (argument 1), the predictions checked equal.
// - The relative neighbourhood graph learning 1,000, 2,000 and 5,000
//   examples (edges counted), and its refusal of a set whose distance store
//   would pass 4 GB.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench/benchmarks/SyntheticLearningSet.h"
#include "core/methods/neighbours/U1nn.h"
#include "core/methods/neighbours/UCalcClassifGeoRNG.h"
#include "core/methods/neighbours/UFrmDlgNeighbours.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

namespace {

using namespace varnel;

constexpr int32_t kLearning = 100'000, kTest = 10'000;

// The synthetic set of 10 continuous and 1 discrete attributes, the discrete
// one (on which the class depends) left out of the inputs.
bench::TSyntheticLearningSet& NeighbourSet() {
  static bench::TSyntheticLearningSet data(10, 1, kLearning + kTest);
  if (data.Attributes.Count() == 11) data.Attributes.Delete(10);
  return data;
}

TListeIndividus FirstExamples(int32_t n) {
  TListeIndividus list(n);
  list.FillAll();
  return list;
}

std::unique_ptr<T1NN> LearnedKnn(TAlgoParameter& parameters) {
  bench::TSyntheticLearningSet& data = NeighbourSet();
  TLearningArgs args = bench::ChooseMethod<TFrmDlg1NN>(data, parameters);
  parameters.Store.WriteInteger("Parameters", "k", 5);
  auto knn = NewLearning<T1NN>(args);
  knn->Learning(FirstExamples(kLearning), nullptr);
  return knn;
}

// The predictions of one thread through Classify, seeded.
std::vector<int32_t> SequentialPredictions(T1NN& knn) {
  bench::TSyntheticLearningSet& data = NeighbourSet();
  platform::RandomSeed(7);
  std::vector<int32_t> predicted(kTest);
  TVecteur distribution(2);
  for (int32_t t = 0; t < kTest; ++t) {
    TModalite* prediction = nullptr;
    double confidence = 0;
    knn.Classify(data.Attributes, kLearning + 1 + t, prediction, distribution, confidence);
    predicted[size_t(t)] = prediction ? prediction->Code : 0;
  }
  return predicted;
}

void BM_KnnClassifyOneThread(benchmark::State& state) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  auto knn = LearnedKnn(parameters);
  for (auto _ : state) benchmark::DoNotOptimize(SequentialPredictions(*knn));
  state.counters["examples_per_second"] =
      benchmark::Counter(double(kTest) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_KnnClassifyThreads(benchmark::State& state) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  auto knn = LearnedKnn(parameters);
  const std::vector<int32_t> expected = SequentialPredictions(*knn);
  bench::TSyntheticLearningSet& data = NeighbourSet();
  const auto threads = int32_t(state.range(0));
  const int32_t k = knn->K;
  std::vector<int32_t> predicted(kTest), neighbours(size_t(kTest) * size_t(k));
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (int32_t w = 0; w < threads; ++w)
      workers.emplace_back([&, w] {
        TListKppvDecision decision(k);
        std::vector<float> point(static_cast<size_t>(data.Attributes.Count()));
        for (int32_t t = w; t < kTest; t += threads) {
          const bool incomplete = TNeighbourPoints::ReadRow(data.Attributes, kLearning + 1 + t, point.data());
          knn->FindNeighbours(point.data(), incomplete, decision);
          for (int32_t j = 0; j < k; ++j)
            neighbours[size_t(t) * size_t(k) + size_t(j)] = decision.Neighbours.Get(j + 1);
        }
      });
    for (std::thread& worker : workers) worker.join();
    // The votes in example order, on this thread.
    platform::RandomSeed(7);
    TListKppvDecision decision(k);
    decision.Neighbours.SetSize(k);
    for (int32_t t = 0; t < kTest; ++t) {
      for (int32_t j = 0; j < k; ++j) decision.Neighbours.Put(j + 1, neighbours[size_t(t) * size_t(k) + size_t(j)]);
      TModalite* prediction = decision.Decide(*data.Class);
      predicted[size_t(t)] = prediction ? prediction->Code : 0;
    }
  }
  if (predicted != expected) state.SkipWithError("the threads predicted otherwise than one thread");
  state.counters["examples_per_second"] =
      benchmark::Counter(double(kTest) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RngLearning(benchmark::State& state) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  bench::TSyntheticLearningSet& data = NeighbourSet();
  const TListeIndividus examples = FirstExamples(int32_t(state.range(0)));
  int32_t edges = 0;
  for (auto _ : state) {
    auto rng = NewLearning<TClassifGeoRNG>(bench::ChooseMethod<TFrmDlgCompGeoRNG>(data, parameters));
    rng->Learning(examples, nullptr);
    edges = rng->Edges;
  }
  state.counters["edges"] = edges;
  state.counters["threads"] = platform::ProcessorCount();
}

void BM_RngRefusesAbove4GB(benchmark::State& state) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("bench.ini");
  bench::TSyntheticLearningSet& data = NeighbourSet();
  const int32_t most = TStructureVoisinage::MaxPoints();
  TListeIndividus many(most + 1);
  for (int32_t i = 1; i <= most + 1; ++i) many.Put(i, i % kLearning + 1);
  bool refused = false;
  for (auto _ : state) {
    auto rng = NewLearning<TClassifGeoRNG>(bench::ChooseMethod<TFrmDlgCompGeoRNG>(data, parameters));
    try {
      rng->Learning(many, nullptr);
    } catch (const ELearningError& e) {
      refused = true;
      state.SetLabel(e.what());
    }
  }
  if (!refused) state.SkipWithError("not refused");
  state.counters["max_examples"] = most;
}

// The learning examples of `dimension` continuous attributes, and 2,000
// more to classify.
constexpr int32_t kOneProcessorTests = 2'000;
bench::TSyntheticLearningSet& WideNeighbourSet(int32_t dimension) {
  static std::map<int32_t, std::unique_ptr<bench::TSyntheticLearningSet>> sets;
  auto& data = sets[dimension];
  if (!data) {
    data = std::make_unique<bench::TSyntheticLearningSet>(dimension, 1, kLearning + kOneProcessorTests);
    data->Attributes.Delete(dimension);
  }
  return *data;
}

void BM_KnnOneProcessor(benchmark::State& state) {
  platform::ScopedScriptedPort port;
  const auto dimension = int32_t(state.range(0));
  const bool scan = state.range(1) != 0;
  bench::TSyntheticLearningSet& data = WideNeighbourSet(dimension);
  TAlgoParameter parameters("bench.ini");
  TLearningArgs args = bench::ChooseMethod<TFrmDlg1NN>(data, parameters);
  parameters.Store.WriteInteger("Parameters", "k", 5);
  const int32_t saved = platform::RunThreadCount();
  platform::SetRunThreadCount(1);
  TListeIndividus tested(kOneProcessorTests);
  for (int32_t t = 1; t <= kOneProcessorTests; ++t) tested.Put(t, kLearning + t);
  static std::map<int32_t, std::vector<int32_t>> expected;
  std::vector<int32_t> predicted(kOneProcessorTests);
  for (auto _ : state) {
    auto knn = NewLearning<T1NN>(args);
    knn->Search = scan ? TNeighbourSearch::BruteForce : TNeighbourSearch::Automatic;
    knn->Learning(FirstExamples(kLearning), nullptr);
    knn->PrepareClassification(data.Attributes, tested);
    platform::RandomSeed(7);
    TVecteur distribution(2);
    for (int32_t t = 0; t < kOneProcessorTests; ++t) {
      TModalite* prediction = nullptr;
      double confidence = 0;
      knn->Classify(data.Attributes, tested.Get(t + 1), prediction, distribution, confidence);
      predicted[size_t(t)] = prediction ? prediction->Code : 0;
    }
    state.SetLabel(knn->HasTree() ? "kd-tree" : knn->HasBlocks() ? "blocks" : "scan one by one");
  }
  platform::SetRunThreadCount(saved);
  auto& reference = expected[dimension];
  if (reference.empty())
    reference = predicted;
  else if (reference != predicted)
    state.SkipWithError("the searches predicted otherwise");
}

BENCHMARK(BM_KnnOneProcessor)
    ->ArgsProduct({{5, 10, 20, 50, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_KnnClassifyOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_KnnClassifyThreads)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RngLearning)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RngRefusesAbove4GB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
