#include "core/methods/trees/UCalcArbreDecision.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/Random.h"
#include "platform/UiPort.h"
#include "platform/WorkerPool.h"

namespace varnel {

// ------------------------------------------------------------------ TArbreDecision

TArbreDecision::TArbreDecision(const TLearningArgs& args, bool keepThreadCount)
    : TLearning(args), Section(args.Section), Store(args.Store) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  Parameters.Clear();
  const TSettingsReader settings(*Store, Section);
  Parameters[ParamSamplingMode] = float(settings.Integer(TreeSampling));
  Parameters[ParamSamplingPart] = float(settings.Integer(TreeSamplingPart));
  Parameters[1] = float(settings.Integer(LimitedSearchDepth));
  if (!keepThreadCount) platform::SetRunThreadCount(1);
  platform::Port().AppendReport("Number of THREADS used = " + std::to_string(platform::RunThreadCount()));
}

TArbreDecision::~TArbreDecision() {
  // The window lets go of the tree before the tree goes.
  if (ResultForm) ResultForm->Release();
}

void TArbreDecision::CreateResultForm() { ResultForm = std::make_shared<TFrmShowDecisionGraph>(); }

std::unique_ptr<TListeNode> TArbreDecision::NewNodes() { return NodeListOf<TListeNode, TNode>(); }

const TVecteur* TArbreDecision::ContextPriors() const { return Context ? Context->Priors : nullptr; }
TTableauCroise* TArbreDecision::ContextCosts() const { return Context ? Context->Costs : nullptr; }

void TArbreDecision::StartTree(const TListeIndividus& examples) {
  Parameters[ParamSampleSize] = Parameters[ParamSamplingPart];
  // The window lets go of the nodes it points at before they are freed.
  if (auto* window = dynamic_cast<TFrmShowDecisionGraph*>(ResultForm.get())) window->ForgetNodes();
  Nodes->ClearNodes();
  PlantRoot(examples);
}

void TArbreDecision::PlantRoot(const TListeIndividus& examples) { Nodes->CreateRoot(examples); }

void TArbreDecision::GrowTree(const TListeIndividus&) { Grow(int32_t(std::trunc(Parameters[1]))); }

// Every node gets a conclusion, inner nodes included.
void TArbreDecision::Conclude() { Nodes->AssignConclusions(true, ContextPriors(), ContextCosts()); }

void TArbreDecision::ConcludePartialTree() { TArbreDecision::Conclude(); }

void TArbreDecision::Grow(int32_t maxSteps) {
  for (int32_t step = 0; maxSteps < 0 || step < maxSteps; ++step)
    if (Nodes->Expand() == -1) break;
}

void TArbreDecision::ShowTree(TAnalysisGrid* grid) {
  if (Attributes) Nodes->ResolveAttributes(*Attributes);
  Nodes->Layout();
  if (ResultForm) {
    ResultForm->ShowModel(Nodes.get(), ClassAttribute, grid, Attributes);
    ResultForm->Changed();
  }
  platform::Port().ProcessMessages();
}

void TArbreDecision::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  // With threads, the growth and the conclusions run on one set of workers,
  // which end without the learning waiting for them.
  struct KeptWorkers {
    TListeNode& Nodes;
    ~KeptWorkers() {
      if (!Nodes.Workers) return;
      Nodes.Workers->Retire();
      Nodes.RetiredWorkers = std::move(Nodes.Workers);
    }
  } kept{*Nodes};
  // They start at once: the tree's first searches need them, and they start
  // while the root is made.
  if (platform::RunThreadCount() > 1) {
    Nodes->Workers = std::make_unique<platform::TWorkerPool>(platform::RunThreadCount(), true);
    Nodes->Workers->Start();
  }
  const bool ahead = DrawCountFixed() && platform::DrawAhead();
  try {
    StartTree(examples);
    GrowTree(examples);
    Conclude();
    // Every tie between class counts is broken by now: a fold of a
    // cross-validation waiting for this one's draws may go on.
    platform::NoMoreDraws();
    if (ahead) SettleConclusions();
  } catch (...) {
    if (!KeepsPartialTree()) throw;
    ConcludePartialTree();
    if (ahead) SettleConclusions();
    ShowTree(grid);
    throw;
  }
  ShowTree(grid);
  Learned();
}

void TArbreDecision::SettleConclusions() {
  // One entry per conclusion a draw decided, in the order of the draws; a
  // copy comes after the node it was copied from when both have the draw.
  struct Drawn {
    int64_t Draw;
    TNode* Node;
    TNode* Of;
  };
  std::vector<Drawn> drawn;
  for (TObject* item : *Nodes) {
    auto* node = static_cast<TNode*>(item);
    if (node->ConclusionDraw >= 0) drawn.push_back({node->ConclusionDraw, node, node->ConclusionOf});
  }
  std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
    return a.Draw != b.Draw ? a.Draw < b.Draw : (a.Of == nullptr && b.Of != nullptr);
  });
  platform::ScopedRedraws redraws;
  int64_t lastDraw = -1;
  TModalite* drawnConclusion = nullptr;
  for (const Drawn& entry : drawn) {
    if (entry.Draw != lastDraw) {
      // The node that drew concludes again at the draw; a node it was copied
      // from keeps the conclusion it has now.
      TNode& drawing = entry.Of ? *entry.Of : *entry.Node;
      TModalite* const kept = drawing.Conclusion;
      redraws.MoveTo(uint64_t(entry.Draw));
      drawing.SetConclusion(*ClassAttribute, ContextPriors(), ContextCosts());
      drawnConclusion = drawing.Conclusion;
      if (entry.Of) drawing.Conclusion = kept;
      lastDraw = entry.Draw;
    }
    entry.Node->Conclusion = drawnConclusion;
  }
}

void TArbreDecision::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                              TVecteur& distribution, double& confidence) {
  prediction = nullptr;
  confidence = 1.0;
  TNode* node = Nodes->Root();
  if (!node) return;
  while (!node->IsLeaf()) {
    TNode* next = node->ClassifyingChild(attributes, example);
    if (!next) break;
    node = next;
  }
  // A node without a conclusion of its own (a tree cut by hand) answers with
  // its nearest ancestor's.
  const TNode* answering = node;
  while (answering && !answering->Conclusion) answering = answering->GetParent();
  prediction = answering ? answering->Conclusion : nullptr;
  if (distribution.K != node->Distribution.K) distribution.SetSize(node->Distribution.K);
  distribution.CopyFrom(node->Distribution);
}

// ----------------------------------------------------------------------------- ID3

bool TAttributeChildNodeID3::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  auto table = StartEvaluation();
  if (!table) return false;
  Goodness = table->Gain();
  double statistic = 0, p = 2;
  table->Chi2(statistic, p);
  const double a = parameters[1], k = parameters[ParamAttributeCount];
  const float level = float(1.0 - std::pow(1.0 - a, 1.0 / (k > 0 ? k : 1.0)));
  Accepted = p < level ? 1 : 0;
  return Accepted != 0;
}

TNodeID3::TNodeID3(TNodeArgs& args) : TNode(args) { CandidateClass = CandidateClassOf<TAttributeChildNodeID3>(); }

bool TNodeID3::IsTerminal() {
  const float total = Distribution.GetValue(0);
  for (int32_t c = 1; c <= Distribution.K; ++c)
    if (Distribution.GetValue(c) == total) return true;
  return TNode::IsTerminal() || total <= 2;
}

void TListeNodeID3::AssignConclusions(bool allNodes, const TVecteur* priors, const TTableauCroise* costs) {
  TNode* root = Root();
  if (!root) return;
  root->SetConclusion(*ClassAttribute, priors, costs);
  const TObjectList& nodes = allNodes ? static_cast<const TObjectList&>(*this) : Leaves;
  for (TObject* item : nodes) {
    auto* node = static_cast<TNode*>(item);
    if (node == root) continue;
    if (node->Total() != 0)
      node->SetConclusion(*ClassAttribute, priors, costs);
    else {
      node->Conclusion = root->Conclusion;
      node->ConclusionDraw = root->ConclusionDraw;
      node->ConclusionOf = root;
    }
  }
}

TArbreDecisionID3::TArbreDecisionID3(const TLearningArgs& args, bool keepThreadCount)
    : TArbreDecision(args, keepThreadCount) {
  double p = 0;
  TSettingsReader(*Store, Section).Number(ID3PValue, p);
  Parameters[1] = float(p);
  Parameters[ParamAttributeCount] = float(Attributes ? Attributes->Count() : 0);
}

std::unique_ptr<TListeNode> TArbreDecisionID3::NewNodes() { return NodeListOf<TListeNodeID3, TNodeID3>(); }

void TArbreDecisionID3::GrowTree(const TListeIndividus&) { Grow(-1); }

void TArbreDecisionID3::Learned() {
  platform::Port().AppendReport("id3 : nombre de feuilles " + std::to_string(Nodes->Leaves.Count()));
}

}  // namespace varnel
