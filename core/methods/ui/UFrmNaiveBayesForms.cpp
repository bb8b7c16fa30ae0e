/*
 * Builds the naive Bayes parameter dialog and result window, plus the radio-group and OK/Cancel
 * helpers that other method dialogs share. The dialog sets its radio buttons from the request and
 * writes the checked id back on OK. In the result window, a choice in the tree goes to the window
 * object, which then supplies the table's cells through TProbasModel. That model stores no cells
 * of its own, so it has to be refreshed after the window object changes and before the table is
 * shown.
 */
#include "core/methods/ui/UFrmNaiveBayesForms.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

// ----------------------------------------------------------------------- dialog

TFrmDlgNaiveBayesForm::TFrmDlgNaiveBayesForm(TFrmDlgNaiveBayes& request, QWidget* parent)
    : TFormParametersForm(request, parent), Request(request) {
  setWindowTitle(QStringLiteral("Naive Bayes Parameters"));
  auto* layout = new QVBoxLayout(this);
  // The helpers append to the layout, so the order of these calls is the order on screen, top to
  // bottom.
  RgPriors = AddPriorsGroup(this, layout, request.Priors);
  AddOkCancel(this, layout, "BitBtn1");
}

// The box belongs to the form, and the radios, their layout and the group belong to the box, so
// the form frees them all. The returned group is borrowed.
QButtonGroup* AddRadioGroup(QWidget* form, QVBoxLayout* layout, const char* caption, const char* name,
                           std::initializer_list<const char*> items, int checked) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), form);
  box->setObjectName(QString::fromUtf8(name));
  auto* radios = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* radio = new QRadioButton(QString::fromUtf8(item), box);
    // The explicit id ties a button to its position in the list: three items get 0, 1 and 2.
    // Without it Qt would hand out negative ids, which would not match the stored choice.
    group->addButton(radio, id++);
    radios->addWidget(radio);
  }
  // button() returns null for an id that no item has. Such a value leaves the group unchecked, and
  // checkedId() then gives -1.
  if (auto* button = group->button(checked)) button->setChecked(true);
  layout->addWidget(box);
  return group;
}

// The position of a text is the value kept in the request: 0 user defined, 1 same for all classes,
// 2 class distribution. Reordering the texts would change the meaning of existing values. The
// ampersands mark the keyboard shortcuts.
QButtonGroup* AddPriorsGroup(QWidget* form, QVBoxLayout* layout, int priors) {
  return AddRadioGroup(form, layout, " Priors ", "RgPriors",
                       {"&User defined", "&Same of all classes", "Unconditional &Class Distribtion"}, priors);
}

void AddOkCancel(QDialog* form, QVBoxLayout* layout, const char* okName) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, form);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::fromUtf8(okName));
  // Connecting to the virtual QDialog::accept lets each form's own override run on OK. Cancel goes
  // to reject, which bypasses the code that writes the request.
  QObject::connect(buttons, &QDialogButtonBox::accepted, form, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, form, &QDialog::reject);
  layout->addWidget(buttons);
}

// The request is written before the base accept runs, so that the base works with the new choice.
void TFrmDlgNaiveBayesForm::accept() {
  Request.Priors = RgPriors->checkedId();
  TFormParametersForm::accept();
}

// ------------------------------------------------------------------ model window

// The window object's row 0 titles the columns: the model's rows are its
// rows 1 onwards.
int TProbasModel::rowCount(const QModelIndex& parent) const {
  // The title row is not counted: 4 rows in the window object give 3 here. With 0 rows the
  // subtraction gives -1, which max turns into 0. A valid parent has no children, as this is a
  // flat table.
  return parent.isValid() ? 0 : std::max(0, Window.ProbasRowCount - 1);
}

int TProbasModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Window.ProbasColCount;
}

QVariant TProbasModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // ProbasCellText takes the column first, then the row. The +1 skips the title row, so view row 0
  // shows the window object's row 1.
  if (role == Qt::DisplayRole) return ToQ(Window.ProbasCellText(index.column(), index.row() + 1));
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  // The first column is shaded like a header, since the view hides its real vertical header.
  if (role == Qt::BackgroundRole && index.column() == 0) return QPalette().brush(QPalette::Button);
  return {};
}

QVariant TProbasModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return ToQ(Window.ProbasCellText(section, 0));
}

TFrmNaiveBayesForm::TFrmNaiveBayesForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmNaiveBayes"));
  setWindowTitle(QString::fromUtf8(SNaiveBayesCaption));
  // The window pointer has been moved into the base by now, so the window object is reached
  // through Model(), not through the parameter.
  TFrmNaiveBayes& model = Model();

  SvPriors = new data::TSaveCopyGridView(this, model.SvPriors);
  SvPriors->setObjectName(QStringLiteral("SvPriors"));
  SvPriors->horizontalHeader()->setDefaultSectionSize(100);

  auto* expand = new QToolButton(this);
  expand->setObjectName(QStringLiteral("ToolButton1"));
  expand->setText(QStringLiteral("+"));
  expand->setToolTip(QStringLiteral("Expand all"));
  auto* collapse = new QToolButton(this);
  collapse->setObjectName(QStringLiteral("ToolButton2"));
  collapse->setText(QStringLiteral("-"));
  collapse->setToolTip(QStringLiteral("Collapse all"));

  TreeNaive = new QTreeWidget(this);
  TreeNaive->setObjectName(QStringLiteral("TreeNaive"));
  TreeNaive->setHeaderHidden(true);
  // Long premise texts scroll rather than being cut.
  TreeNaive->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // A stretched last section would tie the tree's single column to the width of the view, and long
  // texts could not scroll.
  TreeNaive->header()->setStretchLastSection(false);
  // Makes the tree's size hint follow its contents; FitPanes relies on that hint through the left
  // pane.
  TreeNaive->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  connect(expand, &QToolButton::clicked, TreeNaive, &QTreeWidget::expandAll);
  connect(collapse, &QToolButton::clicked, TreeNaive, &QTreeWidget::collapseAll);
  connect(TreeNaive, &QTreeWidget::currentItemChanged, this, &TFrmNaiveBayesForm::CurrentItemChanged);

  ProbasModel = new TProbasModel(model, this);
  Probas = new QTableView(this);
  Probas->setObjectName(QStringLiteral("Probas"));
  Probas->setModel(ProbasModel);
  Probas->verticalHeader()->hide();
  Probas->verticalHeader()->setDefaultSectionSize(18);
  Probas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  platform::qt::FitColumnsToContents(*Probas);
  Probas->hide();

  auto* left = Left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(SvPriors);
  auto* tools = new QHBoxLayout;
  tools->addWidget(expand);
  tools->addWidget(collapse);
  tools->addStretch();
  leftLayout->addLayout(tools);
  leftLayout->addWidget(TreeNaive, 1);

  Splitter = new QSplitter(this);
  Splitter->addWidget(left);
  Splitter->addWidget(Probas);
  // Pane 1 is the table, so it takes the extra width when the window grows.
  Splitter->setStretchFactor(1, 1);
  (new QVBoxLayout(this))->addWidget(Splitter);
  // Comes last because it uses the tree, the table, its model and the splitter.
  ModelChanged();
}

void TFrmNaiveBayesForm::FitPanes() {
  // The priors and the tree get the room they ask for; the table the rest,
  // and what the window gains as it grows to show it.
  const int left = Left->sizeHint().width();
  // With a splitter 900 wide and a left hint of 300, the panes get 300 and 600. If the left pane
  // asks for more than there is, max gives the table 1 rather than zero or a negative size.
  Splitter->setSizes({left, std::max(1, Splitter->width() - left)});
}

void TFrmNaiveBayesForm::ModelChanged() {
  const TFrmNaiveBayes& model = Model();
  {
    // Clearing and refilling the tree can change the current item. Blocking its signals keeps
    // CurrentItemChanged from running on a half-built tree; the block ends with this scope.
    const QSignalBlocker block(TreeNaive);
    TreeNaive->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(model.TreeNaive.size());
    for (size_t i = 0; i < model.TreeNaive.size(); ++i) {
      const TFrmNaiveBayes::TTreeItem& node = model.TreeNaive[i];
      // A negative Parent makes a top-level item; otherwise it is an index into the items built so
      // far. A parent therefore has to come before its children in the model's list, as in parents
      // -1, 0, 0, 1.
      QTreeWidgetItem* item = node.Parent < 0 ? new QTreeWidgetItem(TreeNaive)
                                              : new QTreeWidgetItem(items[size_t(node.Parent)]);
      item->setText(0, ToQ(node.Text));
      // The index into the model's list travels with the item; CurrentItemChanged reads it back to
      // tell the window object which node was chosen.
      item->setData(0, Qt::UserRole, int(i));
      items.push_back(item);
    }
    if (!items.empty()) items.front()->setExpanded(true);
  }
  ProbasModel->Refresh();
  Probas->setVisible(model.ProbasVisible);
  FitPanes();
  update();
}

void TFrmNaiveBayesForm::CurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // The current item is null when the tree has none left, so there is nothing to select.
  if (!current) return;
  TFrmNaiveBayes& model = Model();
  // A refused item is undone before SelectItem runs, so the window object keeps its selection. The
  // signals are blocked while the previous item is restored, or this slot would be entered again.
  if (!model.CanSelect(current->data(0, Qt::UserRole).toInt())) {
    const QSignalBlocker block(TreeNaive);
    TreeNaive->setCurrentItem(previous);
    return;
  }
  model.SelectItem(current->data(0, Qt::UserRole).toInt());
  // Taken before the table is shown or hidden. The panes are refitted just when that changes, so a
  // splitter position set by the user survives moves between nodes that both show the table.
  const bool shown = Probas->isVisible();
  ProbasModel->Refresh();
  Probas->setVisible(model.ProbasVisible);
  if (Probas->isVisible() != shown) FitPanes();
}

// The factory passes its shared pointer on to the form, so the form shares ownership of the window
// object it displays.
void RegisterNaiveBayesWindow() {
  workbench::RegisterModelWindow("TFrmNaiveBayes",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmNaiveBayesForm(std::move(window), parent);
                                 });
}

}  // namespace varnel::methods
