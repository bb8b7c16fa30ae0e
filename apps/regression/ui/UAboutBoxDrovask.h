// The regression program's about box "A propos" (the program's picture and
// four lines naming the program and its authors, an OK button) and the dialog
// "Chercher / Remplacer", which the start-up creates and no command shows
// (the grid's Replace command has a dialog of its own).
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace varnel::regression {

class TAboutBoxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBoxForm(QWidget* parent = nullptr);
  QPushButton* OKButton() const { return Ok; }
  // Shows the box modally, centred on the screen; true on OK.
  bool Execute();
  // The box created at start-up, which "A &propos..." shows.
  static QPointer<TAboutBoxForm>& Instance();

 private:
  QPushButton* Ok;
};

class TFrmSearchReplace : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmSearchReplace(QWidget* parent = nullptr);
  QLineEdit* EdSearch() const { return Search; }
  QLineEdit* EdReplace() const { return ReplaceBy; }
  QCheckBox* ChkMComplet() const { return WholeWord; }

 private:
  QLineEdit* Search;
  QLineEdit* ReplaceBy;
  QCheckBox* WholeWord;
};

// Registers the about box with the Qt port under "TAboutBox".
void RegisterAboutBoxForm();

}  // namespace varnel::regression
