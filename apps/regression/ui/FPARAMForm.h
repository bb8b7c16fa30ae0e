// The form of the regression parameters dialog "Paramètres de la régression":
// names are dragged from the variables list onto the endogenous field and the
// exogenous list; Delete removes them again. The form edits a TFrmParametres
// request (FPARAM.h), whose rules decide which drops are taken and when OK is
// enabled; OK refuses a confidence level that is not a number strictly between
// 0 and 100. One form is created at start-up and shown for every estimation.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPointer>

#include "FPARAM.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace varnel::regression {

// The MIME type of the names dragged from the variables list.
inline constexpr const char* VariablesMimeType = "application/x-drovask-variables";

// The variables list: it drags its selected names.
class TVariablesList : public QListWidget {
  Q_OBJECT
 public:
  explicit TVariablesList(QWidget* parent = nullptr);
  // The focused name ("" when none) and the selected names in list order.
  QString FocusedName() const;
  std::vector<std::string> SelectedNames() const;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class TFrmParametresForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmParametresForm(QWidget* parent = nullptr);

  // Shows the request's values modally and edits them; true on OK. Whatever
  // the answer, the constant, the level and the blocks stay as the user left
  // them (they are the form's own values).
  bool Execute(TFrmParametres& request);

  QLineEdit* EdEndo() const { return FEdEndo; }
  QListWidget* LstBoxExo() const { return FLstBoxExo; }
  TVariablesList* LstBoxVar() const { return FLstBoxVar; }
  QCheckBox* ChkConstante() const { return FChkConstante; }
  QLineEdit* EdNvConfiance() const { return FEdNvConfiance; }
  QPushButton* BtnOK() const { return FBtnOK; }
  QPushButton* BitBtn2() const { return FBitBtn2; }
  QFrame* PnlBloc() const { return FPnlBloc; }
  QLineEdit* EdBloc() const { return FEdBloc; }

  // The form created at start-up, which the dialog's command shows.
  static QPointer<TFrmParametresForm>& Instance();

 private:
  // The request's variables, endogenous and exogenous names and OK's state
  // shown again.
  void ShowRequest();
  void ShowChoice();
  void OkClick();

  TFrmParametres* Request = nullptr;
  QLineEdit* FEdEndo;
  QListWidget* FLstBoxExo;
  TVariablesList* FLstBoxVar;
  QCheckBox* FChkConstante;
  QLineEdit* FEdNvConfiance;
  QPushButton* FBtnOK;
  QPushButton* FBitBtn2;
  QFrame* FPnlBloc;
  QLineEdit* FEdBloc;
};

// Registers the form with the Qt port under "TFrmParametres".
void RegisterParametresForm();

}  // namespace varnel::regression
