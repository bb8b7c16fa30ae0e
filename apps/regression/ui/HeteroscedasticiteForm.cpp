/*
 * Runs a modal dialog over a request that it borrows for the length of one Execute call. Values go
 * from the request to the controls in ShowRequest and back in ReadForm. A click on the button
 * reads the form, lets the request do its work, then shows the request again. Request is null
 * outside Execute, and the click handler and ReadForm then do nothing.
 */
#include "apps/regression/ui/HeteroscedasticiteForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/UFormParts.h"

namespace varnel::regression {

using platform::qt::ToQ;

TFrmTestHeteroForm::TFrmTestHeteroForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmTestHetero"));
  setWindowTitle(ToQ(STestHeteroCaption));
  QVBoxLayout* layout = nullptr;
  HeteroDialogTop(this, "RGHete", {"&GoldFeld-Quandt", "&Park-Glesjer", "&Breush-Pagan", "B&artlett"}, FRGHete,
                  FLstVar, FBitBtn1, FAbort, layout);
  FMemoResults = ReportMemo("MemoResults", this);
  layout->addWidget(FMemoResults, 1);
  connect(FBitBtn1, &QPushButton::clicked, this, [this] {
    if (!Request) return;
    ReadForm();
    Request->BitBtn1Click();
    ShowRequest();
  });
  AddHelpKey(this, TFrmTestHetero::HelpContext);
  resize(640, 440);
  Instance() = this;
}

QPointer<TFrmTestHeteroForm>& TFrmTestHeteroForm::Instance() {
  static QPointer<TFrmTestHeteroForm> instance;
  return instance;
}

bool TFrmTestHeteroForm::Execute(TFrmTestHetero& request) {
  Request = &request;
  ShowRequest();
  data::ExecCentred(this, false);
  // Must come before Request is cleared, as ReadForm returns at once on null. It keeps the last
  // choices however the dialog was closed.
  ReadForm();
  Request = nullptr;
  return false;
}

void TFrmTestHeteroForm::ShowRequest() {
  // button() gives null for an id the group does not have; the choice already checked then stays.
  if (QAbstractButton* b = FRGHete->button(Request->RGHete)) b->setChecked(true);
  ShowVariables(FLstVar, Request->LstVar);
  std::string lines;
  for (const std::string& line : Request->MemoResults) lines += line + "\n";
  ShowReport(FMemoResults, lines);
}

void TFrmTestHeteroForm::ReadForm() {
  if (!Request) return;
  // checkedId() is -1 when no button is checked; the request then gets 0.
  Request->RGHete = FRGHete->checkedId() < 0 ? 0 : FRGHete->checkedId();
  ReadVariables(FLstVar, Request->LstVar);
}

void RegisterTestHeteroForm() { RegisterKeptDialog<TFrmTestHeteroForm, TFrmTestHetero>("TFrmTestHetero"); }

}  // namespace varnel::regression
