// The "&Feature selection" menu of the workbench: "&Wrapper..." and the
// "&Filter" submenu, each with its parameter dialog (a plain struct; the Qt
// form in ui/ edits it) and its progress window (the selection object itself,
// shown through the port). RegisterSelectionCommands() installs the commands
// in the main window's command table at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "core/selection/UCalcBaseFeatureSelection.h"
#include "platform/UiPort.h"

namespace varnel {

class TLearningSetAccess;
class TObjectList;

// "Wrapper parameters", one instance for the whole run (WrapperDialog()).
struct TFrmDlgWrapperPrm : platform::DialogRequest {
  static constexpr const char* Caption = "Wrapper parameters";
  std::string ClassName() const override { return "TFrmDlgWrapperPrm"; }
  int32_t ErrorEstimation = 2;  // "Cross-validation", "Bootstrap", "Multiple cross-validation"
  int32_t Search = 0;           // "Forward selection", "Backward elimination", "Stepwise"
  std::string NoiseToleranceText = "0.01";
  bool UpdateSelection = false;  // "Update attribute selection"
  // OK: the tolerance text as a real, kept for the stepwise search (a text
  // that is no number keeps the previous value).
  double NoiseTolerance = 0.01;
  void Accept();
};
TFrmDlgWrapperPrm& WrapperDialog();

// "ReliefF Parameters".
struct TFrmPrmRelief : platform::DialogRequest {
  static constexpr const char* Caption = "ReliefF Parameters";
  std::string ClassName() const override { return "TFrmPrmRelief"; }
  std::string SizeSample = "100";  // "Size of sample :"
  std::string Threshold = "0.1";   // "Threshold value :"
  bool UpdateSelection = false;
  // The two texts as numbers: 100 and 0 when either is no number.
  void Values(int32_t& size, double& threshold) const;
};

// "Disqual Parameters..." of the partial-correlation selection.
struct TFrmPrmPartialCorr : platform::DialogRequest {
  static constexpr const char* Caption = "Disqual Parameters...";
  std::string ClassName() const override { return "TFrmPrmPartialCorr"; }
  int32_t Measure = 2;  // a position in CorrelationMeasureCaptions()
  bool UpdateSelection = false;
};

// "Bootstrap partial FS".
struct TFrmPrmBootPartial : platform::DialogRequest {
  static constexpr const char* Caption = "Bootstrap partial FS";
  std::string ClassName() const override { return "TFrmPrmBootPartial"; }
  int32_t SampleSize = 350;
  int32_t Repetitions = 20;
  int32_t Tolerance = 50;  // percent
  int32_t Measure = 2;     // the first three measures only
  bool UpdateSelection = false;
};

// "MIFS parameters".
struct TFrmPrmMIFS : platform::DialogRequest {
  static constexpr const char* Caption = "MIFS parameters";
  std::string ClassName() const override { return "TFrmPrmMIFS"; }
  std::string Beta = "1";
  bool UpdateSelection = false;
  // Beta as a number, 1 when the text is none.
  double BetaValue() const;
};

inline constexpr const char* SDiscreteOnly = "Discrete attributes only !!!";
inline constexpr const char* SBinaryOnly = "Binary attributes only !!!";

// The first attribute of the list that is not discrete (binary: not discrete
// with two categories), or nullptr.
TDataVar* FirstUnfitAttribute(const TAttributeList& attributes, bool binary);
// The box for an attribute that does not fit: the rule, then which attribute
// and why.
void ShowUnfitAttribute(const TDataVar& attribute, bool binary);

// The commands, on the learning set.
void WrapperCommand(TLearningSetAccess& grid);
void ReliefFCommand(TLearningSetAccess& grid);
void PodbutCommand(TLearningSetAccess& grid);
void PartialCorrelationCommand(TLearningSetAccess& grid);
void BootstrapPartialCommand(TLearningSetAccess& grid);
void MifsCommand(TLearningSetAccess& grid);

// Installs the commands for the menu items.
void RegisterSelectionCommands();

}  // namespace varnel
