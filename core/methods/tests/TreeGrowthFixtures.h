// What the tests of a tree's growth compare: a node list as text, a node's
// candidates as text, and the synthetic set of the golden file made harder
// (unknown values, an attribute of few values) with three orders of its
// examples for the root.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UCalcDescriptionNode.h"

namespace varnel::datatest {

// Every node in list order (level/position, premise, children, counts, box),
// then the leaves in order with their example counts.
inline std::vector<std::string> DescribeNodes(const TListeNode& nodes) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode& n = *nodes.GetNode(i);
    std::string line = std::to_string(n.Level) + "/" + std::to_string(n.Position) + " " + n.SplitPremise->GetText() +
                       " " + std::to_string(n.Children.Count()) + " (";
    for (const float v : n.Distribution.Data) line += " " + std::to_string(v);
    lines.push_back(line + ") [" + std::to_string(n.Left) + " " + std::to_string(n.Top) + "]");
  }
  for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
    const TNode& leaf = *nodes.GetLeaf(i);
    lines.push_back("leaf " + std::to_string(nodes.IndexOf(&leaf)) + ":" + std::to_string(leaf.Examples.Size()));
  }
  lines.push_back("extent " + std::to_string(nodes.ExtentX) + " " + std::to_string(nodes.ExtentY));
  return lines;
}

// The node's candidates: attribute, goodness, second value, acceptance, and
// each child's premise and counts.
inline std::vector<std::string> DescribeCandidates(const TNode& node) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < node.Candidates.Count(); ++i) {
    const TAttributeChildNode& candidate = *node.Candidates.GetCandidate(i);
    std::string line = candidate.Attribute->Name + " " + std::to_string(candidate.Goodness) + " " +
                       std::to_string(candidate.SecondValue) + " " + std::to_string(candidate.Accepted);
    for (int32_t c = 0; c < candidate.Count(); ++c) {
      line += " | " + candidate.GetChild(c)->Premise->GetText();
      for (const float v : candidate.GetChild(c)->Distribution.Data) line += " " + std::to_string(v);
    }
    lines.push_back(line);
  }
  return lines;
}

// C4.5's tree parameters for the growth tests: leaf size 2, the improved
// learner's rank reduction ratio (Rho -2), `attributeCount` inputs.
inline TTreeParameters C45GrowthParameters(int32_t attributeCount) {
  TTreeParameters parameters;
  parameters.Clear();
  parameters[ParamLeafSize] = 2;
  parameters[ParamSignedRho] = -2;
  parameters[ParamAttributeCount] = float(attributeCount);
  return parameters;
}

// The synthetic set of the golden file (3,000 examples, so its columns are
// sorted by radix) read into `d`: some continuous values and classes knocked
// out and one attribute rounded to few values.
inline void HardenSynthetic(Dataset& d) {
  TObjectList& attributes = d.Grid.GetPredictiveAttributes();
  for (int32_t e = 1; e <= d.Count(); ++e) {
    TDataVar& rounded = *attributes.GetAs<TDataVar>(2);
    rounded.SetValue(e, std::floor(rounded.GetValue(e)));
    if (e % 13 == 7) attributes.GetAs<TDataVar>(e % 4)->SetValue(e, -99999);
    if (e % 97 == 11) d.Class().SetValue(e, -99999);
  }
}

// The root's examples 1..count in ascending order, shuffled as a
// cross-validation's learning examples come, and half of them each listed
// twice as in a bootstrap sample.
inline std::vector<std::pair<const char*, TListeIndividus>> RootOrders(int32_t count) {
  std::vector<int32_t> shuffled(static_cast<size_t>(count));
  for (int32_t e = 1; e <= count; ++e) shuffled[size_t(e - 1)] = e;
  std::mt19937 generator(7);
  std::shuffle(shuffled.begin(), shuffled.end(), generator);
  std::vector<int32_t> twice(shuffled.begin(), shuffled.begin() + count / 2);
  twice.insert(twice.end(), shuffled.begin(), shuffled.begin() + count / 2);
  std::shuffle(twice.begin(), twice.end(), generator);
  std::vector<int32_t> ascending(shuffled);
  std::sort(ascending.begin(), ascending.end());
  const auto listOf = [](const std::vector<int32_t>& order) {
    TListeIndividus list(int32_t(order.size()));
    for (size_t i = 0; i < order.size(); ++i) list.Put(int32_t(i) + 1, order[i]);
    return list;
  };
  std::vector<std::pair<const char*, TListeIndividus>> orders;
  orders.emplace_back("ascending", listOf(ascending));
  orders.emplace_back("shuffled", listOf(shuffled));
  orders.emplace_back("listed twice", listOf(twice));
  return orders;
}

}  // namespace varnel::datatest
