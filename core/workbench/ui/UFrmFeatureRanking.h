// "frmFeatureRanking": the rankings' table and the chart of their errors,
// redrawn as the feature ranking goes; freed on close.
#pragma once

#include <QWidget>
#include <memory>

class QChartView;
class QLineSeries;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace varnel {
struct TFeatureRankingResult;
}

namespace varnel::workbench {

class TfrmFeatureRanking : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmFeatureRanking(std::shared_ptr<TFeatureRankingResult> result, QWidget* parent = nullptr);
  ~TfrmFeatureRanking() override;
  // The table and the chart from the result.
  void Refresh();
  // SpeedButton1Click: the table as text on the clipboard.
  void CopyTable();

  QTabWidget* Tabs;
  QTableWidget* stgFeatures;
  QChartView* Chart;
  QLineSeries* Series[2];
  QToolButton* SpeedButton1;

 private:
  std::shared_ptr<TFeatureRankingResult> Result;
};

void RegisterFeatureRankingWindow();

}  // namespace varnel::workbench
