// The Qt forms of the tree learners' parameter dialogs and the tree window.
//
// Each form edits its dialog's settings (UFrmDlgDecisionTree.h); OK copies the
// controls into the settings, and the dialog's Confirm writes the store.
// Controls carry object names (EditMerge, SpinDepth, RadioSampling, ...) so
// that tests find them.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSpinBox>

#include "UFicheParametreBaseForm.h"
#include "UFrmDecisionGraph.h"
#include "UFrmDlgDecisionTree.h"
#include "pointerform.h"

namespace varnel::methods {

class TFrmSimpleAlgoForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmSimpleAlgoForm(TFrmSimpleAlgo& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmSimpleAlgo& Request;
  QSpinBox* Depth;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

class TFrmDlgID3Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgID3Form(TFrmDlgID3& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgID3& Request;
  QLineEdit* Confidence;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

class TFrmDlgChAIDForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgChAIDForm(TFrmDlgChAID& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgChAID& Request;
  QLineEdit* Merge;
  QLineEdit* Split;
  QButtonGroup* Bonferroni;
  QSpinBox* BonferroniValue;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

class TFrmDlgImprovedChAIDForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgImprovedChAIDForm(TFrmDlgImprovedChAID& request, QWidget* parent = nullptr);
  void accept() override;

 protected:
  // The pages' layout, for the multithreaded form to add its controls.
  QVBoxLayout* ParametersPage = nullptr;

 private:
  TFrmDlgImprovedChAID& Request;
  QLineEdit* Merge;
  QLineEdit* Split;
  QSpinBox* MaxDepth;
  QSpinBox* MinSizeBS;
  QSpinBox* MinSizeAS;
  QButtonGroup* Sampling;
  QSpinBox* Size;
  QButtonGroup* Priors;
};

class TFrmDlgMultithreadChAIDForm : public TFrmDlgImprovedChAIDForm {
  Q_OBJECT
 public:
  TFrmDlgMultithreadChAIDForm(TFrmDlgMultithreadChAID& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgMultithreadChAID& Request;
  QCheckBox* PostPruning;
  QLineEdit* SigLevel;
  QSpinBox* Threads;
};

// Registers the five dialog forms and the tree windows with the Qt port.
class TFrmDlgGID3Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgGID3Form(TFrmDlgGID3& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgGID3& Request;
  QLineEdit* Confidence;
  QLineEdit* Tolerance;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

class TFrmDlgAssistant86Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgAssistant86Form(TFrmDlgAssistant86& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgAssistant86& Request;
  QLineEdit* Suitability;
  QSpinBox* ClassFrequency;
  QSpinBox* NodeWeight;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

class TFrmDlgC45Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgC45Form(TFrmDlgC45& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgC45& Request;
  QSpinBox* Confidence;
  QSpinBox* LeafSize;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

class TFrmDlgC45ImprovedForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgC45ImprovedForm(TFrmDlgC45Improved& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgC45Improved& Request;
  QSpinBox* Confidence;
  QLineEdit* Rho;
  QCheckBox* Ratio;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

// Registers the tree learners' dialog forms with the Qt port.
void RegisterTreeForms();

class TfrmDlgFastC45Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TfrmDlgFastC45Form(TfrmDlgFastC45& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TfrmDlgFastC45& Request;
  QSpinBox* Confidence;
  QSpinBox* LeafSize;
};

}  // namespace varnel::methods
