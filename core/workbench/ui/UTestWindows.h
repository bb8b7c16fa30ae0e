// The windows and dialogs of "&Test...", "&Classification" and "&generate
// scores": "Apply classifier on ...", the confusion matrix, "Scores
// parameters" and "Another dataset : ".
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace varnel {
struct TFrmChooseTest;
struct TFrmPrmScores;
struct TConfusionMatrixResult;
class TAnotherDataset;
}  // namespace varnel

namespace varnel::data {
class TGridView;
class TSaveCopyGridView;
}  // namespace varnel::data

namespace varnel::workbench {

class TFrmChooseTestForm : public QDialog {
  Q_OBJECT
 public:
  TFrmChooseTestForm(TFrmChooseTest& request, QWidget* parent = nullptr);
  void accept() override;
  QButtonGroup* RgGrpDataset;

 private:
  TFrmChooseTest& Request;
};

class TFrmPrmScoresForm : public QDialog {
  Q_OBJECT
 public:
  TFrmPrmScoresForm(TFrmPrmScores& request, QWidget* parent = nullptr);
  void accept() override;
  QListWidget* LstValuesClass;
  QButtonGroup* RgPrm;
  QPushButton* BtnOK;

 private:
  TFrmPrmScores& Request;
};

class TFrmConfusionMatrix : public QWidget {
  Q_OBJECT
 public:
  TFrmConfusionMatrix(std::shared_ptr<TConfusionMatrixResult> result, QWidget* parent = nullptr);
  QGroupBox* Grp;
  data::TSaveCopyGridView* SvConfusionMatrix;
  QLabel* StBar;

 private:
  std::shared_ptr<TConfusionMatrixResult> Result;
};

// The other dataset with the columns the commands added; "Save as..." writes it.
class TFrmAnotherDataset : public QWidget {
  Q_OBJECT
 public:
  TFrmAnotherDataset(std::shared_ptr<TAnotherDataset> dataset, QWidget* parent = nullptr);
  ~TFrmAnotherDataset() override;
  data::TGridView* View;
  void SaveAs();

 private:
  std::shared_ptr<TAnotherDataset> Dataset;
};

void RegisterTestWindows();

}  // namespace varnel::workbench
