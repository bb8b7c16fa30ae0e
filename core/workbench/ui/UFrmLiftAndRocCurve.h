// "LIFT and ROC parameters" and the curve window "LIFT and ROC Curve": the
// LIFT, ROC and scoring charts of the learning and test examples. One
// window serves every run of the command: a new run replaces its curves and
// brings it back. Closing it only minimises it; "Sto&p analysis" frees it
// with the other result windows.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace varnel {
struct TFrmPrmLiftRocCurve;
struct TLiftRocCurveResult;
struct TChartSeries;
}  // namespace varnel

namespace varnel::workbench {

class TFrmPrmLiftRocCurveForm : public QDialog {
  Q_OBJECT
 public:
  TFrmPrmLiftRocCurveForm(TFrmPrmLiftRocCurve& request, QWidget* parent = nullptr);
  void accept() override;
  QListWidget* LstValuesClass;
  QComboBox* cmbRankingAtt;
  QPushButton* btnOk;

 private:
  void LstValuesClassClick();
  TFrmPrmLiftRocCurve& Request;
};

class TFrmLiftRocCurve : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmLiftRocCurve(std::shared_ptr<TLiftRocCurveResult> result, QWidget* parent = nullptr);
  // Replaces the curves by those of a new run.
  void SetResult(std::shared_ptr<TLiftRocCurveResult> result);
  const TLiftRocCurveResult& Result() const { return *Curves; }

  // The window of the last run, while it exists.
  static QPointer<TFrmLiftRocCurve>& Current();

  // "Charts": the chart of a tab (0 LIFT, 1 ROC, 2 scoring) as a picture on
  // the clipboard, or in a PNG file.
  void CopyChart(int tab);
  void SaveChart(int tab);
  // ChartScoringClickSeries: point i of scoring series s clicked.
  void ScoringClick(int series, int i);

  QTabWidget* Tabs;
  QChartView* Views[3];
  QLabel* RocArea;
  QTableWidget* ConfusionMatrix;
  QTableWidget* TargetInformations;
  // The ten computed series: LIFT perfect training, perfect test, training,
  // test; ROC training, test; scoring positive training, positive test,
  // negative training, negative test.
  QLineSeries* Series[10];

 private:
  void Draw();
  std::shared_ptr<TLiftRocCurveResult> Curves;
};

// Registers the dialog and the window with the Qt port.
void RegisterLiftRocWindows();

}  // namespace varnel::workbench
