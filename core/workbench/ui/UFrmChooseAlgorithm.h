// "Choose an induction method": the list of plug-in learning methods.
#pragma once

#include <QDialog>

class QListWidget;

namespace varnel {
struct TFrmChooseAlgorithm;
}

namespace varnel::workbench {

class TFrmChooseAlgorithmForm : public QDialog {
  Q_OBJECT
 public:
  // Shows the request's methods with its row selected.
  explicit TFrmChooseAlgorithmForm(TFrmChooseAlgorithm& request, QWidget* parent = nullptr);
  QListWidget* LstBoxMethod() const { return List; }

  void accept() override;

 private:
  TFrmChooseAlgorithm& Request;
  QListWidget* List;
};

// Registers the form with the Qt port under "TFrmChooseAlgorithm".
void RegisterChooseAlgorithmForm();

}  // namespace varnel::workbench
