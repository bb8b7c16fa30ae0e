// The parameter forms of the "&Feature selection" menu; each edits its plain
// dialog struct (core/selection/USelectionCommands.h).
#pragma once

#include <QDialog>

// Five dialogs follow one pattern: the constructor takes a parameter struct by non-const
// reference, the form keeps that reference, and accept() is overridden as the point where the
// dialog is confirmed. The structs are only forward-declared, which is enough for references, so
// code that includes this header does not pull in their definitions. RegisterSelectionForms pairs
// each form with its struct under the struct's name.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace varnel {
struct TFrmDlgWrapperPrm;
struct TFrmPrmRelief;
struct TFrmPrmPartialCorr;
struct TFrmPrmBootPartial;
struct TFrmPrmMIFS;
}  // namespace varnel

namespace varnel::selection {

// "Wrapper parameters": the estimate, the search (a page of settings each) and
// "Update attribute selection".
class TFrmDlgWrapperPrmForm : public QDialog {
  Q_OBJECT
 public:
  TFrmDlgWrapperPrmForm(TFrmDlgWrapperPrm& request, QWidget* parent = nullptr);
  // Overrides QDialog's virtual slot, so confirming the dialog lands here; cancelling goes through
  // reject(), which stays as QDialog has it.
  void accept() override;
  QButtonGroup* RGError;
  QButtonGroup* RgSearch;
  QStackedWidget* PgCtrlParameters;
  QLineEdit* EdNoiseTolerance;
  QCheckBox* ChkMajLstVar;

 private:
  // A reference, not a copy: the struct must outlive the form.
  TFrmDlgWrapperPrm& Request;
};

class TFrmPrmReliefForm : public QDialog {
  Q_OBJECT
 public:
  TFrmPrmReliefForm(TFrmPrmRelief& request, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* EdSizeSample;
  QLineEdit* EdThreshold;
  QCheckBox* ChkMajLstVar;

 private:
  TFrmPrmRelief& Request;
};

class TFrmPrmPartialCorrForm : public QDialog {
  Q_OBJECT
 public:
  TFrmPrmPartialCorrForm(TFrmPrmPartialCorr& request, QWidget* parent = nullptr);
  void accept() override;
  QComboBox* CmbCorrelation;
  QCheckBox* ChkMajLstVar;

 private:
  TFrmPrmPartialCorr& Request;
};

class TFrmPrmBootPartialForm : public QDialog {
  Q_OBJECT
 public:
  TFrmPrmBootPartialForm(TFrmPrmBootPartial& request, QWidget* parent = nullptr);
  void accept() override;
  // Spin boxes hold integers within a range, so these three need no text parsing, unlike the line
  // edits of the other forms.
  QSpinBox* SpinSample;
  QSpinBox* SpinRepetition;
  QSpinBox* SpinTolerance;
  QComboBox* CmbCorrelation;
  QCheckBox* ChkMajLstVar;

 private:
  TFrmPrmBootPartial& Request;
};

class TFrmPrmMIFSForm : public QDialog {
  Q_OBJECT
 public:
  TFrmPrmMIFSForm(TFrmPrmMIFS& request, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* EdBeta;
  QCheckBox* ChkMajLstVar;

 private:
  TFrmPrmMIFS& Request;
};

}  // namespace varnel::selection
