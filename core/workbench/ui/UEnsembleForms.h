// The strategy choosers, the committees' and filters' dialogs, the
// normalization dialog and the members' error-rate window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>

class QListWidget;
class QLabel;
class QPushButton;

namespace varnel {
struct TStrategyChooser;
struct TResultBagging;
}  // namespace varnel

namespace varnel::workbench {

// "Aggregation strategy" and "Choose a feature construction method".
class TStrategyChooserForm : public QDialog {
  Q_OBJECT
 public:
  TStrategyChooserForm(TStrategyChooser& request, const char* caption, QWidget* parent = nullptr);

 private:
  TStrategyChooser& Request;
  QListWidget* List;
  QLabel* Chosen;
  QPushButton* Ok;
};

// "Classifiers error rate".
class TFrmResultBagging : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmResultBagging(std::shared_ptr<TResultBagging> result, QWidget* parent = nullptr);

 private:
  std::shared_ptr<TResultBagging> Result;
};

void RegisterEnsembleForms();

}  // namespace varnel::workbench
