// Small columns built in memory for the tests of this folder.
#pragma once

#include <memory>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "UListeIndividus.h"
#include "UListeVariable.h"

namespace varnel::test {

// A continuous column holding `values` for examples 1..n.
inline std::unique_ptr<TDataVar> ContinuousColumn(const std::string& name,
                                                  const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, static_cast<int32_t>(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(static_cast<int32_t>(i) + 1, values[i]);
  return column;
}

// A discrete column with the categories (code, label), in the order given, and
// `values` for examples 1..n.
inline std::unique_ptr<TDataVar> DiscreteColumn(const std::string& name,
                                                const std::vector<std::pair<int32_t, std::string>>& categories,
                                                const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, static_cast<int32_t>(values.size()), 1);
  for (const auto& [code, label] : categories) column->Categories->AddCategory(code, label);
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(static_cast<int32_t>(i) + 1, values[i]);
  return column;
}

// The example list holding these example numbers, in order.
inline TListeIndividus ExampleList(std::initializer_list<int32_t> examples) {
  TListeIndividus list(static_cast<int32_t>(examples.size()));
  int32_t i = 1;
  for (int32_t e : examples) list.Put(i++, e);
  return list;
}

// Examples 1..n.
inline TListeIndividus AllExamples(int32_t n) {
  TListeIndividus list(n);
  list.FillAll();
  return list;
}

}  // namespace varnel::test
