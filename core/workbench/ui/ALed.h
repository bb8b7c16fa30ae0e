// TALed: a lamp that is on or off and may blink, drawn from its pictures (no
// window of its own beyond the widget). Its state and pictures are
// TALedModel's; the widget paints them stretched over itself and runs the
// blink timer.
#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "core/workbench/ALedModel.h"

namespace varnel::workbench {

// A picture as a QImage (the pixels copied).
QImage ToQImage(const TPixelImage& image);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

class TALed : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor TrueColor READ TrueColor WRITE SetTrueColor)
  Q_PROPERTY(QColor FalseColor READ FalseColor WRITE SetFalseColor)
  Q_PROPERTY(bool Blink READ Blink WRITE SetBlink)
  Q_PROPERTY(bool Value READ Value WRITE SetValue)
  Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
 public:
  explicit TALed(QWidget* parent = nullptr);

  QColor TrueColor() const { return ToQColor(Model.TrueColor()); }
  QColor FalseColor() const { return ToQColor(Model.FalseColor()); }
  bool Blink() const { return Model.Blink(); }
  bool Value() const { return Model.Value(); }
  int Interval() const { return Model.Interval(); }
  TLEDStyle LEDStyle() const { return Model.LEDStyle(); }

  void SetTrueColor(const QColor& color) { Model.SetTrueColor(FromQColor(color)); }
  void SetFalseColor(const QColor& color) { Model.SetFalseColor(FromQColor(color)); }
  void SetBlink(bool blink) { Model.SetBlink(blink); }
  void SetValue(bool value) { Model.SetValue(value); }
  void SetInterval(int interval) { Model.SetInterval(interval); }
  void SetLEDStyle(TLEDStyle style) { Model.SetLEDStyle(style); }

  const TALedModel& State() const { return Model; }
  const QTimer& Timer() const { return BlinkTimer; }
  // The picture of the phase shown, as painted.
  const QImage& Shown() const { return Picture; }

  QSize sizeHint() const override { return {Model.Width(), Model.Height()}; }

 signals:
  void OnTimer();
  void OnMouseEnter();
  void OnMouseLeave();
  void OnClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The widget follows the model: size, picture, timer.
  void Sync();

  TALedModel Model;
  QTimer BlinkTimer;
  QImage Picture;
};

}  // namespace varnel::workbench
