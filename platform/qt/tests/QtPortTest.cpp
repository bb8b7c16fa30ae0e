#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/qt/ContentSize.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/ProgramGuard.h"
#include "platform/qt/QtPort.h"
#include "platform/ScriptedPort.h"

using namespace varnel::platform;
using namespace varnel::platform::qt;

TEST(QtPort, FiltersTranslateToQtNameFilters) {
  EXPECT_EQ(ToQtFilter("Native file|*.fvm|Text|*.txt;*.csv"),
            QStringLiteral("Native file (*.fvm);;Text (*.txt *.csv)"));
  EXPECT_EQ(ToQtFilter(""), QString());
  EXPECT_EQ(FromQ(ToQ("Fichier non trouvé")), "Fichier non trouvé");
}

// A task posted from a worker thread runs in the GUI thread's event loop.
TEST(QtPort, TasksPostedFromAWorkerRunInTheEventLoop) {
  QtPort port;
  std::thread::id ranOn;
  bool ran = false;
  std::thread worker([&] {
    port.PostToGuiThread([&] {
      ranOn = std::this_thread::get_id();
      ran = true;
    });
  });
  worker.join();
  EXPECT_FALSE(ran);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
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

// The clipboard holds a text as the UTF-8 bytes a paste sends, once: each
// program that asks for them gets the same bytes, not a new conversion.
TEST(QtPort, TheClipboardHoldsTheBytesAPasteSends) {
  QtPort port;
  const std::string text = "Fichier non trouvé\tœ\r\n";
  port.SetClipboardText(text);
  EXPECT_EQ(port.ClipboardText(), text);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text.c_str()));
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasText());
  const QByteArray first = mime->data(QStringLiteral("text/plain;charset=utf-8"));
  const QByteArray again = mime->data(QStringLiteral("text/plain;charset=utf-8"));
  EXPECT_EQ(first.toStdString(), text);
  EXPECT_EQ(first.constData(), again.constData());
  port.ClearClipboard();
  EXPECT_FALSE(port.HasClipboardText());
}

namespace {

// A result window of a given size that frees itself when closed or not, and
// may ask to open maximised.
struct TChildProbe : ResultObject {
  TChildProbe(QSize size, bool freedOnClose, bool maximised = false)
      : Size(size), FreedOnClose(freedOnClose), Maximised(maximised) {}
  QSize Size;
  bool FreedOnClose, Maximised;
  std::string WindowClass() const override { return "TFrmChildProbe"; }
};

class MdiChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterResultWindow("TFrmChildProbe", [](QWidget* parent, std::shared_ptr<ResultObject> result) {
      const auto& probe = static_cast<const TChildProbe&>(*result);
      auto* window = new QLabel(QStringLiteral("probe"), parent);
      window->setAttribute(Qt::WA_DeleteOnClose, probe.FreedOnClose);
      window->resize(probe.Size);
      if (probe.Maximised) SetOpensMaximised(window);
      return window;
    });
    Main.setCentralWidget(Mdi);
    Main.resize(1000, 700);
    Main.show();
    Port.SetMainWindow(&Main, Mdi, nullptr);
  }
  QMdiSubWindow* Show(QSize size, bool freedOnClose = false, bool maximised = false) {
    Port.ShowResult(std::make_shared<TChildProbe>(size, freedOnClose, maximised));
    QApplication::processEvents();
    return Mdi->subWindowList(QMdiArea::CreationOrder).back();
  }
  QRect Area() const { return Mdi->viewport()->rect(); }

  QMainWindow Main;
  QMdiArea* Mdi = new QMdiArea;
  QtPort Port;
};

}  // namespace

TEST_F(MdiChildren, CloseMinimisesAChildUnlessItsWindowFreesItself) {
  for (bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "frees itself" : "no close handler");
    QPointer<QMdiSubWindow> child = Show(QSize(200, 100), freed);
    QPointer<QWidget> window = child->widget();
    child->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (freed) {
      EXPECT_TRUE(child.isNull());
      EXPECT_TRUE(window.isNull());
    } else {
      ASSERT_FALSE(child.isNull());
      EXPECT_TRUE(child->isMinimized());
      EXPECT_EQ(child->widget(), window.data());
      EXPECT_TRUE(Mdi->subWindowList().contains(child));
    }
  }
  EXPECT_EQ(Mdi->subWindowList().size(), 1);
}

TEST_F(MdiChildren, NewChildrenCascadeInsideTheAreaOrFollowTheMaximisedOne) {
  // At their own size, each below and right of the current one.
  QMdiSubWindow* first = Show(QSize(300, 200));
  QMdiSubWindow* second = Show(QSize(300, 200));
  EXPECT_EQ(first->widget()->size(), QSize(300, 200));
  EXPECT_FALSE(second->isMaximized());
  const QPoint step = second->pos() - first->pos();
  EXPECT_GT(step.x(), 0);
  EXPECT_EQ(step.x(), step.y());
  // Larger than the area: bounded by it.
  QMdiSubWindow* large = Show(QSize(3000, 2000));
  for (QMdiSubWindow* child : {first, second, large})
    EXPECT_TRUE(Area().contains(child->geometry())) << child->geometry().x() << "," << child->geometry().y();

  // A window that asks for it opens maximised; the next ones follow it, whole.
  QMdiSubWindow* maximised = Show(QSize(300, 200), false, true);
  EXPECT_TRUE(maximised->isMaximized());
  QMdiSubWindow* over = Show(QSize(300, 200), true);
  EXPECT_TRUE(over->isMaximized());
  EXPECT_EQ(over->geometry(), Area());
  EXPECT_EQ(over->widget()->size(), over->contentsRect().size());
  // Restored, it has its own size inside the area.
  over->showNormal();
  EXPECT_EQ(over->widget()->size(), QSize(300, 200));
  EXPECT_TRUE(Area().contains(over->geometry()));
}

// A child whose content asks for more room after it opened grows to it
// within the area, once the content's request has been handled; a child that
// someone resized keeps its size; the caption is never cut.
TEST_F(MdiChildren, AChildGrowsWithItsContentUntilResized) {
  const auto settle = [] {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  };
  QMdiSubWindow* child = Show(QSize(120, 80));
  auto* label = static_cast<QLabel*>(child->widget());
  label->setText(QString(60, QLatin1Char('w')));
  settle();
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_TRUE(Area().contains(child->geometry()));
  // Text longer than the area is wide: as wide as the area, inside it.
  label->setText(QString(400, QLatin1Char('w')));
  settle();
  EXPECT_EQ(child->width(), Area().width());
  EXPECT_TRUE(Area().contains(child->geometry()));

  QMdiSubWindow* resized = Show(QSize(120, 80));
  resized->resize(150, 90);
  static_cast<QLabel*>(resized->widget())->setText(QString(60, QLatin1Char('w')));
  settle();
  EXPECT_EQ(resized->size(), QSize(150, 90));

  QMdiSubWindow* titled = Show(QSize(40, 40));
  titled->setWindowTitle(QStringLiteral("A result window whose caption is long"));
  static_cast<QLabel*>(titled->widget())->setText(QStringLiteral("x"));
  settle();
  EXPECT_GE(titled->width(), CaptionWidth(*titled));
}

// Eight children, some needing more room than a tile has: tiling shares the
// area out without overlaps, cascading brings each back to its opening size,
// and neither leaves the area nor resizes the main window (the toolkit's own
// tiling grew the main window to the children's least sizes).
TEST_F(MdiChildren, TilingAndCascadingStayInsideTheAreaAndKeepTheMainWindow) {
  std::vector<QMdiSubWindow*> children;
  for (int i = 0; i < 8; ++i) {
    children.push_back(Show(QSize(300 + 40 * i, 200)));
    children.back()->widget()->setMinimumSize(450, 330);
  }
  const QMdiSubWindow* maximised = Show(QSize(200, 100), false, true);
  QApplication::processEvents();
  const QSize main = Main.size();
  std::vector<QSize> opened;
  for (const QMdiSubWindow* c : children) opened.push_back(c->size());
  const auto inside = [&](const char* step) {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(Main.size(), main) << step;
    for (const QMdiSubWindow* c : Mdi->subWindowList())
      EXPECT_TRUE(Area().contains(c->geometry())) << step << " " << c->x() << "," << c->y() << " " << c->width() << "x"
                                                  << c->height();
  };
  TileMdiChildren(*Mdi);
  inside("tile");
  EXPECT_FALSE(maximised->isMaximized());
  const QList<QMdiSubWindow*> tiles = Mdi->subWindowList();
  ASSERT_EQ(tiles.size(), 9);
  int covered = 0;
  for (int i = 0; i < tiles.size(); ++i) {
    covered += tiles[i]->width() * tiles[i]->height();
    for (int j = i + 1; j < tiles.size(); ++j) EXPECT_FALSE(tiles[i]->geometry().intersects(tiles[j]->geometry()));
  }
  EXPECT_EQ(covered, Area().width() * Area().height());

  CascadeMdiChildren(*Mdi);
  inside("cascade");
  // None smaller than it opened (the toolkit's cascade shrank each to its
  // size hint); each a step below the one before.
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_GE(children[i]->width(), opened[i].width()) << i;
    EXPECT_GE(children[i]->height(), opened[i].height()) << i;
  }
  EXPECT_GT(children[1]->y(), children[0]->y());
  EXPECT_GT(children[1]->x(), children[0]->x());
}

TEST_F(MdiChildren, RestoringAMinimisedChildFollowsTheMaximisedOne) {
  QMdiSubWindow* kept = Show(QSize(300, 200));
  kept->close();
  ASSERT_TRUE(kept->isMinimized());
  RestoreMdiChild(*Mdi, kept);
  EXPECT_FALSE(kept->isMinimized());
  EXPECT_FALSE(kept->isMaximized());
  EXPECT_EQ(Mdi->currentSubWindow(), kept);

  kept->close();
  Show(QSize(300, 200), false, true);
  RestoreMdiChild(*Mdi, kept);
  EXPECT_TRUE(kept->isMaximized());
  EXPECT_EQ(Mdi->currentSubWindow(), kept);
}

TEST(MdiToolWindow, OpensInTheCornerOfTheMdiArea) {
  QMainWindow main;
  auto* mdi = new QMdiArea;
  main.setCentralWidget(mdi);
  main.setGeometry(300, 200, 800, 600);
  main.show();
  auto* owner = new QLabel(QStringLiteral("owner"));
  AddMdiChild(*mdi, owner);
  QWidget tool(owner, Qt::Tool);
  tool.resize(2000, 300);  // wider than the area: bounded
  PlaceOverMdiArea(&tool, owner);
  tool.show();
  const QRect area(mdi->viewport()->mapToGlobal(QPoint(0, 0)), mdi->viewport()->size());
  EXPECT_TRUE(area.contains(tool.frameGeometry()));
  EXPECT_EQ(tool.frameGeometry().top(), area.top());
}

// A program's start-up that raises an error shows it in a box and ends with
// exit code 1; one that runs through returns its own code.
TEST(ProgramGuard, AnErrorThatEscapesTheProgramIsShownAndEndsItWithOne) {
  QString told;
  QObject answering;
  QTimer::singleShot(0, &answering, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    told = box->windowTitle() + QStringLiteral(": ") + box->text();
    box->accept();
  });
  EXPECT_EQ(RunShowingErrors([]() -> int { throw std::runtime_error("The program's folder cannot be found"); }), 1);
  EXPECT_EQ(told, QStringLiteral("Error: The program's folder cannot be found"));
  EXPECT_EQ(RunShowingErrors([] { return 7; }), 7);
}

// A command that lets an error escape from an event handler (a button's
// click, a timer) does not end the program: once the event loop is back the
// error's text is shown in an error box through the port, memory that ran
// out as "Not enough memory", and the next click runs the command again.
// One box at a time: a second failure before the first box is shown adds
// none.
TEST(ProgramGuard, AnErrorThatACommandLetsEscapeIsShownAndTheProgramGoesOn) {
  ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
  ScopedScriptedPort port;
  QPushButton button(QStringLiteral("Copy"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&clicks] {
    if (++clicks % 2 == 1) throw std::runtime_error("The rules cannot be copied");
    throw std::bad_alloc();
  });
  button.show();
  QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);
  QApplication::sendPostedEvents(&button, QEvent::MetaCall);
  EXPECT_TRUE(port.Messages.empty());  // not inside the click
  QApplication::processEvents();
  ASSERT_EQ(port.Messages.size(), 1u);
  EXPECT_EQ(port.Messages[0].Kind, MessageKind::Error);
  EXPECT_EQ(port.Messages[0].Title, "Error");
  EXPECT_EQ(port.Messages[0].Text, "The rules cannot be copied");

  QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);
  QApplication::sendPostedEvents(&button, QEvent::MetaCall);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{"The rules cannot be copied", "Not enough memory"}));

  QTimer::singleShot(0, &button, [] { throw 42; });
  QTimer::singleShot(0, &button, [] { throw std::logic_error("second"); });
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(port.MessageTexts(),
            (std::vector<std::string>{"The rules cannot be copied", "Not enough memory", "Unexpected error"}));

  // The button still works.
  QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);
  QApplication::sendPostedEvents(&button, QEvent::MetaCall);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(port.Messages.size(), 4u);
}
