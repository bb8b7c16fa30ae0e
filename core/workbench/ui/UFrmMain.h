// The workbench's MDI main window.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace varnel::workbench {

// The version text shown as the main window's caption.
inline constexpr const char* VersionText = "Varnel Research Version 3.13";

class TFrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  QMdiArea* MdiArea() const { return Mdi; }

 private:
  QMdiArea* Mdi;
};

}  // namespace varnel::workbench
