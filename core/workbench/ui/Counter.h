// TCounter: a number shown with digit pictures. Its state and pictures are
// TCounterModel's; the widget paints the composed digits at its top left, or
// stretched over itself.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/workbench/CounterModel.h"

namespace varnel::workbench {

class TCounter : public QWidget {
  Q_OBJECT
 public:
  explicit TCounter(QWidget* parent = nullptr);

  bool AutoSize() const { return Model.AutoSize(); }
  TCounterType CounterType() const { return Model.CounterType(); }
  int NumDigits() const { return Model.NumDigits(); }
  bool Stretch() const { return Model.Stretch(); }
  QString Value() const { return QString::fromStdString(Model.Value()); }

  void SetAutoSize(bool autoSize);
  // False when refused (the user's type without a user picture).
  bool SetCounterType(TCounterType type);
  void SetNumDigits(int digits);
  void SetStretch(bool stretch);
  void SetUserBitmap(const QImage& picture);
  void SetValue(const QString& value);
  void SetValue(long long value) { SetValue(QString::number(value)); }

  const TCounterModel& State() const { return Model; }
  // The composed digits, as painted.
  const QImage& Shown() const { return Picture; }

  QSize sizeHint() const override { return {Model.Width(), Model.Height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refresh();

  TCounterModel Model;
  QImage Picture;
};

}  // namespace varnel::workbench
