// The program starts as an MDI main window with its caption and closes cleanly.
#include <gtest/gtest.h>

#include <QMdiArea>

#include "apps/assoc/ui/UFrmPalvorn.h"
#include "platform/qt/QtTestSupport.h"

TEST(PalvornStart, MainWindowIsAnMdiFrameWithItsCaption) {
  varnel::assoc::TFrmMainForm main;
  main.show();
  EXPECT_EQ(main.windowTitle(), QString::fromUtf8("Palvorn"));
  EXPECT_NE(main.findChild<QMdiArea*>(), nullptr);
  EXPECT_TRUE(main.close());
}

TEST(PalvornStart, ProgramStartsAndClosesCleanly) {
  auto run = varnel::platform::qt::RunProgramBriefly(QStringLiteral(VARNEL_BIN_DIR "/Palvorn"), {});
  ASSERT_TRUE(run.Started);
  ASSERT_TRUE(run.Finished) << run.Output.toStdString();
  EXPECT_FALSE(run.Crashed) << run.Output.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
}
