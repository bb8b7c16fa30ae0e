/*
 * Trains a committee on samples of the same examples and lets its members vote. Learn is the fixed
 * loop (draw, learn, evaluate), and derived classes change its behaviour by overriding DrawSample
 * and EvaluateMember. For classification, CollectVotes fills Votes and Winner reads it; Votes then
 * stays filled as the class distribution, until the next example overwrites it. Member numbers are
 * 1-based in evaluation and 0-based in GetMember and DrawSample.
 */
#include "core/workbench/ensembles/UCalcBaggingLearning.h"

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/UiPort.h"

namespace varnel {

TResultBagging::TResultBagging() {
  SaveErrorRate->Init(1, 1);
  SaveErrorRate->SetPrecision(4);
  SaveErrorRate->PutCell(1, 0, "Error rate");
}

void TResultBagging::SetRate(int32_t member, double rate) {
  // Rows are added as members finish, so the table shows just the members evaluated so far; row 0
  // holds the heading.
  if (SaveErrorRate->Lignes() < member) SaveErrorRate->SetLignes(member);
  SaveErrorRate->PutCell(0, member, "Classifier " + std::to_string(member));
  SaveErrorRate->PutValue(1, member, static_cast<float>(rate));
}

TBaggingLearning::TBaggingLearning(const TComiteLearningArgs& args)
    : TComiteLearning(args),
      Votes(ClassAttribute->Categories->Count()),
      MemberDistribution(ClassAttribute->Categories->Count()) {
  if (ShowResults) ResultWindow = std::make_shared<TResultBagging>();
}

void TBaggingLearning::DrawSample(TListeIndividus& sample, int32_t) { Constructed->FillBootstrap(sample); }

TModalite* TBaggingLearning::MemberPrediction(int32_t member, int32_t example) {
  TModalite* prediction = nullptr;
  double confidence = 0;
  // MemberDistribution is scratch space here: Classify needs a vector to fill, and the next call
  // reuses it.
  GetMember(member - 1)->Classify(MemberAttributes(), example, prediction, MemberDistribution, confidence);
  return prediction;
}

bool TBaggingLearning::Misses(int32_t member, int32_t example) {
  const TModalite* p = MemberPrediction(member, example);
  // A member that gives no prediction counts as wrong. The code is cast to float because the class
  // column returns its values as float.
  return !p || static_cast<float>(p->Code) != ClassAttribute->GetValue(example);
}

double TBaggingLearning::EvaluateMember(const TListeIndividus& examples, int32_t member) {
  const int32_t n = examples.Size();
  if (n == 0) return 0;
  int32_t missed = 0;
  for (int32_t example : examples) missed += Misses(member, example);
  return static_cast<double>(missed) / n;
}

void TBaggingLearning::Learn(const TListeIndividus& examples, TAnalysisGrid* grid) {
  // Constructed points at the list that FeatureConstruction owns, so it is cleared before that
  // list is released. This also happens when learning throws.
  struct Release {
    TBaggingLearning& Owner;
    ~Release() {
      Owner.Constructed = nullptr;
      if (Owner.FeatureConstruction) Owner.FeatureConstruction->ConstructedExamples.reset();
    }
  } release{*this};

  ApplyFeatureConstruction(examples);
  const TListeIndividus& e = *FeatureConstruction->ConstructedExamples;
  Constructed = &e;
  // Members of an earlier run go first, otherwise the new ones would be added behind them and vote
  // along with them.
  FreeAll();
  try {
    // Every member exists before any learns; none opens a window.
    for (int32_t m = 1; m <= NbDemande; ++m) AddNew(BuildMember(false));
    platform::BusyCursor busy;
    TListeIndividus sample(e.Size());
    for (int32_t m = 1; m <= NbDemande; ++m) {
      // The order matters to the weighted variants: EvaluateMember changes the weights that the
      // next DrawSample uses. One sample list serves all members.
      DrawSample(sample, m - 1);
      if (sample.Size() > 1) sample.SortIndices(1, sample.Size());
      GetMember(m - 1)->Learning(sample, grid);
      const double error = EvaluateMember(e, m);
      if (ResultWindow) ResultWindow->SetRate(m, error);
    }
  } catch (...) {
    // No half-built committee stays in use.
    const std::string line = std::string(SLearningErrorLine) + CurrentExceptionText();
    // With Count() back at 0, ClassifyExample and GenerateScores throw instead of using a partly
    // trained committee.
    FreeAll();
    platform::Port().AppendReport(line);
    Trace(line);
    throw ELearningError(SLearningProcessError);
  }
  if (ResultWindow) platform::Port().ShowResult(ResultWindow);
}

void TBaggingLearning::CollectVotes(const TObjectList& attributes, int32_t example) {
  Votes.Clear();
  for (int32_t m = 0; m < Count(); ++m) {
    TModalite* p = nullptr;
    double confidence = 0;
    GetMember(m)->Classify(attributes, example, p, MemberDistribution, confidence);
    if (!p) continue;
    const int32_t position = ClassAttribute->Categories->PositionOfCode(p->Code);
    if (position < 1) continue;
    Votes.Data[static_cast<std::size_t>(position)] += 1;
    // Element 0 is the total of the votes cast. Members without a usable prediction were skipped
    // above, so they lower no category's share.
    Votes.Data[0] += 1;
  }
}

TModalite* TBaggingLearning::Winner(double& confidence) const {
  int32_t best = 0;
  // Starting below 0 lets the first category win even when no vote was cast. The strict comparison
  // keeps the earlier category on a tie: votes 9, 7, 9 give category 1.
  float most = -1;
  for (int32_t k = 1; k <= Votes.K; ++k)
    if (Votes.Data[static_cast<std::size_t>(k)] > most) {
      most = Votes.Data[static_cast<std::size_t>(k)];
      best = k;
    }
  confidence = best > 0 ? Votes.Proportion(best) : 0;
  return best > 0 ? ClassAttribute->Categories->GetModalite(best - 1) : nullptr;
}

void TBaggingLearning::ClassifyExample(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                                       double& confidence) {
  if (Count() == 0) throw ELearningError(SClassificationError);
  CollectVotes(attributes, example);
  prediction = Winner(confidence);
}

void TBaggingLearning::GenerateScores(TAnalysisGrid& grid, int32_t classValue, int32_t mode) {
  if (Count() == 0) throw ELearningError(SClassificationError);
  // Votes is handed over as the live vector that ClassifyExample refills on each call.
  FillScoreColumn(grid, classValue, mode, Votes);
}

void TFrmAggDlgRepetition::Confirm() {
  platform::TMemIniFile& store = Parameters->Store;
  store.WriteString(Section, KeyAggregating, Aggregating());
  // A repetition of 0 is stored as 1 and one of 500 as 200.
  store.WriteInteger(Section, KeyNbDemande, std::clamp(Repetition, MinRepetition, MaxRepetition));
}

}  // namespace varnel
