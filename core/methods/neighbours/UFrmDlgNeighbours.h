// The parameter dialogs of the neighbour classifiers. Their Qt forms (ui/)
// edit them; Confirm (the OK button) erases the section and writes the method
// and its settings.
#pragma once

#include <string>

#include "core/methods/neighbours/U1nn.h"
#include "core/methods/neighbours/UCalcClassifGeoRNG.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

inline constexpr const char* SKnnDialogCaption = "k-NN parameters";
inline constexpr const char* SRngDialogCaption = "FrmDlgCompGeoRNG";

// "k-NN parameters": the number of neighbours.
struct TFrmDlg1NN : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlg1NN"; }
  // "MethodName" "Very simple k-NN", "MethodClassName" "T1NN", "Hdl" 42,
  // "k"; attributes of every kind, neither priors nor costs.
  void Confirm() override;

  // SpinkNN, "Value of k :" (1..10).
  int K = KnnNeighbours.DialogInteger();
};

// The relative neighbourhood graph's dialog: no setting.
struct TFrmDlgCompGeoRNG : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgCompGeoRNG"; }
  // "MethodName" "Relative neighbourhood graph (Gravien 1980)",
  // "MethodClassName" "TClassifGeoRNG", "Hdl" 41; continuous attributes only,
  // neither priors nor costs.
  void Confirm() override;
};

}  // namespace varnel
