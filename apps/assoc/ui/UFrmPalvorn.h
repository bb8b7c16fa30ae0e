// The association-rule program's MDI main window.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace varnel::assoc {

class TFrmMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmMainForm(QWidget* parent = nullptr);
  QMdiArea* MdiArea() const { return Mdi; }

 private:
  QMdiArea* Mdi;
};

}  // namespace varnel::assoc
