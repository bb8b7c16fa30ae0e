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

#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

namespace varnel::methods {

// The form holds a reference to the settings object, not a copy, so that object has to outlive the
// form, and one form serves one settings object for its whole life. The control pointers have no
// default value, so the constructor has to set them before accept can read them. The other forms
// below follow the same two rules.
class TFrmSimpleAlgoForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmSimpleAlgoForm(TFrmSimpleAlgo& request, QWidget* parent = nullptr);
  // QDialog::accept is virtual, so a signal connected to the base slot, as AddOkCancel does for
  // OK, still lands in this override.
  void accept() override;

 private:
  TFrmSimpleAlgo& Request;
  QSpinBox* Depth;
  // A button group is not a widget, just the set of radio buttons. The choice is read with
  // checkedId(), which gives -1 when no button is checked.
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
  // A line edit holds text, so this value has to be converted to a number and back, and the text
  // can be empty or malformed. A spin box, by contrast, holds an int kept within its range.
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

// Also the base of the multithreaded form and the cost-tree form, so a change to its controls or
// its accept reaches those two as well. It has no default constructor, so a derived form has to
// hand it a TFrmDlgImprovedChAID.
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

// The inherited controls are private to the base form, so this class can't read them itself; their
// values reach the settings through the base's accept.
class TFrmDlgMultithreadChAIDForm : public TFrmDlgImprovedChAIDForm {
  Q_OBJECT
 public:
  TFrmDlgMultithreadChAIDForm(TFrmDlgMultithreadChAID& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  // Hides the base's private member of the same name. The two are separate references; this one
  // has the derived type, which gives access to the extra settings without a cast.
  TFrmDlgMultithreadChAID& Request;
  QCheckBox* PostPruning;
  QLineEdit* SigLevel;
  QSpinBox* Threads;
};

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
  // Confidence is a whole number here, since a spin box holds an int; the ID3 and GID3 forms edit
  // theirs as text.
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

// "FTree parameters": the pages "Pruning parameters" and "Measure parameter".
class TFrmDlgFTreeParametersForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgFTreeParametersForm(TFrmDlgFTreeParameters& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgFTreeParameters& Request;
  QSpinBox* MaxDepth;
  QSpinBox* MinSizeBS;
  QSpinBox* MinSizeAS;
  QLineEdit* Threshold;
  QLineEdit* Alpha;
};

// ---- cost-sensitive trees ---------------------------------------------------------

// "Parameters Cost Sensitive Tree": the Improved ChAID form with its "Priors"
// page hidden and the "User defined cost matrix" check box.
class TFrmDlgCostTreeForm : public TFrmDlgImprovedChAIDForm {
  Q_OBJECT
 public:
  TFrmDlgCostTreeForm(TFrmDlgCostTree& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgCostTree& Request;
  QCheckBox* CostActivate;
};

// "Cost sensitive C4.5".
class TFrmDlgCostSensitiveC45Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgCostSensitiveC45Form(TFrmDlgCostSensitiveC45& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgCostSensitiveC45& Request;
  // A hidden spin box still keeps its value, so accept can read it like a visible one.
  QSpinBox* Confidence;  // hidden
  QSpinBox* LeafSize;
  QLineEdit* Lambda;
  QButtonGroup* Sampling;
  QSpinBox* Size;
  // Two independent check boxes, unlike the radio buttons of Sampling, so all four combinations
  // can be chosen.
  QCheckBox* Growing;
  QCheckBox* Pruning;
};

// "Varnel parameters".
class TFrmDlgVARNELForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgVARNELForm(TFrmDlgVARNEL& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgVARNEL& Request;
  QLineEdit* Lambda;
  QSpinBox* NodeSize;
  QButtonGroup* Sampling;
  QSpinBox* Size;
};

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
