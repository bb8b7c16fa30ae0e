// Datasets for the selection tests: columns written out, ARFF files of
// testdata/, and a learning set as the main window's commands see it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UArffFile.h"
#include "core/data/model/UListeVariable.h"
#include "core/selection/UCalcBaseFeatureSelection.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UFrmMainCommands.h"

namespace varnel::seltest {

// A dataset with a grid over it: the class attribute and the predictive attributes.
struct SelectionSet {
  explicit SelectionSet(std::string name = "set") : Grid(Data, std::move(name)) {
    Grid.GetPredictiveAttributes().OwnsItems = false;
  }
  TDataVar* Discrete(const std::string& name, int32_t categories, const std::vector<float>& codes,
                     bool predictive = true) {
    auto column = std::make_unique<TDataVar>(name, nullptr, int32_t(codes.size()), 1);
    for (int32_t c = 1; c <= categories; ++c) column->Categories->AddCategory(c, "v" + std::to_string(c));
    for (size_t i = 0; i < codes.size(); ++i) column->SetValue(int32_t(i) + 1, codes[i]);
    return Keep(std::move(column), predictive);
  }
  TDataVar* Continuous(const std::string& name, const std::vector<float>& values, bool predictive = true) {
    auto column = std::make_unique<TDataVar>(name, nullptr, int32_t(values.size()), 0);
    for (size_t i = 0; i < values.size(); ++i) column->SetValue(int32_t(i) + 1, values[i]);
    return Keep(std::move(column), predictive);
  }
  void SetClass(TDataVar* column) { Grid.SetClassAttribute(column); }
  // The file's columns, the last the class, the others predictive.
  void ReadArffFile(const std::string& path) {
    ReadArff(path, Data);
    for (int32_t i = 0; i + 1 < Data.Count(); ++i) Grid.GetPredictiveAttributes().Add(Data.GetVariable(i));
    SetClass(Data.GetVariable(Data.Count() - 1));
  }
  TAttributeList Candidates() {
    TAttributeList list;
    for (int32_t i = 0; i < Grid.GetPredictiveAttributes().Count(); ++i)
      list.push_back(Grid.GetPredictiveAttributes().GetAs<TDataVar>(i));
    return list;
  }
  std::vector<std::string> PredictiveNames() {
    std::vector<std::string> names;
    for (TDataVar* a : Candidates()) names.push_back(a->Name);
    return names;
  }
  int32_t Count() const { return Grid.GetExampleCount(); }
  TListeIndividus All() const {
    TListeIndividus list(Count());
    list.FillAll();
    return list;
  }

  TListeVariable Data;
  TDatasetAnalysisGrid Grid;

 private:
  TDataVar* Keep(std::unique_ptr<TDataVar> column, bool predictive) {
    Data.ExampleCount = column->Count();
    TDataVar* raw = Data.AddVariable(std::move(column));
    if (predictive) Grid.GetPredictiveAttributes().Add(raw);
    return raw;
  }
};

inline std::string TestData(const std::string& name) { return std::string(VARNEL_TEST_DATA) + "/" + name; }

// The synthetic set (testdata/selection/synthetic20.arff): 20 binary
// attributes of which a04, a11 and a17 write the class in binary; the 17
// others are noise.
inline const std::vector<std::string> SyntheticInformative = {"a04", "a11", "a17"};

// The first three names of a ranking, as a set.
inline std::vector<std::string> FirstThree(const std::vector<std::string>& ranking) {
  std::vector<std::string> first(ranking.begin(), ranking.begin() + std::min<size_t>(3, ranking.size()));
  std::sort(first.begin(), first.end());
  return first;
}

// The learning set as the main window's commands reach it.
class LearningSet : public TLearningSetAccess {
 public:
  explicit LearningSet(SelectionSet& set) : Set(set) {}
  TDataVar* ClassAttribute() const override { return Set.Grid.GetClassAttribute(); }
  const TObjectList& PredictiveAttributes() const override { return Set.Grid.GetPredictiveAttributes(); }
  void ClearAttributeSelection() override {}
  void SetEditing(bool) override {}
  TAnalysisGrid& AnalysisGrid() override { return Set.Grid; }
  const TListeIndividus& LearningExamples() const override { return Learning; }
  const TListeIndividus& IdleExamples() const override { return Idle; }
  void SelectAllExamples() override {
    Learning = Set.All();
    ++AllSelected;
  }
  void SelectActiveExamples() override {}

  SelectionSet& Set;
  TListeIndividus Learning, Idle;
  int AllSelected = 0;
};

}  // namespace varnel::seltest
