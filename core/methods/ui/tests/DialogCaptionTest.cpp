// Every method's parameter dialog and every kind of message box opens as wide
// as its caption needs, the program's name that the window system adds to it
// included ("C4.5 parameters" was cut to "C4.5 param...rch Edition" at 261
// pixels, a short error box to "Error — ... Edition"), and the dialogs show
// their labels whole. The caption's width is measured on a picture of it,
// drawn in the title bar's font: the ink from its first column to its last,
// with room for the title bar's icon and three buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/workbench/UFicheParametreBase.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtTestSupport.h"

using namespace varnel;

namespace {

const QString Program = QStringLiteral("Varnel Research Edition");

// The columns the text inks, drawn in the font on a white picture.
int InkWidth(const QString& text, const QFont& font) {
  QImage picture(4000, 200, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(20, 150), text);
  }
  int first = picture.width(), last = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(row[x]) < 200) first = std::min(first, x), last = std::max(last, x);
  }
  return last < first ? 0 : last - first + 1;
}

// The width the title bar needs for the window's caption and the program's
// name, its icon and its three buttons.
int TitleBarNeed(const QWidget& window) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return InkWidth(window.windowTitle() + QStringLiteral(" \u2014 ") + Program, font) + 4 * button;
}

// The dialog's width once it is up and its handlers and layout have set it.
int SettledWidth(QWidget& window) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  return window.width();
}

class DialogCaptions : public formtest::MethodFormsTest {
 protected:
  void SetUp() override {
    formtest::MethodFormsTest::SetUp();
    Previous = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(Program);
    platform::qt::FitDialogsToCaptions(*qApp);
  }
  void TearDown() override {
    QApplication::setApplicationDisplayName(Previous);
    formtest::MethodFormsTest::TearDown();
  }
  QString Previous;
};

}  // namespace

TEST_F(DialogCaptions, EveryMethodDialogShowsItsCaptionAndLabelsWhole) {
  const std::vector<std::string> classes = ParameterDialogClasses().ClassNames();
  ASSERT_GT(classes.size(), 20u);
  int shown = 0;
  for (const std::string& name : classes) {
    formtest::RunParameterDialog(name.c_str(), [&](QDialog& form) {
      ++shown;
      const int width = SettledWidth(form);
      EXPECT_GE(width, TitleBarNeed(form)) << name << ": " << form.windowTitle().toStdString();
      // Still no wider than it can be seen whole.
      EXPECT_LE(width, form.screen()->availableGeometry().width()) << name;
      for (const std::string& fault : platform::qt::HiddenContent(form)) ADD_FAILURE() << name << ": " << fault;
      platform::qt::SaveShot(form, QString::fromStdString(name));
      form.reject();
    });
  }
  EXPECT_EQ(shown, int(classes.size()));
}

TEST_F(DialogCaptions, EveryKindOfMessageBoxShowsItsCaptionWhole) {
  const struct {
    platform::MessageKind Kind;
    platform::Buttons Buttons;
    const char* Title;
  } boxes[] = {{platform::MessageKind::Information, platform::Buttons::Ok, "Information"},
               {platform::MessageKind::Warning, platform::Buttons::OkCancel, "Warning"},
               {platform::MessageKind::Error, platform::Buttons::Ok, "Error"},
               {platform::MessageKind::Confirmation, platform::Buttons::YesNoCancel, "Confirm"}};
  for (const auto& b : boxes) {
    int width = 0, need = -1;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr) << b.Title;
      width = SettledWidth(*box);
      need = TitleBarNeed(*box);
      platform::qt::SaveShot(*box, QStringLiteral("MessageBox-") + QString::fromLatin1(b.Title));
      box->reject();
    });
    Port.Message(b.Kind, b.Title, "Ok.", b.Buttons);
    EXPECT_GE(width, need) << b.Title;
  }
}
