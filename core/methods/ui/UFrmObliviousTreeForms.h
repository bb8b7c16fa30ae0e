// The Qt side of the oblivious trees: the two parameter forms and the two
// model windows.
//
// Controls carry object names (RgPriors, chkUseDepthLimitation, SpinDepth,
// rgMeasure, LstProposition, LstVariables, Label1, StgCorr) so that tests
// find them.
#pragma once

#include <QButtonGroup>

#include "core/methods/oblivious/UFrmDlgObliviousTree.h"
#include "core/methods/oblivious/UFrmObliviousTree.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace varnel::methods {

class TFrmDlgObliviousTreeForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgObliviousTreeForm(TFrmDlgObliviousTree& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgObliviousTree& Request;
  QButtonGroup* RgPriors;
};

class TFrmDlgMVObliviousTreeForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgMVObliviousTreeForm(TFrmDlgMVObliviousTree& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgMVObliviousTree& Request;
  QButtonGroup* RgPriors;
  QCheckBox* UseDepth;
  QSpinBox* SpinDepth;
  QButtonGroup* RgMeasure;
};

class TFrmObliviousTreeForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmObliviousTreeForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  QListWidget* LstProposition;
  QLabel* Label1;
};

class TFrmMVObliviousTreeForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmMVObliviousTreeForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  QListWidget* LstVariables;
  QLabel* Label1;
  QTableWidget* StgCorr;
};

// Registers the two model windows with the Qt port.
void RegisterObliviousTreeWindows();

}  // namespace varnel::methods
