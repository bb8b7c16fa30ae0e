// Pieces shared by the parameter dialogs' forms: attribute lists, the OK and
// Cancel row, and the registration of a form under its request's class name.
#pragma once

#include <QDialog>
#include <initializer_list>

#include "platform/qt/QtPort.h"

class QBoxLayout;
class QListWidget;
class QPushButton;

namespace varnel {
struct TAttributeChoice;
}

namespace varnel::data {

// A list of several selectable attribute names, selected as the choice says.
QListWidget* ChoiceList(QWidget* parent, const char* name, const TAttributeChoice& choice);
// The list's selection back into the choice.
void ReadChoice(const QListWidget* list, TAttributeChoice& choice);
// OK ("BtnOK", the default button), and "&Annuler" ("BtnCancel") unless the
// dialog has only OK. Returns OK.
QPushButton* Buttons(QDialog* dialog, QBoxLayout* layout, bool withCancel = true);
// An about box's layout: the picture at the left of the text lines, one centred
// OK button ("OKButton", the default one, accepting) under them. Returns OK.
QPushButton* PictureAndLines(QDialog* dialog, QWidget* picture, std::initializer_list<QWidget*> lines);
// The dialog centred on the screen (fitted to its contents first when asked)
// and run; true when accepted.
bool ExecCentred(QDialog* dialog, bool fitFirst = true);

using platform::qt::RegisterForm;

}  // namespace varnel::data
