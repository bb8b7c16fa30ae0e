// A large dataset of continuous measurements for the benchmarks: values with
// two decimals around a few scales (1 to 1000), 1 % missing, the same for a
// given size: values as a real dataset holds them rather than noise.
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "core/data/model/UListeVariable.h"

namespace varnel::bench {

inline std::unique_ptr<TListeVariable> MeasurementDataset(int32_t examples, int32_t attributes) {
  InitDataModule();
  auto d = std::make_unique<TListeVariable>();
  d->Init(examples, 0);
  std::mt19937 gen(1);
  std::normal_distribution<float> normal;
  for (int32_t j = 1; j <= attributes; ++j) {
    auto column = d->NewColumn("x" + std::to_string(j), examples, 0);
    const float scale = std::pow(10.0f, static_cast<float>(j % 4));
    float* v = column->Values();
    for (int32_t i = 1; i <= examples; ++i)
      v[i] = gen() % 100 == 0 ? MissingValue : std::round(normal(gen) * scale * 100.0f) / 100.0f;
    d->AddVariable(std::move(column));
  }
  return d;
}

}  // namespace varnel::bench
