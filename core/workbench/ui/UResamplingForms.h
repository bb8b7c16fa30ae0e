// The error measurement commands' dialogs and the "Resampling result" window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QVBoxLayout;

namespace varnel {
struct TFrmCVPrm;
struct TFrmBootstrapParameter;
struct TFrmMultipleCVPrm;
struct TFrmCVStratPrm;
struct TFrmGrappedCVPrm;
struct TResamplingResult;
}  // namespace varnel

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::workbench {

// Folds, sampling method and, for the repeated variant, runs.
class TFrmCVPrmForm : public QDialog {
  Q_OBJECT
 public:
  TFrmCVPrmForm(TFrmCVPrm& request, QWidget* parent = nullptr);
  TFrmCVPrmForm(TFrmMultipleCVPrm& request, QWidget* parent = nullptr);
  void accept() override;
  QSpinBox* SpinFolds;
  QRadioButton* RbSimple;
  QRadioButton* RbStratified;
  QSpinBox* SpinRuns = nullptr;

 private:
  void Build(const char* caption, int folds, int sampling, const int* runs);
  TFrmCVPrm* Plain = nullptr;
  TFrmMultipleCVPrm* Multiple = nullptr;
};

class TFrmBootstrapParameterForm : public QDialog {
  Q_OBJECT
 public:
  TFrmBootstrapParameterForm(TFrmBootstrapParameter& request, QWidget* parent = nullptr);
  void accept() override;
  QSpinBox* SpinReplication;

 private:
  TFrmBootstrapParameter& Request;
};

// Folds and one or two stratification attributes.
class TFrmCVStratPrmForm : public QDialog {
  Q_OBJECT
 public:
  TFrmCVStratPrmForm(TFrmCVStratPrm& request, QWidget* parent = nullptr);
  TFrmCVStratPrmForm(TFrmGrappedCVPrm& request, QWidget* parent = nullptr);
  void accept() override;
  QSpinBox* SpinFolds;
  QComboBox* Attribute1;
  QComboBox* Attribute2 = nullptr;

 private:
  void Build(const char* caption, int maxFolds, int folds, const std::vector<std::string>& names, bool two);
  TFrmCVStratPrm* Stratified = nullptr;
  TFrmGrappedCVPrm* Grapped = nullptr;
};

// "Resampling result": the confusion matrices by tab.
class TFrmResamplingResult : public QWidget {
  Q_OBJECT
 public:
  TFrmResamplingResult(std::shared_ptr<TResamplingResult> result, QWidget* parent = nullptr);
  QTabBar* Tabs;
  QLabel* Status;
  data::TSaveCopyGridView* Table() const { return View; }
  void ShowTab(int tab);

 private:
  std::shared_ptr<TResamplingResult> Result;
  QGroupBox* Group;
  QVBoxLayout* GroupLayout;
  data::TSaveCopyGridView* View = nullptr;
};

// Registers the forms and the window with the Qt port.
void RegisterResamplingWindows();

}  // namespace varnel::workbench
