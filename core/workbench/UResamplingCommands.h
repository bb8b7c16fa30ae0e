// The "&Error measurements" commands of the main window: their parameter
// dialogs, the run, and the "Resampling result" window's contents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/data/model/UObjectList.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UFrmMainMenu.h"
#include "platform/UiPort.h"

namespace varnel {

class TLearningSetAccess;

// "Cross-validation parameters".
struct TFrmCVPrm : platform::DialogRequest {
  static constexpr const char* Caption = "Cross-validation parameters";
  std::string ClassName() const override { return "TFrmCVPrm"; }
  int32_t Folds = 10;     // 2..20
  int32_t Sampling = 0;   // 0 "Simple", 1 "Stratified"
};

// ".632 bootstrap parameter" (both bootstraps).
struct TFrmBootstrapParameter : platform::DialogRequest {
  static constexpr const char* Caption = ".632 bootstrap parameter";
  std::string ClassName() const override { return "TFrmBootstrapParameter"; }
  int32_t Replication = 20;  // 20..100
};

// "Multiple Cross-validation parameters".
struct TFrmMultipleCVPrm : platform::DialogRequest {
  static constexpr const char* Caption = "Multiple Cross-validation parameters";
  std::string ClassName() const override { return "TFrmMultipleCVPrm"; }
  int32_t Folds = 2;     // 2..20
  int32_t Sampling = 0;  // 0 "Simple", 1 "Stratified"
  int32_t Runs = 5;      // 1..20
};

// "Stratfied cross-validation parameters" and, with one attribute and up to
// 1000 folds, "Grapped Cross-validation parameters".
struct TFrmCVStratPrm : platform::DialogRequest {
  static constexpr const char* Caption = "Stratfied cross-validation parameters";
  std::string ClassName() const override { return "TFrmCVStratPrm"; }
  int32_t Folds = 10;  // 2..20
  std::vector<std::string> Attributes;  // the dataset's discrete attributes
  int32_t Attribute1 = 0, Attribute2 = 0;
};
struct TFrmGrappedCVPrm : platform::DialogRequest {
  static constexpr const char* Caption = "Grapped Cross-validation parameters";
  std::string ClassName() const override { return "TFrmGrappedCVPrm"; }
  int32_t Folds = 2;  // 2..1000
  std::vector<std::string> Attributes;
  int32_t Attribute1 = 0;
};

// What the "Resampling result" window shows: it owns the result list.
struct TResamplingResult : platform::ResultObject {
  std::string WindowClass() const override { return "TFrmResamplingResult"; }
  std::string Caption() const override { return Title; }

  std::string Title;           // e.g. "10-fold cross validation :iris.fvm"
  std::string ClassName;       // the class attribute's name
  std::vector<std::string> Labels;  // its categories, in order
  TObjectList Records;         // TResultTest: mean, standard deviation, trials

  // The group's caption: the class name between blanks.
  std::string GroupCaption() const { return " " + ClassName + " "; }
  // "Overrall avg", "Overral std", "Trial n°1", ...
  std::vector<std::string> TabCaptions() const;
  // The K x K table of tab t (from 0), with 2 decimals on the first two tabs
  // and none on the trials, the labels as row and column headers.
  std::unique_ptr<TSaveCopyGrid> Table(int32_t tab) const;
  // "Standard deviation : 0.0123" on the second tab, "Cost : 0.1234" elsewhere.
  std::string StatusText(int32_t tab) const;
};

// Runs the resampling command of a main-window item (cross-validation,
// bootstraps, repeated, stratified or clustered cross-validation) on the
// learning set; false for any other item.
bool RunResamplingCommand(TMainItem item, TLearningSetAccess& grid);

}  // namespace varnel
