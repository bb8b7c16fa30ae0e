// The Qt side of the neighbour classifiers: the two parameter forms, the
// relative neighbourhood graph's window and the nearest-neighbour
// classifier's note window.
//
// Controls carry object names (SpinkNN, BtnOK, PnlEdges, PnlCut, PnlRatio,
// CmbAbcisse, CmbOrdonnee, Chart) so that tests find them.
#pragma once

#include "core/methods/neighbours/UFrmCanvasNote.h"
#include "core/methods/neighbours/UFrmComputationalGraph.h"
#include "core/methods/neighbours/UFrmDlgNeighbours.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"
#include "core/workbench/ui/pointerform.h"

class QChartView;
class QComboBox;
class QLabel;
class QSpinBox;

namespace varnel::methods {

class TFrmDlg1NNForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlg1NNForm(TFrmDlg1NN& request, QWidget* parent = nullptr);
  void accept() override;

  QSpinBox* SpinkNN;

 private:
  TFrmDlg1NN& Request;
};

class TFrmDlgCompGeoRNGForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgCompGeoRNGForm(TFrmDlgCompGeoRNG& request, QWidget* parent = nullptr);
};

class TFrmGeometricalGraphForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmGeometricalGraphForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  QLabel* PnlEdges;
  QLabel* PnlCut;
  QLabel* PnlRatio;
  QComboBox* CmbAbcisse;
  QComboBox* CmbOrdonnee;
  QChartView* Chart;
};

// The plain model window with the note written on its canvas.
class TFrmCanvasNoteForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmCanvasNoteForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;
  // Room for the note where it is written, with the same margin after it.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Registers the two model windows with the Qt port.
void RegisterNeighbourWindows();

}  // namespace varnel::methods
