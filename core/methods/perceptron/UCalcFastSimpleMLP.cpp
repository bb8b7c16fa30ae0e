/*
 * Trains and applies a feed-forward network held in flat arrays. The constructor reads the
 * settings and sizes the arrays; Learning then filters the examples, fixes the means, copies the
 * inputs, shows the monitor, draws the weights and hands over to RunEpochs, which alternates
 * training with scoring. Training, scoring and Classify share Forward and the one Output array, so
 * each pass overwrites the previous outputs and passes on one object must run one at a time.
 * Classify also depends on the means that Learning stored.
 */
#include "core/methods/perceptron/UCalcFastSimpleMLP.h"

#include <cmath>

#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/perceptron/UFrmSimpleMLP.h"
#include "platform/AnalysisRun.h"
#include "platform/Random.h"
#include "platform/UiPort.h"

namespace varnel {

std::string LayerKey(int32_t n) { return KeyLayerPrefix + std::to_string(n); }

std::string NotAFloatMessage(const std::string& text) { return "'" + text + "' is not a valid floating point value"; }

namespace {

// The value of a number row; its conversion error when the text is none.
double ReadNumber(const TSettingsReader& settings, const TMethodSetting& setting) {
  double value = 0;
  if (!settings.Number(setting, value)) throw ELearningError(NotAFloatMessage(settings.Text(setting)));
  return value;
}

// The inner loops, on arrays that do not overlap: a weight row and the
// outputs of the layer below. The sum runs on four partial sums, which the
// processor adds in parallel instead of waiting on one.
inline double Dot(const double* __restrict w, const double* __restrict x, int32_t n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    s0 += w[j] * x[j];
    s1 += w[j + 1] * x[j + 1];
    s2 += w[j + 2] * x[j + 2];
    s3 += w[j + 3] * x[j + 3];
  }
  // Adds the up to three elements left over: with n = 10 the blocks cover 0 to 7 and this loop 8
  // and 9.
  for (; j < n; ++j) s0 += w[j] * x[j];
  return (s0 + s1) + (s2 + s3);
}

inline void AddScaled(double* __restrict w, const double* __restrict x, double step, int32_t n) {
  int32_t j = 0;
  for (; j + 2 <= n; j += 2) {
    w[j] += step * x[j];
    w[j + 1] += step * x[j + 1];
  }
  for (; j < n; ++j) w[j] += step * x[j];
}

}  // namespace

TFastSimpleMLP::TFastSimpleMLP(const TLearningArgs& args)
    : TLearning(args), Confusion(args.ClassAttribute ? args.ClassAttribute->Categories->Count() : 0,
                                 args.ClassAttribute ? args.ClassAttribute->Categories->Count() : 0) {
  // The Confusion initialiser runs before this check, which is why it tests the pointer itself.
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  // The monitor will list this object's own members and the learner itself, so it must not delete
  // its items.
  Monitor.OwnsItems = false;
  // Without a store the header's default values stay in force and the layer sizes come from the
  // setting's fallback.
  if (!args.Store) {
    ReadLayerSizes(args, Layers);
    return;
  }
  const TSettingsReader settings(*args.Store, args.Section);
  MaxError = ReadNumber(settings, MLPMaxError);
  MaxIter = settings.Integer(MLPMaxIter);
  LearningRate = ReadNumber(settings, MLPLearningRate);
  // A negative count becomes 0, which leaves the inputs connected directly to the outputs.
  Layers = std::max(0, settings.Integer(MLPLayers));
  ReadLayerSizes(args, Layers);
}

TFastSimpleMLP::~TFastSimpleMLP() {
  // The window lets go of the holders before they go.
  if (ResultForm) ResultForm->Release();
}

void TFastSimpleMLP::ReadLayerSizes(const TLearningArgs& args, int32_t layers) {
  std::vector<int32_t> hidden;
  for (int32_t n = 1; n <= layers; ++n) {
    int32_t units = MLPLayerUnits.FallbackInteger();
    if (args.Store) {
      const std::string key = LayerKey(n);
      // A copy of the setting gets the key of layer n, keeping its range and defaults. Key only
      // points into the local string, so that string must live until the read is done.
      TMethodSetting row = MLPLayerUnits;
      row.Key = key.c_str();
      units = TSettingsReader(*args.Store, args.Section).Integer(row);
    }
    hidden.push_back(std::max(1, units));
  }
  BuildNetwork(hidden);
}

// With p = 4, one hidden layer of 3 and K = 2, LayerSizes is 4, 3, 2; UnitStart is 0, 4, 7 and
// WeightStart 0, 0, 15. That makes 9 outputs and 3 x 5 + 2 x 4 = 23 weights, the extra one per
// unit being its bias.
void TFastSimpleMLP::BuildNetwork(const std::vector<int32_t>& hidden) {
  const int32_t p = Attributes ? Attributes->Count() : 0;
  const int32_t k = ClassAttribute->Categories->Count();
  LayerSizes.SetSize(int32_t(hidden.size()) + 2);
  LayerSizes.Put(1, p);
  for (size_t i = 0; i < hidden.size(); ++i) LayerSizes.Put(int32_t(i) + 2, hidden[i]);
  LayerSizes.Put(LayerSizes.Size(), k);

  const int32_t layers = LayerSizes.Size();
  UnitStart.assign(size_t(layers), 0);
  WeightStart.assign(size_t(layers), 0);
  int32_t units = 0;
  int64_t weights = 0;
  for (int32_t b = 1; b <= layers; ++b) {
    UnitStart[size_t(b - 1)] = units;
    WeightStart[size_t(b - 1)] = weights;
    units += LayerSize(b);
    // Widened before multiplying, since two layers of 100000 units would overflow 32 bits.
    if (b > 1) weights += int64_t(LayerSize(b)) * (LayerSize(b - 1) + 1);
  }
  Weights.assign(size_t(weights), 0.0);
  Output.assign(size_t(units), 0.0);
  Delta.assign(size_t(units), 0.0);
  Means.assign(size_t(p), 0.0);
}

void TFastSimpleMLP::CreateResultForm() { ResultForm = std::make_shared<TFrmSimpleMLP>(); }

double TFastSimpleMLP::Activation(double x) { return Sigmoid(x); }

// Takes the unit's output, not its weighted sum: an output of 0.5 gives 0.25. Callers pass stored
// outputs, so no exponential is computed again.
double TFastSimpleMLP::ActivationDerivative(double y) { return y * (1 - y); }

void TFastSimpleMLP::InitializeWeights() {
  // The draws differ from unit to unit; hidden units that started with equal weights would receive
  // equal updates and stay identical.
  for (double& w : Weights) w = platform::RandomUniform() * 0.001;
}

// ---------------------------------------------------------------- passes

void TFastSimpleMLP::Forward(const double* inputs) {
  const int32_t layers = LayerCount();
  // The pointer is never repositioned between layers: the weights lie in the same order as these
  // loops visit them, so stepping n + 1 per unit ends each layer at the start of the next.
  const double* w = Weights.data();
  for (int32_t b = 2; b <= layers; ++b) {
    const int32_t n = LayerSize(b - 1);
    const double* in = b == 2 ? inputs : Output.data() + UnitStart[size_t(b - 2)];
    double* out = Output.data() + UnitStart[size_t(b - 1)];
    for (int32_t i = 0, m = LayerSize(b); i < m; ++i, w += n + 1) {
      out[i] = Activation(w[0] + Dot(w + 1, in, n));
    }
  }
}

double TFastSimpleMLP::TrainExample(const double* inputs, int32_t c) {
  const int32_t layers = LayerCount();
  Forward(inputs);

  const int32_t k = LayerSize(layers);
  const double* o = Output.data() + UnitStart[size_t(layers - 1)];
  double* d = Delta.data() + UnitStart[size_t(layers - 1)];
  double error = 0;
  // The target is 1 for class c and 0 for the others. With c = 2 and outputs 0.6 and 0.7, the
  // errors are -0.6 and 0.3, the deltas -0.144 and 0.063, and the value returned is 0.5 x 0.45 =
  // 0.225.
  for (int32_t i = 0; i < k; ++i) {
    const double e = (i + 1 == c ? 1.0 : 0.0) - o[i];
    d[i] = e * ActivationDerivative(o[i]);
    error += e * e;
  }

  for (int32_t b = layers; b >= 2; --b) {
    const int32_t n = LayerSize(b - 1), m = LayerSize(b);
    const double* in = b == 2 ? inputs : Output.data() + UnitStart[size_t(b - 2)];
    const double* delta = Delta.data() + UnitStart[size_t(b - 1)];
    double* first = Weights.data() + WeightStart[size_t(b - 1)];
    double* w = first;
    for (int32_t i = 0; i < m; ++i, w += n + 1) {
      const double step = LearningRate * delta[i];
      AddScaled(w + 1, in, step, n);
      // The bias acts as a weight on a constant input of 1, so it takes the step unscaled.
      w[0] += step;
    }
    if (b == 2) break;  // the input units' deltas are never read
    double* below = Delta.data() + UnitStart[size_t(b - 2)];
    for (int32_t j = 0; j < n; ++j) {
      double s = 0;
      // Walks down a column of the weight rows: it starts at the first unit's weight for unit j,
      // past the bias, and strides n + 1 to the same weight of the next unit.
      const double* wj = first + j + 1;
      for (int32_t i = 0; i < m; ++i, wj += n + 1) s += delta[i] * *wj;
      below[j] = s * ActivationDerivative(in[j]);
    }
  }
  return 0.5 * error;
}

int32_t TFastSimpleMLP::Predict(const double* inputs) {
  Forward(inputs);
  const int32_t layers = LayerCount();
  const double* o = Output.data() + UnitStart[size_t(layers - 1)];
  // The strict comparison keeps the first of equal outputs: 0.4, 0.7, 0.7 gives 2. A NaN never
  // compares greater, so if all outputs are NaN the result stays 0, which callers must handle.
  double best = -1e38;
  int32_t predicted = 0;
  for (int32_t i = 0, k = LayerSize(layers); i < k; ++i)
    if (o[i] > best) {
      best = o[i];
      predicted = i + 1;
    }
  return predicted;
}

// ---------------------------------------------------------------- learning

TListeIndividus TFastSimpleMLP::ExamplesWithClass(const TListeIndividus& examples) const {
  const TListeModalite& classes = *ClassAttribute->Categories;
  TListeIndividus kept;
  // Keeping only positions above 0 matters later: ErrorRateOn uses the position as a row of
  // Confusion, where row 0 holds totals.
  int32_t code = 0;
  for (const int32_t e : examples)
    if (CategoryCodeOf(ClassAttribute->GetValue(e), code) && classes.PositionOfCode(code) > 0) kept.Add(e);
  kept.EndAdd();
  return kept;
}

void TFastSimpleMLP::ComputeMeans(const TListeIndividus& examples) {
  const int32_t p = LayerSize(1);
  Means.assign(size_t(p), 0.0);
  for (int32_t a = 0; a < p; ++a) {
    const auto& column = *Attributes->GetAs<TDataVar>(a);
    double sum = 0;
    int64_t known = 0;
    for (const int32_t e : examples) {
      const float v = column.GetValue(e);
      if (IsUnknownValue(v)) continue;
      sum += v;
      ++known;
    }
    // The divisor is the number of known values, not of examples; the test avoids dividing by zero
    // when there are none.
    Means[size_t(a)] = known > 0 ? sum / double(known) : 0.0;
  }
}

// ComputeMeans must have run, as its means fill the gaps. The matrix is filled column by column
// although it is stored by rows: with p = 3, attribute 1 goes to positions 1, 4, 7 and so on.
TFastSimpleMLP::TExampleSet TFastSimpleMLP::MakeSet(const TListeIndividus& examples) const {
  const int32_t p = LayerSize(1);
  TExampleSet set;
  set.Inputs.resize(size_t(examples.Size()) * size_t(p));
  set.Classes.resize(size_t(examples.Size()));
  for (int32_t a = 0; a < p; ++a) {
    const auto& column = *Attributes->GetAs<TDataVar>(a);
    double* x = set.Inputs.data() + a;
    for (const int32_t e : examples) {
      const float v = column.GetValue(e);
      *x = IsUnknownValue(v) ? Means[size_t(a)] : double(v);
      x += p;
    }
  }
  const TListeModalite& classes = *ClassAttribute->Categories;
  int32_t i = 0, code = 0;
  for (const int32_t e : examples)
    set.Classes[size_t(i++)] = CategoryCodeOf(ClassAttribute->GetValue(e), code) ? classes.PositionOfCode(code) : 0;
  return set;
}

void TFastSimpleMLP::TrainEpoch(const TExampleSet& set) {
  const size_t p = size_t(LayerSize(1));
  // The weights change after each example, so the order of the set affects the result.
  for (int32_t i = 0, n = set.Count(); i < n; ++i) TrainExample(set.Inputs.data() + size_t(i) * p, set.Classes[size_t(i)]);
}

double TFastSimpleMLP::ErrorRateOn(const TExampleSet& set) {
  Confusion.Clear();
  const size_t p = size_t(LayerSize(1));
  int32_t errors = 0;
  for (int32_t i = 0, n = set.Count(); i < n; ++i) {
    const int32_t actual = set.Classes[size_t(i)];
    const int32_t predicted = Predict(set.Inputs.data() + size_t(i) * p);
    // An example without a usable prediction counts as an error but is not entered in the matrix,
    // whose total can then be below the number of examples.
    if (predicted != actual) ++errors;
    if (predicted < 1) continue;  // outputs that are not numbers
    // Beside the cell itself, column 0 gathers the row totals, row 0 the column totals and cell
    // (0, 0) the grand total.
    Confusion.SetValue(actual, predicted, Confusion.GetValue(actual, predicted) + 1);
    Confusion.SetValue(actual, 0, Confusion.GetValue(actual, 0) + 1);
    Confusion.SetValue(0, predicted, Confusion.GetValue(0, predicted) + 1);
    Confusion.SetValue(0, 0, Confusion.GetValue(0, 0) + 1);
  }
  return set.Count() > 0 ? double(errors) / set.Count() : 0.0;
}

void TFastSimpleMLP::StartMonitor(TAnalysisGrid* grid, TReelError* extra) {
  Confusion.Clear();
  ErrorRate.Value = 0;
  // Set before the window receives the monitor, so that it finds a run in progress.
  StopFlag.Value = 1.0;
  Iterations.Value = 0;
  History.clear();
  Monitor.Clear();
  for (TObject* item : {static_cast<TObject*>(&Confusion), static_cast<TObject*>(&ErrorRate),
                        static_cast<TObject*>(&StopFlag), static_cast<TObject*>(&Iterations)})
    Monitor.Add(item);
  // The extra holder goes before the learner, moving the learner from index 4 to index 5.
  if (extra) Monitor.Add(extra);
  Monitor.Add(this);
  ShowModelInWindow(&Monitor, grid);
}

void TFastSimpleMLP::RunEpochs(const TExampleSet& learn, const TExampleSet* test, TReelError* testRate) {
  auto score = [&] {
    ErrorRate.Value = ErrorRateOn(learn);
    // The held-out part is scored last: its counts stay in Confusion.
    if (test && testRate) testRate->Value = ErrorRateOn(*test);
  };
  // No epoch: the initial network's figures.
  if (MaxIter <= 0) score();
  for (int32_t i = 1; i <= MaxIter; ++i) {
    TrainEpoch(learn);
    score();
    Iterations.Value = i;
    // Drops the oldest entry before adding, so the history never exceeds ErrorChartPoints.
    if (int32_t(History.size()) >= ErrorChartPoints) History.erase(History.begin());
    History.push_back({i, ErrorRate.Value, test && testRate ? testRate->Value : 0.0});
    // Runs before the stop test, so a stop request handled here ends the loop in this same epoch.
    platform::Port().ProcessMessages();
    // The model window's " Stop process", or the user stopping the analysis
    // that learns (a resampling's fold): the weights of this epoch stay.
    if (ErrorRate.Value < MaxError || StopFlag.Value < 0 || platform::AnalysisStopRequested()) break;
  }
  // Reached however the loop ends, and also when no epoch ran, so the window can tell that
  // training is over.
  StopFlag.Value = -1.0;
}

void TFastSimpleMLP::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  // The order matters: the means come from the kept examples only, and MakeSet needs them. The
  // weights are drawn anew, so a second call does not continue the first.
  const TListeIndividus kept = ExamplesWithClass(examples);
  ComputeMeans(kept);
  const TExampleSet set = MakeSet(kept);
  StartMonitor(grid);
  InitializeWeights();
  RunEpochs(set);
}

void TFastSimpleMLP::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                              TVecteur& distribution, double& confidence) {
  const TListeModalite& classes = *ClassAttribute->Categories;
  const int32_t k = classes.Count();
  const int32_t p = std::min(LayerSize(1), attributes.Count());
  for (int32_t a = 0; a < p; ++a) {
    const float v = attributes.GetAs<TDataVar>(a)->GetValue(example);
    // The inputs go into layer 1's part of Output, which starts at 0. Forward writes only from
    // layer 2 on, so it can read them in place.
    Output[size_t(a)] = IsUnknownValue(v) ? Means[size_t(a)] : double(v);
  }
  const int32_t predicted = Predict(Output.data());
  if (distribution.K != k) distribution.SetSize(k);
  distribution.SetValue(0, 1.0f);
  const double* o = Output.data() + UnitStart[size_t(LayerCount() - 1)];
  for (int32_t i = 0; i < k; ++i) distribution.SetValue(i + 1, float(o[i]));
  // Positions count from 1 but GetModalite from 0; without a usable output the prediction is null.
  prediction = predicted > 0 ? classes.GetModalite(predicted - 1) : nullptr;
  confidence = 1.0;
}

}  // namespace varnel
