// The synthetic learning sets of the learners' benchmarks: 1,000,000 examples
// (or the count given) x 20 attributes (10 continuous uniform on [0, 1), 10
// discrete of 4 categories), or x 32 attributes (16 and 16) for the wide set;
// the class (2 categories) is "yes" when c0 > 0.5 and d0 is 1 or 2, or when
// c1 < 0.2, with 5% of the labels flipped. Each is built once per process, the
// same at every run. DiscreteLearningSet() has 20 discrete attributes only.
#pragma once

#include <string>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"

namespace varnel::bench {

inline constexpr int32_t kSyntheticExamples = 1'000'000;

struct TSyntheticLearningSet {
  explicit TSyntheticLearningSet(int continuous = 10, int discrete = 10, int32_t count = kSyntheticExamples)
      : Examples(count) {
    platform::RandomSeed(42);
    Columns.Init(count, 0);
    Attributes.OwnsItems = false;
    for (int a = 0; a < continuous; ++a) {
      auto c = Columns.NewColumn("c" + std::to_string(a), count, 0);
      for (int32_t i = 1; i <= count; ++i) c->SetValue(i, float(platform::RandomUniform()));
      Attributes.Add(Columns.AddVariable(std::move(c)));
    }
    for (int a = 0; a < discrete; ++a) {
      auto d = Columns.NewColumn("d" + std::to_string(a), count, 1);
      for (int32_t code = 1; code <= 4; ++code) d->Categories->AddCategory(code, "v" + std::to_string(code));
      for (int32_t i = 1; i <= count; ++i) d->SetValue(i, float(1 + platform::RandomBelow(4)));
      Attributes.Add(Columns.AddVariable(std::move(d)));
    }
    auto y = Columns.NewColumn("class", count, 1);
    y->Categories->AddCategory(1, "yes");
    y->Categories->AddCategory(2, "no");
    const TDataVar& c0 = *Columns.GetVariable(0);
    const TDataVar& c1 = *Columns.GetVariable(1);
    const TDataVar& d0 = *Columns.GetVariable(continuous);
    for (int32_t i = 1; i <= count; ++i) {
      bool yes = (c0.GetValue(i) > 0.5f && d0.GetValue(i) <= 2) || c1.GetValue(i) < 0.2f;
      if (platform::RandomUniform() < 0.05) yes = !yes;
      y->SetValue(i, yes ? 1.0f : 2.0f);
    }
    Class = Columns.AddVariable(std::move(y));
    Examples.FillAll();
  }
  TListeVariable Columns;
  TObjectList Attributes;
  TDataVar* Class = nullptr;
  TListeIndividus Examples;
};

inline TSyntheticLearningSet& SharedLearningSet() {
  static TSyntheticLearningSet data;
  return data;
}

// The wide set: 32 attributes.
inline TSyntheticLearningSet& WideLearningSet() {
  static TSyntheticLearningSet data(16, 16);
  return data;
}

// The discrete set: 20 discrete attributes of 4 categories (the class "yes"
// when d0 is 1 or 2, 5 % of the labels flipped).
inline TSyntheticLearningSet& DiscreteLearningSet() {
  static TSyntheticLearningSet data(0, 20);
  return data;
}

// The learner arguments over the set, the store's "Parameters" filled by the
// method's dialog with its defaults.
template <class Dialog>
TLearningArgs ChooseMethod(TSyntheticLearningSet& data, TAlgoParameter& parameters) {
  Dialog dialog("Parameters");
  dialog.Parameters = &parameters;
  dialog.Confirm();
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &parameters.Store;
  args.Attributes = &data.Attributes;
  args.ClassAttribute = data.Class;
  return args;
}

}  // namespace varnel::bench
