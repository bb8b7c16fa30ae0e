// The parameters dialog's form on the offscreen platform: names dragged from
// the variables list, the drops it refuses, Delete, OK's enabling, and the
// confidence level that OK refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DrovaskTestSupport.h"
#include "ScriptedPort.h"

namespace varnel::regression {
namespace {

using test::DragOnto;
using test::EndogenousTarget;
using test::ExogenousTarget;
using test::WhenModal;

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int row = 0; row < list.count(); ++row) items << list.item(row)->text();
  return items;
}

void ReleaseDelete(QWidget* widget) {
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST(ParametresForm, NamesAreDraggedAsTheDialogsRulesSay) {
  platform::ScopedScriptedPort port;
  TFrmParametresForm form;
  TFrmParametres request;
  request.FormShow({"y", "a", "b", "c"});
  bool checked = false;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, &form);
    EXPECT_EQ(Items(*form.LstBoxVar()), (QStringList{"y", "a", "b", "c"}));
    EXPECT_FALSE(form.BtnOK()->isEnabled());

    EXPECT_TRUE(DragOnto(form, EndogenousTarget(form), {"y"}, "y"));
    EXPECT_EQ(form.EdEndo()->text(), QStringLiteral("y"));
    EXPECT_FALSE(form.BtnOK()->isEnabled());
    // The endogenous variable focused: refused on the exogenous list.
    EXPECT_FALSE(DragOnto(form, ExogenousTarget(form), {"y"}, "y"));
    // Several selected with another focused: every one but the endogenous.
    EXPECT_TRUE(DragOnto(form, ExogenousTarget(form), {"y", "a", "c"}, "a"));
    EXPECT_EQ(Items(*form.LstBoxExo()), (QStringList{"a", "c"}));
    EXPECT_TRUE(form.BtnOK()->isEnabled());
    // An exogenous name is refused as endogenous, and again as exogenous.
    EXPECT_FALSE(DragOnto(form, EndogenousTarget(form), {"a"}, "a"));
    EXPECT_FALSE(DragOnto(form, ExogenousTarget(form), {"c"}, "c"));
    EXPECT_EQ(form.EdEndo()->text(), QStringLiteral("y"));

    // A drag that does not come from the variables list is refused.
    QMimeData text;
    text.setText(QStringLiteral("b"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(EndogenousTarget(form), &enter);
    EXPECT_FALSE(enter.isAccepted());

    // Delete removes the selected exogenous item; removing the last one, or
    // emptying the endogenous field, disables OK.
    form.LstBoxExo()->setCurrentRow(0);
    ReleaseDelete(form.LstBoxExo());
    EXPECT_EQ(Items(*form.LstBoxExo()), QStringList{"c"});
    EXPECT_TRUE(form.BtnOK()->isEnabled());
    form.LstBoxExo()->setCurrentRow(0);
    ReleaseDelete(form.LstBoxExo());
    EXPECT_TRUE(Items(*form.LstBoxExo()).isEmpty());
    EXPECT_FALSE(form.BtnOK()->isEnabled());
    EXPECT_TRUE(DragOnto(form, ExogenousTarget(form), {"b"}, "b"));
    EXPECT_TRUE(form.BtnOK()->isEnabled());
    ReleaseDelete(form.EdEndo());
    EXPECT_TRUE(form.EdEndo()->text().isEmpty());
    EXPECT_FALSE(form.BtnOK()->isEnabled());
    EXPECT_TRUE(DragOnto(form, EndogenousTarget(form), {"c"}, "c"));
    EXPECT_TRUE(form.BtnOK()->isEnabled());

    // A level that is not strictly between 0 and 100: OK says so and the
    // dialog stays.
    form.EdNvConfiance()->setText(QStringLiteral("0"));
    form.BtnOK()->click();
    EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{SBadConfidenceLevel});
    EXPECT_TRUE(form.isVisible());
    form.EdNvConfiance()->setText(QStringLiteral("90"));
    form.ChkConstante()->setChecked(false);
    checked = true;
    form.BtnOK()->click();
  });
  EXPECT_TRUE(form.Execute(request));
  EXPECT_TRUE(checked);
  EXPECT_EQ(request.Endogenous, "c");
  EXPECT_EQ(request.Exogenous, std::vector<std::string>{"b"});
  EXPECT_EQ(request.ConfidenceLevel, "90");
  EXPECT_FALSE(request.HasConstant);
  const TRegressionDescription d = request.Description();
  EXPECT_EQ(d.Endogenous, "c");
  EXPECT_EQ(d.ExogenousCount(), 1);
}

TEST(ParametresForm, ItsControlsAndTheBlockPanel) {
  TFrmParametresForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Paramètres de la régression"));
  EXPECT_EQ(form.EdEndo()->toolTip(), QStringLiteral("Déposer la variable endogène"));
  EXPECT_EQ(form.LstBoxExo()->toolTip(), QStringLiteral("Déposer une variable exogène"));
  EXPECT_EQ(form.LstBoxVar()->toolTip(), QStringLiteral("Sélectionner une variable, puis glisser"));
  EXPECT_EQ(form.LstBoxVar()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(form.ChkConstante()->text(), QStringLiteral("Constante"));
  EXPECT_EQ(form.EdNvConfiance()->maxLength(), 2);
  EXPECT_EQ(form.EdBloc()->toolTip(), QStringLiteral("Nombre de blocs pour la Régression SUR"));

  // Shown for the seemingly unrelated regressions: the blocks must be an
  // integer. Cancel keeps the values typed.
  TFrmParametres request;
  request.FormShow({"y", "a"});
  request.BlockPanelShown = true;
  WhenModal([&](QWidget*) {
    EXPECT_TRUE(form.PnlBloc()->isVisible());
    EXPECT_EQ(form.EdBloc()->text(), QStringLiteral("2"));
    DragOnto(form, EndogenousTarget(form), {"y"}, "y");
    DragOnto(form, ExogenousTarget(form), {"a"}, "a");
    EXPECT_TRUE(form.BtnOK()->isEnabled());
    form.EdBloc()->setText(QStringLiteral("x"));
    EXPECT_FALSE(form.BtnOK()->isEnabled());
    form.EdBloc()->setText(QStringLiteral("3"));
    EXPECT_TRUE(form.BtnOK()->isEnabled());
    form.EdNvConfiance()->setText(QStringLiteral("99"));
    form.BitBtn2()->click();
  });
  EXPECT_FALSE(form.Execute(request));
  EXPECT_EQ(request.Blocks, "3");
  EXPECT_EQ(request.ConfidenceLevel, "99");

  request.FormShow({"y", "a"});
  request.BlockPanelShown = false;
  WhenModal([&](QWidget*) {
    EXPECT_FALSE(form.PnlBloc()->isVisible());
    EXPECT_EQ(form.EdNvConfiance()->text(), QStringLiteral("99"));
    EXPECT_TRUE(form.EdEndo()->text().isEmpty());
    form.reject();
  });
  EXPECT_FALSE(form.Execute(request));
}

}  // namespace
}  // namespace varnel::regression
