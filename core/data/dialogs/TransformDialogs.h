// The fields of the recoding level's dialogs, and the rules that tie their
// controls together (kept here so that they hold whatever shows the dialog).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

// A list of attribute names of which several may be selected.
struct TAttributeChoice {
  std::vector<std::string> Names;
  std::vector<bool> Selected;  // one per name

  void Assign(std::vector<std::string> names) {
    Names = std::move(names);
    Selected.assign(Names.size(), false);
  }
  void SelectAll() { Selected.assign(Names.size(), true); }
  int32_t SelectedCount() const {
    return static_cast<int32_t>(std::count(Selected.begin(), Selected.end(), true));
  }
};

// "Transform continuous variable".
struct TFrmQuanti : platform::DialogRequest {
  enum Operation { RemoveMean, Normalize, RemoveMeanNormalize, Formula, Ranks, Discretization };
  enum Destination { ModifyVariable, CreateVariable };
  static constexpr const char* Caption = "Transform continuous variable";
  static constexpr const char* OperationCaptions[6] = {
      "Remove mean", "Normalize", "Remove mean - Normalize", "Formlula :", "Ranks", "Discretization"};
  std::string ClassName() const override { return "TFrmQuanti"; }

  TAttributeChoice ChoixVar;  // the continuous attributes
  int32_t ChoixVarDest = ModifyVariable;
  int32_t ChooseModif = RemoveMean;
  std::string FormulaText;

  bool FormulaEnabled() const { return ChooseModif == Formula; }
  // A formula always makes a new column.
  void ChooseOperation(int32_t operation) {
    ChooseModif = operation;
    if (operation == Formula) ChoixVarDest = CreateVariable;
  }
  void ChooseDestination(int32_t destination) {
    ChoixVarDest = ChooseModif == Formula ? CreateVariable : destination;
  }
};

// "Discretization options".
struct TFrmDiscretize : platform::DialogRequest {
  enum Method { Manual, EqualWidth, EqualFrequency, Supervised };
  static constexpr const char* Caption = "Discretization options";
  static constexpr const char* MethodCaptions[4] = {"Manual discretization", "Equal width intervals",
                                                    "Equal fequency intervals", "Supervised"};
  std::string ClassName() const override { return "TFrmDiscretize"; }

  int32_t RGMethod = Manual;
  std::string EdPrm = "0";
  std::vector<std::string> ClassAttributes;  // the discrete attributes
  int32_t ChooseVar = -1;                    // index in ClassAttributes

  // The caption of the parameter group for the method chosen.
  std::string ParameterCaption() const {
    if (RGMethod == Supervised) return "Class attribute";
    return RGMethod == Manual ? " Cut points " : " Number of intervals";
  }
  // Chooses a method and resets its parameter. The supervised method needs a
  // discrete attribute: without one it is refused (false) and the manual
  // method is chosen again; the caller shows "No categorical variable available".
  bool ChooseMethod(int32_t method) {
    if (method == Supervised) {
      if (ClassAttributes.empty()) {
        ChooseMethod(Manual);
        return false;
      }
      RGMethod = Supervised;
      ChooseVar = 0;
      return true;
    }
    RGMethod = method;
    EdPrm = method == Manual ? "0" : "2";
    return true;
  }
};

// "Transform discrete variables".
struct TFrmQuali : platform::DialogRequest {
  enum Operation { Decomposition, Combination };
  static constexpr const char* Caption = "Transform discrete variables";
  std::string ClassName() const override { return "TFrmQuali"; }

  TAttributeChoice ChoixVar2;  // the discrete attributes
  int32_t ChooseModif2 = Combination;
};

// "Replace missing data", also shown as "Detect outliers".
struct TFrmMisDataVars : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmMisDataVars"; }

  std::string Caption = "Replace missing data";
  std::string Label = "Replace MD for the following variables";
  TAttributeChoice LstVars;
};

// "Replace missing data with...": one attribute's page.
struct TFrmMisData : platform::DialogRequest {
  enum ContinuousChoice { Mean, Other };
  enum DiscreteChoice { Mode, ChooseValue, MissingValue };
  static constexpr const char* Caption = "Replace missing data with...";
  std::string ClassName() const override { return "TFrmMisData"; }

  std::string AttributeName;
  bool Continuous = true;
  // The radio group's caption: the name between blanks.
  std::string GroupCaption() const { return " " + AttributeName + " "; }

  int32_t RGQuanti = Mean;
  std::string EdMean;  // read-only
  std::string EdOther = "0";
  bool EdOtherEnabled() const { return RGQuanti == Other; }

  int32_t RGQuali = Mode;
  std::string EdMode;
  std::vector<std::string> Codes;  // the category codes
  int32_t ChooseCode = -1;         // index in Codes
  bool ChooseCodeEnabled() const { return RGQuali != Mode; }
};

// "Outliers": the labels of the examples flagged.
struct TFrmOutliers : platform::DialogRequest {
  static constexpr const char* Caption = "Outliers";
  std::string ClassName() const override { return "TFrmOutliers"; }
  std::vector<std::string> Labels;
};

// "Create samples". N is the number of examples.
struct TFrmSamples : platform::DialogRequest {
  enum Method { TwoSubsamples, Subsamples, Samples };
  static constexpr const char* Caption = "Create samples";
  std::string ClassName() const override { return "TFrmSamples"; }

  explicit TFrmSamples(int32_t n = 0) : N(n) {
    SpinEdNb1 = std::min<int32_t>(2, std::max<int32_t>(1, N));
    SpinEdTaille = std::max<int32_t>(1, std::min<int32_t>(N, 1));
    SpinEdNb2Max = NbMaxFor(SpinEdTaille);
    SpinEdNb2 = std::min<int32_t>(1, SpinEdNb2Max);
  }

  int32_t N = 0;
  int32_t RGMethod = TwoSubsamples;
  int32_t SpinEdEch1 = 50, SpinEdEch2 = 50;  // percentages, 0..100
  int32_t SpinEdNb1 = 2;                      // 1..N
  int32_t SpinEdNb2 = 1, SpinEdNb2Max = 1;    // 1..N div SpinEdTaille
  int32_t SpinEdTaille = 1;                   // 1..N

  // Each setter keeps its control within its bounds, couples the controls and
  // selects the method the control belongs to.
  void SetSample1(int32_t percent) {
    SpinEdEch1 = std::clamp(percent, 0, 100);
    SpinEdEch2 = 100 - SpinEdEch1;
    RGMethod = TwoSubsamples;
  }
  void SetSample2(int32_t percent) {
    SpinEdEch2 = std::clamp(percent, 0, 100);
    SpinEdEch1 = 100 - SpinEdEch2;
    RGMethod = TwoSubsamples;
  }
  void SetSubsampleCount(int32_t k) {
    SpinEdNb1 = std::clamp(k, 1, std::max<int32_t>(1, N));
    RGMethod = Subsamples;
  }
  void SetSampleCount(int32_t k) {
    SpinEdNb2 = std::clamp(k, 1, std::max<int32_t>(1, SpinEdNb2Max));
    RGMethod = Samples;
  }
  void SetSampleSize(int32_t n) {
    SpinEdTaille = std::clamp(n, 1, std::max<int32_t>(1, N));
    SpinEdNb2Max = NbMaxFor(SpinEdTaille);
    if (SpinEdNb2 > SpinEdNb2Max) SpinEdNb2 = SpinEdNb2Max;
    RGMethod = Samples;
  }

 private:
  int32_t NbMaxFor(int32_t size) const { return size > 0 ? N / size : 0; }
};

}  // namespace varnel
