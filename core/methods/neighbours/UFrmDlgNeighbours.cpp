/*
 * Each Confirm starts the method's settings, then sets the mode and flags in Parameters.
 */
#include "core/methods/neighbours/UFrmDlgNeighbours.h"

#include "core/workbench/UCalcParameters.h"

namespace varnel {

void TFrmDlg1NN::Confirm() {
  // K is a public field, so it is clamped before it is written.
  StartMethodSettings(*this, KnnMethod).Integer(KnnNeighbours, KnnNeighbours.Clamp(K));
  Parameters->KindMode = 0;
  Parameters->PriorsUsable = 0;
  Parameters->CostsUsable = 0;
}

void TFrmDlgCompGeoRNG::Confirm() {
  StartMethodSettings(*this, RngMethod);
  Parameters->KindMode = 2;
  Parameters->PriorsUsable = 0;
  Parameters->CostsUsable = 0;
}

}  // namespace varnel
