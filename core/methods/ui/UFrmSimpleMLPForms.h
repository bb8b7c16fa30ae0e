// The Qt side of the perceptrons: the three parameter dialogs' forms and the
// live model window (TFrmSimpleMLP and TFrmMLP_TERC share it; the second
// draws two curves).
//
// Controls carry object names (SpinIter, EdError, SpinLayer, StgNodesLayer,
// EdLR, SpinEdRatio, BitBtn1; TemoinApprentissage, Compteur, PnlError,
// BtnStop, ChartError, SvGridMC, DrawGridNN, SvGridCoef, SpeedButton1,
// SpeedButton2, Timer) so that tests find them.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "core/methods/perceptron/UFrmDlgSimpleMLP.h"
#include "core/methods/perceptron/UFrmSimpleMLP.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace varnel::data {
class TSaveCopyGridView;
}
namespace varnel::workbench {
class TALed;
class TCounter;
}  // namespace varnel::workbench

namespace varnel::methods {

// "Single-Layer Perceptron" and the common part of the "MLP parameters"
// forms: the numbers are checked on OK, and a text that is not one keeps the
// form open after its error box.
class TFrmDlgPerceptronForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgPerceptronForm(TFrmDlgPerceptron& request, const char* caption, QWidget* parent = nullptr);
  void accept() override;

  QSpinBox* SpinIter;
  QLineEdit* EdError;
  QLineEdit* EdLR;

 protected:
  // The controls' values into the request.
  virtual void Store();
  QVBoxLayout* Body;  // the controls, above the buttons

 private:
  TFrmDlgPerceptron& Request;
};

class TFrmDlgSingleLayerPerceptronForm : public TFrmDlgPerceptronForm {
  Q_OBJECT
 public:
  TFrmDlgSingleLayerPerceptronForm(TFrmDlgSingleLayerPerceptron& request, QWidget* parent = nullptr);
};

class TFrmDlgSimpleMLPForm : public TFrmDlgPerceptronForm {
  Q_OBJECT
 public:
  TFrmDlgSimpleMLPForm(TFrmDlgSimpleMLP& request, QWidget* parent = nullptr);

  QSpinBox* SpinLayer;
  QTableWidget* StgNodesLayer;

 protected:
  void Store() override;

 private:
  // SpinLayerChange: one grid row per hidden layer, the grid hidden at 0.
  void SpinLayerChange(int layers);
  TFrmDlgSimpleMLP& Request;
};

class TFrmDlgMLP_TERCForm : public TFrmDlgSimpleMLPForm {
  Q_OBJECT
 public:
  TFrmDlgMLP_TERCForm(TFrmDlgMLP_TERC& request, QWidget* parent = nullptr);

  QSpinBox* SpinEdRatio;

 protected:
  void Store() override;

 private:
  TFrmDlgMLP_TERC& Request;
};

// The network drawn on a grid of cells; a click selects the cell's unit.
class TNetworkDrawing : public QWidget {
  Q_OBJECT
 public:
  TNetworkDrawing(TFrmSimpleMLP& window, QWidget* parent);
  // The size of the whole grid at the window's cell size.
  void Relayout();
  QRect CellRect(int col, int row) const;

 signals:
  void UnitSelected();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TFrmSimpleMLP& Window;
};

class TFrmSimpleMLPForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmSimpleMLPForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;
  void Released() override;

  workbench::TALed* TemoinApprentissage;
  workbench::TCounter* Compteur;
  QLabel* PnlError;
  QPushButton* BtnStop;
  QChartView* ChartError;
  data::TSaveCopyGridView* SvGridMC;
  TNetworkDrawing* DrawGridNN;
  data::TSaveCopyGridView* SvGridCoef;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QTimer* Timer;

 private:
  TFrmSimpleMLP& Model() const { return WindowAs<TFrmSimpleMLP>(); }
  // The chart's curves from the window object's series.
  void DrawSeries();
  // The timer, the LED, the counter and the panel from the window object.
  void SyncState();
};

// Registers the model windows with the Qt port.
void RegisterPerceptronWindows();

}  // namespace varnel::methods
