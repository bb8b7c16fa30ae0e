// The discriminant analyses on public datasets against an independent
// implementation: the posterior probabilities and predictions of R's
// MASS::lda and MASS::qda (method "mle", whose class covariances are divided
// by the class counts as the learner's are), computed once by
// testdata/discriminant/make_reference.R on the values the learners read.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/testing/DataFiles.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/methods/discriminant/UCalcQuadraticDA.h"
#include "platform/ScriptedPort.h"

using namespace varnel;

namespace {

// One learning: its examples' posteriors (by class position) and predictions.
struct Reference {
  std::map<int32_t, std::map<int32_t, double>> Posteriors;
  std::map<int32_t, int32_t> Predicted;
};

// (dataset, method, priors) -> reference
std::map<std::tuple<std::string, std::string, std::string>, Reference> ReadReference() {
  std::map<std::tuple<std::string, std::string, std::string>, Reference> all;
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/discriminant/reference.csv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string dataset, method, priors, example, predicted, position, posterior;
    std::getline(fields, dataset, ',');
    std::getline(fields, method, ',');
    std::getline(fields, priors, ',');
    std::getline(fields, example, ',');
    std::getline(fields, predicted, ',');
    std::getline(fields, position, ',');
    std::getline(fields, posterior, ',');
    Reference& r = all[{dataset, method, priors}];
    r.Posteriors[std::stoi(example)][std::stoi(position)] = std::stod(posterior);
    r.Predicted[std::stoi(example)] = std::stoi(predicted);
  }
  return all;
}

const std::map<std::string, std::string> Files = {{"iris", "intervals/iris.arff"},
                                                 {"glass", "regression/glass.arff"},
                                                 {"diabetes", "regression/diabetes.arff"}};

// A dataset whose last column is the class attribute.
struct Dataset {
  explicit Dataset(const std::string& name)
      : Data(test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/" + Files.at(name))) {
    Attributes.OwnsItems = false;
    for (int32_t i = 0; i + 1 < Data->Count(); ++i) Attributes.Add(Data->GetVariable(i));
    Class = Data->GetVariable(Data->Count() - 1);
  }
  TListeIndividus All() const {
    TListeIndividus list(Class->Count());
    list.FillAll();
    return list;
  }
  template <class L>
  std::unique_ptr<L> Learned(const std::string& priors) {
    Store.WriteString("Parameters", "Priors", priors);
    TLearningArgs args;
    args.Section = "Parameters";
    args.Store = &Store;
    args.Attributes = &Attributes;
    args.ClassAttribute = Class;
    auto learner = NewLearning<L>(args);
    learner->Learning(All(), nullptr);
    return learner;
  }
  std::unique_ptr<TListeVariable> Data;
  TObjectList Attributes;
  TDataVar* Class = nullptr;
  platform::TMemIniFile Store;
};

}  // namespace

TEST(DiscriminantAgainstMASS, PosteriorsAndPredictionsAgreeToOneHundredThousandth) {
  platform::ScopedScriptedPort port;
  const auto references = ReadReference();
  ASSERT_EQ(references.size(), 9u);  // lda on three datasets, qda on two; both priors but on glass
  for (const auto& [key, reference] : references) {
    const auto& [name, method, priors] = key;
    SCOPED_TRACE(name + " " + method + " " + priors);
    Dataset d(name);
    std::unique_ptr<TLearning> learner;
    const std::string mode = priors == "class" ? "2" : "1";
    if (method == "lda")
      learner = d.Learned<TLinearDA>(mode);
    else
      learner = d.Learned<TQuadraticDA>(mode);
    ASSERT_EQ(int32_t(reference.Posteriors.size()), d.Class->Count());
    int32_t wrong = 0;
    for (const auto& [example, posteriors] : reference.Posteriors) {
      TModalite* prediction = nullptr;
      TVecteur distribution(d.Class->Categories->Count());
      double confidence = 0;
      learner->Classify(d.Attributes, example, prediction, distribution, confidence);
      for (int32_t k = 1; k <= distribution.K; ++k) {
        const auto it = posteriors.find(k);
        const double expected = it == posteriors.end() ? 0.0 : it->second;  // a class without examples
        EXPECT_NEAR(distribution.GetValue(k), expected, 1e-5) << "example " << example << ", class " << k;
      }
      ASSERT_NE(prediction, nullptr);
      if (d.Class->Categories->PositionOfCode(prediction->Code) != reference.Predicted.at(example)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Glass's class "tableware" has 9 examples for 9 attributes: its covariance
// is singular (MASS::qda refuses it as too small).
TEST(DiscriminantAgainstMASS, TheQuadraticAnalysisOfGlassFindsASingularMatrix) {
  platform::ScopedScriptedPort port;
  Dataset d("glass");
  try {
    d.Learned<TQuadraticDA>("2");
    ADD_FAILURE() << "glass learned";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), SSingularMatrix);
  }
}
