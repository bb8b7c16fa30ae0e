#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

#include "QtPort.h"

using namespace varnel::platform;
using namespace varnel::platform::qt;

TEST(QtPort, FiltersTranslateToQtNameFilters) {
  EXPECT_EQ(ToQtFilter("Native file|*.fvm|Text|*.txt;*.csv"),
            QStringLiteral("Native file (*.fvm);;Text (*.txt *.csv)"));
  EXPECT_EQ(ToQtFilter(""), QString());
  EXPECT_EQ(FromQ(ToQ("Fichier non trouvé")), "Fichier non trouvé");
}

namespace {
struct TDlgProbe : DialogRequest {
  int Value = 0;
  std::string ClassName() const override { return "TDlgProbe"; }
};
struct ProbeResult : ResultObject {
  std::string WindowClass() const override { return "TFrmProbe"; }
  std::string Caption() const override { return "Probe result"; }
};

// A port on a main window whose MDI area takes the result windows.
struct PortOnMainWindow {
  PortOnMainWindow() {
    Main.setCentralWidget(Mdi);
    Port.SetMainWindow(&Main, Mdi, nullptr);
  }
  QMainWindow Main;
  QMdiArea* Mdi = new QMdiArea(&Main);
  QtPort Port;
};
}  // namespace

TEST(QtPort, AnUnregisteredDialogOrWindowClassIsReported) {
  PortOnMainWindow window;
  QtPort& port = window.Port;
  // The error box that the next call shows is read and closed.
  std::vector<std::string> told;
  QObject answering;
  auto answer = [&] {
    QTimer::singleShot(0, &answering, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      told.push_back(FromQ(box->windowTitle() + QStringLiteral(": ") + box->text()));
      box->accept();
    });
  };

  struct TDlgNowhere : DialogRequest {
    std::string ClassName() const override { return "TDlgNowhere"; }
  } dlg;
  answer();
  EXPECT_FALSE(port.RunDialog(dlg));
  struct NowhereResult : ResultObject {
    std::string WindowClass() const override { return "TFrmNowhere"; }
    std::string Caption() const override { return "Nowhere"; }
  };
  answer();
  port.ShowResult(std::make_shared<NowhereResult>());
  EXPECT_EQ(told, (std::vector<std::string>{"Error: Dialog class <TDlgNowhere> not registered",
                                            "Error: Window class <TFrmNowhere> not registered"}));
  EXPECT_TRUE(window.Mdi->subWindowList().isEmpty());
}

TEST(QtPort, DialogsAndResultWindowsAreFoundByClassName) {
  PortOnMainWindow window;
  QtPort& port = window.Port;
  QMdiArea* mdi = window.Mdi;
  std::vector<std::string> report;
  port.SetReportSink([&](const std::string& l) { report.push_back(l); });

  RegisterDialog("TDlgProbe", [](QWidget*, DialogRequest& r) {
    static_cast<TDlgProbe&>(r).Value = 5;
    return true;
  });
  TDlgProbe dlg;
  EXPECT_TRUE(HasDialog("TDlgProbe"));
  EXPECT_TRUE(port.RunDialog(dlg));
  EXPECT_EQ(dlg.Value, 5);

  RegisterResultWindow("TFrmProbe", [](QWidget* parent, std::shared_ptr<ResultObject>) {
    return new QLabel(QStringLiteral("probe"), parent);
  });
  port.ShowResult(std::make_shared<ProbeResult>());
  ASSERT_EQ(mdi->subWindowList().size(), 1);
  EXPECT_EQ(mdi->subWindowList().first()->windowTitle(), QStringLiteral("Probe result"));

  port.AppendReport("a line");
  EXPECT_EQ(report, std::vector<std::string>{"a line"});
  port.SetClipboardText("x\ty\r\n");
  EXPECT_TRUE(port.HasClipboardText());
  EXPECT_EQ(port.ClipboardText(), "x\ty\r\n");
}
