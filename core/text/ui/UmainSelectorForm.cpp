/*
 * Builds a four-tab dialog as a view over a TClassSelector that it holds by reference. Handlers
 * put the user's action into the request or call one of its methods, and most then run Sync, which
 * redraws every tab from the request. The Syncing flag and the signal blockers keep that redraw
 * from being taken for user input. Fields without a handler, such as the criteria, reach the
 * request only through Collect, which runs before a folder change and before the request is asked
 * to accept. Every tab must be built before the first Sync, since it touches the widgets of all
 * four.
 */
#include "core/text/ui/UmainSelectorForm.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/text/categorisation/UTextCommands.h"
#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/categorisation/UmainSelector.h"
#include "platform/qt/QtPort.h"

namespace varnel::text {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// Adding inner to the box's layout makes the box its parent, so widgets created without a parent
// are owned from here on. The box itself gets its parent when the caller puts it in a layout.
QGroupBox* Group(const char* title, QWidget* inner) {
  auto* g = new QGroupBox(QString::fromUtf8(title));
  auto* l = new QVBoxLayout(g);
  l->addWidget(inner);
  return g;
}

// A check list's items and checks.
void FillChecks(QListWidget* list, const std::vector<std::string>& items, const std::vector<bool>& checks) {
  // Setting flags and check states raises itemChanged for items already in the list. Without the
  // blocker, each row filled would look like a click by the user.
  QSignalBlocker block(list);
  list->clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* it = new QListWidgetItem(ToQ(items[i]), list);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // The checks may be shorter than the items, and rows past their end show unchecked: three
    // items with the single check true give one checked row and two unchecked ones.
    it->setCheckState(i < checks.size() && checks[i] ? Qt::Checked : Qt::Unchecked);
  }
}

void FillLines(QListWidget* list, const std::vector<std::string>& items, int32_t selected) {
  QSignalBlocker block(list);
  list->clear();
  for (const std::string& s : items) list->addItem(ToQ(s));
  // A selection outside the list, such as -1 for none, leaves the refilled list without a current
  // row.
  if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
}

void FillMemo(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList l;
  for (const std::string& s : lines) l << ToQ(s);
  // Joining puts a line break between lines but none after the last, so no empty line is added at
  // the end. An empty vector clears the memo.
  memo->setPlainText(l.join(QLatin1Char('\n')));
}

}  // namespace

TClassSelectorForm::TClassSelectorForm(TClassSelector& request, QWidget* parent) : QDialog(parent), R(request) {
  setObjectName(QStringLiteral("ClassSelector"));
  Tabs = new QTabWidget(this);
  BuildTextsTab();
  BuildClassesTab();
  BuildCriteriaTab();
  BuildResultsTab();

  StartCoding = new QPushButton(QStringLiteral("Start  Coding"), this);
  StartCoding->setObjectName(QStringLiteral("StartCoding"));
  StartCoding->setDefault(true);
  Cancel = new QPushButton(QStringLiteral(" Cancel "), this);
  // Goes to this class's accept, which can refuse to close. Cancel goes straight to
  // QDialog::reject: it collects nothing, and what the handlers have already stored in the request
  // stays there.
  connect(StartCoding, &QPushButton::clicked, this, &TClassSelectorForm::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(StartCoding);
  buttons->addWidget(Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  layout->addLayout(buttons);
  resize(860, 600);
  // Comes last, because Sync also sets the caption and visibility of the two buttons made above.
  Sync();
}

void TClassSelectorForm::BuildTextsTab() {
  TextsTab = new QWidget;
  FolderModel = new QFileSystemModel(this);
  // The tree offers folders only; the files of the chosen folder come from the request and are
  // listed in FL.
  FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // The model fetches nothing until it has a root path.
  FolderModel->setRootPath(QStringLiteral("/"));
  DL = new QTreeView;
  DL->setObjectName(QStringLiteral("DL"));
  DL->setModel(FolderModel);
  // Column 0 holds the name; the further columns, such as size and date, are hidden.
  for (int c = 1; c < FolderModel->columnCount(); ++c) DL->hideColumn(c);
  DL->header()->hide();
  FolderLine = new QLineEdit;
  FolderLine->setObjectName(QStringLiteral("FolderLine"));
  connect(DL, &QTreeView::clicked, this, [this](const QModelIndex& i) { ChooseFolder(FolderModel->filePath(i)); });
  connect(FolderLine, &QLineEdit::returnPressed, this, [this] { ChooseFolder(FolderLine->text()); });

  FL = new QListWidget;
  FL->setObjectName(QStringLiteral("FL"));
  FL->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The selection is copied row by row into R.FileSelected before FLClick, which gets no argument
  // and so has to find it in the request. The loop stops at the shorter of the two lists. Sync
  // then refills FL, and its signal blocker keeps this handler from running again.
  connect(FL, &QListWidget::itemSelectionChanged, this, [this] {
    if (Syncing) return;
    for (int i = 0; i < FL->count() && i < static_cast<int>(R.FileSelected.size()); ++i)
      R.FileSelected[static_cast<std::size_t>(i)] = FL->item(i)->isSelected();
    R.FLClick();
    Sync();
  });

  CatListBox = new QListWidget;
  CatListBox->setObjectName(QStringLiteral("CatListBox"));
  connect(CatListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (Syncing) return;
    // Only the row is passed, not the new check state; Sync then shows whatever R.CatListChecked
    // holds afterwards. The row has to be taken before Sync, because the refill deletes the item
    // that it points to.
    R.CatListBoxClickCheck(CatListBox->row(it));
    Sync();
  });
  ETextClass = new QLineEdit;
  ETextClass->setReadOnly(true);
  MemoFile = new QPlainTextEdit;
  MemoFile->setObjectName(QStringLiteral("MemoFile"));
  MemoFile->setReadOnly(true);

  auto* left = new QVBoxLayout;
  left->addWidget(FolderLine);
  left->addWidget(DL, 1);
  left->addWidget(FL, 1);
  auto* textBox = new QWidget;
  auto* tl = new QVBoxLayout(textBox);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->addWidget(ETextClass);
  tl->addWidget(MemoFile);
  auto* right = new QVBoxLayout;
  right->addWidget(Group(" Categories ", CatListBox), 1);
  right->addWidget(Group("Text ", textBox), 2);
  auto* l = new QHBoxLayout(TextsTab);
  l->addLayout(left, 1);
  l->addLayout(right, 2);
  Tabs->addTab(TextsTab, QStringLiteral(" Texts Selection "));
}

void TClassSelectorForm::BuildClassesTab() {
  ClassesTab = new QWidget;
  CatCheck = new QListWidget;
  CatCheck->setObjectName(QStringLiteral("CatCheck"));
  // The check goes straight into the request. No Sync is needed, since the widget already shows
  // the new state.
  connect(CatCheck, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (Syncing) return;
    const int row = CatCheck->row(it);
    if (row >= 0 && row < static_cast<int>(R.CatCheck.size()))
      R.CatCheck[static_cast<std::size_t>(row)] = it->checkState() == Qt::Checked;
  });
  QueryListBox = new QListWidget;
  QueryListBox->setObjectName(QStringLiteral("QueryListBox"));
  // The row is -1 when nothing is current, and FillLines accepts that value on the way back.
  connect(QueryListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!Syncing) R.QuerySelected = row;
  });
  AndButton = new QRadioButton(QStringLiteral("AND "));
  OrButton = new QRadioButton(QStringLiteral("OR "));
  auto* andor = new QWidget;
  auto* al = new QVBoxLayout(andor);
  al->addWidget(AndButton);
  al->addWidget(OrButton);
  // The two buttons share a parent and are auto-exclusive, so a click on either one that changes
  // the choice toggles OR. One connection therefore covers both.
  connect(OrButton, &QRadioButton::toggled, this, [this](bool on) {
    if (!Syncing) R.OrOperator = on;
  });
  CatName = new QLineEdit;
  CatName->setObjectName(QStringLiteral("CatName"));
  // textEdited is raised by typing but not by setText, so the Sync below can write the name back
  // without calling this handler again.
  connect(CatName, &QLineEdit::textEdited, this, [this](const QString& t) {
    R.CatNameChange(FromQ(t));
    Sync();
  });
  AddClass = new QPushButton(QStringLiteral("Add Class"));
  AddClass->setObjectName(QStringLiteral("AddClass"));
  RemoveClass = new QPushButton(QStringLiteral("Remove Class"));
  // The category checks, the operator and the class name are already in the request through the
  // handlers above, so nothing is collected first.
  connect(AddClass, &QPushButton::clicked, this, [this] {
    R.AddClassClick();
    Sync();
  });
  connect(RemoveClass, &QPushButton::clicked, this, [this] {
    R.RemoveClassClick();
    Sync();
  });
  auto* form = new QGridLayout;
  form->addWidget(Group("", andor), 0, 0, 1, 2);
  form->addWidget(new QLabel(QStringLiteral("Class Name")), 1, 0);
  form->addWidget(CatName, 1, 1);
  form->addWidget(AddClass, 2, 0);
  form->addWidget(RemoveClass, 2, 1);
  form->setRowStretch(3, 1);
  auto* l = new QHBoxLayout(ClassesTab);
  l->addWidget(Group(" Categories ", CatCheck), 1);
  l->addLayout(form);
  l->addWidget(Group(" Class descriptions ", QueryListBox), 2);
  Tabs->addTab(ClassesTab, QStringLiteral("Classes definitions "));
}

void TClassSelectorForm::BuildCriteriaTab() {
  CriteriaTab = new QWidget;
  // The constraint fields, the criterion, the nature of terms and the semantic boxes on this tab
  // have no handlers of their own; Collect reads them.
  Sp = new QLineEdit;
  Sp->setObjectName(QStringLiteral("sp"));
  MinDF = new QLineEdit;
  MinDF->setObjectName(QStringLiteral("MinDF"));
  auto* constraints = new QWidget;
  auto* cl = new QGridLayout(constraints);
  cl->addWidget(new QLabel(QStringLiteral("number of Terms : ")), 0, 0);
  cl->addWidget(Sp, 0, 1);
  cl->addWidget(new QLabel(QStringLiteral("frequency threshold : ")), 1, 0);
  cl->addWidget(MinDF, 1, 1);

  Criter = new QListWidget;
  Criter->setObjectName(QStringLiteral("criter"));
  // The row of a caption is the value kept in R.Criter, so the order of CriterionCaptions matters.
  // The list is filled once here, and Sync only moves its current row.
  for (const char* c : CriterionCaptions) Criter->addItem(QString::fromUtf8(c));

  Ngrams = new QRadioButton(QStringLiteral("Terms = Ngrams,      N = "));
  Words = new QRadioButton(QStringLiteral("Terms = words"));
  Words->setObjectName(QStringLiteral("TermsWords"));
  Longueur = new QLineEdit;
  Longueur->setObjectName(QStringLiteral("longueur"));
  auto* nature = new QWidget;
  auto* nl = new QGridLayout(nature);
  nl->addWidget(Ngrams, 0, 0);
  nl->addWidget(Longueur, 0, 1);
  nl->addWidget(Words, 1, 0);

  Stemming = new QCheckBox(QStringLiteral("English words stemming"));
  StopWords = new QCheckBox(QStringLiteral("Use english stopwords list"));
  auto* semantic = new QWidget;
  auto* sl = new QVBoxLayout(semantic);
  sl->addWidget(Stemming);
  sl->addWidget(StopWords);

  TermListBox = new QListWidget;
  TermListBox->setObjectName(QStringLiteral("TermListBox"));
  TermListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TermListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!Syncing) R.TermSelected = row;
  });
  auto* update = new QPushButton(QStringLiteral("Update Current terms"));
  connect(update, &QPushButton::clicked, this, [this] {
    R.UpdateCurrentTerms();
    Sync();
  });
  connect(TermListBox, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* del = menu.addAction(QStringLiteral("Delete Term"));
    QAction* mod = menu.addAction(QStringLiteral("Modify Term"));
    QAction* add = menu.addAction(QStringLiteral("New Term"));
    QAction* upd = menu.addAction(QStringLiteral("Update Current terms"));
    QAction* save = menu.addAction(QStringLiteral("Save Current terms"));
    // The click position is relative to the viewport, so that is the widget to map it from. exec
    // waits for the choice and returns null when the menu is dismissed; no branch matches then.
    // The actions belong to the menu on the stack, so they are compared while it still exists.
    QAction* chosen = menu.exec(TermListBox->viewport()->mapToGlobal(at));
    if (chosen == del) R.DeleteTerm();
    else if (chosen == mod) R.ModifyTerm();
    else if (chosen == add) R.NewTerm();
    else if (chosen == upd) R.UpdateCurrentTerms();
    else if (chosen == save) SaveCurrentTerms();
    Sync();
  });
  auto* current = new QWidget;
  auto* cur = new QVBoxLayout(current);
  cur->addWidget(TermListBox);
  cur->addWidget(update);

  auto* left = new QVBoxLayout;
  left->addWidget(Group(" User Constraints ", constraints));
  left->addWidget(Group(" Selection Criterion ", Criter), 1);
  auto* middle = new QVBoxLayout;
  middle->addWidget(Group(" Nature of Terms ", nature));
  middle->addWidget(Group(" Semantic Criteria ", semantic));
  middle->addStretch();
  auto* l = new QHBoxLayout(CriteriaTab);
  l->addLayout(left, 1);
  l->addLayout(middle, 1);
  l->addWidget(Group(" Current Terms ", current), 1);
  Tabs->addTab(CriteriaTab, QStringLiteral("Terms Selection Criteria"));
}

void TClassSelectorForm::BuildResultsTab() {
  ResultsTab = new QWidget;
  ClassifiedCats = new QListWidget;
  connect(ClassifiedCats, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (Syncing) return;
    R.ClassifiedTextsCatListBoxClickCheck(ClassifiedCats->row(it));
    Sync();
  });
  ClassifiedNames = new QListWidget;
  ClassifiedNames->setObjectName(QStringLiteral("ClassifiedTextsNames"));
  // The row is handed to the request and not stored here; Sync puts the current row back from
  // R.ClassifiedSelected.
  connect(ClassifiedNames, &QListWidget::currentRowChanged, this, [this](int row) {
    if (Syncing) return;
    R.ClassifiedTextsNamesClick(row);
    Sync();
  });
  EditClassClassified = new QLineEdit;
  EditClassClassified->setReadOnly(true);
  MemoClassified = new QPlainTextEdit;
  MemoClassified->setReadOnly(true);
  AssignedClass = new QLabel;
  AssignedClass->setObjectName(QStringLiteral("AssignedClass"));
  auto* text = new QWidget;
  auto* tl = new QVBoxLayout(text);
  tl->addWidget(AssignedClass);
  tl->addWidget(EditClassClassified);
  tl->addWidget(MemoClassified);
  auto* l = new QHBoxLayout(ResultsTab);
  l->addWidget(Group(" Categories ", ClassifiedCats), 1);
  l->addWidget(Group(" Files ", ClassifiedNames), 1);
  l->addWidget(Group("Text ", text), 2);
  Tabs->addTab(ResultsTab, QStringLiteral("Classified texts"));
}

void TClassSelectorForm::ChooseFolder(const QString& folder) {
  // Sync overwrites every field from the request, so text typed but not yet collected would be
  // lost if this step were left out.
  Collect();
  R.DLChange(FromQ(folder));
  Sync();
}

// Takes over the edit fields, the criterion and the option buttons. The selections and checks of
// the other lists are left out, because their handlers store them as they change.
void TClassSelectorForm::Collect() {
  R.CatName = FromQ(CatName->text());
  R.Sp = FromQ(Sp->text());
  R.MinDF = FromQ(MinDF->text());
  R.Longueur = FromQ(Longueur->text());
  // Gives -1 when no criterion is chosen, which Sync turns back into an empty selection.
  R.Criter = Criter->currentRow();
  R.Words = Words->isChecked();
  R.Stemming = Stemming->isChecked();
  R.UseStopWords = StopWords->isChecked();
  R.OrOperator = OrButton->isChecked();
}

void TClassSelectorForm::Sync() {
  // The blockers cover only the lists being filled. This flag covers the other signals raised
  // below, such as the toggling of OrButton.
  Syncing = true;
  setWindowTitle(ToQ(R.FormCaption));
  // The numbers follow the order in which the constructor builds the tabs: 0 texts, 1 classes, 2
  // criteria, 3 results. Building them in another order would show and hide the wrong ones.
  Tabs->setTabVisible(0, R.TextsTabVisible);
  Tabs->setTabVisible(1, R.ClassesTabVisible);
  Tabs->setTabVisible(2, R.CriteriaTabVisible);
  Tabs->setTabVisible(3, R.ResultsTabVisible);
  // Set after the visibility, because hiding the current tab makes the tab widget move to another
  // one.
  Tabs->setCurrentIndex(R.ActiveTab);
  // Only the caption changes; the button still goes through accept and ButtonClick.
  StartCoding->setText(R.CloseButton ? QStringLiteral("Close") : QStringLiteral("Start  Coding"));
  Cancel->setVisible(R.CancelVisible);

  FolderLine->setText(ToQ(R.Directory));
  {
    QSignalBlocker block(FL);
    FL->clear();
    for (std::size_t i = 0; i < R.Files.size(); ++i) {
      FL->addItem(ToQ(R.Files[i]));
      FL->item(static_cast<int>(i))->setSelected(i < R.FileSelected.size() && R.FileSelected[i]);
    }
  }
  // The three category lists show the same R.Categories, each with its own checks:
  // R.CatListChecked here, R.CatCheck for class definitions and R.ClassifiedCatChecked for
  // results.
  FillChecks(CatListBox, R.Categories, R.CatListChecked);
  ETextClass->setVisible(R.ETextClassVisible);
  ETextClass->setText(ToQ(R.ETextClass));
  FillMemo(MemoFile, R.MemoFile);

  FillChecks(CatCheck, R.Categories, R.CatCheck);
  FillLines(QueryListBox, R.QueryListBox, R.QuerySelected);
  OrButton->setChecked(R.OrOperator);
  // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive pair, so when
  // OrOperator is false it is the checking of AND that clears OR. Words and Ngrams below work the
  // same way.
  AndButton->setChecked(!R.OrOperator);
  CatName->setText(ToQ(R.CatName));
  AddClass->setEnabled(R.AddRemoveEnabled);
  RemoveClass->setEnabled(R.AddRemoveEnabled);

  Sp->setText(ToQ(R.Sp));
  MinDF->setText(ToQ(R.MinDF));
  Longueur->setText(ToQ(R.Longueur));
  {
    QSignalBlocker block(Criter);
    Criter->setCurrentRow(R.Criter);
    // A negative criterion means none, so the highlight is cleared along with the current row.
    if (R.Criter < 0) Criter->clearSelection();
  }
  Words->setChecked(R.Words);
  Ngrams->setChecked(!R.Words);
  Stemming->setChecked(R.Stemming);
  StopWords->setChecked(R.UseStopWords);
  FillLines(TermListBox, R.TermListBox, R.TermSelected);

  FillChecks(ClassifiedCats, R.Categories, R.ClassifiedCatChecked);
  FillLines(ClassifiedNames, R.ClassifiedTextsNames, R.ClassifiedSelected);
  EditClassClassified->setVisible(R.EditClassClassifiedVisible);
  EditClassClassified->setText(ToQ(R.EditClassClassifiedText));
  FillMemo(MemoClassified, R.MemoClassifiedText);
  AssignedClass->setText(ToQ(R.AssignedClassLabel));
  Syncing = false;
}

// The fields must be collected before ButtonClick judges the request. Sync runs on refusal too, so
// changes made by ButtonClick show in the dialog that stays open.
void TClassSelectorForm::accept() {
  Collect();
  const bool ok = R.ButtonClick();
  Sync();
  if (ok) QDialog::accept();
}

void RegisterClassSelectorForm() {
  platform::qt::RegisterForm<TClassSelectorForm, TClassSelector>("TClassSelector");
}

}  // namespace varnel::text
