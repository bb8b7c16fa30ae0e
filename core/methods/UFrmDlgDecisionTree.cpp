/*
 * Saves the choices made in the tree-learning dialogs to the settings store. Each Confirm goes
 * through StartMethod, directly or by way of WriteImprovedKeys, which empties the dialog's section
 * and writes the keys that identify the method; the dialog's own keys follow. Whatever is needed
 * from the old section must therefore be read beforehand, and nothing may be written before that
 * call. RegisterTreeDialogs makes the dialogs available by name.
 */
#include "UFrmDlgDecisionTree.h"

#include <algorithm>

#include "UCalcArbreDecision.h"
#include "UCalcC45.h"
#include "UCalcChAID.h"
#include "UCalcCostSensitive.h"
#include "UCalcFTree.h"
#include "UCalcFastC45.h"
#include "UCalcGID3Assistant86.h"
#include "UCalcGrapheInductionVarnel.h"
#include "UCalcParameters.h"
#include "UNumberFormat.h"
#include "UThreadExogenous.h"

namespace varnel {

namespace {

// Tests the text only. The number is dropped, and most callers store the text as the user typed
// it.
bool Parses(const std::string& text) {
  double value = 0;
  return TryReadNumber(text, value);
}

// Erases the section and writes the method's keys and the dialog's flags.
platform::TMemIniFile& StartMethod(TFormParameters& dialog, const char* methodName, const char* className, int hdl,
                                   int priorsFlag) {
  TAlgoParameter& parameters = *dialog.Parameters;
  platform::TMemIniFile& store = parameters.Store;
  // Removes the keys of the method chosen before, which the new one might not overwrite.
  store.EraseSection(dialog.Section);
  store.WriteString(dialog.Section, KeyMethodName, methodName);
  store.WriteString(dialog.Section, KeyMethodClassName, className);
  store.WriteInteger(dialog.Section, KeyHdl, hdl);
  parameters.KindMode = 3;
  // WriteImprovedKeys is the one caller that passes 1 here; the other dialogs switch priors off.
  parameters.PriorsUsable = priorsFlag;
  // Reset for every method, so a dialog that works with costs has to set it to 1 after this
  // function returns.
  parameters.CostsUsable = 0;
  return store;
}

// Must follow StartMethod, which would otherwise erase both keys.
void WriteSampling(platform::TMemIniFile& store, const std::string& section, int sampling, int part) {
  store.WriteInteger(section, KeySampling, sampling);
  store.WriteInteger(section, KeySamplingPart, part);
}

}  // namespace

void TFrmSimpleAlgo::Confirm() {
  auto& store = StartMethod(*this, SLimitedSearchName, "TArbreDecision", 0, 0);
  store.WriteInteger(Section, "Depth", Depth);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

void TFrmDlgID3::Confirm() {
  // The default replaces the text in the dialog's field too, so the field and the store agree.
  if (!Parses(ConfidenceLevel)) ConfidenceLevel = "0.001";
  auto& store = StartMethod(*this, SID3Name, "TArbreDecisionID3", 1, 0);
  store.WriteString(Section, "p-value", ConfidenceLevel);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

void TFrmDlgChAID::Confirm() {
  // The two levels are reset as a pair: a valid merge level of 0.1 beside an unreadable split
  // level still becomes 0.05.
  if (!Parses(Merge) || !Parses(Split)) {
    Merge = "0.05";
    Split = "0.01";
  }
  auto& store = StartMethod(*this, SChAIDName, "TArbreDecisionChAID", 4, 0);
  store.WriteString(Section, "Merge", Merge);
  store.WriteString(Section, "Split", Split);
  store.WriteInteger(Section, "TypeBonferroni", TypeBonferroni);
  store.WriteInteger(Section, "ValueBonferroni", ValueBonferroni);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

// Asks only whether the texts read as numbers; no range is checked here.
bool TFrmDlgImprovedChAID::LevelsParse() { return Parses(Merge) && Parses(Split); }

void TFrmDlgImprovedChAID::ResetLevels() {
  Merge = "0.05";
  Split = "0.01";
}

// Common part of the improved and the multithreaded ChAID dialogs, which differ here in method
// name, class name and Hdl value. The levels are settled before anything is written.
void TFrmDlgImprovedChAID::WriteImprovedKeys(const char* methodName, const char* className, int hdl) {
  if (!LevelsParse()) ResetLevels();
  auto& store = StartMethod(*this, methodName, className, hdl, 1);
  store.WriteString(Section, "Merge", Merge);
  store.WriteString(Section, "Split", Split);
  // Both Bonferroni keys are fixed at 1 here, whereas TFrmDlgChAID stores the user's own choices.
  store.WriteInteger(Section, "TypeBonferroni", 1);
  store.WriteInteger(Section, "ValueBonferroni", 1);
  store.WriteInteger(Section, "MaxDepth", MaxDepth);
  store.WriteInteger(Section, "MinSizeBS", MinSizeBS);
  store.WriteInteger(Section, "MinSizeAS", MinSizeAS);
  WriteSampling(store, Section, Sampling, SamplingPart);
  // The choice the user made on the "Priors" page.
  store.WriteInteger(Section, "Priors", Priors);
}

void TFrmDlgImprovedChAID::Confirm() { WriteImprovedKeys(SImprovedChAIDName, "TArbreDecisionImprovedChAID", 8); }

// Starts from the thread count the split search uses at present, brought into 1 to 16, and sets
// its own starting depth.
TFrmDlgMultithreadChAID::TFrmDlgMultithreadChAID(std::string section)
    : TFrmDlgImprovedChAID(std::move(section)), Threads(std::clamp(SplitSearchThreadCount(), 1, 16)) {
  MaxDepth = 6;
}

// The post-pruning level has to be readable even when EnablePostPruning is off, since it is stored
// either way.
bool TFrmDlgMultithreadChAID::LevelsParse() { return TFrmDlgImprovedChAID::LevelsParse() && Parses(SigLevelPostPruning); }

// Puts all three levels back to their defaults, not just the one that could not be read.
void TFrmDlgMultithreadChAID::ResetLevels() {
  TFrmDlgImprovedChAID::ResetLevels();
  SigLevelPostPruning = "0.05";
}

void TFrmDlgMultithreadChAID::Confirm() {
  // Clamped in the field itself, so the store and the split search receive the same number.
  Threads = std::clamp(Threads, 1, 16);
  WriteImprovedKeys(SMultithreadChAIDName, "TArbreDecisionMultithreadChAID", 19);
  // These keys come after WriteImprovedKeys because that call empties the section.
  auto& store = Parameters->Store;
  store.WriteBool(Section, "EnablePostPruning", EnablePostPruning);
  store.WriteString(Section, "SigLevelPostPruning", SigLevelPostPruning);
  store.WriteInteger(Section, "Number threads", Threads);
  // Hands the count straight to the split search as well; the constructor reads it back from there
  // for the next dialog.
  SetSplitSearchThreadCount(Threads);
}

// Leaves one processor free within the limits of 1 and 16: 8 processors give 7, a single one gives
// 1, and 32 give 16.
int TFrmDlgMultithreadChAID::CoresThreadCount() {
  return std::max(1, std::min(16, ProcessorCount() - 1));
}

void TFrmDlgGID3::Confirm() {
  auto& store = StartMethod(*this, SGID3Name, "TArbreDecisionGID3", 2, 0);
  store.WriteString(Section, "p-value", ConfidenceLevel);
  store.WriteString(Section, "Tolerance", Tolerance);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

void TFrmDlgAssistant86::Confirm() {
  auto& store = StartMethod(*this, SAssistant86Name, "TArbreDecisionAssistant86", 3, 0);
  store.WriteString(Section, "Attribute suitability", AttributeSuitability);
  // The clamp applies to the stored value and not to the field: 130 is saved as 100 while
  // ClassFrequency keeps 130.
  store.WriteInteger(Section, "Class frequency", std::clamp(ClassFrequency, 0, 100));
  store.WriteInteger(Section, "Node weight", std::clamp(NodeWeight, 0, 100));
  WriteSampling(store, Section, Sampling, SamplingPart);
}

void TFrmDlgC45::Confirm() {
  auto& store = StartMethod(*this, SC45Name, "TArbreDecisionC45", 5, 0);
  // The lower bound is 1, so a level of 0 is stored as 1. The leaf size is stored as entered.
  store.WriteInteger(Section, KeyConfidenceLevel, std::clamp(ConfidenceLevel, 1, 100));
  store.WriteInteger(Section, KeyLeafSize, LeafSize);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

void TFrmDlgC45Improved::Confirm() {
  auto& store = StartMethod(*this, SC45ImprovedName, "TArbreDecisionC45Improved", 6, 0);
  store.WriteInteger(Section, KeyConfidenceLevel, std::clamp(ConfidenceLevel, 1, 100));
  store.WriteString(Section, KeyRho, Rho);
  store.WriteInteger(Section, KeyImprovedGainRatio, ImprovedGainRatio ? 1 : 0);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

// One call registers every tree dialog, including the groups with registration functions of their
// own. A dialog added to this code cannot be found by name until it is registered here or in one
// of those.
void RegisterTreeDialogs() {
  auto& dialogs = ParameterDialogClasses();
  dialogs.RegisterClass<TFrmSimpleAlgo>("TFrmSimpleAlgo");
  dialogs.RegisterClass<TFrmDlgID3>("TFrmDlgID3");
  dialogs.RegisterClass<TFrmDlgChAID>("TFrmDlgChAID");
  dialogs.RegisterClass<TFrmDlgImprovedChAID>("TFrmDlgImprovedChAID");
  dialogs.RegisterClass<TFrmDlgMultithreadChAID>("TFrmDlgMultithreadChAID");
  dialogs.RegisterClass<TFrmDlgGID3>("TFrmDlgGID3");
  dialogs.RegisterClass<TFrmDlgAssistant86>("TFrmDlgAssistant86");
  dialogs.RegisterClass<TFrmDlgC45>("TFrmDlgC45");
  dialogs.RegisterClass<TFrmDlgC45Improved>("TFrmDlgC45Improved");
  RegisterFTreeDialog();
  RegisterCostTreeDialogs();
  RegisterVarnelDialog();
  // The class is spelled with a small f but registered with a capital one; a lookup has to use the
  // registered spelling.
  dialogs.RegisterClass<TfrmDlgFastC45>("TFrmDlgFastC45");
}

void TfrmDlgFastC45::Confirm() {
  // No sampling keys follow, so after the erase the section holds none for this method.
  auto& store = StartMethod(*this, SFastC45Name, "TArbreDecisionFastC45", 11, 0);
  store.WriteInteger(Section, KeyConfidenceLevel, std::clamp(ConfidenceLevel, 1, 100));
  store.WriteInteger(Section, KeyLeafSize, LeafSize);
}

// ---------------------------------------------------------------- cost-sensitive trees

void TFrmDlgCostTree::Confirm() {
  // Done before StartMethod, so that the texts written below are readable numbers.
  if (!LevelsParse()) ResetLevels();
  auto& store = StartMethod(*this, SCostSensitiveTreeName, "TArbreDecisionCostSensitive", 9, 0);
  store.WriteString(Section, "Merge", Merge);
  store.WriteString(Section, "Split", Split);
  store.WriteInteger(Section, "TypeBonferroni", 1);
  store.WriteInteger(Section, "ValueBonferroni", 1);
  store.WriteInteger(Section, "MaxDepth", MaxDepth);
  store.WriteInteger(Section, "MinSizeBS", MinSizeBS);
  WriteSampling(store, Section, Sampling, SamplingPart);
  store.WriteInteger(Section, KeyCostActivate, CostActivate ? 1 : 0);
  // Has to come after StartMethod, which sets this flag to 0.
  Parameters->CostsUsable = 1;
}

void TFrmDlgCostSensitiveC45::Confirm() {
  auto& store = StartMethod(*this, SCostSensitiveC45Name, "TArbreCostSensitiveC45", 10, 0);
  // The level is limited to 1 to 100 as in the plain C4.5 dialog, while lambda is stored as typed.
  store.WriteInteger(Section, KeyConfidenceLevel, std::clamp(ConfidenceLevel, 1, 100));
  store.WriteInteger(Section, KeyLeafSize, LeafSize);
  store.WriteString(Section, KeyLambda, Lambda);
  WriteSampling(store, Section, Sampling, SamplingPart);
  store.WriteInteger(Section, KeyGrowing, Growing ? 1 : 0);
  store.WriteInteger(Section, KeyPruning, Pruning ? 1 : 0);
  Parameters->CostsUsable = 1;
}

void RegisterCostTreeDialogs() {
  auto& dialogs = ParameterDialogClasses();
  dialogs.RegisterClass<TFrmDlgCostTree>("TFrmDlgCostTree");
  dialogs.RegisterClass<TFrmDlgCostSensitiveC45>("TFrmDlgCostSensitiveC45");
}

// ---------------------------------------------------------- one-versus-all tree

void TFrmDlgFTreeParameters::Confirm() {
  // One unreadable text resets both values, as in the ChAID dialogs.
  if (!Parses(Alpha) || !Parses(Threshold)) {
    Alpha = "1.75";
    Threshold = "0.0001";
  }
  // The section is erased below: the positive class it may hold is read first.
  const int positive =
      PositiveClass >= 0 ? PositiveClass : Parameters->Store.ReadInteger(Section, KeyPosValue, 0);
  // The positive class is settled by now: a negative PositiveClass stood for no choice, which kept
  // the stored value, or 0 if there was none.
  auto& store = StartMethod(*this, SFTreeName, "TArbreDecisionFTree", 8, 0);
  double value = 0;
  store.WriteInteger(Section, "MaxDepth", std::clamp(MaxDepth, 0, 100));
  store.WriteInteger(Section, "MinSizeBS", MinSizeBS);
  store.WriteInteger(Section, "MinSizeAS", MinSizeAS);
  // The result needs no test, since both texts were checked or replaced at the top. The variable
  // serves twice, so each write must directly follow its own read.
  TryReadNumber(Threshold, value);
  store.WriteFloat(Section, KeyFTreeMinDifference, value);
  TryReadNumber(Alpha, value);
  store.WriteFloat(Section, KeyFTreeAlpha, value);
  // Sampling and priors are not offered for this method; fixed zeros are stored for them.
  store.WriteInteger(Section, KeySampling, 0);
  store.WriteInteger(Section, "Priors", 0);
  store.WriteInteger(Section, KeyPosValue, positive);
  // Tells the rest of the program that this learner needs one class marked as positive.
  Parameters->PositiveValueNeeded = 1;
}

void RegisterFTreeDialog() { ParameterDialogClasses().RegisterClass<TFrmDlgFTreeParameters>("TFrmDlgFTreeParameters"); }

// ------------------------------------------------------------- induction graph

void TFrmDlgVARNEL::Confirm() {
  auto& store = StartMethod(*this, SVarnelName, "TGrapheVARNEL", 7, 0);
  // Stored as typed: the constructor of TGrapheVARNEL is where a lambda that is not a number is
  // refused, with an ELearningError.
  store.WriteString(Section, KeyVarnelLambda, Lambda);
  store.WriteInteger(Section, KeyVarnelSize, NodeSize);
  WriteSampling(store, Section, Sampling, SamplingPart);
}

void RegisterVarnelDialog() { ParameterDialogClasses().RegisterClass<TFrmDlgVARNEL>("TFrmDlgVARNEL"); }

}  // namespace varnel
