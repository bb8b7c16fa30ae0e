// A learner for the tests of the commands that use an analysis object: it
// predicts the class seen most often among the examples it learned.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel::test {

// Every example set learned and tested, in order.
inline std::vector<std::vector<int32_t>> gLearned;

// Predicts the class seen most often among the learned examples (the first
// in category order among equals). "MajorityFail" 1 fails every learning.
class TMajorityLearning : public TLearning {
 public:
  explicit TMajorityLearning(const TLearningArgs& args)
      : TLearning(args), Fail(args.Store->ReadInteger(args.Section, "MajorityFail", 0) == 1) {}
  std::string_view ClassName() const override { return "TMajorityLearning"; }
  void Learning(const TListeIndividus& examples, TAnalysisGrid*) override {
    if (Fail) throw EVarnelError("cannot learn");
    gLearned.emplace_back(examples.begin(), examples.end());
    std::vector<int32_t> counts(size_t(ClassAttribute->Categories->Count()) + 1, 0);
    for (int32_t e : examples) {
      int32_t p = ClassAttribute->Categories->PositionOfCode(int32_t(ClassAttribute->GetValue(e)));
      if (p > 0) ++counts[size_t(p)];
    }
    Majority = int32_t(std::max_element(counts.begin() + 1, counts.end()) - counts.begin());
  }
  void Classify(const TObjectList&, int32_t, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override {
    const int32_t k = ClassAttribute->Categories->Count();
    prediction = ClassAttribute->Categories->GetModalite(Majority - 1);
    distribution.SetSize(k);
    for (int32_t c = 0; c <= k; ++c) distribution.SetValue(c, c == Majority || c == 0 ? 1.0f : 0.0f);
    confidence = 1;
  }

 private:
  bool Fail;
  int32_t Majority = 1;
};

// The learning framework started afresh with this learner as the chosen method.
inline void StartWithMajorityLearning() {
  InitCalcParameters();
  RegisterLearningFramework();
  RegisterLearningClass<TMajorityLearning>("TMajorityLearning");
  AlgoParameters().Store.WriteString(SectionParameters, KeyMethodClassName, "TMajorityLearning");
}

}  // namespace varnel::test
