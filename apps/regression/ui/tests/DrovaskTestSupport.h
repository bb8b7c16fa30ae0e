// What the regression program's window tests share: running an action on the
// next modal window (the dialogs run their own event loop), and a drag of
// names from the parameters dialog's variables list onto one of its targets.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <functional>
#include <memory>

#include "apps/regression/ui/FPARAMForm.h"

namespace varnel::regression::test {

// The example dataset the window tests open.
inline const QString CpuFile = QStringLiteral(VARNEL_TEST_DATA "/../examples/cpu.fvm");

// Runs act on the modal window once one is shown (polling every 10 ms); after
// 10 s without one the test fails and nothing runs.
inline void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto ticks = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, ticks, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && ++*ticks < 1000) return;
    timer->stop();
    timer->deleteLater();
    if (!modal) {
      ADD_FAILURE() << "no modal window was shown";
      return;
    }
    act(modal);
  });
  timer->start();
}

// Drags the names selected in the form's variables list (the focused one
// first made current) onto target; true when the target accepted the drag.
inline bool DragOnto(TFrmParametresForm& form, QWidget* target, const QStringList& selected,
                     const QString& focused) {
  TVariablesList& list = *form.LstBoxVar();
  list.clearSelection();
  for (int row = 0; row < list.count(); ++row)
    if (list.item(row)->text() == focused) list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
  for (int row = 0; row < list.count(); ++row)
    if (selected.contains(list.item(row)->text())) list.item(row)->setSelected(true);
  std::unique_ptr<QMimeData> mime(list.model()->mimeData(list.selectionModel()->selectedIndexes()));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// The drop targets as a drag reaches them (a list's drags go to its viewport).
inline QWidget* EndogenousTarget(TFrmParametresForm& form) { return form.EdEndo(); }
inline QWidget* ExogenousTarget(TFrmParametresForm& form) { return form.LstBoxExo()->viewport(); }

}  // namespace varnel::regression::test
