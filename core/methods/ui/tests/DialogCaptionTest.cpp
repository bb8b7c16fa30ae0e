// Every method's parameter dialog opens as wide as its caption needs, the
// program's name that the window system adds to it included ("C4.5
// parameters" was cut to "C4.5 param...rch Edition"), and shows its labels
// whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/workbench/UFicheParametreBase.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtTestSupport.h"

using namespace varnel;

namespace {

class DialogCaptions : public formtest::MethodFormsTest {
 protected:
  void SetUp() override {
    formtest::MethodFormsTest::SetUp();
    Program = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Varnel Research Edition"));
    platform::qt::FitDialogsToCaptions(*qApp);
  }
  void TearDown() override {
    QApplication::setApplicationDisplayName(Program);
    formtest::MethodFormsTest::TearDown();
  }
  QString Program;
};

}  // namespace

TEST_F(DialogCaptions, EveryMethodDialogShowsItsCaptionAndLabelsWhole) {
  const std::vector<std::string> classes = ParameterDialogClasses().ClassNames();
  ASSERT_GT(classes.size(), 20u);
  int shown = 0;
  for (const std::string& name : classes) {
    formtest::RunParameterDialog(name.c_str(), [&](QDialog& form) {
      ++shown;
      EXPECT_GE(form.width(), platform::qt::CaptionWidth(form)) << name << ": " << form.windowTitle().toStdString();
      for (const std::string& fault : platform::qt::HiddenContent(form)) ADD_FAILURE() << name << ": " << fault;
      platform::qt::SaveShot(form, QString::fromStdString(name));
      form.reject();
    });
  }
  EXPECT_EQ(shown, int(classes.size()));
}
