// The export dialogs: "Text file format options" (the delimited-text export)
// and "Variables to export" (the older data-and-description export).
#pragma once

#include <QDialog>

#include "askex.h"
#include "askex2.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace varnel::data {

// The list of attributes to export, filled from and written back to the choice.
QListWidget* NewExportAttributeList(const TExportAttributeChoice& choice, QWidget* parent);
void ReadExportAttributeList(const QListWidget& list, TExportAttributeChoice& choice);

class TFrmAskExForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskExForm(TFrmAskEx& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* Attributes() const { return FList; }
  QCheckBox* Names() const { return FNames; }
  QCheckBox* Labels() const { return FLabels; }
  QRadioButton* Delimiter(TFrmAskEx::TDelimiter d) const { return FDelimiters[static_cast<int>(d)]; }
  QLineEdit* OtherEdit() const { return FOther; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFrmAskEx& Request;
  QListWidget* FList;
  QCheckBox* FNames;
  QCheckBox* FLabels;
  QRadioButton* FDelimiters[3];
  QLineEdit* FOther;
};

class TFrmAskEx2Form : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskEx2Form(TFrmAskEx2& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* Attributes() const { return FList; }
  QCheckBox* LabelBox() const { return FLabel; }

 private:
  TFrmAskEx2& Request;
  QListWidget* FList;
  QCheckBox* FLabel;
};

}  // namespace varnel::data
