// "Import text file options" as a Qt form: it edits a TFrmAskOptionsText
// request, showing its preview of the file's first lines.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace varnel {
class TFrmAskOptionsText;
}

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

// Registers the form with the Qt port under "TFrmAskOptionsText".
void RegisterAskOptionsTextForm();

}  // namespace varnel::data
