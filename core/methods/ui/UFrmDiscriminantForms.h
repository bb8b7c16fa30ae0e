// The Qt side of the discriminant analyses: the parameter dialogs' forms and
// the two model windows.
//
// Controls carry object names (RgPriors, spinThreads, Button1, BitBtn1,
// SvGridScore, SvGridCorrelation, SvGridAverage, SvGridCorrPerClass,
// TabControl) so that tests find them.
#pragma once

#include <QButtonGroup>

#include "core/methods/discriminant/UFrmDiscriminant.h"
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

class QSpinBox;
class QVBoxLayout;
class QTabBar;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::methods {

// The priors' radio group over the dialog's Priors field; the window title
// given.
class TDiscriminantPriorsForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TDiscriminantPriorsForm(TFormParameters& request, int& priors, const char* caption, QWidget* parent);
  void accept() override;

 protected:
  // The layout above the OK and Cancel buttons.
  QVBoxLayout* Body;

 private:
  int& Priors;
  QButtonGroup* RgPriors;
};

class TFrmDlgLinearDAForm : public TDiscriminantPriorsForm {
  Q_OBJECT
 public:
  TFrmDlgLinearDAForm(TFrmDlgLinearDA& request, QWidget* parent = nullptr);
};

class TFrmDlgLinearDAThreadsForm : public TDiscriminantPriorsForm {
  Q_OBJECT
 public:
  TFrmDlgLinearDAThreadsForm(TFrmDlgLinearDAThreads& request, QWidget* parent = nullptr);
};

class TFrmDlgLinearDAThreadsBisForm : public TDiscriminantPriorsForm {
  Q_OBJECT
 public:
  TFrmDlgLinearDAThreadsBisForm(TFrmDlgLinearDAThreadsBis& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgLinearDAThreadsBis& Request;
  QSpinBox* SpinThreads;
};

class TFrmDlgQuadraticDAForm : public TDiscriminantPriorsForm {
  Q_OBJECT
 public:
  TFrmDlgQuadraticDAForm(TFrmDlgQuadraticDA& request, QWidget* parent = nullptr);
};

class TFrmLinearDAForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmLinearDAForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  data::TSaveCopyGridView* SvGridScore;
};

class TFrmQuadraticDAForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmQuadraticDAForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  data::TSaveCopyGridView* SvGridCorrelation;
  data::TSaveCopyGridView* SvGridAverage;
  data::TSaveCopyGridView* SvGridCorrPerClass;
  QTabBar* TabControl;

 protected:
  // The window opens maximised in its frame.
  void showEvent(QShowEvent* event) override;

 private:
  TFrmQuadraticDA& Model() const { return WindowAs<TFrmQuadraticDA>(); }
  // TabControlChange.
  void TabChanged(int index);
};

// Registers the two model windows with the Qt port.
void RegisterDiscriminantWindows();

}  // namespace varnel::methods
