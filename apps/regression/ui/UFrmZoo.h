// The regression program's splash window: one picture, stretched over a
// raised panel, in a borderless window centred on the screen. The start-up
// shows it while it creates its forms and closes it before the message loop.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace varnel::regression {

// The program's picture (the splash window's and the about box's): points of
// a scatter and the line fitted through them.
QPixmap DrovaskPicture(const QSize& size);

class TFrmZoo : public QWidget {
  Q_OBJECT
 public:
  TFrmZoo();
  QLabel* Picture() const { return Image; }

 private:
  QLabel* Image;
};

}  // namespace varnel::regression
