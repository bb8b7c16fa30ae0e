/*
 * Checks the switch of a form's font to Segoe UI, with SetFormFont giving each form a known family
 * and size first so that the system's default font plays no part.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QWidget>

#include "core/data/ui/UToolVistaFont.h"

using namespace varnel;

namespace {

void SetFormFont(QWidget& form, const QString& family, double points) {
  QFont f(family);
  f.setPointSizeF(points);
  form.setFont(f);
}

}  // namespace

TEST(VistaFont, AnotherFontBecomesTheInterfaceFontOnePointLarger) {
  QWidget form;
  SetFormFont(form, QStringLiteral("DejaVu Sans"), 8);
  AdjustFormFont(form, true);
  EXPECT_EQ(form.font().family(), QStringLiteral("Segoe UI"));
  EXPECT_EQ(form.font().pointSizeF(), 9);
}

TEST(VistaFont, TheInterfaceFontInAnyLetterCaseKeepsItsSize) {
  for (const char* name : {"Segoe UI", "segoe ui", "SEGOE UI"}) {
    QWidget form;
    SetFormFont(form, QString::fromLatin1(name), 10);
    AdjustFormFont(form, true);
    EXPECT_EQ(form.font().pointSizeF(), 10) << name;
    // The family keeps the spelling it was given: a match in another letter case is left alone,
    // not rewritten.
    EXPECT_EQ(form.font().family(), QString::fromLatin1(name));
  }
}

TEST(VistaFont, OnlyTheFontTestDecidesOnLinux) {
  QWidget form;
  SetFormFont(form, QStringLiteral("DejaVu Sans"), 8);
  AdjustFormFont(form, false);
  EXPECT_EQ(form.font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(form.font().pointSizeF(), 8);

  // no operating-system version test: the installed fonts decide alone
  EXPECT_FALSE(IsVista());
  // The outcome depends on the machine: where Segoe UI is installed the size goes from 8 to 9,
  // elsewhere the form keeps its 8 points.
  SetVistaFormFont(form);
  const bool installed = QFontDatabase::hasFamily(QStringLiteral("Segoe UI"));
  EXPECT_EQ(form.font().pointSizeF(), installed ? 9 : 8);
}

TEST(VistaFont, SameTextIgnoresLetterCaseOnly) {
  EXPECT_TRUE(SameTextCI(QStringLiteral("Segoe UI"), QStringLiteral("sEgOe ui")));
  EXPECT_FALSE(SameTextCI(QStringLiteral("Segoe UI"), QStringLiteral("Segoe UI Light")));
}
