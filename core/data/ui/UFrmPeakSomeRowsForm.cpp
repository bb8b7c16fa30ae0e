/*
 * Implements the two row-sampling dialogs over a common base that browses folders and holds the
 * shared boxes. ShowFolder fills both lists from the current folder and the request's mask, and
 * runs again when the drive, folder or mask changes. Most edits stay in the widgets until accept,
 * where each derived form calls StoreFiles, copies its own boxes and then closes. The mask is the
 * exception, as AskMask writes it to the request straight away.
 */
#include "core/data/ui/UFrmPeakSomeRowsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "core/data/ui/IOGridForms.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

TRowSamplingForm::TRowSamplingForm(TRowSamplingFiles& files, QWidget* parent)
    : QDialog(parent),
      FilesRequest(files),
      FDrives(new QComboBox(this)),
      FFolders(new QListWidget(this)),
      FFiles(new QListWidget(this)),
      FNewName(new QLineEdit(this)),
      FFirstRow(new QCheckBox(QStringLiteral("First row is attribute name"), this)),
      FButtons(OkCancelButtons(this)) {
  setWindowTitle(QString::fromUtf8(SSamplingCaption));
  FDrives->setObjectName(QStringLiteral("DriveBox"));
  FFolders->setObjectName(QStringLiteral("DirectoryList"));
  FFiles->setObjectName(QStringLiteral("FileList"));
  FNewName->setObjectName(QStringLiteral("EdNewFileName"));
  FNewName->setText(ToQ(files.NewFileName));
  FFirstRow->setChecked(files.FirstRowNames);
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) FDrives->addItem(volume.rootPath());
  FFiles->setContextMenuPolicy(Qt::CustomContextMenu);

  connect(FDrives, &QComboBox::textActivated, this, [this](const QString& root) { ShowFolder(root); });
  // The items hold bare names, so they are resolved against Folder. Double-clicking ".." in
  // /data/set gives /data/set/.., which ShowFolder stores as /data.
  connect(FFolders, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ShowFolder(QDir(Folder).absoluteFilePath(item->text())); });
  connect(FFiles, &QListWidget::customContextMenuRequested, this, [this] { AskMask(); });
  connect(FNewName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(FDrives);
  left->addWidget(FFolders);
  lists->addLayout(left);
  lists->addWidget(FFiles);
  // Own is empty here and already has its place above the first-row box; the derived constructors
  // fill it after this one has run.
  Own = new QVBoxLayout;
  auto* name = new QFormLayout;
  name->addRow(QStringLiteral("New file name :"), FNewName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(name);
  layout->addLayout(Own);
  layout->addWidget(FFirstRow);
  layout->addWidget(FButtons);

  ShowFolder(files.Folder.empty() ? QDir::currentPath() : ToQ(files.Folder));
  if (!files.SourceFile.empty()) {
    // The lookup needs the list that ShowFolder has just filled. A source file that is gone or
    // does not match the mask leaves nothing selected.
    const auto found = FFiles->findItems(ToQ(files.SourceFile), Qt::MatchExactly);
    if (!found.isEmpty()) FFiles->setCurrentItem(found.front());
  }
  // The name was set before textChanged was connected, so the OK button's first state has to be
  // worked out here.
  UpdateOk();
}

QPushButton* TRowSamplingForm::OkButton() const { return FButtons->button(QDialogButtonBox::Ok); }

void TRowSamplingForm::ShowFolder(const QString& folder) {
  QDir dir(folder);
  // A folder that does not exist is ignored, and Folder and both lists stay as they were.
  if (!dir.exists()) return;
  Folder = dir.absolutePath();
  FFolders->clear();
  // Only "." is filtered out; ".." stays in the list as the way up to the parent.
  FFolders->addItems(dir.entryList(QDir::Dirs | QDir::NoDot, QDir::Name));
  FFiles->clear();
  // "*.txt;*.csv" becomes two patterns, and empty parts are dropped. With no pattern left, QDir
  // lists all the files.
  const QStringList masks = ToQ(FilesRequest.Mask).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  FFiles->addItems(dir.entryList(masks, QDir::Files, QDir::Name));
}

void TRowSamplingForm::AskMask() {
  const auto mask = platform::Port().InputText(SFileMaskTitle, SFileMaskPrompt, SFileMaskInitial);
  // No answer keeps the old mask and lists.
  if (!mask) return;
  FilesRequest.Mask = *mask;
  ShowFolder(Folder);
}

void TRowSamplingForm::UpdateOk() { OkButton()->setEnabled(!FNewName->text().isEmpty()); }

void TRowSamplingForm::StoreFiles() {
  FilesRequest.Folder = FromQ(Folder);
  // Refilling the file list drops its current item, so changing folder without picking a file
  // stores an empty source name.
  FilesRequest.SourceFile = FFiles->currentItem() ? FromQ(FFiles->currentItem()->text()) : std::string();
  FilesRequest.NewFileName = FromQ(FNewName->text());
  FilesRequest.FirstRowNames = FFirstRow->isChecked();
}

// ---- by ratio -------------------------------------------------------------------------------------

TFrmPickRowsForm::TFrmPickRowsForm(TFrmPickRows& request, QWidget* parent)
    : TRowSamplingForm(request, parent), Request(request), FRatio(new QLineEdit(this)), FMax(new QSpinBox(this)) {
  setObjectName(QStringLiteral("FrmPickRows"));
  FRatio->setObjectName(QStringLiteral("EdRatio"));
  FRatio->setText(ToQ(request.Ratio));
  FMax->setObjectName(QStringLiteral("SpinMaxExamples"));
  // The range must come before the value, because a spin box clamps to its present range: with the
  // default 0 to 99, a value of 500 would become 99.
  FMax->setRange(TFrmPickRows::kMaxExamplesMin, TFrmPickRows::kMaxExamplesMax);
  FMax->setValue(request.MaxExamples);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Reduction ratio :"), FRatio);
  form->addRow(QStringLiteral("Max. examples :"), FMax);
  Own->addLayout(form);
}

// The request must be complete before QDialog::accept ends the modal run. The ratio is passed on
// as typed, without being parsed here.
void TFrmPickRowsForm::accept() {
  StoreFiles();
  Request.Ratio = FromQ(FRatio->text());
  Request.MaxExamples = FMax->value();
  QDialog::accept();
}

// ---- reservoir -------------------------------------------------------------------------------------

TFrmPrmPickSampleForm::TFrmPrmPickSampleForm(TFrmPrmPickSample& request, QWidget* parent)
    : TRowSamplingForm(request, parent), Request(request), FExamples(new QLineEdit(this)) {
  setObjectName(QStringLiteral("FrmPrmPickSample"));
  FExamples->setObjectName(QStringLiteral("EdExamples"));
  FExamples->setText(ToQ(request.Examples));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Examples :"), FExamples);
  Own->addLayout(form);
}

// Same order as in the ratio dialog: shared boxes, own box, then close. The number of examples
// stays text.
void TFrmPrmPickSampleForm::accept() {
  StoreFiles();
  Request.Examples = FromQ(FExamples->text());
  QDialog::accept();
}

}  // namespace varnel::data
