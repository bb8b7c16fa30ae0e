// The start-up splash window: the version text over a picture, without a
// border, on top of everything and centred on the screen. Once shown, it
// counts the ticks of a 100 ms timer and closes and frees itself after the
// eleventh; until then it refuses to close, except when the program ends.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace varnel::workbench {

// The program's picture (the splash window's and the about box's).
QPixmap WorkbenchPicture(const QSize& size);

class TFrmDepart : public QWidget {
  Q_OBJECT
 public:
  TFrmDepart();

  int32_t Counter() const { return Count; }
  QTimer& Timer() { return Ticks; }
  // One tick of the timer.
  void Tick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  int32_t Count = 0;
  QTimer Ticks;
  bool Ending = false;  // the application is quitting
};

}  // namespace varnel::workbench
