// The multilayer perceptron: a feed-forward network of sigmoid units trained
// by on-line back-propagation on the input attributes' values as stored, one
// output unit per class.
//
// Layout (LayerSizes, L + 2 entries, L hidden layers): layer 1 holds the p
// input units, layers 2..L+1 the hidden units, layer L+2 the K output units.
// Every unit of a layer b > 1 has n + 1 weights, n the size of layer b - 1:
// weight 0 the bias, weight j that of unit j of layer b - 1. Weights, outputs
// and deltas live in three flat arrays, layer after layer and unit after unit,
// so that a pass over the network walks contiguous memory.
//
// Learning copies the learning examples' inputs once into a row-major matrix
// (a missing value takes its attribute's mean over the learning examples, an
// example without a class is left out), draws the initial weights from the
// process-wide generator (platform/Random.h) and runs epochs: every example in
// list order, then the error rate and confusion matrix of the epoch. It stops
// after "Max Iter" epochs, at the first epoch whose error rate is below "Max
// Error", or at the first epoch after a stop request (the model window's
// " Stop process", or platform::RequestAnalysisStop); the network keeps the
// weights of its last epoch. After
// every epoch the port lets window messages run, so that the window, which
// polls the monitor's holders, stays live. Training runs on the GUI thread, so
// the window reads the holders only between epochs. The monitor also records
// each epoch's error rates as the epoch ends (the last ErrorChartPoints), so
// that the window's chart gets every epoch however seldom it polls.
//
// TSingleLayerPerceptron (no hidden layer) and TMLP_TERC (a held-out part
// scored after every epoch) derive from TFastSimpleMLP.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UObjectList.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

inline constexpr const char* SMultiLayerPerceptronName = "Multi-Layer Perceptron";
// The model window's caption, for every perceptron.
inline constexpr const char* SMultilayerPerceptronCaption = "Multilayer perceptron";
// The prefix of the keys of the hidden layers' sizes: "Layer_1", "Layer_2"...
inline constexpr const char* KeyLayerPrefix = "Layer_";

// The settings (UMethodSettings.h). "Layer_1" stands for every "Layer_" key:
// the dialog writes one per hidden layer, with the first row's default "10"
// and the others' as typed.
inline constexpr TMethodSetting
    //                key              kind            dialog  start-up learner range
    MLPMaxIter       {"Max Iter",      SettingInteger, "5000", nullptr, "200",  0, 100000},
    MLPMaxError      {"Max Error",     SettingText,    "0.05", nullptr, "0.05"},
    MLPLayers        {"Layers",        SettingInteger, "1",    nullptr, "1",    0, 10},
    MLPLayerUnits    {"Layer_1",       SettingInteger, "10",   nullptr, "1",    1, 100000},
    MLPLearningRate  {"Learning rate", SettingText,    "0.5",  nullptr, "0.15"};

inline constexpr const TMethodSetting* MultiLayerPerceptronSettings[] = {&MLPMaxIter, &MLPMaxError, &MLPLayers,
                                                                         &MLPLayerUnits, &MLPLearningRate};

inline constexpr TMethodUnit MultiLayerPerceptronMethod{SMultiLayerPerceptronName, "TFrmDlgSimpleMLP",
                                                        "TFastSimpleMLP", 21, MultiLayerPerceptronSettings};

// The key of hidden layer n (from 1).
std::string LayerKey(int32_t n);
// The conversion error of a number typed in a dialog or read by a learner.
std::string NotAFloatMessage(const std::string& text);

// The error rates of one epoch, as the monitor records them.
struct TEpochErrors {
  int32_t Epoch = 0;
  double Learning = 0;  // the learning error rate
  double Test = 0;      // the held-out part's, for the perceptron with one (0 otherwise)
};

// One double shared between a learner and its window.
class TReelError : public TObject {
 public:
  explicit TReelError(double value = 0) : Value(value) {}
  std::string_view ClassName() const override { return "TReelError"; }
  double Value;
};

// The logistic function, 0.5 when |x| < 1e-10.
inline double Sigmoid(double x) { return std::fabs(x) < 1e-10 ? 0.5 : 1.0 / (1.0 + std::exp(-x)); }

class TFastSimpleMLP : public TLearning {
 public:
  // Reads "Max Error", "Layers", "Max Iter", "Learning rate" and the
  // "Layer_" keys; a "Max Error" or "Learning rate" that is not a number
  // fails with its conversion error. Lays out the network (weights 0).
  explicit TFastSimpleMLP(const TLearningArgs& args);
  ~TFastSimpleMLP() override;
  std::string_view ClassName() const override { return "TFastSimpleMLP"; }

  // The model window "Multilayer perceptron".
  void CreateResultForm() override;
  // 1 / (1 + e^-x), 0.5 when |x| < 1e-10.
  virtual double Activation(double x);
  // y (1 - y).
  virtual double ActivationDerivative(double y);

  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // The forward pass over the given attributes (a missing value takes the
  // learning mean); Distribution(0) := 1, Distribution(k) := output k (not
  // normalised); the first largest output is predicted; confidence 1.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // ---- the network --------------------------------------------------------
  // Number of layers, L + 2.
  int32_t LayerCount() const { return LayerSizes.Size(); }
  // Units of layer b (from 1).
  int32_t LayerSize(int32_t b) const { return LayerSizes.Get(b); }
  // Weight j (0 the bias) of unit v (from 1) of layer b > 1.
  double Weight(int32_t b, int32_t v, int32_t j) const { return Weights[WeightIndex(b, v, j)]; }
  double& Weight(int32_t b, int32_t v, int32_t j) { return Weights[WeightIndex(b, v, j)]; }
  double UnitOutput(int32_t b, int32_t v) const { return Output[size_t(UnitStart[size_t(b - 1)] + v - 1)]; }
  double UnitDelta(int32_t b, int32_t v) const { return Delta[size_t(UnitStart[size_t(b - 1)] + v - 1)]; }
  // Every weight of layers 2..L+2 := a uniform draw in [0, 0.001).
  void InitializeWeights();
  // The attributes' learning means (0 for an attribute without a known value).
  const std::vector<double>& InputMeans() const { return Means; }

  // The training step on one input vector (p values, read in place as the
  // input units' outputs) of class position c
  // (1..K): forward pass, output deltas, then from the output layer down the
  // weights of a layer and the deltas of the layer below with the weights
  // just updated. Returns the example's error 0.5 x sum (t_k - o_k)^2.
  double TrainExample(const double* inputs, int32_t c);
  // The forward pass on one input vector; the position (1..K) of the first
  // largest output.
  int32_t Predict(const double* inputs);

  // ---- the monitor shared with the window ----------------------------------
  TObjectList Monitor;  // Confusion, ErrorRate, StopFlag, Iterations (TestErrorRate), the learner; not owning
  TTableauCroise Confusion;  // K x K: actual class x predicted class, the last epoch's counts
  TReelError ErrorRate;      // the learning error rate of the last epoch
  TReelError StopFlag{1.0};  // 1 while training runs, -1 after a stop request or the end
  TReelError Iterations;     // the number of the last epoch
  // The last epochs' error rates, oldest first, at most as many as the
  // window's chart shows; reset when learning starts.
  const std::vector<TEpochErrors>& EpochHistory() const { return History; }

  double MaxError = 0.05;
  int32_t MaxIter = 200;
  int32_t Layers = 1;
  double LearningRate = 0.15;
  TListeIndividus LayerSizes;  // p, the hidden layers' sizes, K

 protected:
  // The examples of a learning run as the epochs read them: the inputs row by
  // row (missing values replaced by the means) and the class positions.
  struct TExampleSet {
    std::vector<double> Inputs;  // Count x p
    std::vector<int32_t> Classes;
    int32_t Count() const { return int32_t(Classes.size()); }
  };

  // The hidden layer sizes of a section (the "Layer_" keys for n = 1..Layers).
  void ReadLayerSizes(const TLearningArgs& args, int32_t layers);
  // Lays out LayerSizes and the three arrays for the hidden sizes given; all 0.
  void BuildNetwork(const std::vector<int32_t>& hidden);
  // The examples whose class has a position, in list order.
  TListeIndividus ExamplesWithClass(const TListeIndividus& examples) const;
  // The attributes' means over the examples' known values.
  void ComputeMeans(const TListeIndividus& examples);
  TExampleSet MakeSet(const TListeIndividus& examples) const;
  // One training step on every example of the set, in order.
  void TrainEpoch(const TExampleSet& set);
  // The share of misclassified examples; Confusion holds their counts.
  double ErrorRateOn(const TExampleSet& set);
  // The holders reset, the monitor listed (with the extra holder, if any), and
  // the window given the monitor.
  void StartMonitor(TAnalysisGrid* grid, TReelError* extra = nullptr);
  // The epochs on `learn` (and `test`, whose error rate goes to testRate and
  // whose counts stay in Confusion), stopping as the top comment says.
  void RunEpochs(const TExampleSet& learn, const TExampleSet* test = nullptr, TReelError* testRate = nullptr);

 private:
  size_t WeightIndex(int32_t b, int32_t v, int32_t j) const {
    return size_t(WeightStart[size_t(b - 1)] + int64_t(v - 1) * (LayerSize(b - 1) + 1) + j);
  }
  // The outputs of layers 2..L+2 from the input units' values.
  void Forward(const double* inputs);

  std::vector<int32_t> UnitStart;    // per layer, its first unit in Output and Delta
  std::vector<int64_t> WeightStart;  // per layer, its first weight (layer 1 has none)
  std::vector<double> Weights;
  std::vector<double> Output;
  std::vector<double> Delta;
  std::vector<double> Means;  // per input attribute
  std::vector<TEpochErrors> History;
};

}  // namespace varnel
