/*
 * Supplies the parts from which dialogs are assembled: attribute lists, layouts with their
 * buttons, and a centred modal run. ChoiceList and ReadChoice match rows to flags by position, so
 * the rows must keep their order between the two calls. The buttons end the dialog through accept
 * or reject, which ExecCentred turns into true or false.
 */
#include "core/data/ui/UFormParts.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/data/dialogs/TransformDialogs.h"

namespace varnel::data {

using platform::qt::ToQ;

QListWidget* ChoiceList(QWidget* parent, const char* name, const TAttributeChoice& choice) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (size_t k = 0; k < choice.Names.size(); ++k) {
    list->addItem(ToQ(choice.Names[k]));
    // An item can be selected only once it is in a list, hence after addItem. Names without a flag
    // start unselected: with three names and two flags, row 2 does.
    list->item(int(k))->setSelected(k < choice.Selected.size() && choice.Selected[k]);
  }
  return list;
}

// Stops at the shorter of the two and never resizes Selected, so a row without a flag is dropped.
void ReadChoice(const QListWidget* list, TAttributeChoice& choice) {
  for (int k = 0; k < list->count() && k < int(choice.Selected.size()); ++k)
    choice.Selected[size_t(k)] = list->item(k)->isSelected();
}

QPushButton* PictureAndLines(QDialog* dialog, QWidget* picture, std::initializer_list<QWidget*> lines) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* texts = new QVBoxLayout;
  for (QWidget* line : lines) texts->addWidget(line);
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addLayout(texts, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addStretch();
  // Installs the dialog's top-level layout, so the dialog must not have one yet.
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(top);
  layout->addLayout(bottom);
  return ok;
}

// Fitting comes first because centring uses the current size: a 400 by 300 dialog has its centre
// at 199,149, so a screen centre of 960,520 puts its corner at 761,371.
bool ExecCentred(QDialog* dialog, bool fitFirst) {
  if (fitFirst) dialog->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    dialog->move(screen->availableGeometry().center() - dialog->rect().center());
  return dialog->exec() == QDialog::Accepted;
}

// Without the cancel button the dialog can still be rejected with Escape, so callers must check
// the result either way.
QPushButton* Buttons(QDialog* dialog, QBoxLayout* layout, bool withCancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QStringLiteral("BtnOK"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  row->addWidget(ok);
  if (withCancel) {
    auto* cancel = new QPushButton(QStringLiteral("&Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(cancel);
  }
  layout->addLayout(row);
  return ok;
}

}  // namespace varnel::data
