// "Valid-Croisée stratifiée": plain against stratified and clustered
// cross-validation of the current method on synthetic problems, and on the
// loaded dataset. Every generator writes a two-class problem (class 0 "non",
// 1 "oui") into the bench's own learning set, with a stratum or cluster
// attribute beside the coordinates; the report gets one tab-separated line
// per run.
//
// Pages and their generators (fields with their defaults):
//   0 "Premier test"        S strata, E examples per stratum and class: the
//                           class centres shifted around a circle by stratum.
//   1 "2nd - 04/01/01"      two strata shifting both classes by -shift, +shift.
//   2 "Grappes"             G clusters, each a random unit direction between
//                           the classes, in p dimensions, T pairs per cluster.
//   3 "Strates - 26/04/01"  four strata, class 1 in a different quadrant in each.
//   4 "Grappes Parole"      the loaded dataset, its second column as clusters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/workbench/research/UResearchTools.h"
#include "platform/UiPort.h"

namespace varnel {

class TLearningSetAccess;

class TFrmTestStratCV : public platform::ResultObject {
 public:
  static constexpr const char* WindowCaption = "Test stratified cross-validation";
  static constexpr const char* SBeginning = "work is begining";
  static constexpr const char* SFinished = "work is finished";
  static constexpr const char* SGoing = "go man...";
  enum TPage { PremierTest, Second, Grappes, Strates, GrappesParole };

  // access: the loaded learning set (page 4); may be null.
  explicit TFrmTestStratCV(TLearningSetAccess* access = nullptr) : Access(access) {}
  std::string WindowClass() const override { return "TFrmTestStratCV"; }
  std::string Caption() const override { return WindowCaption; }

  // ---- fields -------------------------------------------------------------------
  int32_t ActivePage = PremierTest;
  int32_t SpinRepetition = 100;
  // "Premier test"
  int32_t NbStrata = 6;           // "Number of stratas :"
  int32_t ExamplesPerStrata = 20;  // "Examples for one strata and class :"
  std::string EdSigma = "1";       // "Sigma :"
  std::string EdShift = "0.5";     // "Décalage centre de classes"
  // "2nd - 04/01/01"
  std::string EdShift2 = "0.2";  // "Décalage : "
  std::string EdSd2 = "0.2";     // "Ecart-type :"
  int32_t Examples2 = 20;        // "Examples per strata and class :"
  // "Grappes"
  int32_t Dimension = 3;         // "dimension p :"
  int32_t Clusters = 3;          // "Nombre de grappes g :"
  int32_t ClusterSize = 20;      // "Taille échantillon (grappe et classes ) :"
  std::string EdSdGrappes = "0.2";  // "Ecart-type :"
  // "Strates - 26/04/01"
  std::string EdSd4 = "0.2";  // "StdDev : "
  int32_t Examples4 = 5;      // "Effectifs :"
  int32_t SpinFolds = 10;     // 2..100

  std::string Status;
  bool Running = false;
  // Shown by the window after each run (may be empty).
  std::function<void()> Changed;

  // The first real field that is not a number, as its message; empty when
  // every field is sound.
  std::string FieldError() const;

  // ---- generators ---------------------------------------------------------------
  // `examples` examples of each class (0, 1) in each of the strata (from 1),
  // in stratum then class order; point(stratum, class) draws x, then y.
  template <class Point>
  void GenerateStrataPoints(int32_t strata, int32_t examples, Point&& point);
  void GeneratePremierTest(int32_t strata, int32_t examples, double sigma, double shift);
  void GenerateSecond(double shift, double sd, int32_t examples);
  void GenerateGrappes(int32_t p, int32_t clusters, int32_t size, double sd);
  void GenerateStrates(double sd, int32_t examples);
  // The active page's data with its fields (nothing for page 4).
  void GenerateActivePage();

  // ---- experiments (each refuses unsound fields with a box) -------------------------
  // "Standard cross-validation" (stratified false) and "Stratified cross-validation".
  void RunCrossValidations(bool stratified);
  void RunStandardCrossValidation() { RunCrossValidations(false); }
  void RunStratifiedCrossValidation() { RunCrossValidations(true); }
  void RunNotreExpe();           // "Notre expé"
  void RunNotreExpeGrappes();    // "Notre expérimentation grappes"
  void RunExperimentation();     // "Expérimentation" (page 4)
  void RunExecution();           // "Execution - 08/05/02" (page 5)

  TSyntheticLearningSet Data{"synthetic"};
  TLearningSetAccess* Access;

 private:
  bool Begin();
  void End();
  void Line(const std::string& text);
  // Class attribute column 1, the coordinates predictive, every example learning.
  void DefineSynthetic(int32_t coordinatesFrom);
};

// The command: a new bench window each time.
void StratifiedCVBenchCommand(TLearningSetAccess* access);

}  // namespace varnel
