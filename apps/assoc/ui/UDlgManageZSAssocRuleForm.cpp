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
  layout->addWidget(Stop, 2, 0, 1, 2, Qt::AlignHCenter);

  connect(Timer, &QTimer::timeout, this, &TdlgZSAssoc::TimerSuiviTimer);
  connect(Stop, &QPushButton::clicked, this, [this] { FWatch.Stop(); });
  FWatch.OnStart = [this] {
    Timer->start();
    show();
    raise();
  };
  FWatch.OnFinish = [this] {
    Timer->stop();
    hide();
  };
}

TdlgZSAssoc::~TdlgZSAssoc() {
  FWatch.OnStart = nullptr;
  FWatch.OnFinish = nullptr;
  FWatch.StopAndWait();
}

void TdlgZSAssoc::TimerSuiviTimer() {
  Seconds->setText(QString::number(FWatch.ElapsedMilliseconds()));
  Nombre->setText(QString::number(FWatch.RulesSoFar()));
}

}  // namespace varnel::assoc
