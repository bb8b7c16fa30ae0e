// The dialog "Traiter l'autocorrélation": the method, the rho fields, the
// list of fitted rho and sums of squares, "Optimise SCR", "Zoo...", the check
// box "( T ) Observations", the transformed data's table and the report memo.
// One form is created at start-up; it edits a TFrmTraiterAuto request
// (TraiterAuto.h) and calls its buttons.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/regression/TraiterAuto.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmTraiterAutoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmTraiterAutoForm(QWidget* parent = nullptr);

  // Shows the request's fields modally and edits them until the dialog is
  // closed (the dialog has no OK: true never comes back).
  bool Execute(TFrmTraiterAuto& request);

  QButtonGroup* RGAuto() const { return FRGAuto; }
  QLineEdit* RhoPas() const { return FRhoPas; }
  QLineEdit* RhoDep() const { return FRhoDep; }
  QLineEdit* RhoFin() const { return FRhoFin; }
  QListWidget* ListeRho() const { return FListeRho; }
  QPushButton* BitBtn3() const { return FBitBtn3; }
  QPushButton* BitBtn2() const { return FBitBtn2; }
  QPushButton* BitBtn1() const { return FBitBtn1; }
  QCheckBox* CheckTObsv() const { return FCheckTObsv; }
  data::TSaveCopyGridView* Grid() const { return FGrid; }
  QPlainTextEdit* MemoReg() const { return FMemoReg; }

  static QPointer<TFrmTraiterAutoForm>& Instance();

 private:
  // The request's fields shown again; the form's read into the request.
  void ShowRequest();
  void ReadForm();

  TFrmTraiterAuto* Request = nullptr;
  QButtonGroup* FRGAuto;
  QLineEdit* FRhoPas;
  QLineEdit* FRhoDep;
  QLineEdit* FRhoFin;
  QListWidget* FListeRho;
  QPushButton* FBitBtn3;
  QPushButton* FBitBtn2;
  QPushButton* FBitBtn1;
  QCheckBox* FCheckTObsv;
  data::TSaveCopyGridView* FGrid = nullptr;
  QPlainTextEdit* FMemoReg;
};

// Registers the form with the Qt port under "TFrmTraiterAuto".
void RegisterTraiterAutoForm();

}  // namespace varnel::regression
