// The about box "A propos": the program's icon, "Palvorn", "Research
// Version", the web address (none in this version) and "OK"; centred on the
// screen, shown modally by "About".
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include "apps/assoc/UFrmPalvornCommands.h"

class QLabel;
class QPushButton;

namespace varnel::assoc {

// The program's icon: three linked items.
QIcon PalvornIcon();

class TAboutBoxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBoxForm(QWidget* parent = nullptr);
  bool Execute(const TAboutBox& request);

  QLabel& ProgramName() const { return *Program; }
  QLabel& Edition() const { return *FEdition; }
  QLabel& WebLink() const { return *Web; }
  QPushButton& OkButton() const { return *Ok; }

  static QPointer<TAboutBoxForm>& Instance();

 private:
  QLabel* Program;
  QLabel* FEdition;
  QLabel* Web;
  QPushButton* Ok;
};

// Registers the about box with the Qt port under "TAboutBox".
void RegisterAboutBox();

}  // namespace varnel::assoc
