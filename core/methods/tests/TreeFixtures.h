// Small datasets for the tree tests: columns written out by hand, a store,
// and learners built directly on them.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "platform/IniFile.h"

namespace varnel::treetest {

constexpr float M = MissingValue;

// A discrete column whose categories have codes 1..labels.size().
inline std::unique_ptr<TDataVar> Discrete(const std::string& name, const std::vector<std::string>& labels,
                                          const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, int32_t(values.size()), 1);
  for (size_t i = 0; i < labels.size(); ++i) column->Categories->AddCategory(int32_t(i) + 1, labels[i]);
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(int32_t(i) + 1, values[i]);
  return column;
}

inline std::unique_ptr<TDataVar> Continuous(const std::string& name, const std::vector<float>& values) {
  auto column = std::make_unique<TDataVar>(name, nullptr, int32_t(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) column->SetValue(int32_t(i) + 1, values[i]);
  return column;
}

// Class "yes" (1) / "no" (2) from a string such as "yynn".
inline std::vector<float> YesNo(const std::string& pattern) {
  std::vector<float> values;
  for (char c : pattern) values.push_back(c == 'y' ? 1.0f : c == 'n' ? 2.0f : M);
  return values;
}

inline TListeIndividus Range(int32_t first, int32_t last) {
  TListeIndividus list(last - first + 1);
  for (int32_t i = first; i <= last; ++i) list.Put(i - first + 1, i);
  return list;
}

inline std::vector<int32_t> Sorted(const TListeIndividus& list) {
  std::vector<int32_t> v(list.begin(), list.end());
  std::sort(v.begin(), v.end());
  return v;
}

// The input attributes, the class attribute "class" (yes, no) and the
// "Parameters" section of a store.
struct TreeCase {
  explicit TreeCase(const std::string& classPattern) {
    Class = Data.AddVariable(Discrete("class", {"yes", "no"}, YesNo(classPattern)));
    Attributes.OwnsItems = false;
  }
  TDataVar& Add(std::unique_ptr<TDataVar> column) {
    TDataVar* raw = Data.AddVariable(std::move(column));
    Attributes.Add(raw);
    return *raw;
  }
  int32_t Count() const { return Class->Count(); }
  TListeIndividus All() const { return Range(1, Count()); }
  void Set(const std::string& key, const std::string& value) { Store.WriteString("Parameters", key, value); }

  template <class L>
  std::unique_ptr<L> Learner(bool show = false) {
    TLearningArgs args;
    args.Section = "Parameters";
    args.Store = &Store;
    args.Attributes = &Attributes;
    args.ClassAttribute = Class;
    args.ShowForm = show;
    return NewLearning<L>(args);
  }
  template <class L>
  std::unique_ptr<L> Learned(bool show = false) {
    auto learner = Learner<L>(show);
    learner->Learning(All(), nullptr);
    return learner;
  }

  TListeVariable Data;
  TDataVar* Class = nullptr;
  TObjectList Attributes;
  platform::TMemIniFile Store;
};

// 16 examples: a (with two missing values when `missing`) and x give a tree
// of three levels to the limited search with "Depth" 5.
inline std::unique_ptr<TreeCase> ThreeLevelCase(bool missing) {
  auto c = std::make_unique<TreeCase>("yyyyyynnnnnnyynn");
  const float m3 = missing ? M : 1, m11 = missing ? M : 2;
  c->Add(Discrete("a", {"p", "q"}, {1, 1, m3, 1, 1, 1, 2, 2, 2, 2, m11, 2, 1, 2, 1, 2}));
  c->Add(Continuous("x", {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 9, 9, 8, 8}));
  c->Set("Depth", "5");
  return c;
}

// The examples of the leaves below the node (itself when a leaf), sorted.
inline std::vector<int32_t> ExamplesOfLeavesBelow(TListeNode& nodes, TNode& node) {
  std::vector<int32_t> examples;
  nodes.PostOrder(node, [&](TNode& n) {
    if (n.IsLeaf()) examples.insert(examples.end(), n.Examples.begin(), n.Examples.end());
  });
  std::sort(examples.begin(), examples.end());
  return examples;
}

// The labels of the categories that a node's split premise admits.
inline std::vector<std::string> PremiseLabels(const TNode& node) {
  std::vector<std::string> labels;
  const auto* p = dynamic_cast<const TDiscreteProposition*>(node.SplitPremise->GetProposition(0));
  if (p)
    for (int32_t i = 0; i < p->Values->Count(); ++i) labels.push_back(p->Values->GetModalite(i)->Label);
  return labels;
}

}  // namespace varnel::treetest
