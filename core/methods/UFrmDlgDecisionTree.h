// The parameter dialogs of the tree learners: the limited search, ID3-IV,
// ChAID, Improved ChAID, the multithreaded ChAID, GID3, ASSISTANT 86, C4.5 and
// improved C4.5. Each is the dialog's
// settings with their defaults; its Qt form (ui/) edits them, and Confirm
// (the OK button) erases the section and writes the method and its keys.
#pragma once

#include <string>

#include "UFicheParametreBase.h"

namespace varnel {

// The items of the sampling choice.
enum TSamplingChoice : int { SamplingAll = 0, SamplingSimple = 1, SamplingBalanced = 2, SamplingStratified = 3 };

// "Vennick's limited search".
struct TFrmSimpleAlgo : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmSimpleAlgo"; }
  void Confirm() override;

  int Depth = 10;  // " Number of max. splits", 1..20
  int Sampling = SamplingSimple;
  int SamplingPart = 5000;  // 0..10000
};

// "ID3 parameters".
struct TFrmDlgID3 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgID3"; }
  // A confidence level that does not parse is written as "0.001".
  void Confirm() override;

  std::string ConfidenceLevel = "0.05";
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
};

// "ChAID parameters".
struct TFrmDlgChAID : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgChAID"; }
  // A merge or split level that does not parse resets both edits to "0.05"
  // and "0.01" before they are written.
  void Confirm() override;

  std::string Merge = "0.05";
  std::string Split = "0.01";
  int TypeBonferroni = 0;  // 0 "Automatic", 1 "Manual"
  int ValueBonferroni = 1;
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
};

// "Improved ChAID parameters".
struct TFrmDlgImprovedChAID : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgImprovedChAID"; }
  // Writes the method, the levels (reset as ChAID's when either does not
  // parse), "TypeBonferroni" 1 and "ValueBonferroni" 1, the sizes, the
  // sampling and the priors choice.
  void Confirm() override;

  std::string Merge = "0.05";
  std::string Split = "0.001";
  int MaxDepth = 4;  // 0..100
  int MinSizeBS = 20;
  int MinSizeAS = 10;
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
  int Priors = 0;  // 0 "no priors", 1 "use priors for display and class assignation"

 protected:
  // The keys common to Improved ChAID and the multithreaded ChAID.
  void WriteImprovedKeys(const char* methodName, const char* className, int hdl);
  // Whether the texts parse; when one does not, all are reset to their defaults.
  virtual bool LevelsParse();
  virtual void ResetLevels();
};

// "Multithreaded CHAID".
struct TFrmDlgMultithreadChAID : TFrmDlgImprovedChAID {
  // Max. depth 6 (2..100); the thread count starts at the current setting.
  explicit TFrmDlgMultithreadChAID(std::string section);
  std::string ClassName() const override { return "TFrmDlgMultithreadChAID"; }
  // Also writes the post-pruning keys and "Number threads", and makes the
  // thread count the process-wide split-search setting.
  void Confirm() override;
  // "<< Get number of cores": max(1, min(16, processors - 1)).
  static int CoresThreadCount();

  bool EnablePostPruning = true;
  std::string SigLevelPostPruning = "0.05";
  int Threads = 1;  // 1..16

 protected:
  bool LevelsParse() override;
  void ResetLevels() override;
};

// "GID3 parameters". The edits are written as typed.
struct TFrmDlgGID3 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgGID3"; }
  void Confirm() override;

  std::string ConfidenceLevel = "0.001";  // "p-value"
  std::string Tolerance = "1.2";
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
};

// "Assistant-86 parameters". The edit is written as typed.
struct TFrmDlgAssistant86 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgAssistant86"; }
  void Confirm() override;

  std::string AttributeSuitability = "3";
  int ClassFrequency = 90;  // percent, 0..100
  int NodeWeight = 5;       // percent, 0..100
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
};

// "C4.5 parameters" of C4.5.
struct TFrmDlgC45 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgC45"; }
  void Confirm() override;

  int ConfidenceLevel = 25;  // " C.L. for pessimistic pruning ", percent, 1..100
  int LeafSize = 2;          // "Size of leaves :"
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
};

// "C4.5 parameters" of improved C4.5. Rho is written as typed; no leaf size.
struct TFrmDlgC45Improved : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgC45Improved"; }
  void Confirm() override;

  int ConfidenceLevel = 25;  // "C.L. for pruning", percent, 1..100
  std::string Rho = "2";     // the "Beta" edit
  bool ImprovedGainRatio = true;
  int Sampling = SamplingAll;
  int SamplingPart = 5000;
};

// Registers the nine dialogs under their class names.
void RegisterTreeDialogs();

// "FTree parameters" of the one-versus-all F-measure tree. The positive class
// written is the learning-set grid's (PositiveClass, set by the caller), or,
// without a grid, the one the store already holds.
struct TFrmDlgFTreeParameters : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgFTreeParameters"; }
  // A weight or threshold that does not parse resets both to "1.75" and
  // "0.0001" before they are written as floats.
  void Confirm() override;

  int MaxDepth = 10;                 // "Max. depth :", 0..100
  int MinSizeBS = 20;                // "Min size of node to split :"
  int MinSizeAS = 10;                // "Min size of leaves :"
  std::string Threshold = "0.0001";  // "Threshold :"
  std::string Alpha = "1.75";        // "Weight coefficient :"
};

// Registers the one-versus-all tree's dialog.
void RegisterFTreeDialog();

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

  bool CostActivate = false;  // "User defined cost matrix"
};

// "Cost sensitive C4.5": the C4.5 dialog whose confidence spin is hidden (its
// 25 still written), with "Lambda :" (written as typed) and the " Handling
// Costs " choices; the method uses the cost matrix.
struct TFrmDlgCostSensitiveC45 : TFrmDlgC45 {
  using TFrmDlgC45::TFrmDlgC45;
  std::string ClassName() const override { return "TFrmDlgCostSensitiveC45"; }
  void Confirm() override;

  std::string Lambda = "3";
  bool Growing = false;
  bool Pruning = true;
};

// Registers the two dialogs of the cost-sensitive trees (RegisterTreeDialogs
// calls it).
void RegisterCostTreeDialogs();
// "Varnel parameters" of the induction graph. Lambda is written as typed.
struct TFrmDlgVARNEL : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgVARNEL"; }
  void Confirm() override;

  std::string Lambda = "1";  // "Lambda : "
  int NodeSize = 5;          // "Node Size :", the least size of a child
  int Sampling = SamplingAll;
  int SamplingPart = 2500;
};

// Registers the induction graph's dialog.
void RegisterVarnelDialog();

// "Fast C4.5 parameters" of the very fast C4.5; no sampling keys. Registered
// as "TFrmDlgFastC45" (class names are looked up whatever their case).
struct TfrmDlgFastC45 : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TfrmDlgFastC45"; }
  void Confirm() override;

  int ConfidenceLevel = 25;  // "Confidence level :", percent, 1..100
  int LeafSize = 2;          // "Size of leaves :"
};

}  // namespace varnel
