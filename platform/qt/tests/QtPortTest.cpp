#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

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
}  // namespace

TEST(QtPort, DialogsAndResultWindowsAreFoundByClassName) {
  QMainWindow main;
  auto* mdi = new QMdiArea(&main);
  main.setCentralWidget(mdi);
  QtPort port;
  port.SetMainWindow(&main, mdi, nullptr);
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
