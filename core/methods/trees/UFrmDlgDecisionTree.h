// The parameter dialogs of the tree learners: the limited search, ID3-IV,
// ChAID, Improved ChAID, the multithreaded ChAID, GID3, ASSISTANT 86, C4.5 and
// improved C4.5, and of the one-versus-all tree, the cost-sensitive trees,
// the induction graph and the very fast C4.5. Each is the dialog's settings
// with the defaults of its method's rows (UMethodSettings.h); its Qt form
// (ui/) edits them, and Confirm (the OK button) erases the section and writes
// the method and its keys through the rows, in the method's order.
#pragma once

#include <string>

#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UCalcCostSensitive.h"
#include "core/methods/trees/UCalcFastC45.h"
#include "core/methods/trees/UCalcFTree.h"
#include "core/methods/trees/UCalcGID3Assistant86.h"
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

// The items of the sampling choice.
enum TSamplingChoice : int { SamplingAll = 0, SamplingSimple = 1, SamplingBalanced = 2, SamplingStratified = 3 };

// "Vennick's limited search".
struct TFrmSimpleAlgo : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmSimpleAlgo"; }
  void Confirm() override;

  int Depth = LimitedSearchDepth.DialogInteger();  // " Number of max. splits"
  int Sampling = LimitedSearchSampling.DialogInteger();
  int SamplingPart = LimitedSearchSamplingPart.DialogInteger();
};

// "ID3 parameters".
struct TFrmDlgID3 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgID3"; }
  // A confidence level that does not parse is written as "0.001".
  void Confirm() override;

  std::string ConfidenceLevel = ID3PValue.Dialog;
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = TreeSamplingPart.DialogInteger();
};

// "ChAID parameters".
struct TFrmDlgChAID : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgChAID"; }
  // A merge or split level that does not parse resets both edits to "0.05"
  // and "0.01" before they are written.
  void Confirm() override;

  std::string Merge = ChAIDMerge.Dialog;
  std::string Split = ChAIDSplit.Dialog;
  int TypeBonferroni = ChAIDTypeBonferroni.DialogInteger();  // 0 "Automatic", 1 "Manual"
  int ValueBonferroni = ChAIDValueBonferroni.DialogInteger();
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = TreeSamplingPart.DialogInteger();
};

// "Improved ChAID parameters".
struct TFrmDlgImprovedChAID : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgImprovedChAID"; }
  // Writes the method, the levels (reset as ChAID's when either does not
  // parse), "TypeBonferroni" 1 and "ValueBonferroni" 1, the sizes, the
  // sampling and the priors choice.
  void Confirm() override;

  std::string Merge = ImprovedChAIDMerge.Dialog;
  std::string Split = ImprovedChAIDSplit.Dialog;
  int MaxDepth = ImprovedChAIDMaxDepth.DialogInteger();
  int MinSizeBS = ImprovedChAIDMinSizeBS.DialogInteger();
  int MinSizeAS = ImprovedChAIDMinSizeAS.DialogInteger();
  int Sampling = ImprovedChAIDSampling.DialogInteger();
  int SamplingPart = ImprovedChAIDSamplingPart.DialogInteger();
  // 0 "no priors", 1 "use priors for display and class assignation"
  int Priors = ImprovedChAIDPriors.DialogInteger();

 protected:
  // The levels reset when one does not parse, then the method with the
  // priors flag and its rows in its order, each by WriteSetting.
  void WriteMethod(const TMethodUnit& method, int priorsFlag);
  // One row of the method from its field; a row without a field (the
  // Bonferroni keys) gets its dialog default.
  virtual void WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting);
  // Whether the texts parse; when one does not, all are reset to their
  // learner's fallbacks.
  virtual bool LevelsParse();
  virtual void ResetLevels();
};

// "Multithreaded CHAID".
struct TFrmDlgMultithreadChAID : TFrmDlgImprovedChAID {
  // Its own max. depth; the thread count starts at the current setting.
  explicit TFrmDlgMultithreadChAID(std::string section);
  std::string ClassName() const override { return "TFrmDlgMultithreadChAID"; }
  // Also writes the post-pruning keys and "Number threads", and makes the
  // thread count the process-wide split-search setting.
  void Confirm() override;
  // "<< Get number of cores": max(1, min(16, processors - 1)).
  static int CoresThreadCount();

  bool EnablePostPruning = MultithreadChAIDPostPruning.DialogFlag();
  std::string SigLevelPostPruning = MultithreadChAIDSigLevel.Dialog;
  int Threads = 1;

 protected:
  void WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) override;
  bool LevelsParse() override;
  void ResetLevels() override;
};

// "GID3 parameters". The edits are written as typed.
struct TFrmDlgGID3 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgGID3"; }
  void Confirm() override;

  std::string ConfidenceLevel = GID3PValue.Dialog;  // "p-value"
  std::string Tolerance = GID3Tolerance.Dialog;
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = TreeSamplingPart.DialogInteger();
};

// "Assistant-86 parameters". The edit is written as typed.
struct TFrmDlgAssistant86 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgAssistant86"; }
  void Confirm() override;

  std::string AttributeSuitability = Assistant86Suitability.Dialog;
  int ClassFrequency = Assistant86ClassFrequency.DialogInteger();  // percent
  int NodeWeight = Assistant86NodeWeight.DialogInteger();          // percent
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = TreeSamplingPart.DialogInteger();
};

// "C4.5 parameters" of C4.5.
struct TFrmDlgC45 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgC45"; }
  void Confirm() override;

  int ConfidenceLevel = C45Confidence.DialogInteger();  // " C.L. for pessimistic pruning ", percent
  int LeafSize = C45LeafSize.DialogInteger();          // "Size of leaves :"
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = TreeSamplingPart.DialogInteger();
};

// "C4.5 parameters" of improved C4.5. Rho is written as typed; no leaf size.
struct TFrmDlgC45Improved : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgC45Improved"; }
  void Confirm() override;

  int ConfidenceLevel = C45Confidence.DialogInteger();  // "C.L. for pruning", percent
  std::string Rho = C45ImprovedRho.Dialog;             // the "Beta" edit
  bool ImprovedGainRatio = C45ImprovedRatio.DialogFlag();
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = TreeSamplingPart.DialogInteger();
};

// "FTree parameters" of the one-versus-all F-measure tree. The positive class
// written is the learning-set grid's (PositiveClass, set by the caller), or,
// without a grid, the one the store already holds.
struct TFrmDlgFTreeParameters : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgFTreeParameters"; }
  // A weight or threshold that does not parse resets both to "1.75" and
  // "0.0001" before they are written as floats.
  void Confirm() override;

  int MaxDepth = FTreeMaxDepth.DialogInteger();           // "Max. depth :"
  int MinSizeBS = FTreeMinSizeBS.DialogInteger();         // "Min size of node to split :"
  int MinSizeAS = FTreeMinSizeAS.DialogInteger();         // "Min size of leaves :"
  std::string Threshold = FTreeMinDifference.Dialog;      // "Threshold :"
  std::string Alpha = FTreeAlpha.Dialog;                  // "Weight coefficient :"
};

// ---- cost-sensitive trees ---------------------------------------------------------

// "Parameters Cost Sensitive Tree": the Improved ChAID dialog whose "Min size
// of leaves :" is shown but not written and whose "Priors" page is hidden; the
// method uses the cost matrix.
struct TFrmDlgCostTree : TFrmDlgImprovedChAID {
  using TFrmDlgImprovedChAID::TFrmDlgImprovedChAID;
  std::string ClassName() const override { return "TFrmDlgCostTree"; }
  // The method, the levels (reset when either does not parse), "TypeBonferroni"
  // and "ValueBonferroni" 1, "MaxDepth", "MinSizeBS", the sampling and
  // "CostActivate"; no "MinSizeAS", no "Priors"; costs usable.
  void Confirm() override;

  bool CostActivate = CostTreeActivate.DialogFlag();  // "User defined cost matrix"

 protected:
  void WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) override;
};

// "Cost sensitive C4.5": the C4.5 dialog whose confidence spin is hidden (its
// 25 still written), with "Lambda :" (written as typed) and the " Handling
// Costs " choices; the method uses the cost matrix.
struct TFrmDlgCostSensitiveC45 : TFrmDlgC45 {
  using TFrmDlgC45::TFrmDlgC45;
  std::string ClassName() const override { return "TFrmDlgCostSensitiveC45"; }
  void Confirm() override;

  std::string Lambda = CostC45Lambda.Dialog;
  bool Growing = CostC45Growing.DialogFlag();
  bool Pruning = CostC45Pruning.DialogFlag();
};

// "Varnel parameters" of the induction graph. Lambda is written as typed.
struct TFrmDlgVARNEL : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgVARNEL"; }
  void Confirm() override;

  std::string Lambda = VarnelLambda.Dialog;          // "Lambda : "
  int NodeSize = VarnelSize.DialogInteger();         // "Node Size :", the least size of a child
  int Sampling = TreeSampling.DialogInteger();
  int SamplingPart = VarnelSamplingPart.DialogInteger();
};

// "Fast C4.5 parameters" of the very fast C4.5; no sampling keys. Registered
// as "TFrmDlgFastC45" (class names are looked up whatever their case).
struct TfrmDlgFastC45 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TfrmDlgFastC45"; }
  void Confirm() override;

  int ConfidenceLevel = C45Confidence.DialogInteger();  // "Confidence level :", percent
  int LeafSize = C45LeafSize.DialogInteger();          // "Size of leaves :"
};

}  // namespace varnel
