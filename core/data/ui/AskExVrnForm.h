// "Varnel file format options": the title and the class attribute of the
// older data-and-description files.
#pragma once

#include <QDialog>

#include "AskExVrn.h"

class QComboBox;
class QLineEdit;

namespace varnel::data {

class TFrmAskExVrnForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAskExVrnForm(TFrmAskExVrn& request, QWidget* parent = nullptr);
  void accept() override;

  QLineEdit* Title() const { return FTitle; }
  QComboBox* ClassBox() const { return FClass; }

 private:
  TFrmAskExVrn& Request;
  QLineEdit* FTitle;
  QComboBox* FClass;
};

}  // namespace varnel::data
