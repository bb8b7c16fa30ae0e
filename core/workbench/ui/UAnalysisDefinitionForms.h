// The forms that define the analysis: "Attribute selection" (the class and the
// predictive attributes, by drag and drop), "Misclassification costs",
// "Priors class distribution" and "Positive class value". Each edits its
// request struct, whose own rules decide what may be dropped and what may be
// confirmed.
#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace varnel {
struct TFrmSelectVar;
struct TFrmFixerCouts;
struct TFrmFixerPriors;
struct TFrmFixerClassePositive;
}  // namespace varnel

namespace varnel::workbench {

class TFrmSelectVarForm : public QDialog {
  Q_OBJECT
 public:
  TFrmSelectVarForm(TFrmSelectVar& request, QWidget* parent = nullptr);
  // What the drops onto " Attributes " and " Class " do: the selected items,
  // or the current item, of " Variables ".
  void DropOnAttributes();
  bool ClassDragOver() const;
  void DropOnClass();

  QListWidget* LstBoxVar;
  QLineEdit* EdClass;
  QListWidget* LstBoxAttributes;
  QRadioButton* RgType[3];
  QPushButton* BtnOk;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelection();
  TFrmSelectVar& Request;
};

class TFrmFixerCoutsForm : public QDialog {
  Q_OBJECT
 public:
  TFrmFixerCoutsForm(TFrmFixerCouts& request, QWidget* parent = nullptr);
  void accept() override;
  void reject() override;
  // K x K: row r - 1, column c - 1 holds the cost of cell (c, r).
  QTableWidget* StgCouts;

 private:
  TFrmFixerCouts& Request;
};

class TFrmFixerPriorsForm : public QDialog {
  Q_OBJECT
 public:
  TFrmFixerPriorsForm(TFrmFixerPriors& request, QWidget* parent = nullptr);
  void accept() override;
  void reject() override;
  // K x 1: row i - 1 holds the prior of category i.
  QTableWidget* StgPriors;
  QLineEdit* EdSize;

 private:
  TFrmFixerPriors& Request;
};

class TFrmFixerClassePositiveForm : public QDialog {
  Q_OBJECT
 public:
  TFrmFixerClassePositiveForm(TFrmFixerClassePositive& request, QWidget* parent = nullptr);
  void accept() override;
  QGroupBox* GbClass;
  QComboBox* CmbPositiveValue;

 private:
  TFrmFixerClassePositive& Request;
};

// Registers the four forms under their dialogs' class names.
void RegisterAnalysisDefinitionForms();

}  // namespace varnel::workbench
