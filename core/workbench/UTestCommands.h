// The commands that use a learned analysis object without changing it:
// "&Test..." (confusion matrix window), "&Classification" on the same or on
// another dataset, "&generate scores" on the same or on another dataset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/CellsGrid.h"
#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/workbench/UAnalysisGrid.h"
#include "platform/UiPort.h"

namespace varnel {

class TComiteLearning;
class TLearningSetAccess;

// "Apply classifier on ...".
struct TFrmChooseTest : platform::DialogRequest {
  static constexpr const char* Caption = "Apply classifier on ...";
  std::string ClassName() const override { return "TFrmChooseTest"; }
  int32_t RgGrpDataset = 0;  // 0 "Learning set", 1 "Inactive examples of Databases"
};

// "Scores parameters".
struct TFrmPrmScores : platform::DialogRequest {
  static constexpr const char* Caption = "Scores parameters";
  std::string ClassName() const override { return "TFrmPrmScores"; }
  std::vector<std::string> LstValuesClass;  // the class attribute's labels
  int32_t Selected = -1;                    // the class value chosen
  int32_t RgPrm = 0;                        // 0 "Pure scores", 1 "Values affectation"
  bool AffectationEnabled = true;           // off: pure scores only
  bool OkEnabled() const { return Selected >= 0 && Selected < int32_t(LstValuesClass.size()); }
};

// The confusion matrix window's contents.
struct TConfusionMatrixResult : platform::ResultObject {
  std::string WindowClass() const override { return "TFrmConfusionMatrix"; }
  std::string Caption() const override { return Title; }
  std::string Title;         // "Confusion matrix : Learning set on <dataset>"
  std::string GroupCaption;  // " <class> "
  std::string StatusText;    // "Cost : 0.1234"
  std::shared_ptr<TSaveCopyGrid> Table = std::make_shared<TSaveCopyGrid>();  // K x K, 0 decimals
};

// "Another dataset : <file>": a data file that the model classifies, with
// the columns the commands add; the user sees it and may save it.
class TAnotherDataset : public platform::ResultObject {
 public:
  std::string WindowClass() const override { return "TFrmAnotherDataset"; }
  std::string Caption() const override { return Title; }

  // Asks for a native data file and reads it, then finds every predictive
  // attribute of the main grid by its exact name. False when the choice is
  // cancelled, the file does not read, or an attribute is missing ("Some
  // attributes are missing"); the window is then not shown. The file's
  // discrete attributes found take the main grid's category codes by label
  // (RemapCategoriesByLabel), so that the model reads them as it learned them.
  bool Open(const TObjectList& predictive);
  // Every example 1..m classified into a new "C_" column of the dataset.
  void Classify(TComiteLearning& analysis);

  std::string Title = "Another dataset : ";
  uint8_t Loaded = 0;
  TCellsGrid Grid;                              // the dataset, shown by the window
  std::unique_ptr<TDatasetAnalysisGrid> Analysis;  // its class and predictive attributes
};

void TestCommand(TLearningSetAccess& access);
void ClassifySameDataset(TLearningSetAccess& access);
// The window of the other dataset, or nothing.
std::shared_ptr<TAnotherDataset> ClassifyOtherDataset(TLearningSetAccess& access);
void ScoresSameDataset(TLearningSetAccess& access);
std::shared_ptr<TAnotherDataset> ScoresOtherDataset(TLearningSetAccess& access);

}  // namespace varnel
