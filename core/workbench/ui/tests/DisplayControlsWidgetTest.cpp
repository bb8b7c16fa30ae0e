// The lamp and counter widgets on the offscreen platform: sizes, what they
// paint, the blink timer and the lamp's events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "core/workbench/ui/ALed.h"
#include "core/workbench/ui/Counter.h"

using namespace varnel;
using namespace varnel::workbench;

TEST(ALedWidget, PaintsItsPhaseAndBlinksWithItsTimer) {
  TALed led;
  EXPECT_EQ(led.size(), QSize(16, 16));
  EXPECT_EQ(led.TrueColor(), QColor(0, 255, 0));
  EXPECT_EQ(led.FalseColor(), QColor(192, 192, 192));
  EXPECT_EQ(led.Shown().pixelColor(8, 8), QColor(192, 192, 192));
  EXPECT_FALSE(led.Timer().isActive());

  led.SetLEDStyle(TLEDStyle::LEDVertical);
  EXPECT_EQ(led.size(), QSize(14, 22));
  led.SetFalseColor(Qt::red);
  EXPECT_EQ(led.Shown().pixelColor(7, 11), QColor(Qt::red));

  // On: the on colour, and the timer runs at the lamp's period.
  QSignalSpy ticks(&led, &TALed::OnTimer);
  led.SetValue(true);
  EXPECT_EQ(led.Shown().pixelColor(7, 11), QColor(0, 255, 0));
  ASSERT_TRUE(led.Timer().isActive());
  EXPECT_EQ(led.Timer().interval(), 1000);
  led.SetInterval(20);
  EXPECT_EQ(led.Timer().interval(), 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, 5000));
  // Every tick flipped the phase: after an even number of them it is on.
  const int phase = ticks.count() % 2 == 0 ? 0 : 1;
  EXPECT_EQ(led.State().Phase(), phase);

  // Off: no timer, the off colour, and the widget paints it.
  led.SetValue(false);
  EXPECT_FALSE(led.Timer().isActive());
  led.show();
  const QImage painted = led.grab().toImage();
  EXPECT_EQ(painted.pixelColor(7, 11), QColor(Qt::red));
}

TEST(ALedWidget, MouseEventsReachTheLampsSignals) {
  TALed led;
  led.show();
  QSignalSpy clicks(&led, &TALed::OnClick);
  QTest::mouseClick(&led, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(clicks.count(), 1);
  QSignalSpy enter(&led, &TALed::OnMouseEnter), leave(&led, &TALed::OnMouseLeave);
  QEnterEvent in(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
  QApplication::sendEvent(&led, &in);
  QEvent out(QEvent::Leave);
  QApplication::sendEvent(&led, &out);
  EXPECT_EQ(enter.count(), 1);
  EXPECT_EQ(leave.count(), 1);
}

TEST(CounterWidget, ShowsSixDigitsOf42AndWidensForLongerValues) {
  TCounter counter;
  EXPECT_EQ(counter.size(), QSize(8 * 18, 24));
  ASSERT_TRUE(counter.SetCounterType(TCounterType::ctLed));
  counter.SetNumDigits(6);
  counter.SetValue(42);
  EXPECT_EQ(counter.size(), QSize(6 * 18, 24));
  EXPECT_EQ(counter.Shown(), ToQImage(counter.State().Compose()));
  // The painted widget shows the composed digits: cells 0 0 0 0 4 2 of the strip.
  counter.show();
  const QImage painted = counter.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage strip = ToQImage(counter.State().Strip()).convertToFormat(QImage::Format_RGB32);
  const int digits[6] = {0, 0, 0, 0, 4, 2};
  for (int pos = 0; pos < 6; ++pos)
    EXPECT_EQ(painted.copy(pos * 18, 0, 18, 24), strip.copy(digits[pos] * 18, 0, 18, 24)) << "position " << pos;

  counter.SetValue(QStringLiteral("1234567890"));
  EXPECT_EQ(counter.NumDigits(), 10);
  EXPECT_EQ(counter.width(), 10 * 18);

  // Stretched, the digits fill whatever size the form gives.
  counter.SetStretch(true);
  counter.resize(400, 60);
  EXPECT_EQ(counter.size(), QSize(400, 60));
  counter.SetValue(7);
  EXPECT_EQ(counter.size(), QSize(400, 60));
  counter.SetStretch(false);
  EXPECT_EQ(counter.size(), QSize(10 * 18, 24));

  // A user's picture of 10 cells.
  EXPECT_TRUE(counter.SetCounterType(TCounterType::ctGold));
  QImage user(60, 12, QImage::Format_RGB32);
  user.fill(Qt::blue);
  counter.SetUserBitmap(user);
  EXPECT_EQ(counter.CounterType(), TCounterType::ctUserdefined);
  EXPECT_EQ(counter.size(), QSize(10 * 6, 12));
}
