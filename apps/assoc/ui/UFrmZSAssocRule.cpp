/*
 * Shows a rule base in a table, with commands to sort it, change its beta, copy it and save it.
 * The port's factory moves the rules out of a run's result into the window, which owns them from
 * then on, while the model only reads them. Sorting goes through the model so that the view learns
 * of the new order; a change of beta keeps the rows and ends in a repaint and a new caption.
 */
#include "apps/assoc/ui/UFrmZSAssocRule.h"

#include <QAction>
#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "apps/assoc/UDlgManageZSAssocRule.h"
#include "apps/assoc/UFrmZSAssocRuleCommands.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::assoc {

using platform::qt::ToQ;

// ------------------------------------------------------------------- model

int TZSRuleModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rules.Count(); }

int TZSRuleModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RuleColumnCount; }

QVariant TZSRuleModel::data(const QModelIndex& index, int role) const {
  // Texts are made on request from the rule at that row, so nothing has to be kept in step with
  // the rule base. An index past the end gives an empty value.
  if (!index.isValid() || index.row() >= Rules.Count()) return QVariant();
  switch (role) {
    case Qt::DisplayRole: return ToQ(RuleCellText(Rules.Rule(index.row()), index.column()));
    // The text is black whatever the palette says; roles not handled here fall back to the view's
    // defaults.
    case Qt::ForegroundRole: return QBrush(Qt::black);
    default: return QVariant();
  }
}

QVariant TZSRuleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= RuleColumnCount)
    return QVariant();
  return QString::fromLatin1(RuleColumns()[static_cast<size_t>(section)].Header);
}

void TZSRuleModel::SortBy(int column) {
  // The sort has to lie between the two signals, so that the view drops its cached layout and
  // reads the rows in their new order. The hint says that only rows move.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  Rules.Sort(column);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TZSRuleModel::Refresh() {
  // Marks all cells as changed: with 50 rules, rows 0 to 49. An empty rule base would give a last
  // row of -1, which is no valid index, so no signal is sent.
  if (Rules.Count() > 0) emit dataChanged(index(0, 0), index(Rules.Count() - 1, RuleColumnCount - 1));
}

// ------------------------------------------------------------------- window

TfrmZSAssocRule::TfrmZSAssocRule(std::unique_ptr<TZSRuleBase> rules, QWidget* parent)
    : QWidget(parent), Rules(std::move(rules)) {
  // A null rule base is replaced, because the model, the caption and the commands dereference
  // Rules without testing it.
  if (!Rules) Rules = std::make_unique<TZSRuleBase>(1.0);
  setObjectName(QStringLiteral("frmZSAssocRule"));
  // Closing the viewer deletes it together with its rules, so a pointer kept elsewhere does not
  // outlive the close.
  setAttribute(Qt::WA_DeleteOnClose);

  FMenuBar = new QMenuBar(this);
  FMenuBar->setObjectName(QStringLiteral("MainMenu"));
  FMenuBar->setNativeMenuBar(false);
  QMenu* management = FMenuBar->addMenu(QString::fromLatin1(SRuleManagementMenu));
  Beta = management->addAction(QString::fromLatin1(SBetaItem));
  Beta->setObjectName(QStringLiteral("Betaparameterforfmeasure1"));
  management->addSeparator();
  Copy = management->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                               QString::fromLatin1(SCopyRulesItem));
  Copy->setObjectName(QStringLiteral("Copyrulestoclibpoard1"));
  Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // Limits Ctrl+C to this viewer and its children, so that several viewers in one main window do
  // not compete for the same keys.
  Copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Save = management->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QString::fromLatin1(SSaveRulesItem));
  Save->setObjectName(QStringLiteral("Saverulebase1"));
  addAction(Copy);  // the short cut works wherever the viewer has the focus

  Tools = new QToolBar(this);
  Tools->setObjectName(QStringLiteral("ToolBar"));
  Tools->addAction(Copy);
  Tools->addAction(Save);

  auto* panelRules = new QWidget(this);
  panelRules->setObjectName(QStringLiteral("panelRules"));
  View = new QTableView(panelRules);
  View->setObjectName(QStringLiteral("VirtualTree"));
  FModel = new TZSRuleModel(*Rules, View);
  View->setModel(FModel);
  View->setShowGrid(true);
  View->setSelectionBehavior(QAbstractItemView::SelectRows);
  View->setWordWrap(false);
  View->verticalHeader()->hide();
  // Every row has the same height: the view never measures a row.
  View->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Follows the font in use: a font 16 pixels high gives rows of 22.
  View->verticalHeader()->setDefaultSectionSize(View->fontMetrics().height() + 6);
  QHeaderView* header = View->horizontalHeader();
  header->setSectionsClickable(true);
  // The arrow stays hidden until HeaderClick has sorted on a column.
  header->setSortIndicatorShown(false);
  header->setHighlightSections(false);
  for (int c = 0; c < RuleColumnCount; ++c)
    if (const int width = RuleColumns()[static_cast<size_t>(c)].Width; width > 0) header->resizeSection(c, width);
  // Wider where the first rules' items need it (a long antecedent, the
  // consequent of two items), after each run and each sort.
  platform::qt::FitColumnsToContents(*View, 600);
  auto* rulesLayout = new QVBoxLayout(panelRules);
  rulesLayout->setContentsMargins(0, 0, 0, 0);
  rulesLayout->addWidget(View);

  Info = new QLabel(this);
  Info->setObjectName(QStringLiteral("PanelInfo"));
  Info->setFrameShape(QFrame::Panel);
  Info->setFrameShadow(QFrame::Sunken);
  Info->setContentsMargins(4, 2, 4, 2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(FMenuBar);
  layout->addWidget(Tools);
  layout->addWidget(panelRules, 1);
  layout->addWidget(Info);
  resize(900, 500);

  connect(header, &QHeaderView::sectionClicked, this, &TfrmZSAssocRule::HeaderClick);
  connect(Beta, &QAction::triggered, this, &TfrmZSAssocRule::ChangeBeta);
  // MemoryBudget is read at the click, which lets the factory set it after construction.
  connect(Copy, &QAction::triggered, this, [this] { CopyRulesToClipboard(*Rules, MemoryBudget); });
  connect(Save, &QAction::triggered, this, [this] { SaveRuleset(*Rules); });

  // What showing the form writes; a run's information line replaces it.
  Info->setText(ToQ(RuleCountInformation(Rules->Count())));
  ShowCaption();
}

// Needed because Rules, a member, is destroyed before QWidget's destructor would delete the child
// view.
TfrmZSAssocRule::~TfrmZSAssocRule() {
  // The view goes before the rule base its model reads.
  delete View;
  View = nullptr;
}

void TfrmZSAssocRule::SetInformation(const QString& text) { Info->setText(text); }

void TfrmZSAssocRule::HeaderClick(int column) {
  FModel->SortBy(column);
  FSortColumn = column;
  QHeaderView* header = View->horizontalHeader();
  header->setSortIndicatorShown(true);
  // The direction is taken from SortsAscending for this column, not from the header's own
  // toggling, so the arrow is set again after each click.
  header->setSortIndicator(column, SortsAscending(column) ? Qt::AscendingOrder : Qt::DescendingOrder);
  View->viewport()->update();
}

void TfrmZSAssocRule::ChangeBeta() {
  // The varnel:: prefix picks the free function; without it the name would mean this method. On
  // false the rules are taken as unchanged and nothing is redrawn. The rows are not sorted again
  // here, even when a column was sorted before.
  if (!varnel::ChangeBeta(*Rules)) return;
  FModel->Refresh();
  ShowCaption();
}

void TfrmZSAssocRule::ShowCaption() {
  const QString caption = ToQ(ViewerCaption(Rules->Beta));
  setWindowTitle(caption);
  // Inside an MDI area the frame's title is set as well; a viewer without a frame gets only its
  // own.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(caption);
}

void RegisterZSAssocRuleViewer() {
  platform::qt::RegisterResultWindow(
      SZSAssocRuleViewerClass, [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto* run = dynamic_cast<TZSAssocRuleResult*>(result.get());
        if (!run) return nullptr;
        // The move leaves the result without its rules, so a second viewer made from it would
        // start with the constructor's replacement rule base.
        auto* viewer = new TfrmZSAssocRule(std::move(run->Rules), parent);
        // Without an information text, the rule count written by the constructor stays.
        if (!run->Information.empty()) viewer->SetInformation(ToQ(run->Information));
        viewer->MemoryBudget = run->MemoryBudget;
        return viewer;
      });
}

}  // namespace varnel::assoc
