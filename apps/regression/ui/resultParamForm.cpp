#include "resultParamForm.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "QtPort.h"
#include "UFrmHelpDrovask.h"
#include "U_SaveCopyGridView.h"

namespace varnel::regression {

using platform::qt::ToQ;

namespace {

QLabel* Panel(const char* name, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(ToQ(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumHeight(22);
  return label;
}

// A result table: the label column at least 100 pixels wide, the listed value columns
// at least 100; every column as wide as its texts, so that no number or header
// is cut.
data::TSaveCopyGridView* Table(const char* name, std::shared_ptr<TSaveCopyGrid> grid,
                               std::initializer_list<int> wideColumns, QWidget* parent) {
  auto* view = new data::TSaveCopyGridView(parent, std::move(grid));
  view->setObjectName(QString::fromLatin1(name));
  view->verticalHeader()->setMinimumWidth(100);
  view->resizeColumnsToContents();
  for (int col : wideColumns)
    view->horizontalHeader()->resizeSection(col - 1, std::max(100, view->horizontalHeader()->sectionSize(col - 1)));
  return view;
}

// A table no taller than its rows.
void FitHeight(QTableView& view) {
  view.setFixedHeight(view.horizontalHeader()->sizeHint().height() + view.verticalHeader()->length() +
                      2 * view.frameWidth() + view.horizontalScrollBar()->sizeHint().height());
}

}  // namespace

TFrmRsltParamForm::TFrmRsltParamForm(std::shared_ptr<TFrmRsltParam> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)), Pages(new QTabWidget(this)) {
  setObjectName(QStringLiteral("FrmRsltParam"));
  setWindowTitle(ToQ(FResult->Caption()));
  setProperty("HelpContext", TFrmRsltParam::HelpContext);
  Pages->setObjectName(QStringLiteral("pgResults"));

  auto* results = new QWidget(Pages);
  FPnlEndo = Panel("PnlEndo", FResult->PnlEndo, results);
  FStgAnova = Table("stgAnova", FResult->Anova, {1, 3, 4, 5}, results);
  FitHeight(*FStgAnova);
  FPnlR2 = Panel("PnlR2", FResult->PnlR2, results);
  FPnlR2C = Panel("PnlR2C", FResult->PnlR2C, results);
  FStgPrm = Table("stgPrm", FResult->Prm, {1, 2, 3, 4, 5, 6}, results);
  auto* resultsLayout = new QVBoxLayout(results);
  resultsLayout->addWidget(FPnlEndo);
  resultsLayout->addWidget(FStgAnova);
  resultsLayout->addWidget(FPnlR2);
  resultsLayout->addWidget(FPnlR2C);
  resultsLayout->addWidget(FStgPrm, 1);
  Pages->addTab(results, QStringLiteral("Resultats"));

  FStgZPZM1 = Table("stgZPZM1", FResult->ZPZM1, {}, Pages);
  Pages->addTab(FStgZPZM1, QStringLiteral("(X'X)^(-1)"));

  auto* report = new QWidget(Pages);
  FReport = new QPlainTextEdit(report);
  FReport->setObjectName(QStringLiteral("MemoReport"));
  FReport->setReadOnly(true);
  FReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  FReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QString text = ToQ(FResult->Report);
  text.remove(QLatin1Char('\r'));
  FReport->setPlainText(text);
  FSaveReport = new QPushButton(QStringLiteral("Enregistrer le rapport..."), report);
  FSaveReport->setObjectName(QStringLiteral("BtnSaveReport"));
  connect(FSaveReport, &QPushButton::clicked, this, [this] { FResult->SaveReport(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FSaveReport);
  auto* reportLayout = new QVBoxLayout(report);
  reportLayout->addWidget(FReport, 1);
  reportLayout->addLayout(buttons);
  Pages->addTab(report, QStringLiteral("Rapport"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Pages);
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QShortcut::activated, this, [] { ShowDrovaskHelp(TFrmRsltParam::HelpContext); });
  resize(760, 460);
}

void RegisterRsltParamWindow() {
  platform::qt::RegisterResultWindow(
      "TFrmRsltParam", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto window = std::dynamic_pointer_cast<TFrmRsltParam>(result);
        return window ? new TFrmRsltParamForm(std::move(window), parent) : nullptr;
      });
}

}  // namespace varnel::regression
