// The parameter dialogs of the discriminant analyses: the choice of the
// priors (RgPriors: 0 "&User defined", 1 "&Same of all classes", 2
// "Unconditional &Class Distribtion"), and for the load-balanced threaded
// analysis the number of threads. Their Qt forms (ui/) edit them; Confirm
// (the OK button, BitBtn1Click) erases the section and writes the method.
// Every one accepts continuous attributes only, priors but not costs.
//
// The threaded variants write "Linear discriminant analysis" as the method's
// name, and the plain TLinearDA as its learner class when the datasets page
// their columns to disk (whose columns workers do not read).
#pragma once

#include <string>

#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

// "Parameters for linear Discriminant Analysis".
struct TFrmDlgLinearDA : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgLinearDA"; }
  void Confirm() override;

  int Priors = DAPriors.DialogInteger();

 protected:
  // The method's keys, then the learner class the columns allow.
  TSettingsWriter WriteMethod(const TMethodUnit& method);
};

// "LDA - Mutliple threads".
struct TFrmDlgLinearDAThreads : TFrmDlgLinearDA {
  using TFrmDlgLinearDA::TFrmDlgLinearDA;
  std::string ClassName() const override { return "TFrmDlgLinearDAThreads"; }
  void Confirm() override;
};

// "Linear Discriminant": spinThreads (1..16).
struct TFrmDlgLinearDAThreadsBis : TFrmDlgLinearDA {
  using TFrmDlgLinearDA::TFrmDlgLinearDA;
  std::string ClassName() const override { return "TFrmDlgLinearDAThreadsBis"; }
  void Confirm() override;
  // "<< Get number of cores" (Button1Click): the processor count less one,
  // within 1..16.
  static int CoresThreadCount();

  int Threads = DANbThreads.DialogInteger();
};

// "Parameters for Quadratic Discriminant Analysis".
struct TFrmDlgQuadraticDA : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgQuadraticDA"; }
  void Confirm() override;

  int Priors = DAPriors.DialogInteger();
};

// Whether new datasets page their columns to disk.
bool DatasetsPageColumns();

}  // namespace varnel
