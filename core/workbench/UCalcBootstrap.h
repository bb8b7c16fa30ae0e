// The bootstrap estimates of the error: each replicate learns on n examples
// drawn with replacement and tests on those never drawn; the mean error is
// then corrected by the resubstitution error (.632) and, in the .632+
// variant, by the relative overfitting rate.
#pragma once

#include "core/workbench/UCalcCrossValidation.h"

namespace varnel {

class TBootstrap : public TBaseResampling {
 public:
  using TBaseResampling::TBaseResampling;
  double Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
             TObjectList& results) override;
  // Learns and tests on the whole of the examples (error e, matrix M), then
  // sets the mean record's error from the mean replicate error Err1.
  virtual void CorrectError(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                            TObjectList& results);
  // 0.368 e + 0.632 Err1.
  static double Estimate632(double err1, double e);
  // The .632+ estimate from Err1, e and the resubstitution matrix (actual in
  // rows, predicted in columns).
  static double Estimate632Plus(double err1, double e, const TTableauCroise& resubstitution);

 protected:
  // The resubstitution error and matrix.
  double Resubstitution(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                        std::unique_ptr<TTableauCroise>& matrix);
};

class TBootStrapPlus : public TBootstrap {
 public:
  using TBootstrap::TBootstrap;
  void CorrectError(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                    TObjectList& results) override;
};

}  // namespace varnel
