/*
 * Shows the progress of a text import in a small window with an abort button. A timer calls Tick
 * on the shared progress object, and the callbacks installed on that object refresh the bar and
 * close the window. Those callbacks capture the window, so Detach has to clear them before it is
 * destroyed.
 */
#include "core/data/ui/UFrmSuiviChargementTexteForm.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::ToQ;

TFrmAbortImportTextForm::TFrmAbortImportTextForm(std::shared_ptr<TFrmAbortImportText> progress, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FProgress(std::move(progress)),
      FBar(new QProgressBar(this)),
      FAbort(new QPushButton(QString::fromUtf8(SProgressAbort), this)),
      FTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("FrmAbortImportText"));
  setWindowTitle(QString::fromUtf8(SProgressCaption));
  // Closing deletes the window, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  FAbort->setObjectName(QStringLiteral("BtnAbort"));
  FBar->setRange(0, 100);
  FBar->setValue(0);
  FBar->setTextVisible(true);
  // Replaces the default percentage text, leaving the bar blank until the first tick.
  FBar->setFormat(QString());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FBar);
  layout->addWidget(FAbort);
  resize(320, 90);

  // Only passes the wish on; the window stays until OnEnd runs.
  connect(FAbort, &QPushButton::clicked, this, [this] { FProgress->Abort(); });
  FProgress->OnTick = [this] { ShowTick(); };
  FProgress->OnEnd = [this] {
    FTimer->stop();
    Detach();
    close();
  };
  FTimer->setInterval(kProgressTimerInterval);
  connect(FTimer, &QTimer::timeout, this, [this] { FProgress->Tick(); });
  FTimer->start();
}

TFrmAbortImportTextForm::~TFrmAbortImportTextForm() { Detach(); }

void TFrmAbortImportTextForm::Detach() {
  // Once detached, a later window may have taken the counters over.
  if (Detached) return;
  // The destructor calls Detach again after OnEnd has done so, and the flag makes that second call
  // do nothing.
  Detached = true;
  FProgress->OnTick = nullptr;
  FProgress->OnEnd = nullptr;
}

void TFrmAbortImportTextForm::ShowTick() {
  // QProgressBar ignores a value outside 0 to 100 and keeps the old one.
  FBar->setValue(FProgress->Value());
  FBar->setFormat(ToQ(FProgress->Text()));
  FBar->update();
}

}  // namespace varnel::data
