// The learning-set editor window: the data file of the command line.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTemporaryDir>

#include "ScriptedPort.h"
#include "UFrmEditor.h"
#include "UGridView.h"
#include "UListeVariable.h"

using namespace varnel;
using namespace varnel::workbench;

TEST(EditorWindow, LoadsTheDataFileGivenAfterTheProgramsName) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TCellsGrid source;
  source.PutCell(2, 3, "4.5");
  source.PutCell(0, 1, "first");

  for (const char* name : {"a.fvm", "b.FVM", "c.fvm.zvm"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    source.SaveToFile(path.toStdString());
    TFrmLSEditor editor({QStringLiteral("Varnel_Research"), path, QStringLiteral("ignored")});
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Learning set editor"));
    EXPECT_EQ(editor.Grid().GetFileName(), path.toStdString()) << name;
    EXPECT_EQ(editor.Grid().GetExampleCount(), 3) << name;
    EXPECT_EQ(editor.Grid().GetCell(0, 1), "first") << name;
    EXPECT_EQ(editor.GridView().GridModel()->index(2, 1).data().toString(), QStringLiteral("4.50")) << name;
    EXPECT_EQ(editor.StatusBar().PanelText(2), QStringLiteral("Attributes : 2")) << name;
  }
  EXPECT_TRUE(port.MessageTexts().empty());

  // No argument: the new dataset; a missing file: the new dataset and a message.
  TFrmLSEditor plain({QStringLiteral("Varnel_Research")});
  EXPECT_EQ(plain.Grid().GetFileName(), "NEW.FVM");
  TFrmLSEditor missing({QStringLiteral("Varnel_Research"), dir.filePath(QStringLiteral("none.fvm"))});
  EXPECT_EQ(missing.Grid().GetFileName(), "NEW.FVM");
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"File not found"});
  EXPECT_EQ(plain.StatusBar().PanelText(1), QStringLiteral("NEW.FVM"));
  // A path without ".FVM" in it is not a dataset to open (a block-compressed
  // file among them).
  const QString compressed = dir.filePath(QStringLiteral("d.FVZ"));
  source.SaveToFile(compressed.toStdString());
  TFrmLSEditor ignored({QStringLiteral("Varnel_Research"), compressed});
  EXPECT_EQ(ignored.Grid().GetFileName(), "NEW.FVM");
  EXPECT_EQ(port.MessageTexts().size(), 1u);
  // The grid drives the window's progress bar while it reads.
  ignored.Grid().BeginProgress();
  EXPECT_FALSE(ignored.ProgressBar().isHidden());
  ignored.Grid().EndProgress();
  EXPECT_TRUE(ignored.ProgressBar().isHidden());
}

TEST(EditorWindow, TheAssociationProgramsEditorTakesTheClipboardAtOnce) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  port.SetClipboardText("x\ty\r\n1,5\t2\r\n");
  TFrmLSEditor editor({QStringLiteral("Palvorn"), QStringLiteral("spreadsheet_speaking")}, nullptr,
                      TClipboardHandOver::Immediate);
  EXPECT_EQ(editor.Grid().GetVariableCount(), 2);
  EXPECT_EQ(editor.Grid().GetExampleCount(), 1);
  EXPECT_EQ(editor.Grid().GetCell(1, 1), "1.5");
  EXPECT_EQ(editor.Grid().GetFileName(), "NEW.FVM");
  EXPECT_EQ(port.Clipboard, "x\ty\r\n1,5\t2\r\n");  // left as it was
  EXPECT_TRUE(port.Messages.empty());
}
