// roc: the ROC curve of a score column, as the workbench's "LIFT -- ROC
// curve..." draws it for the learning examples.
//   varnel-bench roc FILE --class NAME --positive LABEL --score ATTRIBUTE
// Every example of FILE is ranked by decreasing ATTRIBUTE (a continuous
// attribute; an example whose score is missing has no rank); an example is
// positive when its class value is LABEL. Prints
//   area A          the area under the ROC curve (17 significant digits),
//                   tied scores counting one half
//   point FPR TPR   one line per point of the ROC series, (0, 0) first and
//                   (1, 1) last, a point every n div 20 examples (every
//                   example up to 39 of them)
// A list without a positive or without a negative example has no curve: it
// is refused with "No positive example" or "No negative example".
//
// The bias-variance decomposition of `learn ... --bias-variance POOL,ITERATIONS`
// is printed here too (PrintBiasVariance).
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/evaluation/UCalcBVDecomposition.h"
#include "core/workbench/evaluation/ULiftRocCurve.h"
#include "platform/Random.h"

namespace varnel::bench {

namespace {

std::string Digits17(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

TDataVar& Attribute(const TListeVariable& dataset, const std::string& name, const std::string& file) {
  TDataVar* column = dataset.FindVariable(name);
  if (!column) throw std::runtime_error("no attribute \"" + name + "\" in " + file);
  return *column;
}

}  // namespace

int RocCommand(const TOptions& options) {
  const std::string& file = options.Files[0];
  const std::string className = options.Text("--class");
  const std::string positive = options.Text("--positive");
  const std::string score = options.Text("--score");
  TListeVariable dataset;
  LoadDataset(dataset, file);
  const TDataVar& classAttribute = Attribute(dataset, className, file);
  if (!classAttribute.IsDiscrete()) throw std::runtime_error("the class attribute \"" + className + "\" is not discrete");
  const TDataVar& scoreColumn = Attribute(dataset, score, file);
  if (!scoreColumn.IsContinuous()) throw std::runtime_error("the score attribute \"" + score + "\" is not continuous");
  const int32_t code = classAttribute.Categories->CodeOfLabel(positive);
  if (!classAttribute.Categories->HasCode(code))
    throw std::runtime_error("\"" + positive + "\" is no value of the class attribute \"" + className + "\"");

  TListeIndividus examples(dataset.ExampleCount);
  examples.FillAll();
  const TLiftRocList list = ComputeLiftRoc(scoreColumn, classAttribute, examples, static_cast<float>(code), false);
  if (!list.Drawn) throw std::runtime_error(list.Positives == 0 ? SNoPositiveExample : SNoNegativeExample);
  std::string out = "area " + Digits17(list.RocArea) + "\n";
  for (const TChartPoint& p : list.Roc.Points) out += "point " + Digits17(p.X) + " " + Digits17(p.Y) + "\n";
  Print(out);
  return 0;
}

void PrintBiasVariance(TAnalysisGrid& grid, const TListeIndividus& learning, TAnalysisGrid& tested,
                       const TListeIndividus& test, int32_t pool, int32_t iterations) {
  if (learning.Size() < 2 * int64_t(pool)) throw std::runtime_error(SLearningSampleTooSmall);
  const TBVDTestSet testSet{&test, tested.GetClassAttribute(), &tested.GetPredictiveAttributes(),
                            tested.GetExampleCount()};
  TBVDecomposition decomposition(nullptr, pool, iterations, grid, testSet);
  TObjectList results;
  decomposition.Run(learning, grid.GetExampleCount(), grid, results);
  const auto& r = *results.GetAs<TBVDResult>(0);
  const std::string out = "bv_size_train " + std::to_string(r.TrainingSize) + "\nbv_iterations " +
                          std::to_string(r.Iterations) + "\nbv_error_rate " + Digits17(r.ErrorRate) + "\nbv_sigma " +
                          Digits17(r.Noise) + "\nbv_bias " + Digits17(r.Bias) + "\nbv_variance " +
                          Digits17(r.Variance) + "\n";
  Print(out);
}

}  // namespace varnel::bench
