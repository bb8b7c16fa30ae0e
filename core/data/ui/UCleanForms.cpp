/*
 * Runs two file batches from a shared folder-browsing dialog. The base class builds the widgets
 * and holds the current folder; choosing a drive or double-clicking a folder goes through
 * SetFolder, which refills both lists. The button calls the derived Run, which takes its paths
 * from ListedFiles, hands them to the cleaning or converting routine and puts the reported lines
 * in the memo.
 */
#include "core/data/ui/UCleanForms.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/files/UCleanFirst.h"
#include "core/data/files/UCleanSecond.h"
#include "platform/UiPort.h"

namespace varnel::data {

namespace {
// The explicit length keeps a zero byte inside the text from cutting it short.
QString ToQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

TCleanFolderForm::TCleanFolderForm(const char* caption, const char* mask, const char* button, QWidget* parent)
    : QDialog(parent), Mask(QString::fromUtf8(mask)) {
  setObjectName(QString::fromUtf8(caption));
  setWindowTitle(QString::fromUtf8(caption));
  DriveBox = new QComboBox(this);
  DriveBox->setObjectName(QStringLiteral("DriveComboBox1"));
  for (const QFileInfo& drive : QDir::drives()) DriveBox->addItem(drive.absoluteFilePath());
  FolderList = new QListWidget(this);
  FolderList->setObjectName(QStringLiteral("DirectoryListBox1"));
  FileListBox = new QListWidget(this);
  FileListBox->setObjectName(QStringLiteral("FileListBox1"));
  FileListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  MemoBox = new QPlainTextEdit(this);
  MemoBox->setObjectName(QStringLiteral("Memo1"));
  RunButton = new QPushButton(QString::fromUtf8(button), this);
  RunButton->setObjectName(QStringLiteral("Button1"));

  auto* left = new QVBoxLayout;
  left->addWidget(DriveBox);
  left->addWidget(FolderList, 1);
  left->addWidget(FileListBox, 1);
  left->addWidget(RunButton);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(MemoBox, 1);

  connect(DriveBox, &QComboBox::textActivated, this, [this](const QString& drive) { SetFolder(drive); });
  connect(FolderList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // This only joins the names: ".." under /data/in gives /data/in/.., which canonicalPath in
    // SetFolder reduces to /data.
    SetFolder(QDir(CurrentFolder).absoluteFilePath(item->text()));
  });
  connect(RunButton, &QPushButton::clicked, this, [this] {
    // Exceptions are stopped here because Qt does not support throwing out of a slot.
    try {
      Run();
    } catch (const std::exception& e) {
      // A file that cannot be read ends the run; what was done stays.
      platform::ShowError(e.what());
    }
  });
  SetFolder(QDir::currentPath());
}

void TCleanFolderForm::SetFolder(const QString& folder) {
  QDir dir(folder);
  // canonicalPath also resolves symbolic links, and it is empty when the folder does not exist;
  // the folder list then holds just "..".
  CurrentFolder = dir.canonicalPath();
  FolderList->clear();
  FolderList->addItem(QStringLiteral(".."));
  FolderList->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  FileListBox->clear();
  FileListBox->addItems(dir.entryList({Mask}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QStringList TCleanFolderForm::ListedFiles() const {
  QStringList files;
  const QDir dir(CurrentFolder);
  // The rows hold bare file names, so each is joined to the folder that SetFolder stored along
  // with them.
  for (int i = 0; i < FileListBox->count(); ++i) files << dir.absoluteFilePath(FileListBox->item(i)->text());
  return files;
}

TfrmCleanARFF::TfrmCleanARFF(QWidget* parent) : TCleanFolderForm(SCleanArffCaption, SCleanArffMask, SCleanArffButton, parent) {}

void TfrmCleanARFF::Run() {
  std::vector<std::string> paths;
  for (const QString& f : ListedFiles()) paths.push_back(f.toStdString());
  // Each report replaces the memo's text, so the callback shows one set of lines at a time.
  CleanArffFiles(paths, [this](const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& l : lines) text += ToQ(l) + QLatin1Char('\n');
    Memo().setPlainText(text);
  });
  Memo().clear();
}

TfrmCleanARB::TfrmCleanARB(QWidget* parent)
    : TCleanFolderForm(SCleanArbCaption, SCleanArbMask, SCleanArbButton, parent),
      Grid(std::make_unique<TApprentissageGrid>()) {}

// Lines are appended here, so the memo keeps the output of earlier runs, just as Grid is reused
// from one run to the next.
void TfrmCleanARB::Run() {
  std::vector<std::string> paths;
  for (const QString& f : ListedFiles()) paths.push_back(f.toStdString());
  ConvertArbFiles(paths, *Grid, [this](const std::string& line) {
    Memo().appendPlainText(ToQ(line));
    // The conversion occupies the GUI thread; handling pending messages after each line lets the
    // memo repaint meanwhile.
    platform::Port().ProcessMessages();
  });
}

}  // namespace varnel::data
