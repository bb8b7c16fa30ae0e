/*
 * Fills one list per catalogue page and keeps the current pick in Working, a private copy of the
 * request, so cancelling leaves the caller's request as it was. A click or a keyboard move reaches
 * ItemClicked, which has Working take the pick and mirrors its Selected caption in the label.
 * Execute loads Working, clears the lists and writes the caption back only after OK. The
 * registered function reuses the catalogue held by Instance, or builds a temporary one.
 */
#include "core/workbench/ui/UFrmSelectSingleInductionMethod.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/ui/UFormParts.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

TFrmSelectStandardAlgorithmForm::TFrmSelectStandardAlgorithmForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Selected(new QLabel(this)),
      Pages(new QTabWidget(this)) {
  setObjectName(QStringLiteral("FrmSelectStandardAlgorithm"));
  setWindowTitle(QString::fromLatin1(SCatalogueCaption));

  Selected->setObjectName(QStringLiteral("PnlSelected"));
  Selected->setFrameShape(QFrame::Panel);
  Selected->setFrameShadow(QFrame::Sunken);
  Selected->setAlignment(Qt::AlignCenter);
  Selected->setMinimumHeight(28);
  QFont bold = Selected->font();
  bold.setBold(true);
  Selected->setFont(bold);

  Pages->setObjectName(QStringLiteral("PageMethod"));
  Pages->setUsesScrollButtons(false);
  const auto& catalogue = MethodCatalogue();
  for (size_t p = 0; p < catalogue.size(); ++p) {
    auto* list = new QListWidget(Pages);
    list->setObjectName(ToQ(catalogue[p].ListName));
    for (const std::string& caption : catalogue[p].Methods) list->addItem(ToQ(caption));
    // Tabs are added in catalogue order, so this number is both the tab index and the catalogue
    // index that Working expects. Inserting a tab elsewhere would break that match.
    const int page = static_cast<int>(p);
    // A click, or the keyboard moving to an item.
    connect(list, &QListWidget::itemClicked, this, [this, page, list](QListWidgetItem* item) {
      ItemClicked(page, list->row(item));
    });
    // A mouse click on a new row fires both signals, so ItemClicked runs twice with the same
    // arguments. A click on the row that is already current fires only itemClicked.
    connect(list, &QListWidget::currentRowChanged, this, [this, page](int row) { ItemClicked(page, row); });
    Pages->addTab(list, ToQ(catalogue[p].Caption));
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Selected);
  layout->addWidget(Pages, 1);
  layout->addWidget(buttons);
  resize(520, 380);
}

// Gives null for a page number outside the tabs.
QListWidget* TFrmSelectStandardAlgorithmForm::List(int page) const {
  return qobject_cast<QListWidget*>(Pages->widget(page));
}

void TFrmSelectStandardAlgorithmForm::ItemClicked(int page, int row) {
  // currentRowChanged reports -1 when no row is current; cast to size_t, that would become a huge
  // index.
  if (page < 0 || row < 0) return;
  Working.ItemClicked(size_t(page), size_t(row));
  Selected->setText(ToQ(Working.Selected));
}

bool TFrmSelectStandardAlgorithmForm::Execute(TFrmSelectStandardAlgorithm& request) {
  Working = request;
  Selected->setText(ToQ(Working.Selected));
  // A new showing starts with nothing picked, so that any item can be clicked.
  for (int p = 0; p < Pages->count(); ++p) {
    QListWidget* list = List(p);
    const QSignalBlocker quiet(list);
    list->setCurrentRow(-1);
    list->clearSelection();
  }
  if (!data::ExecCentred(this)) return false;
  request.Selected = Working.Selected;
  return true;
}

// Returned by reference so that a caller can store the catalogue in it; the QPointer turns null
// when that form is destroyed.
QPointer<TFrmSelectStandardAlgorithmForm>& TFrmSelectStandardAlgorithmForm::Instance() {
  static QPointer<TFrmSelectStandardAlgorithmForm> instance;
  return instance;
}

void RegisterSelectStandardAlgorithmForm() {
  platform::qt::RegisterDialog("TFrmSelectStandardAlgorithm", [](QWidget* parent, platform::DialogRequest& r) {
    auto& request = static_cast<TFrmSelectStandardAlgorithm&>(r);
    if (TFrmSelectStandardAlgorithmForm* form = TFrmSelectStandardAlgorithmForm::Instance()) return form->Execute(request);
    TFrmSelectStandardAlgorithmForm form(parent);
    return form.Execute(request);
  });
}

}  // namespace varnel::workbench
