// The lamp and the digit counter without any window: their pictures, the
// blinking, the digits shown and the control's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/workbench/ALedModel.h"
#include "core/workbench/CounterModel.h"
#include "core/workbench/UPixelImage.h"

using namespace varnel;

namespace {

constexpr TColor Red = MakeColor(255, 0, 0);
constexpr TColor Blue = MakeColor(0, 0, 255);

int CountColor(const TPixelImage& image, TColor color) {
  int n = 0;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) n += image.Opaque(x, y) && image.Pixel(x, y) == color;
  return n;
}

}  // namespace

TEST(PixelImage, FloodFillStopsAtOtherColoursAndNeverLeaksDiagonally) {
  // Two green areas that touch only at a corner, and a red wall.
  TPixelImage image(5, 5, Blue);
  image.FillRect(0, 0, 2, 2, ColorLime);
  image.FillRect(2, 2, 3, 3, ColorLime);
  image.SetPixel(3, 3, Red);
  image.ClearPixel(4, 4);  // transparent: not part of any area
  FloodFill(image, 3, 2, ColorLime, Red);
  EXPECT_EQ(CountColor(image, ColorLime), 4);  // the other area is untouched
  EXPECT_EQ(CountColor(image, Red), 8);  // 7 filled and the wall
  EXPECT_FALSE(image.Opaque(4, 4));
  // A start point of another colour, or the same colour as replacement, changes nothing.
  const TPixelImage before = image;
  FloodFill(image, 0, 4, ColorLime, Red);
  FloodFill(image, 0, 0, ColorLime, ColorLime);
  EXPECT_EQ(image, before);
}

TEST(ALed, StylesHaveTheirSizesAndALitCentre) {
  struct Case {
    TLEDStyle Style;
    const char* Resource;
    int32_t W, H;
  };
  const std::vector<Case> cases = {
      {TLEDStyle::LEDSmall, "ALEDSM", 16, 16},       {TLEDStyle::LEDLarge, "ALEDLG", 22, 22},
      {TLEDStyle::LEDSqSmall, "ALEDSQSM", 16, 16},   {TLEDStyle::LEDSqLarge, "ALEDSQLG", 22, 22},
      {TLEDStyle::LEDVertical, "ALEDVT", 14, 22},    {TLEDStyle::LEDHorizontal, "ALEDHZ", 22, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Resource);
    EXPECT_STREQ(LedStyleInfo(c.Style).Resource, c.Resource);
    const TPixelImage picture = LedPicture(c.Style);
    ASSERT_EQ(picture.Width(), c.W);
    ASSERT_EQ(picture.Height(), c.H);
    EXPECT_EQ(picture.Pixel(c.W / 2, c.H / 2), ColorLime);

    TALedModel led;
    led.SetTrueColor(Red);
    led.SetFalseColor(Blue);
    led.SetLEDStyle(c.Style);
    EXPECT_EQ(led.Width(), c.W);
    EXPECT_EQ(led.Height(), c.H);
    // The whole lit area takes the colour; rim and highlight keep theirs.
    const int lit = CountColor(picture, ColorLime);
    EXPECT_GT(lit, c.W * c.H / 4);
    EXPECT_EQ(CountColor(led.OnBitmap(), Red), lit);
    EXPECT_EQ(CountColor(led.OffBitmap(), Blue), lit);
    EXPECT_EQ(CountColor(led.OnBitmap(), ColorLime), 0);
    EXPECT_EQ(led.OnBitmap().Pixel(0, c.H / 2), picture.Pixel(0, c.H / 2));
  }
}

TEST(ALed, DefaultsAndASwitchedOnLampBlinksBetweenItsColours) {
  TALedModel led;
  EXPECT_EQ(led.TrueColor(), MakeColor(0, 255, 0));
  EXPECT_EQ(led.FalseColor(), MakeColor(192, 192, 192));
  EXPECT_TRUE(led.Blink());
  EXPECT_FALSE(led.Value());
  EXPECT_EQ(led.Interval(), 1000);
  EXPECT_EQ(led.LEDStyle(), TLEDStyle::LEDSmall);
  EXPECT_EQ(led.Phase(), 1);
  EXPECT_FALSE(led.TimerRunning());

  int timerEvents = 0;
  led.OnTimer = [&] { ++timerEvents; };
  led.SetValue(true);
  EXPECT_TRUE(led.TimerRunning());
  std::vector<TColor> centres;
  const auto centre = [&] { return led.Shown().Pixel(8, 8); };
  centres.push_back(centre());
  for (int i = 0; i < 4; ++i) {
    led.Tick();
    centres.push_back(centre());
  }
  EXPECT_EQ(centres, (std::vector<TColor>{led.TrueColor(), led.FalseColor(), led.TrueColor(), led.FalseColor(),
                                          led.TrueColor()}));
  EXPECT_EQ(timerEvents, 4);

  // Off: the off colour and no timer; ticks that still arrive change nothing.
  led.SetValue(false);
  EXPECT_FALSE(led.TimerRunning());
  EXPECT_EQ(centre(), led.FalseColor());
  led.Tick();
  EXPECT_EQ(centre(), led.FalseColor());
  EXPECT_EQ(timerEvents, 4);
}

TEST(ALed, BlinkColourAndIntervalChangesKeepTheLampConsistent) {
  TALedModel led;
  int changes = 0;
  led.OnChange = [&] { ++changes; };
  led.SetValue(false);  // the same value: nothing
  EXPECT_EQ(changes, 0);

  // Without blinking a lamp that is on stays on.
  led.SetBlink(false);
  led.SetValue(true);
  EXPECT_FALSE(led.TimerRunning());
  EXPECT_EQ(led.Phase(), 0);
  led.Tick();
  EXPECT_EQ(led.Phase(), 0);

  // Blink set while on: blinking starts from the on picture.
  led.SetBlink(true);
  EXPECT_TRUE(led.TimerRunning());
  led.Tick();
  EXPECT_EQ(led.Phase(), 1);
  // A new colour while blinking: the pictures are rebuilt, blinking goes on
  // from the value's picture.
  led.SetTrueColor(Red);
  EXPECT_TRUE(led.Blink());
  EXPECT_TRUE(led.TimerRunning());
  EXPECT_EQ(led.Phase(), 0);
  EXPECT_EQ(led.Shown().Pixel(8, 8), Red);
  // Blink set while off: no timer.
  led.SetValue(false);
  led.SetBlink(true);
  EXPECT_FALSE(led.TimerRunning());
  // A period of 0 ms runs no timer.
  led.SetValue(true);
  led.SetInterval(0);
  EXPECT_TRUE(led.Blinking());
  EXPECT_FALSE(led.TimerRunning());
  led.SetInterval(250);
  EXPECT_TRUE(led.TimerRunning());
  EXPECT_GT(changes, 5);
}

TEST(Counter, StripsHaveTheirSizesAndTenDistinctDigits) {
  struct Case {
    TCounterType Type;
    const char* Resource;
    int32_t W, H;
  };
  const std::vector<Case> cases = {{TCounterType::ctSmall, "SMALL", 110, 30},
                                   {TCounterType::ctTraditional, "TRAD", 180, 24},
                                   {TCounterType::ctTypographical, "TYPO", 210, 27},
                                   {TCounterType::ctLed, "LED", 180, 24},
                                   {TCounterType::ctGold, "GOLD", 180, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Resource);
    EXPECT_STREQ(CounterStripInfo(c.Type).Resource, c.Resource);
    const TPixelImage strip = CounterStrip(c.Type);
    ASSERT_EQ(strip.Width(), c.W);
    ASSERT_EQ(strip.Height(), c.H);
    const int32_t cw = c.W / 10;
    std::vector<TPixelImage> cells;
    for (int d = 0; d < 10; ++d) {
      TPixelImage cell(cw, c.H);
      cell.CopyRect(0, 0, strip, d * cw, 0, cw, c.H);
      for (const TPixelImage& other : cells) EXPECT_NE(cell, other) << "digit " << d;
      cells.push_back(cell);
    }
    TCounterModel counter;
    ASSERT_TRUE(counter.SetCounterType(c.Type));
    EXPECT_EQ(counter.CellWidth(), cw);
    EXPECT_EQ(counter.Width(), 8 * cw);
    EXPECT_EQ(counter.Height(), c.H);
  }
}

TEST(Counter, ShowsTheValueRightAlignedWithLeadingZeros) {
  TCounterModel counter;
  EXPECT_EQ(counter.Value(), "0");
  EXPECT_EQ(counter.NumDigits(), 8);
  EXPECT_EQ(counter.CounterType(), TCounterType::ctTraditional);
  EXPECT_TRUE(counter.AutoSize());
  EXPECT_FALSE(counter.Stretch());

  counter.SetCounterType(TCounterType::ctLed);
  counter.SetNumDigits(6);
  counter.SetValue("42");
  EXPECT_EQ(counter.Digits(), (std::vector<int>{0, 0, 0, 0, 4, 2}));
  EXPECT_EQ(counter.Width(), 6 * 18);

  // The composed picture is the strip's cells in that order.
  const TPixelImage shown = counter.Compose();
  ASSERT_EQ(shown.Width(), 6 * 18);
  ASSERT_EQ(shown.Height(), 24);
  TPixelImage expected(6 * 18, 24);
  for (int pos = 0; pos < 6; ++pos) {
    const int digit = pos < 4 ? 0 : (pos == 4 ? 4 : 2);
    expected.CopyRect(pos * 18, 0, counter.Strip(), digit * 18, 0, 18, 24);
  }
  EXPECT_EQ(shown, expected);
}

TEST(Counter, AutoSizeWidensToTheValueAndAValueKeepsTwentyCharacters) {
  TCounterModel counter;
  counter.SetValue("1234567890");
  EXPECT_EQ(counter.NumDigits(), 10);
  EXPECT_EQ(counter.Width(), 10 * 18);
  EXPECT_EQ(counter.Digits(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
  counter.SetNumDigits(4);  // never below the value's length
  EXPECT_EQ(counter.NumDigits(), 10);

  counter.SetValue(std::string(25, '7'));
  EXPECT_EQ(counter.Value(), std::string(20, '7'));
  EXPECT_EQ(counter.NumDigits(), 20);

  // Without AutoSize the counter keeps its digits and shows the value's last ones.
  counter.SetAutoSize(false);
  counter.SetNumDigits(3);
  counter.SetValue("98765");
  EXPECT_EQ(counter.NumDigits(), 3);
  EXPECT_EQ(counter.Digits(), (std::vector<int>{7, 6, 5}));
  // AutoSize again raises the digits to the value's length.
  counter.SetAutoSize(true);
  EXPECT_EQ(counter.NumDigits(), 5);
}

TEST(Counter, ACharacterThatIsNoDigitShowsAnEmptyCell) {
  TCounterModel counter;
  counter.SetNumDigits(4);
  counter.SetValue("-7");
  EXPECT_EQ(counter.Digits(), (std::vector<int>{0, 0, -1, 7}));
  counter.SetColor(Blue);
  const TPixelImage shown = counter.Compose();
  for (int32_t y = 0; y < shown.Height(); ++y)
    for (int32_t x = 2 * 18; x < 3 * 18; ++x) ASSERT_EQ(shown.Pixel(x, y), Blue);
}

TEST(Counter, UserPictureStretchAndSize) {
  TCounterModel counter;
  EXPECT_FALSE(counter.SetCounterType(TCounterType::ctUserdefined));  // no picture yet
  EXPECT_EQ(counter.CounterType(), TCounterType::ctTraditional);

  TPixelImage picture(50, 9, Red);
  counter.SetUserBitmap(picture);
  EXPECT_EQ(counter.CounterType(), TCounterType::ctUserdefined);
  EXPECT_EQ(counter.CellWidth(), 5);
  EXPECT_EQ(counter.Width(), 8 * 5);
  EXPECT_EQ(counter.Height(), 9);

  // Stretched, the control keeps the size the form gives it; back to
  // unstretched it is NumDigits cells by one cell high.
  counter.SetStretch(true);
  counter.SetBounds(200, 60);
  counter.SetNumDigits(10);
  EXPECT_EQ(counter.Width(), 200);
  counter.SetStretch(false);
  EXPECT_EQ(counter.Width(), 10 * 5);
  EXPECT_EQ(counter.Height(), 9);

  // A picture narrower than ten pixels has empty cells: nothing to copy.
  counter.SetUserBitmap(TPixelImage(7, 4, Red));
  EXPECT_EQ(counter.CellWidth(), 0);
  EXPECT_TRUE(counter.Compose().Empty());
}
