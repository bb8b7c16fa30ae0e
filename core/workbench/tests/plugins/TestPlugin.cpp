// A plug-in learning library for the tests: a majority-class learner. Loaded
// with dlopen, it finds the system's own code in the program that loads it.
// Like a careless plug-in, it throws an int where the key "PluginThrows" of
// its section says: "build", "learn" or "classify".
#include <string>
#include <type_traits>

#include "UBaseClasseApprentissage.h"
#include "UCalcParameters.h"
#include "UListeIndividus.h"
#include "UListeVariable.h"
#include "UVecteur.h"

namespace {

using namespace varnel;

// Predicts the most frequent class of the learning examples (the first of
// equal counts, in category order) for every example.
class TMajorityLearning : public TLearning {
 public:
  explicit TMajorityLearning(const TLearningArgs& args)
      : TLearning(args),
        Counts(ClassAttribute->Categories->Count()),
        Throws(args.Store->ReadString(args.Section, "PluginThrows", "")) {}
  std::string_view ClassName() const override { return "TMajorityLearning"; }

  void Learning(const TListeIndividus& examples, TAnalysisGrid*) override {
    if (Throws == "learn") throw 42;
    Counts.CountExamples(examples, *ClassAttribute);
    Majority = nullptr;
    float best = 0;
    for (int32_t k = 1; k <= Counts.K; ++k)
      if (Counts.GetValue(k) > best) {
        best = Counts.GetValue(k);
        Majority = ClassAttribute->Categories->GetModalite(k - 1);
      }
  }

  void Classify(const TObjectList&, int32_t, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override {
    if (Throws == "classify") throw 43;
    prediction = Majority;
    distribution.CopyFrom(Counts);
    confidence = Majority ? Counts.Proportion(ClassAttribute->Categories->PositionOfCode(Majority->Code)) : 0;
  }

 private:
  TVecteur Counts;
  TModalite* Majority = nullptr;
  std::string Throws;
};

}  // namespace

extern "C" varnel::TLearning* GetLearningClassInstance(const char* name, varnel::TDataVar* classAttribute,
                                                       varnel::TObjectList* attributes,
                                                       varnel::TComiteLearning* context,
                                                       varnel::platform::TMemIniFile* store,
                                                       const char* section, bool showResults, void* owner) {
  // Records how it was called, in the store the program gave it.
  store->WriteString(section, "PluginCalledWith",
                     std::string("name=") + name + ";context=" + (context ? "set" : "nil") +
                         ";show=" + (showResults ? "1" : "0"));
  if (!classAttribute) return nullptr;
  if (store->ReadString(section, "PluginThrows", "") == "build") throw 41;
  TLearningArgs args;
  args.Name = name;
  args.ShowForm = showResults;
  args.Section = section;
  args.Store = store;
  args.Context = context;
  args.Attributes = attributes;
  args.ClassAttribute = classAttribute;
  return NewLearning<TMajorityLearning>(args).release();
}

static_assert(std::is_same_v<decltype(&GetLearningClassInstance), varnel::TGetLearningClassInstance>);
