/*
 * Builds the text import options dialog and keeps it in step with the request it edits. Each
 * change by the user is written to the request at once, and Redraw then reads the OK state, the
 * label box state and the preview back from it. The form parses nothing itself, since the cells
 * and column width come from the request. The request is held by reference and must outlive the
 * form.
 */
#include "UFrmAskOptionsTextForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "QtPort.h"
#include "UFrmAskOptionsText.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

TFrmAskOptionsTextForm::TFrmAskOptionsTextForm(TFrmAskOptionsText& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmAskOptionsText"));
  setWindowTitle(QStringLiteral("Import text file options"));
  PreviewGrid = new QTableWidget(this);
  PreviewGrid->setObjectName(QStringLiteral("Preview"));
  PreviewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PreviewGrid->horizontalHeader()->hide();
  PreviewGrid->verticalHeader()->hide();

  auto* specifications = new QGroupBox(QStringLiteral("Specifications"), this);
  Names = new QCheckBox(QStringLiteral("First row is name of attributes"), specifications);
  Labels = new QCheckBox(QStringLiteral("First column is label of examples"), specifications);
  Categorical = new QCheckBox(QStringLiteral("Categorical attribute"), specifications);
  // The boxes take their values before any signal is connected, so filling the form neither writes
  // to the request nor redraws.
  Names->setChecked(Request.FirstRowNames);
  Labels->setChecked(Request.FirstColumnLabels);
  // Fixed on and greyed: no handler is connected to this box, so it only informs the user.
  Categorical->setChecked(true);
  Categorical->setEnabled(false);
  auto* specLayout = new QVBoxLayout(specifications);
  specLayout->addWidget(Names);
  specLayout->addWidget(Labels);
  specLayout->addWidget(Categorical);

  Other = new QComboBox(this);
  Other->setEditable(true);
  Other->addItems({QStringLiteral(","), QStringLiteral(";")});
  // Must follow addItems: the first item added to an empty combo box becomes current and puts ","
  // in the edit field, which would replace the request's text.
  Other->setEditText(ToQ(Request.OtherText));
  auto* delimiters = new QGroupBox(QStringLiteral(" Delimiters "), this);
  Delimiters = new QButtonGroup(delimiters);
  auto* delimiterLayout = new QHBoxLayout(delimiters);
  const char* captions[] = {"Tabs", "Space", "Other"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(captions[i]), delimiters);
    // The ids 0, 1 and 2 follow the captions, and both the idClicked handler and DelimiterButton
    // rely on that order.
    Delimiters->addButton(button, i);
    delimiterLayout->addWidget(button);
  }
  delimiterLayout->addWidget(Other);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  options->addWidget(specifications);
  options->addWidget(delimiters);
  layout->addLayout(options);
  layout->addWidget(PreviewGrid);
  layout->addWidget(Buttons);
  resize(760, 420);

  // idClicked comes from user clicks only, so the setChecked call in Redraw does not come back
  // here. Id 1, for instance, chooses Space, and whatever is neither 0 nor 1 counts as Other.
  connect(Delimiters, &QButtonGroup::idClicked, this, [this](int id) {
    using D = TFrmAskOptionsText::TDelimiter;
    Request.ChooseDelimiter(id == 0 ? D::Tabs : id == 1 ? D::Space : D::Other);
    Redraw();
  });
  connect(Other, &QComboBox::editTextChanged, this, [this](const QString& text) {
    Request.SetOtherText(FromQ(text));
    Redraw();
  });
  connect(Names, &QCheckBox::toggled, this, [this](bool on) {
    Request.FirstRowNames = on;
    Redraw();
  });
  connect(Labels, &QCheckBox::toggled, this, [this](bool on) {
    Request.FirstColumnLabels = on;
    Redraw();
  });
  Redraw();
}

QRadioButton* TFrmAskOptionsTextForm::DelimiterButton(int index) const {
  // The cast holds because the constructor puts only radio buttons in the group. An index outside
  // 0 to 2 gives null.
  return static_cast<QRadioButton*>(Delimiters->button(index));
}

QPushButton* TFrmAskOptionsTextForm::OkButton() const { return Buttons->button(QDialogButtonBox::Ok); }

// Rebuilds the whole preview from the request, so it has to run after each change to it.
void TFrmAskOptionsTextForm::Redraw() {
  using D = TFrmAskOptionsText::TDelimiter;
  if (Request.Delimiter == D::Tabs && !DelimiterButton(0)->isChecked()) DelimiterButton(0)->setChecked(true);
  OkButton()->setEnabled(Request.OkEnabled());
  Labels->setEnabled(Request.LabelBoxEnabled());
  const int cols = Request.PreviewColCount();
  const int rows = Request.PreviewRowCount();
  PreviewGrid->setColumnCount(cols);
  PreviewGrid->setRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // PreviewCell takes the column first, setItem the row first. The table owns the new item and
      // deletes the one it replaces.
      auto* item = new QTableWidgetItem(ToQ(Request.PreviewCell(c, r)));
      if (r == 0 || c == 0) item->setBackground(palette().button());  // the fixed row and column
      PreviewGrid->setItem(r, c, item);
    }
  // Column 0 is the fixed one, so column 1 exists only when there are at least two.
  if (cols > 1) PreviewGrid->setColumnWidth(1, Request.Column1Width());
}

void RegisterAskOptionsTextForm() {
  platform::qt::RegisterDialog("TFrmAskOptionsText", [](QWidget* parent, platform::DialogRequest& request) {
    // The cast relies on the registered name matching the request's real type. The form lives only
    // for the modal run, and the result is true only for OK.
    TFrmAskOptionsTextForm form(static_cast<TFrmAskOptionsText&>(request), parent);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace varnel::data
