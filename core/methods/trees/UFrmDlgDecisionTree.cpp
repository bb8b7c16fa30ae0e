/*
 * Turns what was entered in the parameter dialogs of the tree learners into a stored method and
 * its keys. Where texts are tested, that comes first, with any reset; StartMethod then erases the
 * section and sets the flags, and the values go through the writer it returns. Anything needed
 * from the old section must therefore be read before StartMethod, and a flag that differs from
 * what it sets must be changed after it. The Improved ChAID family instead walks the method's list
 * of rows and lets virtual functions match each row to a field.
 */
#include "core/methods/trees/UFrmDlgDecisionTree.h"

#include "core/data/files/UNumberFormat.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/WorkerPool.h"

namespace varnel {

namespace {

// The number is dropped because most callers store the text itself; the one-versus-all dialog
// reads it again when writing.
bool Parses(const std::string& text) {
  double value = 0;
  return TryReadNumber(text, value);
}

// Erases the section, writes the method and sets the dialog's flags; the
// method's keys are then written through the writer returned.
TSettingsWriter StartMethod(TFormParameters& dialog, const TMethodUnit& method, int priorsFlag) {
  TSettingsWriter settings = StartMethodSettings(dialog, method);
  dialog.Parameters->KindMode = 3;
  dialog.Parameters->PriorsUsable = priorsFlag;
  // Cleared at each start, so that a cost-sensitive method confirmed earlier does not leave it
  // set; the two cost dialogs set it again afterwards.
  dialog.Parameters->CostsUsable = 0;
  return settings;
}

}  // namespace

void TFrmSimpleAlgo::Confirm() {
  auto settings = StartMethod(*this, LimitedSearchMethod, 0);
  settings.Integer(LimitedSearchDepth, Depth);
  settings.Integer(LimitedSearchSampling, Sampling);
  settings.Integer(LimitedSearchSamplingPart, SamplingPart);
}

void TFrmDlgID3::Confirm() {
  // The field itself is replaced, so the dialog holds the same text as the section.
  if (!Parses(ConfidenceLevel)) ConfidenceLevel = ID3PValue.Fallback;
  auto settings = StartMethod(*this, ID3Method, 0);
  settings.Text(ID3PValue, ConfidenceLevel);
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
}

void TFrmDlgChAID::Confirm() {
  // The levels are handled as a pair: with Merge "0.2" and Split "abc", the readable 0.2 is given
  // up too and both take their fallbacks.
  if (!Parses(Merge) || !Parses(Split)) {
    Merge = ChAIDMerge.Fallback;
    Split = ChAIDSplit.Fallback;
  }
  auto settings = StartMethod(*this, ChAIDMethod, 0);
  settings.Text(ChAIDMerge, Merge);
  settings.Text(ChAIDSplit, Split);
  settings.Integer(ChAIDTypeBonferroni, TypeBonferroni);
  settings.Integer(ChAIDValueBonferroni, ValueBonferroni);
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
}

bool TFrmDlgImprovedChAID::LevelsParse() { return Parses(Merge) && Parses(Split); }

void TFrmDlgImprovedChAID::ResetLevels() {
  Merge = ImprovedChAIDMerge.Fallback;
  Split = ImprovedChAIDSplit.Fallback;
}

void TFrmDlgImprovedChAID::WriteMethod(const TMethodUnit& method, int priorsFlag) {
  // Both calls are virtual, so the extra texts of a derived dialog are tested and reset before the
  // section is erased.
  if (!LevelsParse()) ResetLevels();
  auto settings = StartMethod(*this, method, priorsFlag);
  // A key is written only if the method lists its row, so a derived dialog can leave out an
  // inherited field simply because its method has no row for it.
  for (const TMethodSetting* setting : method.Settings) WriteSetting(settings, *setting);
}

void TFrmDlgImprovedChAID::WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) {
  // Rows are told apart by address, not by key, so the row in method.Settings must be the very
  // object named here; a copy would fall through to its default. Two max. depth rows lead to one
  // field because the multithreaded dialog inherits MaxDepth.
  const TMethodSetting* s = &setting;
  if (s == &ImprovedChAIDMerge)
    settings.Text(setting, Merge);
  else if (s == &ImprovedChAIDSplit)
    settings.Text(setting, Split);
  else if (s == &ImprovedChAIDMaxDepth || s == &MultithreadChAIDMaxDepth)
    settings.Integer(setting, MaxDepth);
  else if (s == &ImprovedChAIDMinSizeBS)
    settings.Integer(setting, MinSizeBS);
  else if (s == &ImprovedChAIDMinSizeAS)
    settings.Integer(setting, MinSizeAS);
  else if (s == &ImprovedChAIDSampling)
    settings.Integer(setting, Sampling);
  else if (s == &ImprovedChAIDSamplingPart)
    settings.Integer(setting, SamplingPart);
  else if (s == &ImprovedChAIDPriors)
    settings.Integer(setting, Priors);  // the choice the user made on the "Priors" page
  else
    settings.Default(setting);
}

void TFrmDlgImprovedChAID::Confirm() { WriteMethod(ImprovedChAIDMethod, 1); }

TFrmDlgMultithreadChAID::TFrmDlgMultithreadChAID(std::string section)
    : TFrmDlgImprovedChAID(std::move(section)), Threads(MultithreadChAIDThreads.Clamp(platform::RunThreadCount())) {
  // The base class has already filled MaxDepth from its own row, and an inherited member cannot be
  // set in the initializer list, so it is replaced here.
  MaxDepth = MultithreadChAIDMaxDepth.DialogInteger();
}

// One unreadable text among the three resets all three, since WriteMethod makes a single test
// followed by a single reset.
bool TFrmDlgMultithreadChAID::LevelsParse() { return TFrmDlgImprovedChAID::LevelsParse() && Parses(SigLevelPostPruning); }

void TFrmDlgMultithreadChAID::ResetLevels() {
  TFrmDlgImprovedChAID::ResetLevels();
  SigLevelPostPruning = MultithreadChAIDSigLevel.Fallback;
}

// Rows not matched here go on to the base class, which also handles the multithreaded max. depth
// row.
void TFrmDlgMultithreadChAID::WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) {
  if (&setting == &MultithreadChAIDPostPruning)
    settings.Flag(setting, EnablePostPruning);
  else if (&setting == &MultithreadChAIDSigLevel)
    settings.Text(setting, SigLevelPostPruning);
  else if (&setting == &MultithreadChAIDThreads)
    settings.Integer(setting, Threads);
  else
    TFrmDlgImprovedChAID::WriteSetting(settings, setting);
}

void TFrmDlgMultithreadChAID::Confirm() {
  // The field is clamped before anything is written, so the stored number and the process-wide
  // setting agree.
  Threads = MultithreadChAIDThreads.Clamp(Threads);
  WriteMethod(MultithreadChAIDMethod, 1);
  platform::SetRunThreadCount(Threads);
}

// Leaves one processor out of the count: 8 processors give 7, and with a single one the resulting
// 0 is raised to 1.
int TFrmDlgMultithreadChAID::CoresThreadCount() { return MultithreadChAIDThreads.Clamp(platform::ProcessorCount() - 1); }

void TFrmDlgGID3::Confirm() {
  auto settings = StartMethod(*this, GID3Method, 0);
  settings.Text(GID3PValue, ConfidenceLevel);
  settings.Text(GID3Tolerance, Tolerance);
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
}

void TFrmDlgAssistant86::Confirm() {
  auto settings = StartMethod(*this, Assistant86Method, 0);
  settings.Text(Assistant86Suitability, AttributeSuitability);
  // Clamp limits only the value written; the fields keep what was entered, unlike Threads in the
  // multithreaded dialog.
  settings.Integer(Assistant86ClassFrequency, Assistant86ClassFrequency.Clamp(ClassFrequency));
  settings.Integer(Assistant86NodeWeight, Assistant86NodeWeight.Clamp(NodeWeight));
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
}

void TFrmDlgC45::Confirm() {
  auto settings = StartMethod(*this, C45Method, 0);
  // The same row serves the improved, fast and cost-sensitive C4.5 dialogs, so a change to its
  // range or default reaches them as well.
  settings.Integer(C45Confidence, C45Confidence.Clamp(ConfidenceLevel));
  settings.Integer(C45LeafSize, LeafSize);
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
}

void TFrmDlgC45Improved::Confirm() {
  auto settings = StartMethod(*this, C45ImprovedMethod, 0);
  settings.Integer(C45Confidence, C45Confidence.Clamp(ConfidenceLevel));
  settings.Text(C45ImprovedRho, Rho);
  settings.Flag(C45ImprovedRatio, ImprovedGainRatio);
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
}

void TfrmDlgFastC45::Confirm() {
  auto settings = StartMethod(*this, FastC45Method, 0);
  settings.Integer(C45Confidence, C45Confidence.Clamp(ConfidenceLevel));
  settings.Integer(C45LeafSize, LeafSize);
}

// ---------------------------------------------------------------- cost-sensitive trees

void TFrmDlgCostTree::WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) {
  if (&setting == &CostTreeActivate)
    settings.Flag(setting, CostActivate);
  else
    TFrmDlgImprovedChAID::WriteSetting(settings, setting);
}

void TFrmDlgCostTree::Confirm() {
  WriteMethod(CostTreeMethod, 0);
  // WriteMethod runs StartMethod, which zeroes this flag, so setting it any earlier would have no
  // effect.
  Parameters->CostsUsable = 1;
}

void TFrmDlgCostSensitiveC45::Confirm() {
  // Does not go through TFrmDlgC45::Confirm, which would store C45Method instead; a key added
  // there is not picked up here.
  auto settings = StartMethod(*this, CostSensitiveC45Method, 0);
  settings.Integer(C45Confidence, C45Confidence.Clamp(ConfidenceLevel));
  settings.Integer(C45LeafSize, LeafSize);
  settings.Text(CostC45Lambda, Lambda);
  settings.Integer(TreeSampling, Sampling);
  settings.Integer(TreeSamplingPart, SamplingPart);
  settings.Flag(CostC45Growing, Growing);
  settings.Flag(CostC45Pruning, Pruning);
  Parameters->CostsUsable = 1;
}

// ---------------------------------------------------------- one-versus-all tree

void TFrmDlgFTreeParameters::Confirm() {
  if (!Parses(Alpha) || !Parses(Threshold)) {
    // Unlike the ChAID dialogs, this one resets to the opening values of the dialog, not to
    // separate fallbacks.
    Alpha = FTreeAlpha.Dialog;
    Threshold = FTreeMinDifference.Dialog;
  }
  // The section is erased below: the positive class it may hold is read first.
  const int positive =
      PositiveClass >= 0 ? PositiveClass : TSettingsReader(Parameters->Store, Section).Integer(FTreePositive);
  auto settings = StartMethod(*this, FTreeMethod, 0);
  double value = 0;
  settings.Integer(FTreeMaxDepth, FTreeMaxDepth.Clamp(MaxDepth));
  settings.Integer(FTreeMinSizeBS, MinSizeBS);
  settings.Integer(FTreeMinSizeAS, MinSizeAS);
  // The result needs no test: each text has either passed Parses or been replaced by its default
  // above.
  TryReadNumber(Threshold, value);
  settings.Float(FTreeMinDifference, value);
  TryReadNumber(Alpha, value);
  settings.Float(FTreeAlpha, value);
  // The dialog has no field for sampling or priors, so both keys get the defaults of their rows.
  settings.Default(TreeSampling);
  settings.Default(FTreePriors);
  // A PositiveClass of 0 or more wins, 0 being a valid choice; a negative one means that the value
  // read before the erase is written back.
  settings.Integer(FTreePositive, positive);
  Parameters->PositiveValueNeeded = 1;
}

// ------------------------------------------------------------- induction graph

void TFrmDlgVARNEL::Confirm() {
  auto settings = StartMethod(*this, VarnelMethod, 0);
  settings.Text(VarnelLambda, Lambda);
  settings.Integer(VarnelSize, NodeSize);
  settings.Integer(TreeSampling, Sampling);
  // The part has a row of its own here, while the sampling choice uses the common TreeSampling
  // row.
  settings.Integer(VarnelSamplingPart, SamplingPart);
}

}  // namespace varnel
