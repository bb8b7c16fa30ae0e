// The rule base of the CN2 learners: an unordered set of rules, each with the
// class counts of the learning examples it covered, classifying by the sum of
// the counts of every rule that fires.
#pragma once

#include "core/workbench/UCalcStructRegleClassifieur.h"

namespace varnel {

// The first category with the largest of entries 1..K of the counts (the
// first category when every entry is 0), after entry 0 := their sum;
// confidence := that entry / entry 0, 0 when entry 0 is 0.
void ConcludeFromCounts(TVecteur& counts, const TDataVar& classAttribute, TModalite*& conclusion,
                        double& confidence);

class TBaseRegleCN2 : public TBaseRegle {
 public:
  using TBaseRegle::TBaseRegle;
  std::string_view ClassName() const override { return "TBaseRegleCN2"; }

  // ClassCounts := the sum of the distributions of every active rule whose
  // premise covers the example, in rule order; the default rule's
  // distribution when none fires. Then ConcludeFromCounts. True when a
  // category is concluded.
  bool Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion, double& confidence) override;
};

}  // namespace varnel
