// The progress dialog "Process association rules mining...": made once at
// start-up, shown modeless while a run goes on. Every 400 ms its timer shows
// the milliseconds since the start and the rules the miner has made so far
// (it only reads the miner's counter) and, once the search is over or was
// stopped, that the stop was taken and the rules are being sorted; "Stop
// process" asks the miner to stop.
// Closing it by its title bar only hides it: the run goes on and its viewer
// still opens.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/assoc/UDlgManageZSAssocRule.h"

class QLabel;
class QPushButton;
class QTimer;

namespace varnel::assoc {

class TdlgZSAssoc : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgZSAssoc(QWidget* parent = nullptr);
  // A run still going is stopped and joined first.
  ~TdlgZSAssoc() override;

  TZSAssocWatch& Watch() { return FWatch; }
  QLabel& LabelNombre() const { return *Nombre; }
  QLabel& LabelSeconds() const { return *Seconds; }
  QPushButton& StopButton() const { return *Stop; }
  // What the run does once its search no longer goes on (a stop taken, the
  // rules being sorted); empty meanwhile.
  QLabel& LabelState() const { return *State; }
  QTimer& TimerSuivi() const { return *Timer; }

  // The timer's tick.
  void TimerSuiviTimer();

 private:
  TZSAssocWatch FWatch;
  QLabel* Nombre;
  QLabel* Seconds;
  QLabel* State;
  QPushButton* Stop;
  QTimer* Timer;
};

}  // namespace varnel::assoc
