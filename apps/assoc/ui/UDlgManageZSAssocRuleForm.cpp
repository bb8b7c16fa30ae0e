/*
 * Follows a mining run in a modeless window that owns the TZSAssocWatch of the run. The watch's
 * start hook shows the window and starts a timer, each tick copies the time, rule count and state
 * from the watch into the labels, and the finish hook stops the timer and hides the window. The
 * button asks the watch to stop, and the destructor waits for a run still going.
 */
#include "apps/assoc/ui/UDlgManageZSAssocRuleForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace varnel::assoc {

TdlgZSAssoc::TdlgZSAssoc(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("dlgZSAssoc"));
  setWindowTitle(QString::fromLatin1(SZSAssocProgressCaption));
  setModal(false);
  Nombre = new QLabel(QStringLiteral("0000000"), this);
  Nombre->setObjectName(QStringLiteral("labelNombre"));
  Seconds = new QLabel(QStringLiteral("0000000"), this);
  Seconds->setObjectName(QStringLiteral("labelSeconds"));
  for (QLabel* l : {Nombre, Seconds}) {
    l->setMinimumWidth(80);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  State = new QLabel(this);
  State->setObjectName(QStringLiteral("labelState"));
  State->setMinimumWidth(360);
  Stop = new QPushButton(QStringLiteral("Stop process"), this);
  Stop->setObjectName(QStringLiteral("BitBtn1"));
  Stop->setAutoDefault(false);
  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("TimerSuivi"));
  Timer->setInterval(SZSAssocTimerInterval);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Association rules extracted : "), this), 0, 0);
  layout->addWidget(Nombre, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Current calculation time (in ms.) :"), this), 1, 0);
  layout->addWidget(Seconds, 1, 1);
  layout->addWidget(State, 2, 0, 1, 2);
  layout->addWidget(Stop, 3, 0, 1, 2, Qt::AlignHCenter);

  connect(Timer, &QTimer::timeout, this, &TdlgZSAssoc::TimerSuiviTimer);
  connect(Stop, &QPushButton::clicked, this, [this] {
    FWatch.Stop();
    // Shown at once, not at the next tick: the stop is taken.
    TimerSuiviTimer();
  });
  FWatch.OnStart = [this] {
    // The state line and the button still show how the last run ended, so both are reset before
    // the window appears again.
    State->clear();
    Stop->setEnabled(true);
    Timer->start();
    show();
    raise();
  };
  FWatch.OnFinish = [this] {
    Timer->stop();
    hide();
  };
}

// The order matters: the hooks are removed before the wait, so a run that ends during StopAndWait
// no longer reaches a dialog that is going away. The wait must come before FWatch, a member, is
// destroyed.
TdlgZSAssoc::~TdlgZSAssoc() {
  FWatch.OnStart = nullptr;
  FWatch.OnFinish = nullptr;
  FWatch.StopAndWait();
}

void TdlgZSAssoc::TimerSuiviTimer() {
  Seconds->setText(QString::number(FWatch.ElapsedMilliseconds()));
  Nombre->setText(QString::number(FWatch.RulesSoFar()));
  const std::string state = FWatch.StateText();
  // The size is adjusted on a change of text alone; doing it at each tick would undo a resize made
  // by the user.
  if (State->text() != QString::fromStdString(state)) {
    State->setText(QString::fromStdString(state));
    // A longer line takes the room it needs.
    adjustSize();
  }
  // Once the stop is taken there is nothing more to stop.
  Stop->setEnabled(state.empty());
}

}  // namespace varnel::assoc
