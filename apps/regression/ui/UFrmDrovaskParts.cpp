/*
 * Supplies the building blocks from which the result windows and dialogs are put together. Most
 * functions create a widget under the given parent, set its object name and return it, leaving
 * ownership to Qt's parent-child tree. ShowVariables and ReadVariables form a pair that carries a
 * variable choice into a list and back, matching names to rows by position. HeteroDialogTop
 * combines the radio group and the variables list into the upper part of a dialog, to which the
 * caller adds the rest.
 */
#include "apps/regression/ui/UFrmDrovaskParts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyleOptionHeader>
#include <QTableView>
#include <algorithm>

#include "apps/regression/Heteroscedasticite.h"
#include "apps/regression/ui/UFrmHelpDrovask.h"
#include "core/data/ui/U_SaveCopyGridView.h"

namespace varnel::regression {

using platform::qt::ToQ;

namespace {

// Paints a header section with a text over the table's corner button.
class TCornerText : public QObject {
 public:
  // The filter is a child of the button it watches, so it is deleted along with it.
  TCornerText(QAbstractButton* corner, const QString& text) : QObject(corner), Text(text) {}
  // Returning true for a paint event stops the button's own painting, which would otherwise cover
  // the text; other events return false and reach the button as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    // The cast relies on the filter being installed on a QAbstractButton, as SetCornerText does.
    auto* corner = static_cast<QAbstractButton*>(watched);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.text = Text;
    option.textAlignment = Qt::AlignCenter;
    // Tells the style to draw a section that stands alone, not the first or last of a row.
    option.position = QStyleOptionHeader::OnlyOneSection;
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
  }

 private:
  QString Text;
};

}  // namespace

QLabel* TextPanel(const char* name, const std::string& text, QWidget* parent, bool lowered) {
  auto* label = new QLabel(ToQ(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(lowered ? QFrame::Sunken : QFrame::Raised);
  label->setMinimumHeight(22);
  return label;
}

// The numbers in wideColumns count value columns from 1, since the labels sit in the vertical
// header; column 2 is therefore section 1 of the horizontal header.
data::TSaveCopyGridView* ResultTable(const char* name, std::shared_ptr<TSaveCopyGrid> grid, QWidget* parent,
                                     std::initializer_list<int> wideColumns) {
  auto* view = new data::TSaveCopyGridView(parent, std::move(grid));
  view->setObjectName(QString::fromLatin1(name));
  view->verticalHeader()->setMinimumWidth(100);
  // Must come before the loop, which starts from the fitted widths: a listed column fitted to 60
  // pixels is widened to 100, while one fitted to 140 stays at 140.
  view->resizeColumnsToContents();
  for (int col : wideColumns)
    view->horizontalHeader()->resizeSection(col - 1, std::max(100, view->horizontalHeader()->sectionSize(col - 1)));
  return view;
}

// The text is also kept as a property of the view, whether or not a corner button is found. A
// second call adds another filter; Qt runs the newest filter first and it consumes the paint
// event, so the latest text is the one seen.
void SetCornerText(QTableView* view, const QString& text) {
  view->setProperty("CornerText", text);
  if (auto* corner = view->findChild<QAbstractButton*>()) corner->installEventFilter(new TCornerText(corner, text));
}

QPlainTextEdit* ReportMemo(const char* name, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

void ShowReport(QPlainTextEdit* memo, const std::string& report) {
  QString text = ToQ(report);
  // Leaves the line feed as the line break: "a\r\nb" becomes "a\nb". A carriage return without a
  // line feed is dropped as well, which joins the text on either side.
  text.remove(QLatin1Char('\r'));
  memo->setPlainText(text);
}

void AddHelpKey(QWidget* window, int32_t context) {
  window->setProperty("HelpContext", context);
  auto* help = new QShortcut(QKeySequence::HelpContents, window);
  // The key works while the focus is in this window or one of its children, so several open
  // windows can each have their own help key without clashing.
  help->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(help, &QShortcut::activated, window, [context] { ShowDrovaskHelp(context); });
}

QListWidget* VariablesList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("LstVar"));
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

// Fills the list from scratch, so row i stands for Names[i]; ReadVariables depends on that order,
// and the list must not be sorted or edited in between.
void ShowVariables(QListWidget* list, const TVariableChoice& choice) {
  list->clear();
  for (std::size_t i = 0; i < choice.Names.size(); ++i) {
    list->addItem(ToQ(choice.Names[i]));
    // Selected may be shorter than Names; a name without a flag is shown unselected.
    list->item(int(i))->setSelected(i < choice.Selected.size() && choice.Selected[i]);
  }
  // NoUpdate moves the current item without touching the selection just restored. An index out of
  // range, such as -1, leaves the current item alone.
  if (choice.Focused >= 0 && choice.Focused < list->count())
    list->setCurrentRow(choice.Focused, QItemSelectionModel::NoUpdate);
}

// Rebuilds Selected with one flag per name. With three names and Selected holding one true flag,
// ShowVariables selects row 0, and reading back an untouched list gives true, false, false.
void ReadVariables(const QListWidget* list, TVariableChoice& choice) {
  choice.Selected.assign(choice.Names.size(), false);
  for (int row = 0; row < list->count() && std::size_t(row) < choice.Names.size(); ++row)
    choice.Selected[std::size_t(row)] = list->item(row)->isSelected();
  // This is -1 when the list has no current item, a value ShowVariables accepts.
  choice.Focused = list->currentRow();
}

// A radio group of the items, in a group box with the caption.
QGroupBox* RadioGroup(const char* name, const char* caption, std::initializer_list<const char*> items,
                      QButtonGroup* group, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  // Ids follow the order of the items, so the group's checkedId() is the index of the chosen item.
  // No button is checked here, and until one is, checkedId() is -1.
  int id = 0;
  for (const char* item : items) {
    auto* radio = new QRadioButton(QString::fromUtf8(item), box);
    group->addButton(radio, id++);
    layout->addWidget(radio);
  }
  layout->addStretch();
  return box;
}

// The pointers passed by reference are outputs and are overwritten. The abort button is connected
// here, while the run button is left for the caller to connect.
QGroupBox* HeteroDialogTop(QDialog* dialog, const char* methodsName, std::initializer_list<const char*> methods,
                           QButtonGroup*& group, QListWidget*& list, QPushButton*& run, QPushButton*& abort,
                           QVBoxLayout*& layout) {
  group = new QButtonGroup(dialog);
  QGroupBox* box = RadioGroup(methodsName, " Méthodes ", methods, group, dialog);
  auto* variables = new QGroupBox(QStringLiteral(" Variables "), dialog);
  list = VariablesList(variables);
  (new QVBoxLayout(variables))->addWidget(list);
  run = new QPushButton(QStringLiteral("Zoo..."), dialog);
  run->setObjectName(QStringLiteral("BitBtn1"));
  abort = new QPushButton(QStringLiteral("Abandon"), dialog);
  abort->setObjectName(QStringLiteral("BitBtn2"));
  QObject::connect(abort, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(run);
  buttons->addWidget(abort);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(box);
  top->addWidget(variables, 1);
  top->addLayout(buttons);
  // Becomes the dialog's own layout, so the dialog must not have one yet; the caller appends
  // further rows to it below the top part.
  layout = new QVBoxLayout(dialog);
  layout->addLayout(top);
  return box;
}

}  // namespace varnel::regression
