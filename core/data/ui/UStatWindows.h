// The statistics views' windows: MDI children that show a result computed
// when they opened (UStatResults.h) and free it when closed.
#pragma once

#include <QChartView>
#include <QMainWindow>
#include <QScatterSeries>
#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabBar;

namespace varnel {
struct TResultStatDes;
struct TResultStatDesNominal;
struct TResultVarChi2;
struct TResultCondStatDes;
struct TResultCondHistogram;
struct TResultScatter;
}  // namespace varnel

namespace varnel::data {

class TSaveCopyGridView;

// A picture of the widget on the clipboard; in a PNG file chosen in a save
// dialog of that title (written under a temporary name, then renamed; a file
// that cannot be written is told by an error box with the system's reason).
void CopyPicture(QWidget* widget);
void SavePicture(QWidget* widget, const std::string& title);
// Writes the picture through the safe save; false when the file cannot be
// written, error (when given) then saying which file and why. The previous
// file is then left as it was.
bool WritePicture(QWidget* widget, const QString& path, std::string* error = nullptr);

// "Descriptive statistics results on continuous variables".
class TFrmresultStatDes : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmresultStatDes(std::shared_ptr<TResultStatDes> result, QWidget* parent = nullptr);
  // "Add results into analysis report".
  void AddToReport();

  TSaveCopyGridView* Table;
  QPlainTextEdit* Memo;
  QAction* AddReport;

 private:
  std::shared_ptr<TResultStatDes> Result;
};

// "Descriptive statistics results on categorical variables".
class TFrmResultStatDesNominal : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmResultStatDesNominal(std::shared_ptr<TResultStatDesNominal> result, QWidget* parent = nullptr);

  QTabBar* Tabs;
  TSaveCopyGridView* Table;
  QPlainTextEdit* Memo;

 private:
  void ShowTab(int index);
  std::shared_ptr<TResultStatDesNominal> Result;
};

// "Contingency table results".
class TFrmResultVarChi2 : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmResultVarChi2(std::shared_ptr<TResultVarChi2> result, QWidget* parent = nullptr);

  QTabBar* Tabs;
  TSaveCopyGridView* Counts;
  TSaveCopyGridView* Contributions;
  QLabel* Status;

 private:
  void ShowTab(int index);
  std::shared_ptr<TResultVarChi2> Result;
};

// "Conditional statistic descriptive result".
class TFrmCondStatDes : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmCondStatDes(std::shared_ptr<TResultCondStatDes> result, QWidget* parent = nullptr);
  // "Conditional Histogram" of the current tab.
  void ShowHistogram();

  QTabBar* Tabs;
  TSaveCopyGridView* Table;

 private:
  void ShowTab(int index);
  std::shared_ptr<TResultCondStatDes> Result;
};

// A chart window with the "&Graph" menu: copy and save the chart as a picture.
class TChartWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit TChartWindow(const char* saveTitle, QWidget* parent = nullptr);
  QChartView* View = nullptr;
  QMenu* GraphMenu;

  void CopyToClipboard() { CopyPicture(View); }
  void SaveToFile() { SavePicture(View, SaveTitle); }

 protected:
  void SetView(QChartView* view);

 private:
  std::string SaveTitle;
};

// "Conditional distribution of X given C".
class TFrmGraphCondHistogram : public TChartWindow {
  Q_OBJECT
 public:
  explicit TFrmGraphCondHistogram(std::shared_ptr<TResultCondHistogram> result, QWidget* parent = nullptr);

 private:
  std::shared_ptr<TResultCondHistogram> Result;
};

// The scatterplot's point series: circles of 1 x 1 pixel at creation.
class TPointSeriesVARNEL : public QScatterSeries {
  Q_OBJECT
 public:
  explicit TPointSeriesVARNEL(QObject* parent = nullptr);
  // One of the ten pointer styles (shape and filling).
  void SetPointerStyle(int style);
};

// "Scatterplot".
class TFrmScatterPlot : public TChartWindow {
  Q_OBJECT
 public:
  explicit TFrmScatterPlot(std::shared_ptr<TResultScatter> result, QWidget* parent = nullptr);
  // "Properties...": "Size of markers".
  void AskMarkerSize();
  void Print();
  // The "Real position : (x,y)" text for a point of the view.
  void ShowPosition(const QPointF& viewPoint);

  QLabel* Position;
  std::vector<TPointSeriesVARNEL*> Series;

 private:
  std::shared_ptr<TResultScatter> Result;
};

// Registers the windows with the Qt port.
void RegisterStatWindows();

}  // namespace varnel::data
