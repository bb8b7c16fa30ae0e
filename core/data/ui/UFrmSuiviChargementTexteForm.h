// "Data importation...": the modeless window that follows a long read or
// write of the data grid. Its 400 ms timer reads the progress counters; its
// "Abort" button asks the running loop to stop.
#pragma once

#include <QWidget>
#include <memory>

#include "core/data/dialogs/UFrmSuiviChargementTexte.h"

class QProgressBar;
class QPushButton;
class QTimer;

namespace varnel::data {

class TFrmAbortImportTextForm : public QWidget {
  Q_OBJECT
 public:
  // Linked to the grid's progress; shown without owner.
  explicit TFrmAbortImportTextForm(std::shared_ptr<TFrmAbortImportText> progress, QWidget* parent = nullptr);
  ~TFrmAbortImportTextForm() override;

  QProgressBar* Bar() const { return FBar; }
  QPushButton* AbortButton() const { return FAbort; }
  QTimer* Timer() const { return FTimer; }

 private:
  void ShowTick();
  void Detach();
  bool Detached = false;
  std::shared_ptr<TFrmAbortImportText> FProgress;
  QProgressBar* FBar;
  QPushButton* FAbort;
  QTimer* FTimer;
};

}  // namespace varnel::data
