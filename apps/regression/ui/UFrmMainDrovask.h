// The regression program's MDI main window.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace varnel::regression {

class TFrmMainDrovask : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmMainDrovask(QWidget* parent = nullptr);
  QMdiArea* MdiArea() const { return Mdi; }

 private:
  QMdiArea* Mdi;
};

}  // namespace varnel::regression
