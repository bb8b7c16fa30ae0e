/*
 * Lets the user choose attributes by editing the caller's request directly. Execute lends the
 * request to the form for the length of the modal loop; the buttons change it through its own
 * methods, and ShowRequest then redraws the chosen list and the message from it. The request holds
 * the truth and the widgets merely mirror it, so each change must be followed by ShowRequest.
 */
#include "apps/assoc/ui/UDlgSelectAttributesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/assoc/ui/UKeptForm.h"
#include "platform/qt/QtPort.h"

namespace varnel::assoc {

using platform::qt::ToQ;

TDlgSelectAttributesForm::TDlgSelectAttributesForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("DlgSelectAttributes"));
  setWindowTitle(QString::fromLatin1(SSelectAttributesCaption));
  Source = new QListWidget(this);
  Source->setObjectName(QStringLiteral("LstSource"));
  Source->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Dest = new QListWidget(this);
  Dest->setObjectName(QStringLiteral("LstDest"));
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  Add = button("BtnAdd", ">>");
  Clear = button("BtnClear", "Clear selection");
  Ok = button("BtnOk", "Ok");
  Cancel = button("BtnCancel", "Cancel");
  Msg = new QLabel(this);
  Msg->setObjectName(QStringLiteral("stMsg"));
  Msg->setStyleSheet(QStringLiteral("color: #a00000"));

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(Add);
  middle->addStretch();
  auto* lists = new QHBoxLayout;
  lists->addWidget(Source, 1);
  lists->addLayout(middle);
  lists->addWidget(Dest, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Clear);
  buttons->addStretch();
  buttons->addWidget(Ok);
  buttons->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addWidget(Msg);
  layout->addLayout(buttons);
  resize(520, 360);

  connect(Add, &QPushButton::clicked, this, [this] {
    // Request is set only while Execute runs; a click on the button at another time, for instance
    // from code, does nothing.
    if (!Request) return;
    std::vector<int32_t> selected;
    // A row number serves as the index into Request->Source because Execute adds the names in that
    // same order. Sorting the list widget would break this link.
    for (int i = 0; i < Source->count(); ++i)
      if (Source->item(i)->isSelected()) selected.push_back(i);
    Request->Add(selected);
    ShowRequest();
  });
  connect(Clear, &QPushButton::clicked, this, [this] {
    if (!Request) return;
    Request->Clear();
    ShowRequest();
  });
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs a Request that is not null. Dest holds indices into Source, not names: with Dest {2, 0}
// the list shows the name of Source[2], then that of Source[0], in the order of Dest.
void TDlgSelectAttributesForm::ShowRequest() {
  Dest->clear();
  for (int32_t d : Request->Dest) Dest->addItem(ToQ(Request->Source[static_cast<size_t>(d)].Name));
  Msg->setText(ToQ(Request->Message));
}

void TDlgSelectAttributesForm::accept() {
  // After a refusal the request is shown again, so that its current message appears, and the
  // dialog stays open. Without a Request there is nothing to check and the dialog just closes.
  if (Request && !Request->CanClose(true)) {
    ShowRequest();
    return;
  }
  QDialog::accept();
}

bool TDlgSelectAttributesForm::Execute(TDlgSelectAttributes& request) {
  // The pointer is borrowed: the request must live until exec returns. Edits go straight into it,
  // so Cancel does not take them back here, and the caller learns of it by the false result.
  Request = &request;
  // The form is kept between runs, so the names of the last request are removed first; otherwise
  // rows and indices would no longer match.
  Source->clear();
  for (const auto& choice : request.Source) Source->addItem(ToQ(choice.Name));
  ShowRequest();
  const bool ok = exec() == QDialog::Accepted;
  // The caller may destroy the request after this call, so the kept form must not hold on to its
  // address.
  Request = nullptr;
  return ok;
}

QPointer<TDlgSelectAttributesForm>& TDlgSelectAttributesForm::Instance() {
  static QPointer<TDlgSelectAttributesForm> instance;
  return instance;
}

void RegisterSelectAttributesForm() { RegisterKeptForm<TDlgSelectAttributesForm, TDlgSelectAttributes>("TDlgSelectAttributes"); }

}  // namespace varnel::assoc
