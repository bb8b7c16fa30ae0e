/*
 * Shows the import and export option dialogs as Qt forms over request objects that the caller
 * owns. A form keeps a reference to its request and starts its widgets from it. The import form
 * writes changes into the request as they are made and redraws its preview from it, while the
 * three export forms write back only in accept, so Cancel leaves their requests untouched.
 * RegisterTextFormatForms gives the port a function per dialog name that runs the form modally and
 * returns whether OK was chosen.
 */
#include "core/data/ui/UTextFormatForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/dialogs/askex.h"
#include "core/data/dialogs/askex2.h"
#include "core/data/dialogs/AskExVrn.h"
#include "core/data/dialogs/UFrmAskOptionsText.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // QDialog::accept is virtual, so OK reaches the accept of the export forms, which copy their
  // widgets into the request before closing.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Hands the button group back through the reference; DelimiterButton works only after that. No
// button is checked here, that is left to the form. The layout moves the "Other" field into the
// box, whatever parent it was created with.
QGroupBox* DelimiterGroup(const QString& title, QButtonGroup*& group, QWidget* other, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  group = new QButtonGroup(box);
  auto* layout = new QHBoxLayout(box);
  const char* captions[] = {"Tabs", "Space", "Other"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(captions[i]), box);
    // The ids 0, 1 and 2 are what DelimiterButton, the click handler and accept use to tell the
    // choices apart, so the order of the captions must not change alone.
    group->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addWidget(other);
  return box;
}

// A click in a box chooses "Other".
class ChooseOnClick : public QObject {
 public:
  ChooseOnClick(QRadioButton* button, QObject* parent) : QObject(parent), Button(button) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Focus counts as well as a click, so reaching the field with the Tab key also chooses
    // "Other".
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) Button->setChecked(true);
    // False lets the event go on to the field, which still takes the focus and places its cursor.
    return false;
  }

 private:
  QRadioButton* Button;
};

}  // namespace

// ---- import options ------------------------------------------------------------------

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
  Names->setChecked(Request.FirstRowNames);
  Labels->setChecked(Request.FirstColumnLabels);
  // Shown ticked and disabled: the user cannot change it, and nothing is written to the request
  // for it.
  Categorical->setChecked(true);
  Categorical->setEnabled(false);
  auto* specLayout = new QVBoxLayout(specifications);
  specLayout->addWidget(Names);
  specLayout->addWidget(Labels);
  specLayout->addWidget(Categorical);

  Other = new QComboBox(this);
  Other->setEditable(true);
  Other->addItems({QStringLiteral(","), QStringLiteral(";")});
  // Set after addItems, because filling an empty combo box selects its first item and would leave
  // "," in the field. The signal is connected further down, so none of this reaches the request.
  Other->setEditText(ToQ(Request.OtherText));
  QGroupBox* delimiters = DelimiterGroup(QStringLiteral(" Delimiters "), Delimiters, Other, this);

  Buttons = OkCancel(this);
  auto* layout = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  options->addWidget(specifications);
  options->addWidget(delimiters);
  layout->addLayout(options);
  layout->addWidget(PreviewGrid);
  layout->addWidget(Buttons);
  resize(760, 420);

  // idClicked comes only from the user's clicks, not from setChecked, so Redraw can check a button
  // without ending up here again.
  connect(Delimiters, &QButtonGroup::idClicked, this, [this](int id) {
    using D = TFrmAskOptionsText::TDelimiter;
    Request.ChooseDelimiter(id == 0 ? D::Tabs : id == 1 ? D::Space : D::Other);
    Redraw();
  });
  // Fires for typed text and for an item picked from the list alike.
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
  // The first fill; the widgets and the button group that Redraw uses all exist by now.
  Redraw();
}

// The group holds only radio buttons, so the cast holds. An index outside 0 to 2 gives null.
QRadioButton* TFrmAskOptionsTextForm::DelimiterButton(int index) const {
  return static_cast<QRadioButton*>(Delimiters->button(index));
}

QPushButton* TFrmAskOptionsTextForm::OkButton() const { return Buttons->button(QDialogButtonBox::Ok); }

// Brings the widgets in line with the request after a change. The request decides whether OK and
// the label box are enabled and what the preview shows; the form keeps no copy of that state.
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
  // Column 1 exists only from two columns on.
  if (cols > 1) PreviewGrid->setColumnWidth(1, Request.Column1Width());
}

// ---- export dialogs ------------------------------------------------------------------

QListWidget* NewAttributeList(const TExportAttributeChoice& choice, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("Attributes"));
  // Set before the selection is restored: in the default single mode, selecting a second item
  // would clear the first.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const std::string& item : choice.Items) list->addItem(ToQ(item));
  // Selected holds row numbers, and those without a row are skipped. With three items and a
  // selection of 0, 2 and 5, rows 0 and 2 are selected.
  for (int32_t index : choice.Selected)
    if (index >= 0 && index < list->count()) list->item(index)->setSelected(true);
  return list;
}

// The old selection is dropped first, so rows the user has deselected do not remain. The list is
// not sorted, so a row number is still the position in choice.Items.
void ReadAttributeList(const QListWidget& list, TExportAttributeChoice& choice) {
  choice.Selected.clear();
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected()) choice.Selected.insert(i);
}

TFrmAskExForm::TFrmAskExForm(TFrmAskEx& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmAskEx"));
  setWindowTitle(QStringLiteral("Text file format options"));
  List = NewAttributeList(Request.Attributes, this);
  auto* with = new QGroupBox(QStringLiteral("Export with"), this);
  Names = new QCheckBox(QStringLiteral("variables names"), with);
  Labels = new QCheckBox(QStringLiteral("examples labels"), with);
  Names->setChecked(Request.VariablesNames);
  Labels->setChecked(Request.ExamplesLabels);
  auto* withLayout = new QVBoxLayout(with);
  withLayout->addWidget(Names);
  withLayout->addWidget(Labels);
  Other = new QLineEdit(ToQ(Request.OtherText), this);
  // Also cuts a longer text from the request down to its first character.
  Other->setMaxLength(1);
  QGroupBox* delimiters = DelimiterGroup(QStringLiteral("Delimiters is"), Delimiters, Other, this);
  // Uses the enum value as button id, which needs Tabs, Space and Other to be 0, 1 and 2.
  DelimiterButton(static_cast<int>(Request.Delimiter))->setChecked(true);
  // Needs the buttons made by DelimiterGroup. The filter is a child of the field and is deleted
  // with it.
  Other->installEventFilter(new ChooseOnClick(DelimiterButton(2), Other));
  connect(Other, &QLineEdit::textEdited, this, [this] { DelimiterButton(2)->setChecked(true); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Variables to export"), this));
  layout->addWidget(List);
  layout->addWidget(with);
  layout->addWidget(delimiters);
  layout->addWidget(OkCancel(this));
}

QRadioButton* TFrmAskExForm::DelimiterButton(int index) const {
  return static_cast<QRadioButton*>(Delimiters->button(index));
}

void TFrmAskExForm::accept() {
  ReadAttributeList(*List, Request.Attributes);
  Request.VariablesNames = Names->isChecked();
  Request.ExamplesLabels = Labels->isChecked();
  const int id = Delimiters->checkedId();
  // Tabs is the fallback for any other id, including the -1 that the group returns when no button
  // is checked.
  Request.Delimiter = id == 1 ? TFrmAskEx::TDelimiter::Space
                      : id == 2 ? TFrmAskEx::TDelimiter::Other
                                : TFrmAskEx::TDelimiter::Tabs;
  Request.OtherText = FromQ(Other->text());
  // Comes last, since it ends the dialog with the accepted result and the request has to be
  // complete by then.
  QDialog::accept();
}

TFrmAskEx2Form::TFrmAskEx2Form(TFrmAskEx2& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmAskEx2"));
  setWindowTitle(QStringLiteral("Variables to export"));
  List = NewAttributeList(Request.Attributes, this);
  Label = new QCheckBox(QStringLiteral("Label is the first column"), this);
  Label->setChecked(Request.LabelFirstColumn);
  Label->setVisible(Request.LabelBoxVisible);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List);
  layout->addWidget(Label);
  layout->addWidget(OkCancel(this));
}

void TFrmAskEx2Form::accept() {
  ReadAttributeList(*List, Request.Attributes);
  // A hidden box counts as not ticked: a request that came in with LabelFirstColumn true but the
  // box not visible leaves with false.
  Request.LabelFirstColumn = Request.LabelBoxVisible && Label->isChecked();
  QDialog::accept();
}

TFrmAskExVrnForm::TFrmAskExVrnForm(TFrmAskExVrn& request, QWidget* parent) : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("FrmAskExVrn"));
  setWindowTitle(QStringLiteral("Varnel file format options"));
  Title = new QLineEdit(ToQ(Request.Title), this);
  Title->setMaxLength(static_cast<int>(TFrmAskExVrn::kMaxChars));
  Class = new QComboBox(this);
  for (const std::string& name : Request.ClassChoices) Class->addItem(ToQ(name));
  // An index of -1 leaves the box without a choice, and accept hands back -1 if it stays so.
  Class->setCurrentIndex(Request.ClassIndex);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Title"), this), 0, 0);
  layout->addWidget(Title, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Select class attribute"), this), 1, 0);
  layout->addWidget(Class, 1, 1);
  // The buttons take row 2 and span both columns.
  layout->addWidget(OkCancel(this), 2, 0, 1, 2);
}

void TFrmAskExVrnForm::accept() {
  Request.Title = FromQ(Title->text());
  Request.ClassIndex = Class->currentIndex();
  QDialog::accept();
}

// ---- registration ----------------------------------------------------------------------

namespace {

template <typename Form, typename Request>
void Register(const std::string& className) {
  platform::qt::RegisterDialog(className, [](QWidget* parent, platform::DialogRequest& request) {
    // The cast is not checked, so a class name must be registered with the request type that is
    // really sent under it. The form lives only for this call, and exec blocks until it is closed,
    // so its reference to the request stays valid throughout.
    Form form(static_cast<Request&>(request), parent);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace

void RegisterTextFormatForms() {
  Register<TFrmAskOptionsTextForm, TFrmAskOptionsText>("TFrmAskOptionsText");
  Register<TFrmAskExForm, TFrmAskEx>("TFrmAskEx");
  Register<TFrmAskEx2Form, TFrmAskEx2>("TFrmAskEx2");
  Register<TFrmAskExVrnForm, TFrmAskExVrn>("TFrmAskExVrn");
}

}  // namespace varnel::data
