#include "core/methods/neighbours/U1nn.h"

#include "core/data/model/UListeVariable.h"
#include "core/methods/neighbours/UFrmCanvasNote.h"
#include "platform/Random.h"
#include "platform/UiPort.h"

namespace varnel {

// -------------------------------------------------------------- TListKppvDecision

TListKppvDecision::TListKppvDecision(int32_t k) { SetCapacity(k); }

void TListKppvDecision::SetCapacity(int32_t k) {
  K = k < 1 ? 1 : k;
  Entries.clear();
  Entries.reserve(size_t(K));
}

void TListKppvDecision::Finish() {
  std::sort_heap(Entries.begin(), Entries.end(), Farther);
  Neighbours.SetSize(int32_t(Entries.size()));
  for (size_t i = 0; i < Entries.size(); ++i) Neighbours.Put(int32_t(i) + 1, Entries[i].Example);
}

TModalite* TListKppvDecision::Decide(const TDataVar& classAttribute) {
  const int32_t k = classAttribute.Categories->Count();
  if (Votes.K != k) Votes.SetSize(k);
  Votes.CountExamples(Neighbours, classAttribute);
  double best = -1e38;
  Chosen = 0;
  for (int32_t j = 1; j <= k; ++j) {
    const double v = Votes.GetValue(j);
    if (v > best || (v == best && platform::RandomUniform() < 0.5)) {
      Chosen = j;
      best = v;
    }
  }
  return Chosen > 0 ? classAttribute.Categories->GetModalite(Chosen - 1) : nullptr;
}

// ---------------------------------------------------------------------- T1NN

T1NN::T1NN(const TLearningArgs& args) : TLearning(args) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  K = args.Store ? TSettingsReader(*args.Store, args.Section).Integer(KnnNeighbours) : KnnNeighbours.FallbackInteger();
  if (K < 1) K = 1;
  Decision.SetCapacity(K);
}

void T1NN::CreateResultForm() { ResultForm = std::make_shared<TFrmCanvasNote>(); }

void T1NN::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  Examples = std::make_unique<TListeIndividus>();
  Examples->CopyFrom(examples);
  if (Attributes)
    Points.Load(*Attributes, *Examples);
  else
    Points.Clear();
  if (auto* note = dynamic_cast<TFrmCanvasNote*>(ResultForm.get())) {
    note->WriteText(50, 50, std::to_string(Examples->Size()) + SExamplesToLearn);
    platform::Port().ProcessMessages();
  }
}

void T1NN::FindNeighbours(const float* point, bool incomplete, TListKppvDecision& decision) const {
  decision.Clear();
  const int32_t n = Points.Count(), p = Points.Dimension();
  // The whole sum for every example: a loop the compiler vectorises beats
  // leaving it early past the farthest kept distance.
  for (int32_t i = 0; i < n; ++i)
    decision.Offer(Examples->Get(i + 1), SquaredDistance(Points.Row(i), Points.Incomplete(i), point, incomplete, p), i);
  decision.Finish();
}

void T1NN::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                    double& confidence) {
  const int32_t k = ClassAttribute->Categories->Count();
  if (distribution.K != k) distribution.SetSize(k);
  distribution.Clear();
  prediction = nullptr;
  confidence = 0;
  if (!Examples || Examples->Size() == 0) return;

  if (attributes.Count() != Points.Dimension()) throw ELearningError(SKnnOtherAttributes);
  Scratch.resize(size_t(Points.Dimension()));
  const bool incomplete = TNeighbourPoints::ReadRow(attributes, example, Scratch.data());
  FindNeighbours(Scratch.data(), incomplete, Decision);
  prediction = Decision.Decide(*ClassAttribute);

  const float votes = Decision.Votes.GetValue(0);
  if (votes > 0)
    for (int32_t c = 1; c <= k; ++c) distribution.SetValue(c, Decision.Votes.GetValue(c) / votes);
  distribution.SetValue(0, 1.0f);
  confidence = Decision.Chosen > 0 ? distribution.GetValue(Decision.Chosen) : 0.0;
}

}  // namespace varnel
