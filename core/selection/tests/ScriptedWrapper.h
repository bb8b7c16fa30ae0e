// A wrapper search whose subset errors come from a table keyed by the
// subset's names joined by "," (in the subset's order); a subset missing from
// the table scores 1.0. Every subset evaluated is kept, in order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/selection/UCalcBaseWrapper.h"

namespace varnel::seltest {

template <class W>
class Scripted : public W {
 public:
  template <class... A>
  explicit Scripted(std::map<std::string, double> errors, A&&... args)
      : W(std::forward<A>(args)...), Errors(std::move(errors)) {}
  double EvaluateSubset(const TListeIndividus&, const TAttributeList& subset) override {
    const std::string key = JoinNames(subset, ",");
    Evaluated.push_back(key);
    const auto it = Errors.find(key);
    return it == Errors.end() ? 1.0 : it->second;
  }
  std::map<std::string, double> Errors;
  std::vector<std::string> Evaluated;
};

}  // namespace varnel::seltest
