// The progress windows of the attribute selections. Each shows its selection
// object (shared with the command that runs it) while it runs: the search
// lets window messages run between its steps, the window refreshes what it
// shows when told (OnChange) or on its timer, and " Stop process" sets the
// object's stop flag, which the search reads at its next test. Closing a
// window stops a search still running; the object goes with its last holder.
#pragma once

#include <QFrame>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QChartView;
class QLabel;
class QLineSeries;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScatterSeries;
class QTabBar;
class QTableWidget;

namespace varnel {
class TBaseSelectVar;
class TDataVar;
class TFSWrapper;
class TReliefF;
class TSelectingVariable;
class TPartialCorr;
class TBootstrapPartial;
}  // namespace varnel

namespace varnel::workbench {
class TALed;
class TCounter;
}  // namespace varnel::workbench

namespace varnel::selection {

// The top panel: its caption, " Stop process", the lamp (lit once the stop
// flag is set) and the counter.
class TProgressPanel : public QFrame {
  Q_OBJECT
 public:
  TProgressPanel(const QString& caption, TBaseSelectVar& selection, QWidget* parent);
  void Show(long long count);
  QLabel* Title;
  QPushButton* BtnStop;
  workbench::TALed* LedStop;
  workbench::TCounter* Iteration;

 private:
  TBaseSelectVar& Selection;
};

// What every progress window does with its object.
class TSelectionWindow : public QWidget {
  Q_OBJECT
 public:
  TSelectionWindow(std::shared_ptr<TBaseSelectVar> selection, QWidget* parent);
  ~TSelectionWindow() override;
  // What the window shows, from the object.
  virtual void Refresh() = 0;

 protected:
  // The grid's predictive attributes := the checked items of the list, in its order.
  void ApplyChecked(QListWidget& list, const std::vector<TDataVar*>& order);
  std::shared_ptr<TBaseSelectVar> Selection;
};

// "Wrapper progress...": the error of every recorded subset against its size,
// and the subsets' grid (the best in green).
class TFrmShowWrapperProgress : public TSelectionWindow {
  Q_OBJECT
 public:
  TFrmShowWrapperProgress(std::shared_ptr<TFSWrapper> wrapper, QWidget* parent = nullptr);
  void Refresh() override;
  // "&Choose this subset feature" on a grid column (solution column - 1).
  void ChooseSubset(int column);
  TProgressPanel* Panel;
  QChartView* ChartVarError;
  QScatterSeries* Points;
  QTableWidget* DrawGridSelection;

 private:
  TFSWrapper& Wrapper;
};

// The weights of the attributes, sorted, on a timer; once the search has
// ended, the check list of the attributes and "Update variables selection".
class TFrmWeightsWindow : public TSelectionWindow {
  Q_OBJECT
 public:
  struct Source {
    std::function<std::vector<int32_t>()> Order;   // candidates by decreasing value
    std::function<double(int32_t)> Value;           // a candidate's value
    std::function<bool(int32_t)> Checked;           // checked once the search has ended
  };
  TFrmWeightsWindow(std::shared_ptr<TBaseSelectVar> selection, const QString& caption, Source source,
                    QWidget* parent);
  void Refresh() override {}
  // One tick of the 500 ms timer.
  void Tick();
  TProgressPanel* Panel;
  QTableWidget* DrawPoids;
  QListWidget* LstChkVar;
  QPushButton* BtnMajLstVar;
  QTimer TimerCompteur;

 private:
  Source Data;
  std::vector<TDataVar*> Listed;
};

class TFrmCalcRelief : public TFrmWeightsWindow {
  Q_OBJECT
 public:
  TFrmCalcRelief(std::shared_ptr<TReliefF> relief, QWidget* parent = nullptr);
};

class TFrmShowBootstrapPartial : public TFrmWeightsWindow {
  Q_OBJECT
 public:
  TFrmShowBootstrapPartial(std::shared_ptr<TBootstrapPartial> bootstrap, QWidget* parent = nullptr);
};

// "PDBut attribute selection": the report, the attributes chosen and
// "Update attributes list".
class TFrmPDBut : public TSelectionWindow {
  Q_OBJECT
 public:
  TFrmPDBut(std::shared_ptr<TSelectingVariable> podbut, QWidget* parent = nullptr);
  void Refresh() override {}
  // One tick of the 100 ms timer: once the selection is done, its results.
  void Tick();
  QPlainTextEdit* Rapport;
  QListWidget* LstOkVar;
  QPushButton* BtnListe;
  QTimer Timer;

 private:
  TSelectingVariable& Podbut;
};

// "Feature selection progress...": the partial-correlation and MIFS steps.
class TFrmShowPartialCorr : public TSelectionWindow {
  Q_OBJECT
 public:
  TFrmShowPartialCorr(std::shared_ptr<TPartialCorr> selection, QWidget* parent = nullptr);
  void Refresh() override;
  // The grid shows the step of the tab.
  void ShowStep(int tab);
  TProgressPanel* Panel;
  QChartView* ChartCorrelation;
  QLineSeries* Line;
  QTabBar* TabLstVar;
  QTableWidget* GridCorrelation;
  QListWidget* ChkLstVar;
  QPushButton* BtnAttributes;

 private:
  TPartialCorr& Partial;
  bool Ranked = false;
  std::vector<TDataVar*> Ranking;
};

// Registers the forms and the windows with the Qt port.
void RegisterSelectionForms();

}  // namespace varnel::selection
