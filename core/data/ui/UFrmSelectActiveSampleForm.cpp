/*
 * Builds the active-example filter dialog, with a choice of method above three pages: a range of
 * examples, random sampling and a rule filter. The request holds the state: handlers write the
 * user's change into it, then call the Show methods, which repaint the widgets from it. Repainting
 * emits the same signals as the user does, so the Updating flag makes the guarded handlers ignore
 * it. The strata percentages are edited in the table and reach the request only through
 * ReadStrata, which must run before the request uses or replaces them. On OK, accept lets the
 * request refuse to close.
 */
#include "core/data/ui/UFrmSelectActiveSampleForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

TFrmSelectActiveSampleForm::TFrmSelectActiveSampleForm(TFrmSelectActiveSample& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmSelectActiveSample"));
  setWindowTitle(QString::fromLatin1(TFrmSelectActiveSample::Caption));
  auto* layout = new QVBoxLayout(this);

  // The method.
  auto* methodBox = new QGroupBox(QStringLiteral(" Filter method "), this);
  auto* methodLayout = new QHBoxLayout(methodBox);
  RgFMethod = new QButtonGroup(this);
  // The ids 0 to 3 are the method numbers: ChooseMethod receives them, and ShowMethod finds the
  // button to check by them.
  for (int m = 0; m < 4; ++m) {
    auto* button = new QRadioButton(QString::fromLatin1(TFrmSelectActiveSample::MethodCaptions[m]), methodBox);
    RgFMethod->addButton(button, m);
    methodLayout->addWidget(button);
  }
  layout->addWidget(methodBox);
  // Shares its place with the page control: ShowMethod shows exactly one of the two.
  PanelFond = new QLabel(this);
  PanelFond->setObjectName(QStringLiteral("PanelFond"));
  layout->addWidget(PanelFond);

  PgControl = new QTabWidget(this);
  PgControl->setObjectName(QStringLiteral("PgControl"));
  PgControl->setTabPosition(QTabWidget::South);
  layout->addWidget(PgControl);

  // "List of examples".
  auto* list = new QWidget(PgControl);
  auto* listLayout = new QHBoxLayout(list);
  SpinDebut = new QSpinBox(list);
  SpinFin = new QSpinBox(list);
  // The limits are read once, here. They must be set before ShowMethod fills the boxes, since
  // setValue clamps to the range in force.
  SpinDebut->setRange(1, Request.SpinDebutMax);
  SpinFin->setRange(1, Request.SpinFinMax);
  listLayout->addWidget(SpinDebut);
  listLayout->addWidget(new QLabel(QStringLiteral("To"), list));
  listLayout->addWidget(SpinFin);
  listLayout->addWidget(new QLabel(ToQ(Request.LblCount()), list));
  // The order of the addTab calls sets the page numbers exchanged with ChoosePage and ActivePage:
  // 0 for the list, 1 for sampling, 2 for rules.
  PgControl->addTab(list, QStringLiteral("List of examples"));

  // "Random sampling".
  auto* sampling = new QWidget(PgControl);
  auto* samplingLayout = new QVBoxLayout(sampling);
  auto* sizeBox = new QGroupBox(QStringLiteral(" Size of sample "), sampling);
  auto* sizeLayout = new QHBoxLayout(sizeBox);
  SpinPercent = new QSpinBox(sizeBox);
  SpinPercent->setRange(0, 100);
  LblSelect = new QLabel(sizeBox);
  sizeLayout->addWidget(new QLabel(QStringLiteral("Percentage"), sizeBox));
  sizeLayout->addWidget(SpinPercent);
  sizeLayout->addWidget(new QLabel(QStringLiteral("%, i.e"), sizeBox));
  sizeLayout->addWidget(LblSelect);
  sizeLayout->addWidget(new QLabel(QStringLiteral("of"), sizeBox));
  sizeLayout->addWidget(new QLabel(QString::number(Request.N), sizeBox));
  sizeLayout->addWidget(new QLabel(QStringLiteral("examples"), sizeBox));
  samplingLayout->addWidget(sizeBox);
  auto* strategyBox = new QGroupBox(QStringLiteral(" Sampling strategy "), sampling);
  auto* strategyLayout = new QHBoxLayout(strategyBox);
  // Radio buttons exclude each other only within one parent, so this pair is independent of the
  // methods and of And/Or.
  RbSimple = new QRadioButton(QStringLiteral("Random"), strategyBox);
  RbStratified = new QRadioButton(QStringLiteral("Stratified"), strategyBox);
  RbSimple->setChecked(true);
  strategyLayout->addWidget(RbSimple);
  strategyLayout->addWidget(RbStratified);
  samplingLayout->addWidget(strategyBox);
  GBParameters = new QGroupBox(QStringLiteral(" Stratifying parameters "), sampling);
  auto* strataLayout = new QHBoxLayout(GBParameters);
  LstAttribute = new QListWidget(GBParameters);
  // The list row is the index into StratifyingAttributes, so the list must keep that order without
  // gaps.
  for (const TDataVar* attribute : Request.StratifyingAttributes) LstAttribute->addItem(ToQ(attribute->Name));
  // Starts without rows; ShowStrata adds one per stratum.
  StgValues = new QTableWidget(0, 2, GBParameters);
  StgValues->setHorizontalHeaderLabels({QStringLiteral("Value"), QStringLiteral("%")});
  strataLayout->addWidget(LstAttribute);
  strataLayout->addWidget(StgValues);
  samplingLayout->addWidget(GBParameters);
  PgControl->addTab(sampling, QStringLiteral("Random sampling"));

  // "Rule filter".
  auto* rules = new QWidget(PgControl);
  auto* rulesLayout = new QHBoxLayout(rules);
  LstBoxVar = new QListWidget(rules);
  // Row j stands for dataset variable j, and the row is what ChooseRuleAttribute receives. Sorting
  // or filtering this list would break the match.
  for (int32_t j = 0; j < Request.Dataset.Count(); ++j) LstBoxVar->addItem(ToQ(Request.Dataset.GetVariable(j)->Name));
  LstOpCont = new QListWidget(rules);
  // The request stores the chosen operator as a row number, so the rows of both operator lists
  // must follow the arrays.
  for (const char* op : TFrmSelectActiveSample::ContinuousOperators) LstOpCont->addItem(QString::fromLatin1(op));
  LstOpDis = new QListWidget(rules);
  for (const char* op : TFrmSelectActiveSample::DiscreteOperators) LstOpDis->addItem(QString::fromLatin1(op));
  auto* values = new QVBoxLayout;
  GrpBoxOneValue = new QGroupBox(QStringLiteral(" Introduce a numerical value "), rules);
  EdValue = new QLineEdit(GrpBoxOneValue);
  (new QVBoxLayout(GrpBoxOneValue))->addWidget(EdValue);
  GrpBoxSeveralValues = new QGroupBox(QStringLiteral(" Pick one or several values "), rules);
  LstVarValues = new QListWidget(GrpBoxSeveralValues);
  // Each click toggles one value, so several can be picked without a modifier key.
  LstVarValues->setSelectionMode(QAbstractItemView::MultiSelection);
  (new QVBoxLayout(GrpBoxSeveralValues))->addWidget(LstVarValues);
  auto* andOr = new QGroupBox(QStringLiteral(" Generate proposition "), rules);
  auto* andOrLayout = new QHBoxLayout(andOr);
  RbAnd = new QRadioButton(QStringLiteral("And"), andOr);
  RbOr = new QRadioButton(QStringLiteral("Or"), andOr);
  RbAnd->setChecked(true);
  andOrLayout->addWidget(RbAnd);
  andOrLayout->addWidget(RbOr);
  BtnValidate = new QPushButton(QStringLiteral("Validate..."), rules);
  values->addWidget(GrpBoxOneValue);
  values->addWidget(GrpBoxSeveralValues);
  values->addWidget(andOr);
  values->addWidget(BtnValidate);
  LView = new QTreeWidget(rules);
  LView->setHeaderHidden(true);
  LView->setContextMenuPolicy(Qt::CustomContextMenu);
  rulesLayout->addWidget(LstBoxVar);
  rulesLayout->addWidget(LstOpCont);
  rulesLayout->addWidget(LstOpDis);
  rulesLayout->addLayout(values);
  rulesLayout->addWidget(LView);
  PgControl->addTab(rules, QStringLiteral("Rule filter"));

  PopMusic = new QMenu(this);
  QAction* removeCondition = PopMusic->addAction(QStringLiteral("Remove &Condition"));
  QAction* removeProposition = PopMusic->addAction(QStringLiteral("Remove &Proposition"));
  PopMusic->addSeparator();
  QAction* count = PopMusic->addAction(QStringLiteral("Count examples covered"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Behaviour.
  connect(RgFMethod, &QButtonGroup::idClicked, this, [this](int id) {
    Request.ChooseMethod(id);
    ShowMethod();
  });
  connect(PgControl, &QTabWidget::currentChanged, this, [this](int page) {
    // ShowMethod itself calls setCurrentIndex, which emits this signal; without the test a repaint
    // would count as a choice of page.
    if (Updating) return;
    Request.ChoosePage(page);
    ShowMethod();
  });
  connect(SpinDebut, &QSpinBox::valueChanged, this, [this](int v) {
    if (Updating) return;
    // ShowMethod rereads both ends afterwards, so the boxes show whatever the request holds after
    // the call.
    Request.SetFirst(v);
    ShowMethod();
  });
  connect(SpinFin, &QSpinBox::valueChanged, this, [this](int v) {
    if (Updating) return;
    Request.SetLast(v);
    ShowMethod();
  });
  connect(SpinPercent, &QSpinBox::valueChanged, this, [this](int v) {
    if (Updating) return;
    Request.SpinPercent = v;
    // The repaint renews the count in LblSelect, which depends on the request.
    ShowMethod();
  });
  // Percentages typed so far are saved before the request may change its strata. If it turns
  // stratifying down, the user is warned and ShowMethod puts the radio buttons back to what the
  // request holds. The signal is clicked, not toggled, so that repaint does not run the handler
  // again.
  connect(RbStratified, &QRadioButton::clicked, this, [this] {
    ReadStrata();
    if (!Request.ChooseStratified(true)) platform::ShowWarning("No categorical attribute available");
    ShowMethod();
    ShowStrata();
  });
  connect(RbSimple, &QRadioButton::clicked, this, [this] {
    Request.ChooseStratified(false);
    ShowMethod();
  });
  connect(LstAttribute, &QListWidget::currentRowChanged, this, [this](int row) {
    if (Updating) return;
    // Must come before the switch, while the table and StrataPercents still belong to the same
    // attribute; afterwards the old percentages would land on the new strata.
    ReadStrata();
    Request.ChooseStratifyingAttribute(row);
    ShowStrata();
  });
  connect(LstBoxVar, &QListWidget::currentRowChanged, this, [this](int row) {
    Request.ChooseRuleAttribute(row);
    // Refilling the list can change its selection. The flag keeps the selection handler from
    // writing that into ValuesSelected for the attribute just chosen.
    Updating = true;
    LstVarValues->clear();
    for (const auto& label : Request.LstVarValues) LstVarValues->addItem(ToQ(label));
    Updating = false;
    ShowRuleControls();
  });
  connect(LstOpCont, &QListWidget::currentRowChanged, this, [this](int row) {
    Request.LstOpCont = row;
    ShowRuleControls();
  });
  connect(LstOpDis, &QListWidget::currentRowChanged, this, [this](int row) {
    Request.LstOpDis = row;
    ShowRuleControls();
  });
  connect(EdValue, &QLineEdit::textChanged, this, [this](const QString& text) {
    Request.EdValue = FromQ(text);
    ShowRuleControls();
  });
  connect(LstVarValues, &QListWidget::itemSelectionChanged, this, [this] {
    if (Updating) return;
    // List row and ValuesSelected index are the same number; the double bound keeps the loop
    // inside both should their sizes differ.
    for (int i = 0; i < LstVarValues->count() && i < int(Request.ValuesSelected.size()); ++i)
      Request.ValuesSelected[size_t(i)] = LstVarValues->item(i)->isSelected();
    ShowRuleControls();
  });
  // One connection covers both buttons: checking And unchecks Or, which arrives here as false.
  connect(RbOr, &QRadioButton::toggled, this, [this](bool on) { Request.RbOr = on; });
  connect(BtnValidate, &QPushButton::clicked, this, [this] {
    Request.Validate();
    // Set after Validate, so the user's And or Or is still in the request during the call. It then
    // resets Request.RbOr to false for the next proposition.
    RbAnd->setChecked(true);
    ShowTree();
  });
  // The action pointers are captured by value because they are locals of the constructor; the menu
  // owns the actions. Top-level items are conditions and their children propositions, so at most
  // one of the two removals is enabled, and neither without a current item.
  connect(LView, &QTreeWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
    QTreeWidgetItem* item = LView->currentItem();
    removeCondition->setEnabled(item && !item->parent());
    removeProposition->setEnabled(item && item->parent());
    count->setEnabled(Request.CanCountCovered());
    // The position is relative to the viewport, not to the tree widget. exec waits for the choice
    // and returns null when the menu is dismissed.
    QAction* chosen = PopMusic->exec(LView->viewport()->mapToGlobal(at));
    if (!chosen) return;
    // Positions in the tree serve as indexes in the request: the second child under the first root
    // is removed with (0, 1). They are taken from item before ShowTree deletes it.
    if (chosen == removeCondition) Request.RemoveCondition(LView->indexOfTopLevelItem(item));
    if (chosen == removeProposition)
      Request.RemoveProposition(LView->indexOfTopLevelItem(item->parent()), item->parent()->indexOfChild(item));
    if (chosen == count) Request.CountCovered();
    ShowTree();
  });

  // FormShow.
  LstOpCont->setCurrentRow(Request.LstOpCont);
  LstOpDis->setCurrentRow(Request.LstOpDis);
  ShowMethod();
  ShowRuleControls();
  ShowTree();
}

// Copies the method, page, range and sampling state from the request into the widgets. Updating is
// a plain flag, not a counter: it is false on return, so a call from inside another guarded
// stretch would end that guard early.
void TFrmSelectActiveSampleForm::ShowMethod() {
  Updating = true;
  RgFMethod->button(Request.RgFMethod)->setChecked(true);
  PgControl->setVisible(Request.PageControlVisible());
  // The page is asked for only when the method has pages to show.
  if (Request.PageControlVisible()) PgControl->setCurrentIndex(Request.ActivePage());
  PanelFond->setVisible(!Request.PageControlVisible());
  PanelFond->setText(ToQ(Request.PanelFondCaption()));
  SpinDebut->setValue(Request.SpinDebut);
  SpinFin->setValue(Request.SpinFin);
  SpinPercent->setValue(Request.SpinPercent);
  LblSelect->setText(QString::number(Request.LblSelect()));
  (Request.Stratified ? RbStratified : RbSimple)->setChecked(true);
  GBParameters->setVisible(Request.GBParametersVisible());
  Updating = false;
}

// Rebuilds the strata table from the request, discarding typed percentages that ReadStrata has not
// yet saved.
void TFrmSelectActiveSampleForm::ShowStrata() {
  Updating = true;
  LstAttribute->setCurrentRow(Request.LstAttribute);
  StgValues->setRowCount(int(Request.StrataLabels.size()));
  for (size_t i = 0; i < Request.StrataLabels.size(); ++i) {
    auto* label = new QTableWidgetItem(ToQ(Request.StrataLabels[i]));
    // Only the percentage column may be edited; labels identify the strata.
    label->setFlags(label->flags() & ~Qt::ItemIsEditable);
    StgValues->setItem(int(i), 0, label);
    // The loop is bounded by the labels alone, so StrataPercents must hold at least one entry per
    // label.
    StgValues->setItem(int(i), 1, new QTableWidgetItem(ToQ(Request.StrataPercents[i])));
  }
  Updating = false;
}

void TFrmSelectActiveSampleForm::ReadStrata() {
  // Stores text without its outer blanks, so " 25 " becomes "25"; no number is checked here. A
  // cell without an item leaves its old percentage.
  for (int i = 0; i < StgValues->rowCount() && i < int(Request.StrataPercents.size()); ++i)
    if (QTableWidgetItem* item = StgValues->item(i, 1)) Request.StrataPercents[size_t(i)] = FromQ(item->text().trimmed());
}

// Enables the operators and value box that suit the chosen attribute; with neither kind chosen,
// both sides are greyed. Validate depends on the operator, value and selection as well, so their
// handlers all end here.
void TFrmSelectActiveSampleForm::ShowRuleControls() {
  const bool continuous = Request.ContinuousChosen(), discrete = Request.DiscreteChosen();
  LstOpCont->setEnabled(continuous);
  GrpBoxOneValue->setEnabled(continuous);
  LstOpDis->setEnabled(discrete);
  GrpBoxSeveralValues->setEnabled(discrete);
  BtnValidate->setEnabled(Request.ValidateEnabled());
}

void TFrmSelectActiveSampleForm::ShowTree() {
  // Deletes all the items, so no item pointer may be used after this call, and the current item is
  // lost.
  LView->clear();
  const auto children = Request.ChildTexts();
  for (size_t c = 0; c < Request.RootTexts.size(); ++c) {
    auto* root = new QTreeWidgetItem(LView, {ToQ(Request.RootTexts[c])});
    // A root beyond the end of the child lists is shown without children.
    if (c < children.size())
      for (const auto& text : children[c]) new QTreeWidgetItem(root, {ToQ(text)});
  }
  LView->expandAll();
}

// Reads the table first, so the check sees the percentages as now shown. An empty refusal means
// the dialog may close; otherwise its text is shown as a warning and the dialog stays open with
// its contents kept.
void TFrmSelectActiveSampleForm::accept() {
  ReadStrata();
  const std::string refusal = Request.CloseRefusal();
  if (!refusal.empty()) {
    platform::ShowWarning(refusal);
    return;
  }
  QDialog::accept();
}

void RegisterSelectActiveSampleForm() {
  // The name must be that of the request's class, since forms are registered under it.
  platform::qt::RegisterForm<TFrmSelectActiveSampleForm, TFrmSelectActiveSample>("TFrmSelectActiveSample");
}

}  // namespace varnel::data
