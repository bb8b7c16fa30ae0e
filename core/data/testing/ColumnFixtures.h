// Small columns built in memory, for the tests of every subsystem.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"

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

// The 150 iris examples of testdata/intervals/iris.arff: the four measures,
// and the class as a position 1..3 in IrisClasses.
inline const std::vector<std::string> IrisClasses = {"Iris-setosa", "Iris-versicolor", "Iris-virginica"};
struct TIrisData {
  std::vector<std::vector<float>> Values = std::vector<std::vector<float>>(4);
  std::vector<float> Classes;
};
inline TIrisData ReadIris(const std::string& path) {
  TIrisData iris;
  std::ifstream arff(path);
  bool data = false;
  for (std::string line; std::getline(arff, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("@DATA", 0) == 0) data = true;
    if (!data || line.empty() || line[0] == '@' || line[0] == '%') continue;
    std::istringstream s(line);
    std::string field;
    for (auto& column : iris.Values) {
      std::getline(s, field, ',');
      column.push_back(std::stof(field));
    }
    std::getline(s, field);
    iris.Classes.push_back(
        float(std::find(IrisClasses.begin(), IrisClasses.end(), field) - IrisClasses.begin() + 1));
  }
  return iris;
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
