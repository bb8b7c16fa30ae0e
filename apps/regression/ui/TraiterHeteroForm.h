// The dialog "Traiter l'hétéroscédasticité": the variance model, the
// variables list, "Zoo...", the weighted data's table under " Données
// transformées" and the report under " Résultats du traitement". One form is
// created at start-up; it edits a TFrmTraiterHetero request (TraiterHetero.h)
// and calls its button.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/regression/TraiterHetero.h"

class QButtonGroup;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmTraiterHeteroForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmTraiterHeteroForm(QWidget* parent = nullptr);
  // Shows the request modally until the dialog is closed (false: no OK).
  bool Execute(TFrmTraiterHetero& request);

  QButtonGroup* RGTraiterHetero() const { return FRGTraiterHetero; }
  QListWidget* LstVar() const { return FLstVar; }
  QPushButton* BitBtn1() const { return FBitBtn1; }
  data::TSaveCopyGridView* Grid() const { return FGrid; }
  QPlainTextEdit* MemoReg() const { return FMemoReg; }

  static QPointer<TFrmTraiterHeteroForm>& Instance();

 private:
  void ShowRequest();
  void ReadForm();

  TFrmTraiterHetero* Request = nullptr;
  QButtonGroup* FRGTraiterHetero;
  QListWidget* FLstVar;
  QPushButton* FBitBtn1;
  QPushButton* FAbort;
  QVBoxLayout* PnlStg;
  data::TSaveCopyGridView* FGrid = nullptr;
  QPlainTextEdit* FMemoReg;
};

// Registers the form with the Qt port under "TFrmTraiterHetero".
void RegisterTraiterHeteroForm();

}  // namespace varnel::regression
