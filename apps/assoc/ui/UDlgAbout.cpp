/*
 * Paints the program's icon in code, so no picture file is loaded, and shows it in the about box
 * beside the texts. The constructor fills the labels from a default TAboutBox, and Execute
 * overwrites them with the request's texts at each showing before it runs the dialog centred. One
 * form serves all showings and is reached through Instance.
 */
#include "apps/assoc/ui/UDlgAbout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "apps/assoc/ui/UKeptForm.h"
#include "core/data/ui/UFormParts.h"
#include "platform/qt/QtPort.h"

namespace varnel::assoc {

using platform::qt::ToQ;

QIcon PalvornIcon() {
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF items[] = {{16, 18}, {48, 18}, {32, 48}};
  p.setPen(QPen(QColor(60, 60, 60), 4));
  // The links are drawn before the circles, so each circle covers the line ends at its centre.
  // With radius 11 and a 4 wide pen, the lowest circle ends at 48 + 11 + 2 = 61, inside the 64
  // pixels.
  p.drawLine(items[0], items[1]);
  p.drawLine(items[0], items[2]);
  p.drawLine(items[1], items[2]);
  const QColor colours[] = {QColor(200, 60, 50), QColor(40, 120, 200), QColor(60, 160, 80)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(colours[i]);
    p.drawEllipse(items[i], 11, 11);
  }
  return QIcon(picture);
}

TAboutBoxForm::TAboutBoxForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromLatin1(SAboutBoxCaption));
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(PalvornIcon().pixmap(64, 64));
  const TAboutBox texts;
  Program = new QLabel(ToQ(texts.Program), this);
  Program->setObjectName(QStringLiteral("ProductName"));
  QFont big = Program->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  Program->setFont(big);
  FEdition = new QLabel(ToQ(texts.Edition), this);
  FEdition->setObjectName(QStringLiteral("Version"));
  Web = new QLabel(this);
  Web->setObjectName(QStringLiteral("WebLink"));
  Web->setOpenExternalLinks(false);
  Ok = data::PictureAndLines(this, icon, {Program, FEdition, Web});
  setMinimumWidth(300);
}

bool TAboutBoxForm::Execute(const TAboutBox& request) {
  Program->setText(ToQ(request.Program));
  FEdition->setText(ToQ(request.Edition));
  Web->setText(ToQ(request.WebAddress));
  // A hidden label takes no room in the layout, so an empty address leaves no blank line.
  Web->setVisible(!request.WebAddress.empty());
  return data::ExecCentred(this);
}

QPointer<TAboutBoxForm>& TAboutBoxForm::Instance() {
  // The QPointer turns null when the form is destroyed, so it never dangles.
  static QPointer<TAboutBoxForm> instance;
  return instance;
}

void RegisterAboutBox() { RegisterKeptForm<TAboutBoxForm, const TAboutBox>("TAboutBox"); }

}  // namespace varnel::assoc
