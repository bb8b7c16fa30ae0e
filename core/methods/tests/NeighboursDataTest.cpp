// The neighbour classifiers and the oblivious trees on public datasets. The
// nearest-neighbour classifier's predictions on glass and diabetes equal
// those of an independent brute-force k-NN (testdata/neighbours/
// knn_reference.csv, written by make_reference.py beside it) wherever no
// distance and no vote is tied; every learner tests well under the majority
// error through the analysis object, as the workbench runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "core/methods/neighbours/U1nn.h"
#include "core/methods/neighbours/UCalcClassifGeoRNG.h"
#include "core/methods/neighbours/UFrmDlgNeighbours.h"
#include "core/methods/oblivious/UFrmDlgObliviousTree.h"
#include "core/data/testing/DataFiles.h"
#include "core/methods/tests/LearnerDataFixtures.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

// One row of the reference file. Dataset is the ARFF file name with its extension, since the test
// compares it with the name it opens; Example is the number passed to Classify, counted from 1.
struct Reference {
  std::string Dataset;
  int K;
  int32_t Example;
  std::string Predicted;
};

// A file that cannot be opened gives an empty list, not an error, so the caller has to check the
// number of rows. A k or example field that does not start with a number makes std::stoi throw.
std::vector<Reference> ReadReference() {
  std::ifstream file(VARNEL_TEST_DATA "/neighbours/knn_reference.csv");
  std::vector<Reference> rows;
  std::string line;
  std::getline(file, line);  // the header
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    Reference r;
    std::string k, example;
    std::getline(fields, r.Dataset, ',');
    std::getline(fields, k, ',');
    std::getline(fields, example, ',');
    // No delimiter here: the label is the rest of the line, commas included.
    std::getline(fields, r.Predicted);
    r.K = std::stoi(k);
    r.Example = std::stoi(example);
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

TEST(NearestNeighbourOnData, PredictsWhatAnIndependentBruteForceKnnPredictsOnGlassAndDiabetes) {
  platform::ScopedScriptedPort port;
  const std::vector<Reference> reference = ReadReference();
  // Stops here when the file is absent or cut short; otherwise the loops below would compare too
  // little.
  ASSERT_EQ(reference.size(), 1447u);
  std::map<std::string, std::unique_ptr<TListeVariable>> datasets;
  int32_t checked = 0;
  for (const char* name : {"glass.arff", "diabetes.arff"})
    for (int k : {1, 3, 7}) {
      auto data = test_support::ReadArffFile(std::string(VARNEL_TEST_DATA "/regression/") + name);
      TObjectList attributes;
      // The variables belong to `data`; the list only borrows them and must not delete them.
      attributes.OwnsItems = false;
      // The last variable is the class, so it stays out of the distance.
      for (int32_t i = 0; i + 1 < data->Count(); ++i) attributes.Add(data->GetVariable(i));
      TDataVar& y = *data->GetVariable(data->Count() - 1);
      platform::TMemIniFile store;
      store.WriteString("Parameters", "k", std::to_string(k));
      TLearningArgs args;
      args.Section = "Parameters";
      args.Store = &store;
      args.Attributes = &attributes;
      args.ClassAttribute = &y;
      auto knn = NewLearning<T1NN>(args);
      TListeIndividus learn;
      // Odd-numbered examples are learned: of five, 1, 3 and 5. The reference predictions hold
      // only for this same split.
      for (int32_t e = 1; e <= y.Count(); e += 2) learn.Add(e);
      learn.EndAdd();
      knn->Learning(learn, nullptr);
      for (const Reference& r : reference) {
        if (r.Dataset != name || r.K != k) continue;
        TModalite* prediction = nullptr;
        TVecteur distribution(y.Categories->Count());
        double confidence = 0;
        knn->Classify(attributes, r.Example, prediction, distribution, confidence);
        ASSERT_NE(prediction, nullptr);
        EXPECT_EQ(prediction->Label, r.Predicted) << name << " k " << k << " example " << r.Example;
        ++checked;
      }
    }
  // A row whose dataset or k the loops do not cover is skipped silently above. Each row matches at
  // most one pair of name and k, so the full count proves that every row was compared once.
  EXPECT_EQ(checked, 1447);
}

class NeighboursOnData : public LearnersOnData {};

TEST_F(NeighboursOnData, EveryLearnerTestsWellUnderTheMajorityError) {
  struct Row {
    const char* Dialog;
    const char* Dataset;
    std::vector<std::pair<std::string, std::string>> Keys;
    // With a majority error of 0.40, a ratio of 0.35 demands a held-out error under 0.14.
    double Ratio;  // of the majority error that the held-out error stays under
  } rows[] = {
      {"TFrmDlg1NN", "iris.arff", {{"k", "3"}}, 0.2},
      {"TFrmDlg1NN", "vote.arff", {{"k", "5"}}, 0.35},
      {"TFrmDlgCompGeoRNG", "iris.arff", {}, 0.2},
      {"TFrmDlgObliviousTree", "vote.arff", {}, 0.35},
      {"TFrmDlgObliviousTree", "iris.arff", {}, 0.35},
      {"TFrmDlgMVObliviousTree", "vote.arff", {}, 0.35},
      {"TFrmDlgMVObliviousTree", "iris.arff", {{"UseDepth", "1"}, {"MaxDepth", "2"}}, 0.35},
      {"TFrmDlgMVObliviousTree", "vote.arff", {{"Measure", "1"}}, 0.35},
  };
  for (const Row& r : rows) {
    Dataset d(r.Dataset);
    const TListeIndividus learn = d.Half(1), test = d.Half(0);
    ChooseMethod(r.Dialog, r.Keys);
    const double error = LearnAndTest(d, learn, test);
    // Measured on the tested half, so that both errors are over the same examples.
    const double majority = d.MajorityError(test);
    std::printf("%s %s: held-out %.4f (majority %.4f)\n", r.Dialog, r.Dataset, error, majority);
    // The bound is strict: a tested half of a single class, with majority error 0, would fail even
    // without a mistake.
    EXPECT_LT(error, r.Ratio * majority) << r.Dialog << " " << r.Dataset;
  }
}
