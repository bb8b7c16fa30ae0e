#include "UCalcSingleLearning.h"

#include "CodePage.h"
#include "UAnalysisGrid.h"
#include "UListeVariable.h"
#include "UStreams.h"
#include "UToolTraceLog.h"

namespace varnel {

TSingleLearning::TSingleLearning(const TComiteLearningArgs& args)
    : TComiteLearning(args), Scores(ClassAttribute->Categories->Count()) {}

void TSingleLearning::ClassifyExample(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                                      double& confidence) {
  if (Count() == 0) throw ELearningError(SClassificationError);
  GetMember(0)->Classify(attributes, example, prediction, Scores, confidence);
}

void TSingleLearning::Learn(const TListeIndividus& examples, TAnalysisGrid* grid) {
  // The constructed examples exist only while learning.
  struct ExamplesRelease {
    TComiteLearning& Owner;
    ~ExamplesRelease() {
      if (Owner.FeatureConstruction) Owner.FeatureConstruction->ConstructedExamples.reset();
    }
  } release{*this};

  ApplyFeatureConstruction(examples);
  FreeAll();
  TLearning* member = AddNew(BuildMember(ShowResults != 0));
  try {
    member->Learning(*FeatureConstruction->ConstructedExamples, grid);
  } catch (...) {  // whatever the learner throws, a plug-in's too
    const std::string line = std::string(SLearningErrorLine) + CurrentExceptionText();
    platform::Port().AppendReport(line);
    Trace(line);
    throw ELearningError(SLearningProcessError);
  }
}

void TSingleLearning::GenerateScores(TAnalysisGrid& grid, int32_t classValue, int32_t mode) {
  if (Count() == 0) throw ELearningError(SClassificationError);
  if (classValue < 1 || classValue > Scores.K) throw ERangeError("Wrong range of dynamic table");
  TLearning* member = GetMember(0);
  const TObjectList* attributes = &grid.GetPredictiveAttributes();
  if (FeatureConstruction) {
    FeatureConstruction->ApplyAttributes(*attributes);
    attributes = &FeatureConstruction->ConstructedAttributes;
  }

  TDataVar& column = grid.AppendAttribute();
  column.Name = platform::Utf8Cut(
      "S_" + ClassAttribute->Name + "_" + std::to_string(grid.GetDataset().Count()), kNameMaxChars);
  if (mode == 1) {
    column.Kind = 1;
    column.Categories->AddCategory(0, "Negative");
    column.Categories->AddCategory(1, "Positive");
  }

  const int32_t n = grid.GetExampleCount();
  for (int32_t d = 1; d <= n; ++d) {
    try {
      TModalite* prediction = nullptr;
      double confidence = 0;
      member->Classify(*attributes, d, prediction, Scores, confidence);
      if (mode == 1) {
        if (!prediction) continue;
        const bool positive = ClassAttribute->Categories->PositionOfCode(prediction->Code) == classValue;
        column.SetValue(d, positive ? 1.0f : 0.0f);
      } else if (classValue <= Scores.K) {
        column.SetValue(d, Scores.Proportion(classValue));
      }
    } catch (...) {
      // The row keeps the missing value.
    }
  }
}

}  // namespace varnel
