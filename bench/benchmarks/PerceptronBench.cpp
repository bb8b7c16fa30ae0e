// One epoch of the multilayer perceptron on 100,000 examples x 20 continuous
// attributes with one hidden layer of 10 units (2 classes), in examples per
// second:
//   BM_PerceptronTrainEpoch     the learner's training step on every example
//   BM_PerceptronLearnOneEpoch  "Learning" with "Max Iter" 1: the inputs copied,
//                               the weights drawn, one epoch, the epoch's error
//                               rate and confusion counts
//   BM_PlainScalarEpoch         the same epoch as a plain scalar loop over
//                               fixed arrays of doubles (sizes known to the
//                               compiler), the yardstick
//   BM_PlainScalarEpochRunTimeSizes  the same plain loop with the sizes given
//                               at run time
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/methods/perceptron/UCalcFastSimpleMLP.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 100'000;
constexpr int32_t kInputs = 20;
constexpr int32_t kHidden = 10;

// Inputs uniform in [0, 1); the class "yes" when the first five sum past 2.5.
struct TPerceptronSet {
  // Builds the data once from a fixed seed, so the benchmarks that share the set measure the same
  // examples. The random stream is global, which is why code that needs given weights seeds it
  // again after this has run.
  TPerceptronSet() : Examples(kExamples) {
    platform::RandomSeed(17);
    auto y = std::make_unique<TDataVar>("class", nullptr, kExamples, 1);
    y->Categories->AddCategory(1, "yes");
    y->Categories->AddCategory(2, "no");
    // Examples are numbered from 1, so slot 0 stays unused and the sums need kExamples + 1 places.
    std::vector<double> sum(kExamples + 1, 0.0);
    for (int32_t a = 0; a < kInputs; ++a) {
      auto x = std::make_unique<TDataVar>("x" + std::to_string(a), nullptr, kExamples, 0);
      for (int32_t e = 1; e <= kExamples; ++e) {
        // Narrowed to float before it is summed, so the class follows from the same value that is
        // handed to the column.
        const float v = float(platform::RandomUniform());
        x->SetValue(e, v);
        if (a < 5) sum[size_t(e)] += v;
      }
      Attributes.Add(Columns.AddVariable(std::move(x)));
    }
    // The comparison is strict: a sum of exactly 2.5 gives code 2, "no". Five uniform draws
    // average 2.5, so the two classes come out about equal in size.
    for (int32_t e = 1; e <= kExamples; ++e) y->SetValue(e, sum[size_t(e)] > 2.5 ? 1.0f : 2.0f);
    // The class goes into Columns but not into Attributes, so the network never receives its own
    // target as an input.
    Class = Columns.AddVariable(std::move(y));
    // Columns took the variables over through the moved pointers. Attributes only refers to them
    // and must not delete them a second time.
    Attributes.OwnsItems = false;
    Examples.FillAll();
    Store.WriteInteger("Parameters", "Layers", 1);
    Store.WriteInteger("Parameters", "Layer_1", kHidden);
    // The plain loops repeat this value as their local rate. Change all three together, or the
    // epochs no longer do the same training.
    Store.WriteString("Parameters", "Learning rate", "0.5");
    Store.WriteInteger("Parameters", "Max Iter", 1);
  }
  // Gives a new learner on each call. The arguments hold pointers into this set, so the set has to
  // outlive the learner; the static in SharedSet ensures that.
  std::unique_ptr<TFastSimpleMLP> Learner() {
    TLearningArgs args;
    args.Section = "Parameters";
    args.Store = &Store;
    args.Attributes = &Attributes;
    args.ClassAttribute = Class;
    return NewLearning<TFastSimpleMLP>(args);
  }
  // The inputs row by row as doubles, and the class positions.
  void Rows(std::vector<double>& x, std::vector<int32_t>& c) const {
    x.resize(size_t(kExamples) * kInputs);
    c.resize(kExamples);
    // Example e, counted from 1, becomes row e - 1 of kInputs values: example 3, attribute 4 lands
    // at 2 * 20 + 4 = 44. The class codes stay 1 and 2.
    for (int32_t e = 1; e <= kExamples; ++e) {
      for (int32_t a = 0; a < kInputs; ++a)
        x[size_t(e - 1) * kInputs + size_t(a)] = Attributes.GetAs<TDataVar>(a)->GetValue(e);
      c[size_t(e - 1)] = int32_t(Class->GetValue(e));
    }
  }

  TListeVariable Columns;
  TObjectList Attributes;
  TDataVar* Class = nullptr;
  TListeIndividus Examples;
  platform::TMemIniFile Store;
};

TPerceptronSet& SharedSet() {
  // Built at the first call. The benchmarks call this before their timed loop, so the construction
  // is not measured.
  static TPerceptronSet set;
  return set;
}

void BM_PerceptronTrainEpoch(benchmark::State& state) {
  TPerceptronSet& data = SharedSet();
  std::vector<double> x;
  std::vector<int32_t> c;
  data.Rows(x, c);
  auto mlp = data.Learner();
  platform::RandomSeed(1);
  // Done once, outside the loop: each further iteration goes on training the same weights, so
  // mean_error belongs to the last epoch and depends on how many were run.
  mlp->InitializeWeights();
  double error = 0;
  for (auto _ : state) {
    error = 0;
    for (int32_t i = 0; i < kExamples; ++i) error += mlp->TrainExample(x.data() + size_t(i) * kInputs, c[size_t(i)]);
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
  state.counters["mean_error"] = error / kExamples;
}

void BM_PerceptronLearnOneEpoch(benchmark::State& state) {
  TPerceptronSet& data = SharedSet();
  platform::ScopedScriptedPort port;
  double rate = 0;
  for (auto _ : state) {
    // A new learner per iteration, so its creation is timed and no epoch starts from weights
    // already trained.
    auto mlp = data.Learner();
    mlp->Learning(data.Examples, nullptr);
    rate = mlp->ErrorRate.Value;
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
  state.counters["error_rate"] = rate;
}

// The yardstick: the same network and step, written as fixed arrays.
void BM_PlainScalarEpoch(benchmark::State& state) {
  TPerceptronSet& data = SharedSet();
  std::vector<double> x;
  std::vector<int32_t> c;
  data.Rows(x, c);
  // Index 0 of each row is the constant term; the weight of input j is at j + 1.
  double wh[kHidden][kInputs + 1], wo[2][kHidden + 1];
  platform::RandomSeed(1);
  // The weights must differ between units: with equal ones, all hidden units would get the same
  // updates and stay identical.
  for (auto& row : wh)
    for (double& w : row) w = platform::RandomUniform() * 0.001;
  for (auto& row : wo)
    for (double& w : row) w = platform::RandomUniform() * 0.001;
  const double rate = 0.5;
  double error = 0;
  for (auto _ : state) {
    error = 0;
    for (int32_t e = 0; e < kExamples; ++e) {
      const double* in = x.data() + size_t(e) * kInputs;
      double h[kHidden], o[2], dout[2], dh[kHidden];
      for (int u = 0; u < kHidden; ++u) {
        double s = wh[u][0];
        for (int j = 0; j < kInputs; ++j) s += wh[u][j + 1] * in[j];
        h[u] = 1 / (1 + std::exp(-s));
      }
      for (int k = 0; k < 2; ++k) {
        double s = wo[k][0];
        for (int u = 0; u < kHidden; ++u) s += wo[k][u + 1] * h[u];
        o[k] = 1 / (1 + std::exp(-s));
        // Codes start at 1 and outputs at 0, hence k + 1: class 2 has the targets 0 and 1. With o
        // = 0.5 and target 1, d is 0.5, dout 0.5 * 0.5 * 0.5 = 0.125 and the error grows by 0.125.
        const double d = (k + 1 == c[size_t(e)] ? 1.0 : 0.0) - o[k];
        dout[k] = d * o[k] * (1 - o[k]);
        error += 0.5 * d * d;
      }
      for (int k = 0; k < 2; ++k) {
        for (int u = 0; u < kHidden; ++u) wo[k][u + 1] += rate * dout[k] * h[u];
        wo[k][0] += rate * dout[k];
      }
      // Reads the output weights after their update above. The run-time version keeps this order
      // too; changing it in one would make their results diverge.
      for (int u = 0; u < kHidden; ++u) dh[u] = (dout[0] * wo[0][u + 1] + dout[1] * wo[1][u + 1]) * h[u] * (1 - h[u]);
      for (int u = 0; u < kHidden; ++u) {
        for (int j = 0; j < kInputs; ++j) wh[u][j + 1] += rate * dh[u] * in[j];
        wh[u][0] += rate * dh[u];
      }
    }
    benchmark::DoNotOptimize(wh);
    benchmark::DoNotOptimize(wo);
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
  state.counters["mean_error"] = error / kExamples;
}

// The same yardstick with the sizes known only at run time, as a loop over
// any network must have them: flat weight rows, one array per layer.
void BM_PlainScalarEpochRunTimeSizes(benchmark::State& state) {
  TPerceptronSet& data = SharedSet();
  std::vector<double> x;
  std::vector<int32_t> c;
  data.Rows(x, c);
  // The sizes come from Args at the registration. p must equal kInputs, since Rows lays out x with
  // that row length.
  const int p = int(state.range(0)), m = int(state.range(1)), k = 2;
  const auto units = static_cast<size_t>(m), outputs = static_cast<size_t>(k);
  // Each weight row has its constant first: for 20 inputs and 10 units, wh holds 10 * 21 = 210
  // values and wo 2 * 11 = 22.
  std::vector<double> wh(units * size_t(p + 1)), wo(outputs * (units + 1)), h(units), o(outputs), dh(units), dout(outputs);
  platform::RandomSeed(1);
  // Same seed and same drawing order as the fixed arrays, hidden rows first, so both yardsticks
  // start from equal weights.
  for (double& w : wh) w = platform::RandomUniform() * 0.001;
  for (double& w : wo) w = platform::RandomUniform() * 0.001;
  const double rate = 0.5;
  double error = 0;
  for (auto _ : state) {
    error = 0;
    for (int32_t e = 0; e < kExamples; ++e) {
      const double* in = x.data() + size_t(e) * p;
      for (int u = 0; u < m; ++u) {
        const double* w = &wh[size_t(u) * (p + 1)];
        double s = w[0];
        for (int j = 0; j < p; ++j) s += w[j + 1] * in[j];
        h[size_t(u)] = 1 / (1 + std::exp(-s));
      }
      for (int q = 0; q < k; ++q) {
        const double* w = &wo[size_t(q) * (m + 1)];
        double s = w[0];
        for (int u = 0; u < m; ++u) s += w[u + 1] * h[size_t(u)];
        o[size_t(q)] = 1 / (1 + std::exp(-s));
        const double d = (q + 1 == c[size_t(e)] ? 1.0 : 0.0) - o[size_t(q)];
        dout[size_t(q)] = d * o[size_t(q)] * (1 - o[size_t(q)]);
        error += 0.5 * d * d;
      }
      for (int q = 0; q < k; ++q) {
        double* w = &wo[size_t(q) * (m + 1)];
        for (int u = 0; u < m; ++u) w[u + 1] += rate * dout[size_t(q)] * h[size_t(u)];
        w[0] += rate * dout[size_t(q)];
      }
      for (int u = 0; u < m; ++u) {
        double s = 0;
        // Walks down one column of wo: for unit 3 and output 1 the index is 1 * 11 + 3 + 1 = 15.
        for (int q = 0; q < k; ++q) s += dout[size_t(q)] * wo[size_t(q) * (m + 1) + size_t(u) + 1];
        dh[size_t(u)] = s * h[size_t(u)] * (1 - h[size_t(u)]);
      }
      for (int u = 0; u < m; ++u) {
        double* w = &wh[size_t(u) * (p + 1)];
        for (int j = 0; j < p; ++j) w[j + 1] += rate * dh[size_t(u)] * in[j];
        w[0] += rate * dh[size_t(u)];
      }
    }
    benchmark::DoNotOptimize(wh.data());
    benchmark::DoNotOptimize(wo.data());
  }
  state.SetItemsProcessed(state.iterations() * kExamples);
  state.counters["mean_error"] = error / kExamples;
}

BENCHMARK(BM_PerceptronTrainEpoch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerceptronLearnOneEpoch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScalarEpoch)->Unit(benchmark::kMillisecond);
// The order matters: range(0) is the inputs, range(1) the hidden units.
BENCHMARK(BM_PlainScalarEpochRunTimeSizes)->Args({kInputs, kHidden})->Unit(benchmark::kMillisecond);

}  // namespace
