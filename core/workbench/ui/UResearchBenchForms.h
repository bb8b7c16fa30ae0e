// The windows of the "Personnal tests" benches and the memory monitor.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace varnel {
struct TFrmTestTreeSize;
class TFrmTestStratCV;
class TFrmTestBoiterie;
}  // namespace varnel

namespace varnel::workbench {

class TCounter;

// "Tester les tailles d'arbres et tutti quanti": modal; "Run..." runs the
// bench with the fields as typed (a field that is not a whole number is
// refused with its box).
class TFrmTestTreeSizeForm : public QDialog {
  Q_OBJECT
 public:
  TFrmTestTreeSizeForm(TFrmTestTreeSize& request, QWidget* parent = nullptr);
  ~TFrmTestTreeSizeForm() override;
  void Run();
  QLineEdit *EdInitial, *EdMax, *EdPas, *EdTest, *EdRepetition;
  TCounter *SizeCounter, *RepetitionCounter;
  QPushButton* BtnRun;

 protected:
  void reject() override;

 private:
  void ShowCounters();
  TFrmTestTreeSize& Request;
  bool Running = false;
};

// "Test stratified cross-validation": stays on top, freed on close (not while
// a run goes on).
class TFrmTestStratCVForm : public QWidget {
  Q_OBJECT
 public:
  TFrmTestStratCVForm(std::shared_ptr<TFrmTestStratCV> bench, QWidget* parent = nullptr);
  ~TFrmTestStratCVForm() override;
  // The fields into the bench.
  void Store();
  TFrmTestStratCV& Bench() const { return *Model; }

  QTabWidget* Pages;
  QSpinBox* SpinRepetition;
  QLabel* Status;
  QSpinBox *NbStrata, *ExamplesPerStrata, *Examples2, *Dimension, *Clusters, *ClusterSize, *Examples4, *SpinFolds;
  QLineEdit *EdSigma, *EdShift, *EdShift2, *EdSd2, *EdSdGrappes, *EdSd4;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Launch(void (TFrmTestStratCV::*run)());
  std::shared_ptr<TFrmTestStratCV> Model;
};

// "Test boîterie avec validation croisée en grappes": stays on top, freed on close.
class TFrmTestBoiterieForm : public QWidget {
  Q_OBJECT
 public:
  TFrmTestBoiterieForm(std::shared_ptr<TFrmTestBoiterie> bench, QWidget* parent = nullptr);
  void Store();
  QSpinBox *SpinRepetition, *SpinFoldStd, *SpinFoldGrappe;
  QComboBox* CmbAtt;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Launch(void (TFrmTestBoiterie::*run)());
  std::shared_ptr<TFrmTestBoiterie> Model;
};

// "Evaluation mémoire": created hidden, its timer off.
class TFrmMemoryStatus : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmMemoryStatus(QWidget* parent = nullptr);
  // TimerMemoire's tick.
  void Tick();
  QTimer* TimerMemoire;
  QLineEdit* Allocated;
  QLineEdit* Free;
};

// Registers the bench windows with the Qt port.
void RegisterResearchWindows();

}  // namespace varnel::workbench
