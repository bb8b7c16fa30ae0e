/*
 * Builds the two neighbour dialogs and the two result windows. The first dialog edits k in its
 * request, while the second has nothing to edit and just offers OK and Cancel. The graph window
 * copies texts, attribute names and axis choices from its window object into widgets on each
 * ModelChanged. The note window has no child widgets: it reads its window object whenever it is
 * measured or painted, so sizeHint and paintEvent have to agree on the position of the text.
 */
#include "core/methods/ui/UFrmNeighbourForms.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/methods/ui/UFrmNaiveBayesForms.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

// ----------------------------------------------------------------------- dialogs

TFrmDlg1NNForm::TFrmDlg1NNForm(TFrmDlg1NN& request, QWidget* parent)
    : TFormParametersForm(request, parent), Request(request) {
  setWindowTitle(QString::fromUtf8(SKnnDialogCaption));
  setWhatsThis(QString::fromUtf8(SNeighbourMissingValues));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral(" Number of neighbours "), this);
  auto* row = new QHBoxLayout(box);
  row->addWidget(new QLabel(QStringLiteral("Value of k :"), box));
  SpinkNN = new QSpinBox(box);
  SpinkNN->setObjectName(QStringLiteral("SpinkNN"));
  // The range has to be set before the value. A new spin box accepts 0 to 99, so a K of 120 set
  // first would be cut to 99.
  SpinkNN->setRange(KnnNeighbours.Min, KnnNeighbours.Max);
  SpinkNN->setValue(request.K);
  SpinkNN->setToolTip(QString::fromUtf8(SNeighbourMissingValues));
  row->addWidget(SpinkNN);
  layout->addWidget(box);
  AddOkCancel(this, layout, "BtnOK");
}

void TFrmDlg1NNForm::accept() {
  Request.K = SpinkNN->value();
  TFormParametersForm::accept();
}

// Keeps no reference to the request and does not override accept, since no control has a value to
// copy back.
TFrmDlgCompGeoRNGForm::TFrmDlgCompGeoRNGForm(TFrmDlgCompGeoRNG& request, QWidget* parent)
    : TFormParametersForm(request, parent) {
  setWindowTitle(QString::fromUtf8(SRngDialogCaption));
  setWhatsThis(QString::fromUtf8(SNeighbourMissingValues));
  AddOkCancel(this, new QVBoxLayout(this), "BitBtn1");
}

// ------------------------------------------------------------------ model windows

TFrmGeometricalGraphForm::TFrmGeometricalGraphForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmGeometricalGraph"));
  setWindowTitle(QString::fromUtf8(SGeometricalGraphCaption));
  auto* layout = new QVBoxLayout(this);
  auto* panels = new QHBoxLayout;
  // Makes a sunken label owned by the form and appends it to the row, so the calls below fix the
  // order from left to right.
  auto panel = [&](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromUtf8(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    panels->addWidget(label);
    return label;
  };
  PnlEdges = panel("PnlEdges");
  PnlCut = panel("PnlCut");
  PnlRatio = panel("PnlRatio");
  layout->addLayout(panels);
  auto* axes = new QHBoxLayout;
  CmbAbcisse = new QComboBox(this);
  CmbAbcisse->setObjectName(QStringLiteral("CmbAbcisse"));
  CmbOrdonnee = new QComboBox(this);
  CmbOrdonnee->setObjectName(QStringLiteral("CmbOrdonnee"));
  axes->addWidget(CmbAbcisse);
  axes->addWidget(CmbOrdonnee);
  layout->addLayout(axes);
  auto* chart = new QChart;
  chart->setTitle(QString::fromUtf8(SGeometricalChartTitle));
  // The chart view takes ownership of the chart, so the chart needs no parent of its own.
  Chart = new QChartView(chart, this);
  Chart->setObjectName(QStringLiteral("Chart"));
  layout->addWidget(Chart, 1);
  ModelChanged();
}

void TFrmGeometricalGraphForm::ModelChanged() {
  const auto& model = WindowAs<const TFrmGeometricalGraph>();
  PnlEdges->setText(ToQ(model.EdgesText()));
  PnlCut->setText(ToQ(model.CutText()));
  PnlRatio->setText(ToQ(model.RatioText()));
  for (QComboBox* combo : {CmbAbcisse, CmbOrdonnee}) {
    // ModelChanged can run many times; without the clear, the attribute names would pile up in the
    // lists.
    combo->clear();
    for (const std::string& name : model.AttributeNames) combo->addItem(ToQ(name));
  }
  // Set after the lists are filled, because an index without an item selects nothing. Adding the
  // first name to an empty list makes it current, so the model's choice has to come afterwards.
  CmbAbcisse->setCurrentIndex(model.Abscissa);
  CmbOrdonnee->setCurrentIndex(model.Ordinate);
  update();
}

TFrmCanvasNoteForm::TFrmCanvasNoteForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmCanvasNote"));
  setWindowTitle(ToQ(Window().Caption()));
  // paintEvent draws just the text, so Qt has to fill the background first.
  setAutoFillBackground(true);
}

void TFrmCanvasNoteForm::ModelChanged() {
  // A new text can change the size hint, which updateGeometry reports to a surrounding layout;
  // update alone would repaint at the old size.
  updateGeometry();
  update();
}

// The offset is counted twice, before and after the text: with X 10 and a text 200 wide the width
// is 220; with Y 8 and a line height of 16 the height is 32. An empty note falls back to the
// base's hint.
QSize TFrmCanvasNoteForm::sizeHint() const {
  const auto& model = WindowAs<const TFrmCanvasNote>();
  if (model.Text.empty()) return TPointerform::sizeHint();
  return {2 * model.X + fontMetrics().horizontalAdvance(ToQ(model.Text)), 2 * model.Y + fontMetrics().height()};
}

void TFrmCanvasNoteForm::paintEvent(QPaintEvent*) {
  const auto& model = WindowAs<const TFrmCanvasNote>();
  if (model.Text.empty()) return;
  QPainter painter(this);
  // drawText expects the baseline, not the top of the text. Adding the ascent makes Y the top
  // edge: Y 8 with an ascent of 12 draws at 20.
  painter.drawText(model.X, model.Y + fontMetrics().ascent(), ToQ(model.Text));
}

// Each name is tied to a factory that passes its share of the window object on to the new form.
void RegisterNeighbourWindows() {
  workbench::RegisterModelWindow("TFrmGeometricalGraph",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmGeometricalGraphForm(std::move(window), parent);
                                 });
  workbench::RegisterModelWindow("TFrmCanvasNote",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmCanvasNoteForm(std::move(window), parent);
                                 });
}

}  // namespace varnel::methods
