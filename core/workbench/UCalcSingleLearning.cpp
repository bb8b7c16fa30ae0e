#include "core/workbench/UCalcSingleLearning.h"

#include "core/data/files/UStreams.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/RecordingPort.h"

namespace varnel {

TSingleLearning::TSingleLearning(const TComiteLearningArgs& args)
    : TComiteLearning(args), Scores(ClassAttribute->Categories->Count()) {}

void TSingleLearning::ClassifyExample(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                                      double& confidence) {
  if (Count() == 0) throw ELearningError(SClassificationError);
  GetMember(0)->Classify(attributes, example, prediction, Scores, confidence);
}

void TSingleLearning::PrepareClassification(const TObjectList& attributes, const TListeIndividus& examples) {
  if (Count() > 0) GetMember(0)->PrepareClassification(attributes, examples);
}

void TSingleLearning::EndClassification() {
  if (Count() > 0) GetMember(0)->EndClassification();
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
    if (IsMemoryFailure(std::current_exception())) throw ELearningMemory();
    throw ELearningError(SLearningProcessError);
  }
}

bool TSingleLearning::LearnsConcurrently() {
  if (FeatureConstructionClass != DefaultFeatureConstruction) return false;
  platform::RecordingPort dropped;
  const platform::ScopedThreadPort silent(dropped);
  try {
    return BuildMember(false)->LearnsConcurrently();
  } catch (...) {
    // The folds will meet the failure themselves, one after the other.
    return false;
  }
}

void TSingleLearning::GenerateScores(TAnalysisGrid& grid, int32_t classValue, int32_t mode) {
  if (Count() == 0) throw ELearningError(SClassificationError);
  FillScoreColumn(grid, classValue, mode, Scores);
}

}  // namespace varnel
