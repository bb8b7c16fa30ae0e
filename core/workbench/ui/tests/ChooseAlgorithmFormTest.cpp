/*
 * Tests the induction-method dialog in two ways: built directly on a request, and opened by the
 * port from its registration. The request brings in the method names and the current row, and
 * takes back the chosen row only when the dialog is accepted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/UFrmChooseAlgorithm.h"
#include "platform/qt/QtPort.h"

using namespace varnel;

TEST(FrmChooseAlgorithm, ShowsThePluginMethodsAndReturnsTheChosenRow) {
  TFrmChooseAlgorithm request;
  request.Methods = {"Majority rule", "Nearest mean"};
  request.ItemIndex = 0;
  workbench::TFrmChooseAlgorithmForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose an induction method"));
  QListWidget* list = form.findChild<QListWidget*>(QStringLiteral("LstBoxMethod"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Nearest mean"));
  EXPECT_EQ(list->currentRow(), 0);
  list->setCurrentRow(1);
  form.reject();
  EXPECT_EQ(request.ItemIndex, 0);  // Cancel changes nothing
  // The row chosen before reject() is still current in the list, so accepting now hands back 1.
  form.accept();
  EXPECT_EQ(request.ItemIndex, 1);
}

TEST(FrmChooseAlgorithm, PortRunsTheRegisteredForm) {
  workbench::RegisterChooseAlgorithmForm();
  platform::qt::QtPort port;
  TFrmChooseAlgorithm request;
  request.Methods = {"A", "B", "C"};
  request.ItemIndex = 0;
  // RunDialog blocks until the dialog closes, so the choice is queued beforehand and runs inside
  // the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QListWidget*>(QStringLiteral("LstBoxMethod"))->setCurrentRow(2);
    dlg->accept();
  });
  EXPECT_TRUE(port.RunDialog(request));
  EXPECT_EQ(request.ItemIndex, 2);
}
