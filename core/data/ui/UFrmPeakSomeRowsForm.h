// The "Sampling parameters" dialogs of the two row-sampling commands: a drive
// box, a folder list and a file list (a right click on the file list asks for
// a new mask), the new file's name (OK only while it is not empty) and the
// "First row is attribute name" box, plus each command's own boxes.
#pragma once

#include <QDialog>

#include "core/data/dialogs/UFrmPeakSomeRows.h"
#include "core/data/dialogs/UFrmPickRowsRandom.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QVBoxLayout;

namespace varnel::data {

class TRowSamplingForm : public QDialog {
  Q_OBJECT
 public:
  TRowSamplingForm(TRowSamplingFiles& files, QWidget* parent);

  QComboBox* Drives() const { return FDrives; }
  QListWidget* Folders() const { return FFolders; }
  QListWidget* Files() const { return FFiles; }
  QLineEdit* NewName() const { return FNewName; }
  QCheckBox* FirstRowNames() const { return FFirstRow; }
  QPushButton* OkButton() const;
  // Shows a folder's subfolders and its files that match the mask.
  void ShowFolder(const QString& folder);
  // Asks for a new mask ("*.*" first) and applies it.
  void AskMask();

 protected:
  // Writes the shared boxes back into the request.
  void StoreFiles();
  QVBoxLayout* Own;  // where each dialog puts its own boxes

 private:
  void UpdateOk();
  TRowSamplingFiles& FilesRequest;
  QString Folder;
  QComboBox* FDrives;
  QListWidget* FFolders;
  QListWidget* FFiles;
  QLineEdit* FNewName;
  QCheckBox* FFirstRow;
  QDialogButtonBox* FButtons;
};

class TFrmPickRowsForm : public TRowSamplingForm {
  Q_OBJECT
 public:
  explicit TFrmPickRowsForm(TFrmPickRows& request, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* Ratio() const { return FRatio; }
  QSpinBox* MaxExamples() const { return FMax; }

 private:
  TFrmPickRows& Request;
  QLineEdit* FRatio;
  QSpinBox* FMax;
};

class TFrmPrmPickSampleForm : public TRowSamplingForm {
  Q_OBJECT
 public:
  explicit TFrmPrmPickSampleForm(TFrmPrmPickSample& request, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* Examples() const { return FExamples; }

 private:
  TFrmPrmPickSample& Request;
  QLineEdit* FExamples;
};

}  // namespace varnel::data
