/*
 * Builds two fixed-caption dialogs entirely in code and makes the about box reachable through the
 * Qt port. Each constructor creates its widgets as children of the dialog, names them, and wires
 * the buttons to accept or reject. The about box also records itself in a shared weak pointer,
 * which the registered callback consults before it decides whether to build a box of its own. The
 * search dialog has no such pointer and is reached through its accessors.
 */
#include "apps/regression/ui/UAboutBoxDrovask.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "apps/regression/UFrmMainDrovaskCommands.h"
#include "apps/regression/ui/UFrmZoo.h"
#include "core/data/ui/UFormParts.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

namespace {

// CustomizeWindowHint switches off Qt's default title bar hints, so the title and the close button
// named here are what is requested, with no minimise or maximise button.
const Qt::WindowFlags DialogBorder =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TAboutBoxForm::TAboutBoxForm(QWidget* parent) : QDialog(parent, DialogBorder) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromUtf8(TAboutBox::Caption));
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(DrovaskPicture(QSize(64, 64)));
  auto* texts = new QVBoxLayout;
  // Numbers the labels as they are made: n goes from 1 to 4, giving the object names Label1 to
  // Label4, and the test for 1 below makes the product line the bold one.
  int n = 0;
  for (const char* line : {TAboutBox::Product, TAboutBox::Authors, TAboutBox::AdviceLine, TAboutBox::Adviser}) {
    auto* label = new QLabel(QString::fromUtf8(line), panel);
    label->setObjectName(QStringLiteral("Label%1").arg(++n));
    if (n == 1) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    texts->addWidget(label);
  }
  auto* inside = new QHBoxLayout(panel);
  inside->addWidget(icon, 0, Qt::AlignTop);
  inside->addLayout(texts, 1);
  Ok = Button("OKButton", "OK", this);
  Ok->setDefault(true);
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(Ok, 0, Qt::AlignHCenter);
  setMinimumWidth(320);
  // The box built last becomes the shared instance, so the temporary box of the registered
  // callback is recorded too; the QPointer turns null again when that box is destroyed.
  Instance() = this;
}

bool TAboutBoxForm::Execute() {
  return data::ExecCentred(this);
}

// The pointer is created on the first call and doesn't own the box. It is null before a box exists
// and after the box is deleted, so callers must test it.
QPointer<TAboutBoxForm>& TAboutBoxForm::Instance() {
  static QPointer<TAboutBoxForm> instance;
  return instance;
}

TFrmSearchReplace::TFrmSearchReplace(QWidget* parent) : QDialog(parent, DialogBorder) {
  setObjectName(QStringLiteral("FrmSearchReplace"));
  setWindowTitle(QStringLiteral("Chercher / Remplacer"));
  Search = new QLineEdit(this);
  Search->setObjectName(QStringLiteral("EdSearch"));
  ReplaceBy = new QLineEdit(this);
  ReplaceBy->setObjectName(QStringLiteral("EdReplace"));
  WholeWord = new QCheckBox(QStringLiteral("Mot complet"), this);
  WholeWord->setObjectName(QStringLiteral("ChkMComplet"));
  WholeWord->setChecked(true);
  QPushButton* ok = Button("BtnOK", "OK", this);
  QPushButton* abort = Button("BtnAbort", "Abandon", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(abort, &QPushButton::clicked, this, &QDialog::reject);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Chercher :"), this), 0, 0);
  grid->addWidget(Search, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Remplacer :"), this), 1, 0);
  grid->addWidget(ReplaceBy, 1, 1);
  grid->addWidget(WholeWord, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(abort);
  // The button row spans both columns of the fourth row; the stretch at its start pushes the two
  // buttons to the right.
  grid->addLayout(buttons, 3, 0, 1, 2);
}

void RegisterAboutBoxForm() {
  // The request is ignored, since the about box has nothing to edit; the result is just whether
  // the box was accepted.
  platform::qt::RegisterDialog("TAboutBox", [](QWidget* parent, platform::DialogRequest&) {
    if (TAboutBoxForm* form = TAboutBoxForm::Instance()) return form->Execute();
    // Without a recorded box, one is built on the stack for this call and destroyed once Execute
    // has returned.
    TAboutBoxForm form(parent);
    return form.Execute();
  });
}

}  // namespace varnel::regression
