// The Qt forms of the recoding level's dialogs: each edits its request struct
// (TransformDialogs.h) and is registered with the Qt port under the request's
// class name.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QGroupBox;

namespace varnel {
struct TAttributeChoice;
struct TFrmQuanti;
struct TFrmDiscretize;
struct TFrmQuali;
struct TFrmMisDataVars;
struct TFrmMisData;
struct TFrmOutliers;
struct TFrmSamples;
}  // namespace varnel

namespace varnel::data {

// "Transform continuous variable".
class TFrmQuantiForm : public QDialog {
  Q_OBJECT
 public:
  TFrmQuantiForm(TFrmQuanti& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* ChoixVar;
  QButtonGroup* ChoixVarDest;
  QButtonGroup* ChooseModif;
  QLineEdit* FormulaEdit;

 private:
  void Show();
  TFrmQuanti& Request;
};

// "Discretization options".
class TFrmDiscretizeForm : public QDialog {
  Q_OBJECT
 public:
  TFrmDiscretizeForm(TFrmDiscretize& request, QWidget* parent = nullptr);
  void accept() override;

  QButtonGroup* RGMethod;
  QGroupBox* GrpPrm;
  QLineEdit* EdPrm;
  QComboBox* ChooseVar;

 private:
  void Show();
  TFrmDiscretize& Request;
};

// "Transform discrete variables".
class TFrmQualiForm : public QDialog {
  Q_OBJECT
 public:
  TFrmQualiForm(TFrmQuali& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* ChoixVar2;
  QButtonGroup* ChooseModif2;

 private:
  TFrmQuali& Request;
};

// "Replace missing data" / "Detect outliers": attributes to treat.
class TFrmMisDataVarsForm : public QDialog {
  Q_OBJECT
 public:
  TFrmMisDataVarsForm(TFrmMisDataVars& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* LstVars;

 private:
  TFrmMisDataVars& Request;
};

// "Replace missing data with...": one attribute's page.
class TFrmMisDataForm : public QDialog {
  Q_OBJECT
 public:
  TFrmMisDataForm(TFrmMisData& request, QWidget* parent = nullptr);
  void accept() override;
  // A click into EdMean chooses "Mean", into EdOther "Other".
  bool eventFilter(QObject* watched, QEvent* event) override;

  QButtonGroup* RGQuanti;
  QLineEdit* EdMean;
  QLineEdit* EdOther;
  QButtonGroup* RGQuali;
  QLineEdit* EdMode;
  QComboBox* ChooseCode;

 private:
  void Show();
  TFrmMisData& Request;
};

// "Outliers": the flagged labels.
class TFrmOutliersForm : public QDialog {
  Q_OBJECT
 public:
  TFrmOutliersForm(TFrmOutliers& request, QWidget* parent = nullptr);
  QListWidget* ListBox1;
};

// "Create samples".
class TFrmSamplesForm : public QDialog {
  Q_OBJECT
 public:
  TFrmSamplesForm(TFrmSamples& request, QWidget* parent = nullptr);

  QButtonGroup* RGMethod;
  QSpinBox* SpinEdEch1;
  QSpinBox* SpinEdEch2;
  QSpinBox* SpinEdNb1;
  QSpinBox* SpinEdNb2;
  QSpinBox* SpinEdTaille;

 private:
  void Show();
  TFrmSamples& Request;
  bool Updating = false;
};

// Registers the seven forms with the Qt port.
void RegisterTransformForms();

}  // namespace varnel::data
