/*
 * Builds the parameter dialogs of the rule induction methods and the two windows that show a rule
 * base and a decision list. A dialog loads its controls from the request in the constructor, and
 * its accept copies them back before passing on to the base class. The model windows turn menu
 * choices and clicks into calls on the window object, and ModelChanged rebuilds the whole list
 * from that object's rows or nodes. List positions match positions in that data, which is what
 * lets a clicked row be passed on as an index.
 */
#include "core/methods/ui/URuleInductionForms.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

namespace {

// The form's OK (BitBtn1) and Cancel, at the bottom of its layout.
void AddOkCancel(QDialog& form, QVBoxLayout& layout) {
  // The lambdas call the virtual accept and reject, so OK reaches the form's own accept and stores
  // its controls. Call this after the other controls are in the layout, or the buttons will not be
  // at the bottom.
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
  box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
  QObject::connect(box, &QDialogButtonBox::accepted, &form, [&form] { form.accept(); });
  QObject::connect(box, &QDialogButtonBox::rejected, &form, [&form] { form.reject(); });
  layout.addWidget(box);
}

QLineEdit* NamedEdit(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(ToQ(text), parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

// The items go in before the index, since an empty box has nothing to select. The request keeps
// only the position, so the order of the items gives the stored number its meaning and must not
// change alone.
QComboBox* DropDown(QWidget* parent, const char* name, const QStringList& items, int index) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->addItems(items);
  box->setCurrentIndex(index);
  return box;
}

// The range is set first, because the spin box would otherwise cut the value to its default limits
// of 0 to 99.
QSpinBox* RangeSpin(QWidget* parent, const char* name, const TMethodSetting& row, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(row.Min, row.Max);
  spin->setValue(row.Clamp(value));
  return spin;
}

// A titled group holding rows of a caption and a control.
QGroupBox* Group(QWidget* parent, const char* title, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  // The controls arrive as children of the dialog; adding them to the layout of the group makes
  // them children of the group, which then places and deletes them.
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  auto* form = new QFormLayout(group);
  for (const auto& [caption, control] : rows) form->addRow(QString::fromUtf8(caption), control);
  return group;
}

// The font dialog on the list's font; the list takes the font chosen.
void ChooseListFont(QWidget* list, QWidget* parent) {
  // ok stays false when the dialog is cancelled, and the list keeps its font. The font belongs to
  // the list and not to its items, so it survives a refill.
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, list->font(), parent);
  if (ok) list->setFont(font);
}

// The pop-up menu shown where the list is right-clicked.
void PopUpOnRightClick(QTreeWidget* list, QMenu* popup) {
  // The custom policy is what makes the list send this signal. The point is relative to the
  // viewport, the area below the header, so it is mapped from there; mapping it from the list
  // itself would open the menu too high by the height of a visible header.
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QWidget::customContextMenuRequested, popup,
                   [list, popup](const QPoint& at) { popup->popup(list->viewport()->mapToGlobal(at)); });
}

}  // namespace

// ----------------------------------------------------------------- dialogs

TFrmDlgPrmCN2Form::TFrmDlgPrmCN2Form(TFrmDlgPrmCN2& request, QWidget* parent)
    : TFormParametersForm(request, parent), Request(request), EdSignif(NamedEdit(this, "EdSignif", request.Signif)) {
  setWindowTitle(QStringLiteral("Parameters for CN2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(this, " Pruning rule  ", {{"Significance level for distribution test", EdSignif}}));
  AddOkCancel(*this, *layout);
}

// The text goes to the request exactly as typed, spaces included, and before the base class
// accepts the form.
void TFrmDlgPrmCN2Form::accept() {
  Request.Signif = EdSignif->text().toStdString();
  TFormParametersForm::accept();
}

TFrmDlgPrmCN2ImprovedForm::TFrmDlgPrmCN2ImprovedForm(TFrmDlgPrmCN2Improved& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      EdSignif(NamedEdit(this, "EdSignif", request.Signif)),
      EdSupport(NamedEdit(this, "edSupport", request.Support)),
      CmbRuleEvaluation(DropDown(this, "CmbRuleEvaluation",
                                 {QStringLiteral("Confidence Statistic"), QStringLiteral("Misclassification Rate Statistic")},
                                 request.RuleEvaluation)) {
  setWindowTitle(QStringLiteral("Parameters for Improved CN2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(this, " Pruning rule  ",
                          {{"Sig. level for statistical measure", EdSignif}, {"Min. Support of the rule", EdSupport}}));
  layout->addWidget(Group(this, "Rule evaluation function ", {{"", CmbRuleEvaluation}}));
  AddOkCancel(*this, *layout);
}

// The index stored is 0 for the confidence statistic and 1 for the misclassification rate
// statistic, following the item order given in the constructor.
void TFrmDlgPrmCN2ImprovedForm::accept() {
  Request.Signif = EdSignif->text().toStdString();
  Request.Support = EdSupport->text().toStdString();
  Request.RuleEvaluation = CmbRuleEvaluation->currentIndex();
  TFormParametersForm::accept();
}

TFrmDlgC45RulesForm::TFrmDlgC45RulesForm(TFrmDlgC45Rules& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      SpinCF(RangeSpin(this, "SpinCF", C45Confidence, request.ConfidenceLevel)) {
  setWindowTitle(QStringLiteral("C4.5 parameters"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(this, " C.L. for pessimistic pruning ", {{"", SpinCF}}));
  AddOkCancel(*this, *layout);
}

void TFrmDlgC45RulesForm::accept() {
  Request.ConfidenceLevel = SpinCF->value();
  TFormParametersForm::accept();
}

TFrmDlgDLCN2Form::TFrmDlgDLCN2Form(TFrmDlgDLCN2& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      EdSignif(NamedEdit(this, "EdSignif", request.Signif)),
      CmbFunction(DropDown(this, "CmbFunction", {QStringLiteral("Shannon"), QStringLiteral("JMeasure")},
                           request.Function)) {
  setWindowTitle(QStringLiteral("Parameters for CN2"));
  auto* layout = new QVBoxLayout(this);
  auto* rows = new QFormLayout;
  rows->addRow(QStringLiteral("Significance level for pruning"), EdSignif);
  rows->addRow(QStringLiteral("Evaluation function"), CmbFunction);
  layout->addLayout(rows);
  AddOkCancel(*this, *layout);
}

// Function is 0 for Shannon and 1 for JMeasure. The numbering belongs to this dialog: in the IREP
// form JMeasure is 2.
void TFrmDlgDLCN2Form::accept() {
  Request.Signif = EdSignif->text().toStdString();
  Request.Function = CmbFunction->currentIndex();
  TFormParametersForm::accept();
}

TFrmDlgDLIREPForm::TFrmDlgDLIREPForm(TFrmDlgDLIREP& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      CmbFunction(DropDown(this, "CmbFunction",
                           {QStringLiteral("Error rate"), QStringLiteral("Laplacian error rate"),
                            QStringLiteral("JMeasure"), QStringLiteral("Intensity of Implication")},
                           request.Function)),
      ChkPruning(new QCheckBox(QStringLiteral("Enabled pruning"), this)),
      SpinPruningSet(RangeSpin(this, "SpinPruningSet", IREPPruningSize, request.PruningSetSize)) {
  setWindowTitle(QStringLiteral("Parameters for IREP"));
  ChkPruning->setObjectName(QStringLiteral("ChkPruning"));
  ChkPruning->setChecked(request.Pruning);
  auto* layout = new QVBoxLayout(this);
  auto* function = new QFormLayout;
  function->addRow(QStringLiteral("Evaluation function :"), CmbFunction);
  layout->addLayout(function);
  auto* group = new QGroupBox(QStringLiteral(" Use pruning set "), this);
  auto* inside = new QHBoxLayout(group);
  inside->addWidget(ChkPruning);
  inside->addWidget(new QLabel(QStringLiteral("Size :"), group));
  inside->addWidget(SpinPruningSet);
  inside->addWidget(new QLabel(QStringLiteral("%"), group));
  layout->addWidget(group);
  AddOkCancel(*this, *layout);
}

// The size of the pruning set is stored even when pruning is switched off, so the number entered
// is kept beside the flag. Function runs from 0, the error rate, to 3, the intensity of
// implication.
void TFrmDlgDLIREPForm::accept() {
  Request.Function = CmbFunction->currentIndex();
  Request.Pruning = ChkPruning->isChecked();
  Request.PruningSetSize = SpinPruningSet->value();
  TFormParametersForm::accept();
}

// ----------------------------------------------------------------- rule base window

TFrmKBSInductedForm::TFrmKBSInductedForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmKBSInducted"));
  setWindowTitle(QString::fromUtf8(SRuleBaseWindowCaption));
  platform::qt::SetOpensMaximised(this);
  auto* bar = new QMenuBar(this);
  QMenu* management = bar->addMenu(QStringLiteral("&Rule base management"));
  QAction* prune = management->addAction(QStringLiteral("&Prune rules"));
  prune->setVisible(false);
  QMenu* evaluate = management->addMenu(QStringLiteral("&Evaluate rules"));
  evaluate->addAction(QStringLiteral("on &learning set"));
  evaluate->addAction(QStringLiteral("on &test set"));
  evaluate->menuAction()->setVisible(false);
  connect(management->addAction(QStringLiteral("Create &KBS...")), &QAction::triggered, this,
          [this] { Model().CreateKBS(); });

  PnlTop = new QLabel(this);
  PnlTop->setObjectName(QStringLiteral("PnlTop"));
  PnlBottom = new QLabel(this);
  PnlBottom->setObjectName(QStringLiteral("PnlBottom"));
  LstRules = new QTreeWidget(this);
  LstRules->setObjectName(QStringLiteral("LstRules"));
  LstRules->setRootIsDecorated(false);
  // Equal row heights let Qt measure one row instead of all of them, which matters for a long rule
  // base.
  LstRules->setUniformRowHeights(true);
  QStringList captions;
  for (const std::string& c : TFrmKBSInducted::ColumnCaptions()) captions << ToQ(c);
  LstRules->setHeaderLabels(captions);
  // A header sends sectionClicked only while its sections are clickable. The form sorts nothing
  // itself: the column number goes to the window object.
  LstRules->header()->setSectionsClickable(true);
  connect(LstRules->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    Model().ColumnClick(column);
  });

  Popup = new QMenu(this);
  QAction* pruneHere = Popup->addAction(QStringLiteral("Prune rules here"));
  pruneHere->setVisible(false);
  connect(pruneHere, &QAction::triggered, this, [this] {
    // The current item can remain set after its selection has been removed, for instance by a
    // Ctrl-click, so both are tested. Without a selected rule the window object gets -1 in place
    // of a row index.
    QTreeWidgetItem* item = LstRules->currentItem();
    Model().PruneRulesHere(item && item->isSelected() ? LstRules->indexOfTopLevelItem(item) : -1);
  });
  connect(Popup->addAction(QStringLiteral("Font...")), &QAction::triggered, this, &TFrmKBSInductedForm::ChooseFont);
  PopUpOnRightClick(LstRules, Popup);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addWidget(PnlTop);
  layout->addWidget(LstRules, 1);
  layout->addWidget(PnlBottom);
  // The first fill comes last, since it writes to both labels and the list created above.
  ModelChanged();
}

// The list is hidden while it is emptied and filled, so it is not repainted for intermediate
// states. clear deletes the old items, and the current row with them, but leaves the column
// captions in place.
void TFrmKBSInductedForm::ModelChanged() {
  const TFrmKBSInducted& model = Model();
  PnlTop->setText(ToQ(model.TopText));
  PnlBottom->setText(ToQ(model.BottomText));
  LstRules->setVisible(false);
  LstRules->clear();
  QList<QTreeWidgetItem*> items;
  for (const TFrmKBSInducted::TRow& row : model.Rows) {
    QStringList cells;
    for (const std::string& cell : row.Cells) cells << ToQ(cell);
    items << new QTreeWidgetItem(cells);
  }
  // The rows are added in one call and belong to the list from then on. The widths are fitted only
  // afterwards, because they are measured on the contents.
  LstRules->addTopLevelItems(items);
  for (int column = 0; column < LstRules->columnCount(); ++column) LstRules->resizeColumnToContents(column);
  LstRules->setVisible(true);
}

void TFrmKBSInductedForm::ChooseFont() { ChooseListFont(LstRules, this); }

// ----------------------------------------------------------------- decision list window

TFrmDecisionListForm::TFrmDecisionListForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmDecisionList"));
  setWindowTitle(QString::fromUtf8(SDecisionListWindowCaption));
  platform::qt::SetOpensMaximised(this);
  auto* bar = new QMenuBar(this);
  QMenu* management = bar->addMenu(QStringLiteral("&Decision list management"));
  QAction* font = management->addAction(QStringLiteral("&Font..."));
  QAction* copy = management->addAction(QStringLiteral("&Copy to clipboard"));
  QAction* save = management->addAction(QStringLiteral("&Save to text file..."));
  QMenu* evaluate = management->addMenu(QStringLiteral("&Evaluate"));
  evaluate->addAction(QStringLiteral("on learning set"));
  evaluate->addAction(QStringLiteral("on test set"));
  QAction* kbs = management->addAction(QStringLiteral("Create &KBS..."));
  connect(font, &QAction::triggered, this, &TFrmDecisionListForm::ChooseFont);
  connect(copy, &QAction::triggered, this, [this] { Model().CopyToClipboard(); });
  connect(save, &QAction::triggered, this, [this] { Model().SaveToTextFile(); });
  connect(kbs, &QAction::triggered, this, [this] { Model().CreateKBS(); });
  // The toolbar shares the action objects of the menu, so the single connection made for each
  // action above serves both places.
  auto* tools = new QToolBar(this);
  tools->addAction(font);
  tools->addAction(copy);
  tools->addAction(save);

  DecisionList = new QTreeWidget(this);
  DecisionList->setObjectName(QStringLiteral("DecisionList"));
  DecisionList->setHeaderHidden(true);
  DecisionList->setRootIsDecorated(false);
  // Long rules scroll rather than being cut.
  DecisionList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The header of a tree stretches its last column by default. This list has one column, which
  // would then be fitted to the window instead of to its longest rule, and there would be nothing
  // to scroll.
  DecisionList->header()->setStretchLastSection(false);
  Popup = new QMenu(this);
  connect(Popup->addAction(QStringLiteral("Prune rules here")), &QAction::triggered, this, [this] {
    // Here the current item is enough, selected or not. With no current item, as after a refill,
    // the index passed is -1.
    QTreeWidgetItem* item = DecisionList->currentItem();
    Model().PruneRulesHere(item ? DecisionList->indexOfTopLevelItem(item) : -1);
  });
  connect(Popup->addAction(QStringLiteral("Font...")), &QAction::triggered, this, &TFrmDecisionListForm::ChooseFont);
  PopUpOnRightClick(DecisionList, Popup);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addWidget(tools);
  layout->addWidget(DecisionList, 1);
  ModelChanged();
}

// Each item adds itself to the list named as its parent, which then owns it. One item is made per
// node in the order of Nodes, so item 3 stands for Nodes[3] when an index goes to PruneRulesHere.
// The header fits the column by itself, so no resizing follows as in the rule base window.
void TFrmDecisionListForm::ModelChanged() {
  DecisionList->setVisible(false);
  DecisionList->clear();
  for (const TFrmDecisionList::TNodeItem& node : Model().Nodes)
    new QTreeWidgetItem(DecisionList, QStringList{ToQ(node.Text)});
  DecisionList->setVisible(true);
}

void TFrmDecisionListForm::ChooseFont() { ChooseListFont(DecisionList, this); }

// Each name is paired with the form that can show that window class, so a name and its form have
// to be changed together. The factory moves the shared pointer into the form and passes on the
// parent, which owns the form in the usual Qt way.
void RegisterRuleInductionWindows() {
  workbench::RegisterModelWindow("TFrmKBSInducted", [](std::shared_ptr<TFrmLearning> w, QWidget* parent)
                                                        -> workbench::TPointerform* {
    return new TFrmKBSInductedForm(std::move(w), parent);
  });
  workbench::RegisterModelWindow("TFrmDecisionList", [](std::shared_ptr<TFrmLearning> w, QWidget* parent)
                                                         -> workbench::TPointerform* {
    return new TFrmDecisionListForm(std::move(w), parent);
  });
}

}  // namespace varnel::methods
