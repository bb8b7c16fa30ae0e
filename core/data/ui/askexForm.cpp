/*
 * Two export dialogs that share one attribute list and one pair of buttons. The constructors fill
 * the widgets from a request held by reference, which must outlive the dialog. Nothing is written
 * to the request until accept runs, so Cancel leaves it unchanged. The list relies on row numbers
 * being indexes into the choice's Items, both when it is filled and when it is read back.
 */
#include "askexForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

QListWidget* NewExportAttributeList(const TExportAttributeChoice& choice, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("LstVariables"));
  // Has to come before the rows are selected: in the default single-selection mode, selecting one
  // row would deselect the one before.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (size_t i = 0; i < choice.Items.size(); ++i) {
    list->addItem(ToQ(choice.Items[i]));
    // Selected holds indexes, not names, so two items with the same text stay distinct.
    list->item(static_cast<int>(i))->setSelected(choice.Selected.count(static_cast<int32_t>(i)) > 0);
  }
  return list;
}

// Rebuilds the set from nothing, so rows the user deselected drop out. The second bound keeps
// stored indexes within Items even if the list has more rows.
void ReadExportAttributeList(const QListWidget& list, TExportAttributeChoice& choice) {
  choice.Selected.clear();
  for (int i = 0; i < list.count() && i < static_cast<int>(choice.Items.size()); ++i)
    if (list.item(i)->isSelected()) choice.Selected.insert(i);
}

namespace {

// accept is virtual, so connecting the base class's slot still runs the form's own accept, which
// stores the choices.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// ---- "Text file format options" -------------------------------------------------------

TFrmAskExForm::TFrmAskExForm(TFrmAskEx& request, QWidget* parent)
    : QDialog(parent), Request(request), FList(NewExportAttributeList(request.Attributes, this)) {
  setObjectName(QStringLiteral("FrmAskEx"));
  setWindowTitle(QStringLiteral("Text file format options"));
  auto* exportWith = new QGroupBox(QStringLiteral("Export with"), this);
  FNames = new QCheckBox(QStringLiteral("variables names"), exportWith);
  FLabels = new QCheckBox(QStringLiteral("examples labels"), exportWith);
  FNames->setChecked(Request.VariablesNames);
  FLabels->setChecked(Request.ExamplesLabels);
  auto* withLayout = new QVBoxLayout(exportWith);
  withLayout->addWidget(FNames);
  withLayout->addWidget(FLabels);

  auto* delimiters = new QGroupBox(QStringLiteral("Delimiters is"), this);
  // The order must match the values of TDelimiter, because the position is cast to that type in
  // accept and back when the initial button is checked.
  const char* captions[] = {"Tabs", "Space", "Other"};
  auto* delimLayout = new QVBoxLayout(delimiters);
  for (int i = 0; i < 3; ++i) {
    // Radio buttons with the same parent exclude one another, so no button group is needed.
    FDelimiters[i] = new QRadioButton(QString::fromLatin1(captions[i]), delimiters);
    delimLayout->addWidget(FDelimiters[i]);
  }
  FOther = new QLineEdit(ToQ(Request.OtherText), delimiters);
  FOther->setObjectName(QStringLiteral("EdOther"));
  // Also shortens text that is already there: an OtherText of "ab" would show as "a".
  FOther->setMaxLength(1);
  FOther->installEventFilter(this);
  delimLayout->addWidget(FOther);
  FDelimiters[static_cast<int>(Request.Delimiter)]->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Variables to export"), this));
  layout->addWidget(FList);
  auto* row = new QHBoxLayout;
  row->addWidget(exportWith);
  row->addWidget(delimiters);
  layout->addLayout(row);
  layout->addWidget(OkCancel(this));
}

// FocusIn covers reaching the edit with the keyboard. The event is passed on, so the edit still
// takes the click or the focus.
bool TFrmAskExForm::eventFilter(QObject* watched, QEvent* event) {
  // Clicking the box selects "Other".
  if (watched == FOther && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
    FDelimiters[static_cast<int>(TFrmAskEx::TDelimiter::Other)]->setChecked(true);
  return QDialog::eventFilter(watched, event);
}

void TFrmAskExForm::accept() {
  ReadExportAttributeList(*FList, Request.Attributes);
  Request.VariablesNames = FNames->isChecked();
  Request.ExamplesLabels = FLabels->isChecked();
  // Exactly the checked button's index becomes the delimiter; with none checked the request would
  // keep its old value.
  for (int i = 0; i < 3; ++i)
    if (FDelimiters[i]->isChecked()) Request.Delimiter = static_cast<TFrmAskEx::TDelimiter>(i);
  // Stored whichever delimiter is chosen, so the text is kept for a later switch to "Other".
  Request.OtherText = FromQ(FOther->text());
  QDialog::accept();
}

// ---- "Variables to export" ------------------------------------------------------------------

TFrmAskEx2Form::TFrmAskEx2Form(TFrmAskEx2& request, QWidget* parent)
    : QDialog(parent), Request(request), FList(NewExportAttributeList(request.Attributes, this)) {
  setObjectName(QStringLiteral("FrmAskEx2"));
  setWindowTitle(QStringLiteral("Variables to export"));
  FLabel = new QCheckBox(QStringLiteral("Label is the first column"), this);
  FLabel->setChecked(Request.LabelFirstColumn);
  // A hidden box keeps its checked state, so accept then writes back the value the request came
  // with.
  FLabel->setVisible(Request.LabelBoxVisible);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FList);
  layout->addWidget(FLabel);
  layout->addWidget(OkCancel(this));
}

// Reads the box without testing its visibility, which works because the constructor sets it from
// the request in both cases.
void TFrmAskEx2Form::accept() {
  ReadExportAttributeList(*FList, Request.Attributes);
  Request.LabelFirstColumn = FLabel->isChecked();
  QDialog::accept();
}

}  // namespace varnel::data
