// The program starts as an MDI main window with its caption and closes cleanly.
#include <gtest/gtest.h>

#include <QMdiArea>

#include "QtTestSupport.h"
#include "UFrmMainDrovask.h"

TEST(Drovask32Start, MainWindowIsAnMdiFrameWithItsCaption) {
  varnel::regression::TFrmMainDrovask main;
  main.show();
  EXPECT_EQ(main.windowTitle(), QString::fromUtf8("Drovask"));
  EXPECT_NE(main.findChild<QMdiArea*>(), nullptr);
  EXPECT_TRUE(main.close());
}

TEST(Drovask32Start, ProgramStartsAndClosesCleanly) {
  auto run = varnel::platform::qt::RunProgramBriefly(QStringLiteral(VARNEL_BIN_DIR "/Drovask32"), {});
  ASSERT_TRUE(run.Started);
  ASSERT_TRUE(run.Finished) << run.Output.toStdString();
  EXPECT_FALSE(run.Crashed) << run.Output.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
}
