// A regression dataset for the benchmarks: y = 3 + sum of j x_j + noise over
// `exogenous` standard normal columns "x1" .. (column 0 is "y"), seed 42.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/data/model/UListeVariable.h"

namespace varnel::bench {

struct TRegressionDataset {
  TListeVariable Dataset;
  std::vector<std::string> Names;

  TRegressionDataset(int examples, int exogenous) {
    InitDataModule();
    Dataset.Init(examples, exogenous + 1);
    std::mt19937 rng(42);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    Dataset.GetVariable(0)->Name = "y";
    for (int j = 1; j <= exogenous; ++j) {
      Names.push_back("x" + std::to_string(j));
      Dataset.GetVariable(j)->Name = Names.back();
    }
    for (int i = 1; i <= examples; ++i) {
      float y = 3.0f;
      for (int j = 1; j <= exogenous; ++j) {
        const float x = noise(rng);
        Dataset.GetVariable(j)->SetValue(i, x);
        y += float(j) * x;
      }
      Dataset.GetVariable(0)->SetValue(i, y + noise(rng));
    }
  }
};

}  // namespace varnel::bench
