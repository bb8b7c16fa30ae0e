// The Qt forms of the text formats' dialogs, each editing its plain request:
// "Import text file options" (TFrmAskOptionsText, with the preview), "Text
// file format options" (TFrmAskEx), "Variables to export" (TFrmAskEx2) and
// "Varnel file format options" (TFrmAskExVrn).
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace varnel {
class TFrmAskOptionsText;
class TFrmAskEx;
class TFrmAskEx2;
class TFrmAskExVrn;
struct TExportAttributeChoice;
}  // namespace varnel

namespace varnel::data {

class TFrmAskOptionsTextForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskOptionsTextForm(TFrmAskOptionsText& request, QWidget* parent = nullptr);

  QTableWidget* Preview() const { return PreviewGrid; }
  QCheckBox* NamesBox() const { return Names; }
  QCheckBox* LabelsBox() const { return Labels; }
  QCheckBox* CategoricalBox() const { return Categorical; }
  QRadioButton* DelimiterButton(int index) const;  // 0 Tabs, 1 Space, 2 Other
  QComboBox* OtherBox() const { return Other; }
  QPushButton* OkButton() const;

 private:
  void Redraw();
  TFrmAskOptionsText& Request;
  QTableWidget* PreviewGrid;
  QCheckBox* Names;
  QCheckBox* Labels;
  QCheckBox* Categorical;
  QButtonGroup* Delimiters;
  QComboBox* Other;
  QDialogButtonBox* Buttons;
};

// The "Variables to export" list of both export dialogs.
QListWidget* NewAttributeList(const TExportAttributeChoice& choice, QWidget* parent);
void ReadAttributeList(const QListWidget& list, TExportAttributeChoice& choice);

class TFrmAskExForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskExForm(TFrmAskEx& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* Attributes() const { return List; }
  QCheckBox* NamesBox() const { return Names; }
  QCheckBox* LabelsBox() const { return Labels; }
  QRadioButton* DelimiterButton(int index) const;  // 0 Tabs, 1 Space, 2 Other
  QLineEdit* OtherEdit() const { return Other; }

 private:
  TFrmAskEx& Request;
  QListWidget* List;
  QCheckBox* Names;
  QCheckBox* Labels;
  QButtonGroup* Delimiters;
  QLineEdit* Other;
};

class TFrmAskEx2Form : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskEx2Form(TFrmAskEx2& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* Attributes() const { return List; }
  QCheckBox* LabelBox() const { return Label; }

 private:
  TFrmAskEx2& Request;
  QListWidget* List;
  QCheckBox* Label;
};

class TFrmAskExVrnForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskExVrnForm(TFrmAskExVrn& request, QWidget* parent = nullptr);
  void accept() override;

  QLineEdit* TitleEdit() const { return Title; }
  QComboBox* ClassBox() const { return Class; }

 private:
  TFrmAskExVrn& Request;
  QLineEdit* Title;
  QComboBox* Class;
};

// Registers the four forms with the Qt port under their dialogs' class names.
void RegisterTextFormatForms();

}  // namespace varnel::data
