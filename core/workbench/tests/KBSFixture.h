// The dataset and rule base of the knowledge-base window's tests (headless and
// Qt): six examples, outlook sunny/rain/overcast, temp 10..60, play yes/no;
// examples 1..4 learn and 5, 6 test.
#pragma once

#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"

namespace varnel::test {

struct TKBSFixture {
  TListeVariable Data;
  TDataVar* Outlook;
  TDataVar* Temp;
  TDataVar* Play;
  TListeIndividus Learning = ExampleList({1, 2, 3, 4});
  TListeIndividus Test = ExampleList({5, 6});
  TKBSFixture() {
    Outlook = Data.AddVariable(
        DiscreteColumn("outlook", {{1, "sunny"}, {2, "rain"}, {3, "overcast"}}, {1, 1, 2, 2, 3, 3}));
    Temp = Data.AddVariable(ContinuousColumn("temp", {10, 20, 30, 40, 50, 60}));
    Play = Data.AddVariable(DiscreteColumn("play", {{1, "yes"}, {2, "no"}}, {1, 2, 2, 2, 1, 1}));
    Data.ExampleCount = 6;
  }
  // Two rules: "outlook in [sunny] => yes" and "temp >= 30 => no".
  std::unique_ptr<TBaseRegle> Base() const {
    auto base = std::make_unique<TBaseRegle>(*Play);
    auto* a = base->AddRegle(std::make_unique<TRegle>(*Play));
    const float sunny[] = {1};
    a->AddProposition(std::make_unique<TDiscreteProposition>(*Outlook, sunny, TProposition::opIn));
    a->SetConclusion(1);
    auto* b = base->AddRegle(std::make_unique<TRegle>(*Play));
    b->AddProposition(std::make_unique<TContinuousProposition>(*Temp, 30, TProposition::opGreaterOrEqual));
    b->SetConclusion(2);
    return base;
  }
};

}  // namespace varnel::test
