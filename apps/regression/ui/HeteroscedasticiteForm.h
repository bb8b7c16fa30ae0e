// The dialog "Tester l'hétéroscédasticité": the method, the variables list,
// "Zoo..." and the read-only memo of the test's lines. One form is created at
// start-up; it edits a TFrmTestHetero request (Heteroscedasticite.h) and
// calls its button.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/regression/Heteroscedasticite.h"

class QButtonGroup;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace varnel::regression {

class TFrmTestHeteroForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmTestHeteroForm(QWidget* parent = nullptr);
  // Shows the request modally until the dialog is closed (false: no OK).
  bool Execute(TFrmTestHetero& request);

  QButtonGroup* RGHete() const { return FRGHete; }
  QListWidget* LstVar() const { return FLstVar; }
  QPushButton* BitBtn1() const { return FBitBtn1; }
  QPushButton* Abort() const { return FAbort; }
  QPlainTextEdit* MemoResults() const { return FMemoResults; }

  static QPointer<TFrmTestHeteroForm>& Instance();

 private:
  void ShowRequest();
  void ReadForm();

  TFrmTestHetero* Request = nullptr;
  QButtonGroup* FRGHete;
  QListWidget* FLstVar;
  QPushButton* FBitBtn1;
  QPushButton* FAbort;
  QPlainTextEdit* FMemoResults;
};

// Registers the form with the Qt port under "TFrmTestHetero".
void RegisterTestHeteroForm();

}  // namespace varnel::regression
