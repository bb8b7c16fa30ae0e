/*
 * Writes the chosen discriminant method and its options to the parameter store when a dialog is
 * confirmed. The linear dialogs share WriteMethod, which returns its settings writer so that the
 * load-balanced one can add its thread count.
 */
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"

#include "core/data/model/UBufferedDataVar.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/WorkerPool.h"

namespace varnel {

// The column class in force is recognised by its address, not by its contents.
bool DatasetsPageColumns() { return &GetColumnClass() == &BufferedDataVarClass; }

namespace {

void AcceptContinuousWithPriors(TAlgoParameter& parameters) {
  parameters.KindMode = 2;
  parameters.PriorsUsable = 1;
  parameters.CostsUsable = 0;
}

}  // namespace

TSettingsWriter TFrmDlgLinearDA::WriteMethod(const TMethodUnit& method) {
  TSettingsWriter settings = StartMethodSettings(*this, method);
  platform::TMemIniFile& store = Parameters->Store;
  store.WriteString(Section, KeyMethodName, LinearDAMethod.Caption);
  if (DatasetsPageColumns()) store.WriteString(Section, KeyMethodClassName, LinearDAMethod.LearnerClass);
  settings.Integer(DAPriors, Priors);
  settings.Default(DACosts);
  AcceptContinuousWithPriors(*Parameters);
  return settings;
}

void TFrmDlgLinearDA::Confirm() { WriteMethod(LinearDAMethod); }

void TFrmDlgLinearDAThreads::Confirm() { WriteMethod(LinearDAThreadsMethod); }

void TFrmDlgLinearDAThreadsBis::Confirm() {
  // The clamped number goes back into the field, so the dialog and the stored setting agree.
  Threads = DANbThreads.Clamp(Threads);
  WriteMethod(LinearDAThreadsBisMethod).Integer(DANbThreads, Threads);
}

// One processor gives 0, raised to 1; 32 processors give 31, lowered to 16.
int TFrmDlgLinearDAThreadsBis::CoresThreadCount() { return DANbThreads.Clamp(platform::ProcessorCount() - 1); }

void TFrmDlgQuadraticDA::Confirm() {
  StartMethodSettings(*this, QuadraticDAMethod).Integer(DAPriors, Priors);
  AcceptContinuousWithPriors(*Parameters);
}

}  // namespace varnel
