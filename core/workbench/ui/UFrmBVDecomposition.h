// "Bias-Variance Decomposition" and its result window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>

class QSpinBox;

namespace varnel {
struct TfrmDlgBVDecomposition;
struct TBVDecomposeResult;
}  // namespace varnel

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::workbench {

// The pool holds at least 1 example and the iterations are at least 2 (the
// bias correction divides by iterations - 1).
class TfrmDlgBVDecompositionForm : public QDialog {
  Q_OBJECT
 public:
  TfrmDlgBVDecompositionForm(TfrmDlgBVDecomposition& request, QWidget* parent = nullptr);
  void accept() override;
  QSpinBox* spinTPoolSize;
  QSpinBox* spinIterations;

 private:
  TfrmDlgBVDecomposition& Request;
};

// "Bias-Variance Decomposition Result": the first result's table; freed on close.
class TfrmBVDecomposeResult : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmBVDecomposeResult(std::shared_ptr<TBVDecomposeResult> result, QWidget* parent = nullptr);
  data::TSaveCopyGridView* Table;

 private:
  std::shared_ptr<TBVDecomposeResult> Result;
};

void RegisterBVDecompositionWindows();

}  // namespace varnel::workbench
