// The about box "About": the program's picture, the version text, the
// author and the web address (none). One lives for the whole run; "&About..."
// shows it modally through the port.
#pragma once

#include <QDialog>
#include <QPointer>

#include "core/workbench/UMethodCatalogue.h"

class QLabel;
class QPushButton;

namespace varnel::workbench {

class TFrmAboutBoxForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAboutBoxForm(QWidget* parent = nullptr);

  // Shows the request's texts modally; true on OK.
  bool Execute(const TFrmAboutBox& request);

  QLabel* ProductName() const { return Product; }
  QLabel* Author() const { return AuthorPanel; }
  QLabel* WebAddress() const { return Web; }
  QPushButton* OKButton() const { return Ok; }

  static QPointer<TFrmAboutBoxForm>& Instance();

 private:
  QLabel* Product;
  QLabel* AuthorPanel;
  QLabel* Web;
  QPushButton* Ok;
};

// Registers the about box with the Qt port under "TFrmAboutBox".
void RegisterAboutBoxForm();

}  // namespace varnel::workbench
