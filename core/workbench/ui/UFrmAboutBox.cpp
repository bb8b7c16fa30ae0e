/*
 * Shows the about box modally for a request sent through the Qt port. The dialog is built with
 * default texts, and Execute replaces them with the request's before each run, so one window can
 * serve many requests. The registered handler uses the shared window when Instance holds one and
 * otherwise builds a window for that single call.
 */
#include "core/workbench/ui/UFrmAboutBox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/data/ui/UFormParts.h"
#include "core/workbench/ui/UFrmDepart.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

QLabel* Panel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumHeight(24);
  return label;
}

}  // namespace

TFrmAboutBoxForm::TFrmAboutBoxForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromLatin1(SAboutCaption));

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  picture->setPixmap(WorkbenchPicture(QSize(96, 96)));
  Product = Panel("ProductName", QString::fromLatin1(SAboutDesignProduct), this);
  QFont bold = Product->font();
  bold.setBold(true);
  Product->setFont(bold);
  AuthorPanel = Panel("Copyright", QString::fromLatin1(SAboutAuthor), this);
  Web = Panel("WebAddress", QString::fromLatin1(SAboutWebAddress), this);
  // Lets the user select the address with the mouse and copy it.
  Web->setTextInteractionFlags(Qt::TextSelectableByMouse);

  Ok = data::PictureAndLines(this, picture, {Product, AuthorPanel, Web});
  setMinimumWidth(420);
}

bool TFrmAboutBoxForm::Execute(const TFrmAboutBox& request) {
  Product->setText(ToQ(request.Product));
  AuthorPanel->setText(ToQ(request.Author));
  Web->setText(ToQ(request.WebAddress));
  // An empty address hides its panel; a later request with an address shows it again.
  Web->setVisible(!request.WebAddress.empty());
  return data::ExecCentred(this);
}

// The QPointer does not own the window. It turns null when the window is destroyed, and the
// handler then falls back to a local one.
QPointer<TFrmAboutBoxForm>& TFrmAboutBoxForm::Instance() {
  static QPointer<TFrmAboutBoxForm> instance;
  return instance;
}

void RegisterAboutBoxForm() {
  platform::qt::RegisterDialog("TFrmAboutBox", [](QWidget* parent, platform::DialogRequest& r) {
    const auto& request = static_cast<const TFrmAboutBox&>(r);
    if (TFrmAboutBoxForm* form = TFrmAboutBoxForm::Instance()) return form->Execute(request);
    TFrmAboutBoxForm form(parent);
    return form.Execute(request);
  });
}

}  // namespace varnel::workbench
