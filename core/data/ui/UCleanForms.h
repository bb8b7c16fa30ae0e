// The two ARFF batch windows: the header cleaner (caption "frmCleanARFF",
// mask "*.arff", button "Button1") and the converter (caption "frmCleanARB",
// mask "*.arb", button "Scan and export", with a work grid of its own). Each
// shows a drive box, a folder list, the file list of its mask and a memo;
// the button processes every file listed, in list order.
#pragma once

#include <QDialog>
#include <memory>

#include "core/data/grid/ApprentissageGrid.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace varnel::data {

class TCleanFolderForm : public QDialog {
  Q_OBJECT
 public:
  TCleanFolderForm(const char* caption, const char* mask, const char* button, QWidget* parent);

  // Shows a folder: its sub-folders in the folder list, its files of the
  // mask in the file list (sorted by name).
  void SetFolder(const QString& folder);
  QString Folder() const { return CurrentFolder; }
  // The full paths of the files listed, in list order.
  QStringList ListedFiles() const;
  QListWidget& FileList() const { return *FileListBox; }
  QPlainTextEdit& Memo() const { return *MemoBox; }
  QPushButton& Button() const { return *RunButton; }

 protected:
  virtual void Run() = 0;

 private:
  QString Mask;
  QString CurrentFolder;
  QComboBox* DriveBox;
  QListWidget* FolderList;
  QListWidget* FileListBox;
  QPlainTextEdit* MemoBox;
  QPushButton* RunButton;
};

// The ARFF header cleaner.
class TfrmCleanARFF : public TCleanFolderForm {
  Q_OBJECT
 public:
  explicit TfrmCleanARFF(QWidget* parent = nullptr);

 protected:
  void Run() override;
};

// The ".arb" converter.
class TfrmCleanARB : public TCleanFolderForm {
  Q_OBJECT
 public:
  explicit TfrmCleanARB(QWidget* parent = nullptr);
  TApprentissageGrid& apGrid() const { return *Grid; }

 protected:
  void Run() override;

 private:
  std::unique_ptr<TApprentissageGrid> Grid;  // kept between runs
};

}  // namespace varnel::data
