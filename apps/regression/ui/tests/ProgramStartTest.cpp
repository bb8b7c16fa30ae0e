// The regression program's start-up on the offscreen platform: the splash
// window and the eight forms, the main window's menu in French, its status
// bar, and the program started on a data file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "apps/regression/ui/UDrovaskStartup.h"
#include "apps/regression/ui/tests/DrovaskTestSupport.h"
#include "apps/regression/ui/UFrmEditorDrovask.h"
#include "apps/regression/ui/UFrmMainDrovask.h"
#include "core/data/ui/UGridView.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtTestSupport.h"

namespace varnel::regression {
namespace {

using test::CpuFile;

// The menu bar, one line an item, indented by depth, with "[hidden]",
// "[disabled]" and the shortcut where they apply.
void MenuLines(const QList<QAction*>& actions, const QString& indent, QStringList& lines) {
  // Depth first: an item's line comes before those of its submenu, which recurses with two more
  // spaces of indent.
  for (const QAction* a : actions) {
    QString line = indent + a->text();
    if (!a->shortcut().isEmpty()) line += QStringLiteral(" (%1)").arg(a->shortcut().toString());
    // Hidden is tested first, so an item both hidden and disabled is marked only as hidden.
    if (!a->isVisible()) line += QStringLiteral(" [hidden]");
    else if (!a->isEnabled()) line += QStringLiteral(" [disabled]");
    lines << line;
    // Submenus are walked even under a hidden or disabled item, and each child reports its own
    // state: the entries under "&Résultats [disabled]" carry no mark.
    if (a->menu()) MenuLines(a->menu()->actions(), indent + QStringLiteral("  "), lines);
  }
}

// Compared whole with what MenuLines builds, so order, indent, mnemonic ampersands and shortcuts
// all count. Separators are not skipped there: one would add a line holding only its indent.
const QStringList ExpectedMenu = {
    "&Fichier",
    "  &Nouveau",
    "  &Ouvrir...",
    "  &Importer...",
    "  &Enregistrer",
    "  Enregistrer &sous...",
    "  &Quitter",
    "&Edition",
    "  &Couper (Ctrl+X)",
    "  C&opier (Ctrl+C)",
    "  Co&ller (Ctrl+V)",
    "  &Remplacer...",
    "A&nalyse",
    "  &Regression multiple linéaire...",
    "  Regression SUR... [hidden]",
    "  R&éinitialiser",
    "  &Résultats [disabled]",
    "    &Test de Nomalité des résidus",
    "      T&est",
    "      &Droite de Henry",
    "    &Autocorrélation",
    "      T&est",
    "      Tr&aitement...",
    "    &Hétéroscédasticité",
    "      T&est...",
    "      T&raitement...",
    "    &Points Aberrants",
    "      &DFBeta et DFBetas",
    "      &Autres...",
    "    &Graphiques",
    "&Fenêtre",
    "  &Mosaïque",
    "  &Cascade",
    "&Aide",
    "  &Index",
    "  A &propos...",
};

// Constructing the startup object does all the work under test; the event loop is never entered,
// so these checks see the state just before it would run.
TEST(Drovask32Start, TheSplashShowsWhileTheEightFormsAreCreatedInTheirOrder) {
  TDrovaskStartup startup(*qApp, {QStringLiteral("Drovask32")});
  EXPECT_TRUE(startup.SplashWasShown());
  EXPECT_EQ(startup.Splash(), nullptr);  // closed and freed before the loop
  EXPECT_EQ(startup.FormClasses(), DrovaskStartupFormClasses());
  // Fatal because front() and back() on an empty list are undefined.
  ASSERT_EQ(startup.FormClasses().size(), 8u);
  EXPECT_EQ(startup.FormClasses().front(), "TFrmMainDrovask");
  EXPECT_EQ(startup.FormClasses().back(), "TFrmEditor");
  // The startup object's own port must be the one the rest of the program reaches through
  // platform::Port().
  EXPECT_EQ(&platform::Port(), &startup.Port());
  EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Drovask 2.0 pour Windows 95"));

  TFrmMainDrovask& main = startup.Main();
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Drovask"));
  // The six forms besides the main window and the editor: they exist from the start but stay
  // hidden until asked for.
  for (const char* cls : {"TFrmSearchReplace", "TAboutBox", "TFrmParametres", "TFrmTestHetero", "TFrmTraiterHetero",
                          "TFrmTraiterAuto"}) {
    ASSERT_NE(startup.Form(cls), nullptr) << cls;
    EXPECT_FALSE(startup.Form(cls)->isVisible()) << cls;
  }
  EXPECT_EQ(startup.Form("TFrmSearchReplace")->windowTitle(), QStringLiteral("Chercher / Remplacer"));

  // The data editor is the MDI area's child; the grid draws the status bar.
  const QList<QMdiSubWindow*> children = main.MdiArea()->subWindowList();
  // Fatal because the checks below index the first child.
  ASSERT_EQ(children.size(), 1);
  EXPECT_EQ(children[0]->widget(), startup.Form("TFrmEditor"));
  EXPECT_EQ(children[0]->widget()->objectName(), QStringLiteral("FrmEditor"));
  EXPECT_EQ(children[0]->widget()->windowTitle(), QStringLiteral("Editeur de données"));
  const data::TGridStatusBar& bar = *main.MainStBar();
  EXPECT_EQ(bar.PanelText(0), QStringLiteral("Edition"));
  EXPECT_EQ(bar.PanelText(1), QStringLiteral("NEW.FVM"));
  EXPECT_EQ(bar.Panel(1)->width(), 350);
  // With no file given, the editor starts on a new dataset that already counts one example.
  EXPECT_EQ(bar.PanelText(3), QStringLiteral("Examples : 1"));

  QStringList menu;
  MenuLines(main.menuBar()->actions(), QString(), menu);
  EXPECT_EQ(menu, ExpectedMenu);

  QStringList hints;
  for (const QAction* a : main.Panel2()->actions()) hints << a->toolTip();
  EXPECT_EQ(hints, (QStringList{"Nouveau fichier de données", "Charger fichier de données",
                                "Sauver données dans un fichier"}));
}

// The second argument is the data file; the status bar must show its path as given, along with the
// dimensions of the loaded grid.
TEST(Drovask32Start, TheDataFileArgumentOpensBeforeTheLoop) {
  TDrovaskStartup startup(*qApp, {QStringLiteral("Drovask32"), CpuFile});
  const data::TGridStatusBar& bar = *startup.Main().MainStBar();
  EXPECT_EQ(bar.PanelText(1), CpuFile);
  EXPECT_EQ(bar.PanelText(2), QStringLiteral("Attributes : 7"));
  EXPECT_EQ(bar.PanelText(3), QStringLiteral("Examples : 209"));
  ASSERT_NE(startup.Main().Editor(), nullptr);
  // Variables are numbered from 0, so index 6 is the last of the 7 attributes.
  EXPECT_EQ(startup.Main().Editor()->Grid().GetDataset().GetVariable(6)->Name, "class");
}

TEST(Drovask32Start, TheSpreadsheetHandsItsDatasetOverThroughTheClipboard) {
  // Set before the startup object is built, since its constructor reads the clipboard. The text is
  // tab-separated with a header row, and its decimal comma must be understood: "1,5" becomes 1.5.
  QApplication::clipboard()->setText(QStringLiteral("x\ty\r\n1,5\t2\r\n"));
  // Here the second argument is a keyword, not a path: it makes the program take its data from the
  // clipboard.
  TDrovaskStartup startup(*qApp, {QStringLiteral("Drovask32"), QStringLiteral("spreadsheet_speaking")});
  const TListeVariable& data = startup.Main().Editor()->Grid().GetDataset();
  ASSERT_EQ(data.Count(), 2);
  EXPECT_EQ(data.GetVariable(0)->Name, "x");
  // Examples are numbered from 1, unlike variables, so the single data row is example 1. Both
  // expected values are exact in binary, which makes strict equality valid.
  EXPECT_EQ(data.GetVariable(0)->GetValue(1), 1.5f);
  EXPECT_EQ(data.GetVariable(1)->GetValue(1), 2.0f);
  EXPECT_EQ(data.ExampleCount, 1);
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());  // taken, then cleared
  // Data from the clipboard has no file behind it, so the panel keeps the default name.
  EXPECT_EQ(startup.Main().MainStBar()->PanelText(1), QStringLiteral("NEW.FVM"));
}

// Runs the built executable as a separate process, covering the real entry point and shutdown that
// the in-process tests above do not reach.
TEST(Drovask32Start, ProgramStartsOnADataFileAndClosesCleanly) {
  auto run = platform::qt::RunProgramBriefly(QStringLiteral(VARNEL_BIN_DIR "/Drovask32"), {CpuFile});
  ASSERT_TRUE(run.Started);
  ASSERT_TRUE(run.Finished) << run.Output.toStdString();
  EXPECT_FALSE(run.Crashed) << run.Output.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
  EXPECT_TRUE(run.Output.contains(QStringLiteral("status: Edition\n"))) << run.Output.toStdString();
  // The closing newline pins the whole number: a count of 2090 would not match.
  EXPECT_TRUE(run.Output.contains(QStringLiteral("status: Examples : 209\n"))) << run.Output.toStdString();
}

}  // namespace
}  // namespace varnel::regression
