// A method's settings table: the rows written and read as their kinds say,
// with the row's fallback when the store lacks a key or its text does not
// parse.
#include <gtest/gtest.h>

#include <stdexcept>

#include "IniFile.h"
#include "UMethodSettings.h"

using namespace varnel;

namespace {

// The rows are compile-time constants, so static_assert can check them. Computed has no learner
// fallback, so a reader must be given a default for it. Deeper is a copy of Depth with another
// dialog value and range; it keeps the key and the fallback "5".
inline constexpr TMethodSetting
    //        key        kind            dialog   start-up learner  range
    Depth    {"Depth",   SettingInteger, "10",    nullptr, "5",     1, 20},
    Pruned   {"Pruned",  SettingFlag,    "1",     nullptr, "0"},
    Level    {"Level",   SettingText,    "0.05",  nullptr, "0.01"},
    Weight   {"Weight",  SettingFloat,   "1.75",  nullptr, "1.0"},
    Percent  {"Percent", SettingInteger, "90",    nullptr, "90",    0, 100},
    Computed {"Tests",   SettingInteger, "1",     nullptr, nullptr},
    Deeper = Depth.WithDialog("12").WithRange(2, 30);
// Holds the addresses of the rows, so a lookup returns the row itself and not a copy. Percent,
// Computed and Deeper are left out and therefore missing from the method's keys.
inline constexpr const TMethodSetting* Settings[] = {&Depth, &Pruned, &Level, &Weight};
inline constexpr TMethodUnit Method{"A method", "TFrmDlgMethod", "TMethodLearner", 3, Settings};

}  // namespace

TEST(SettingsTable, RowsGiveTheDialogsFieldsAndRangesAndTheMethodItsKeys) {
  static_assert(Depth.DialogInteger() == 10 && Pruned.DialogFlag() && Depth.FallbackInteger() == 5);
  static_assert(Deeper.DialogInteger() == 12 && Deeper.FallbackInteger() == 5 && Deeper.Key == Depth.Key);
  // Values outside the range move to its nearest end: 25 becomes 20 in 1..20, and below 1 becomes
  // 2 in 2..30.
  EXPECT_EQ(Depth.Clamp(25), 20);
  EXPECT_EQ(Deeper.Clamp(1), 2);
  EXPECT_EQ(Level.Clamp(-7), -7);  // no range
  EXPECT_EQ(Method.Keys(), (std::vector<std::string>{"Depth", "Pruned", "Level", "Weight"}));
  // The search ignores letter case but needs the whole key, so "Levels" finds nothing.
  EXPECT_EQ(Method.Find("LEVEL"), &Level);
  EXPECT_EQ(Method.Find("Levels"), nullptr);
}

TEST(SettingsTable, TheWriterWritesEachKindAsTheStoreHasItAndRefusesAnotherKind) {
  platform::TMemIniFile store;
  TSettingsWriter settings(store, "Parameters");
  settings.Integer(Depth, 7);
  settings.Flag(Pruned, false);
  settings.Flag(Percent, true);  // a whole-number row holding a flag
  settings.Text(Level, "0,5");   // as typed
  settings.Float(Weight, 0.0001);
  // Writes the text of the dialog column, "1" for this row; the missing learner fallback does not
  // matter when writing.
  settings.Default(Computed);
  // The store keeps the order of the calls, so the list is compared in that order.
  EXPECT_EQ(store.ReadSectionValues("Parameters"), (std::vector<std::string>{"Depth=7", "Pruned=0", "Percent=1",
                                                                             "Level=0,5", "Weight=0.0001",
                                                                             "Tests=1"}));
  // Refused although "7" would be a valid number: the writer checks the kind of the row, not the
  // text.
  EXPECT_THROW(settings.Text(Depth, "7"), std::logic_error);
  EXPECT_THROW(settings.Integer(Level, 1), std::logic_error);
  EXPECT_THROW(settings.Float(Level, 1), std::logic_error);
  EXPECT_THROW(settings.Flag(Level, true), std::logic_error);
}

TEST(SettingsTable, TheReaderFallsBackOnAnAbsentKeyOrATextThatDoesNotParse) {
  platform::TMemIniFile store;
  const TSettingsReader settings(store, "Parameters");
  double value = -1;
  EXPECT_EQ(settings.Integer(Depth), 5);
  EXPECT_FALSE(settings.Flag(Pruned));
  // An absent key is no failure: the fallback "0.01" is parsed and the result is true.
  EXPECT_TRUE(settings.Number(Level, value));  // the fallback's text
  EXPECT_EQ(value, 0.01);
  // The row has no fallback of its own, so the caller's 3 is used.
  EXPECT_EQ(settings.Integer(Computed, 3), 3);
  EXPECT_EQ(settings.Text(Weight), "1.0");

  store.WriteString("Parameters", "depth", "$10");  // the store's rules: hexadecimal, any letter case
  store.WriteString("Parameters", "Pruned", "2");
  store.WriteString("Parameters", "Level", "0,5");
  store.WriteString("Parameters", "Weight", " 2.5 ");
  store.WriteString("Parameters", "Percent", "0x10");
  EXPECT_EQ(settings.Integer(Depth), 16);
  // A flag is set by any of the stored values tested here other than 0, not just by 1.
  EXPECT_TRUE(settings.Flag(Pruned));
  // A comma is not accepted as decimal sign, so the result is false and the value is the fallback.
  EXPECT_FALSE(settings.Number(Level, value));
  EXPECT_EQ(value, 0.01);
  // The blanks around the number do not matter.
  EXPECT_TRUE(settings.Number(Weight, value));
  EXPECT_EQ(value, 2.5);
  int32_t whole = -1;
  // Stricter than Integer, which takes the hexadecimal "$10" above. The output still receives the
  // fallback, 90.
  EXPECT_FALSE(settings.WholeNumber(Percent, whole));  // sign and digits only
  EXPECT_EQ(whole, 90);
  store.WriteString("Parameters", "Percent", "80");
  EXPECT_TRUE(settings.WholeNumber(Percent, whole));
  EXPECT_EQ(whole, 80);

  // Numbers that go together fall back together.
  double level = 0, weight = 0, percent = 0;
  // Weight and Percent hold usable texts, 2.5 and 80, but Level's "0,5" does not parse, so all
  // three get their fallbacks. Level stands last, so the values before it must not keep what was
  // already read.
  EXPECT_FALSE(settings.Numbers({{Weight, weight}, {Percent, percent}, {Level, level}}));
  EXPECT_EQ(weight, 1.0);
  EXPECT_EQ(percent, 90);
  EXPECT_EQ(level, 0.01);
  store.WriteString("Parameters", "Level", "0.2");
  EXPECT_TRUE(settings.Numbers({{Weight, weight}, {Percent, percent}, {Level, level}}));
  EXPECT_EQ(weight, 2.5);
  EXPECT_EQ(percent, 80);
  EXPECT_EQ(level, 0.2);
}

TEST(SettingsTable, TheReaderRefusesAnotherKindAndARowWithoutFallback) {
  platform::TMemIniFile store;
  const TSettingsReader settings(store, "Parameters");
  double value = 0;
  int32_t whole = 0;
  // The store is empty, so these exceptions come from the rows alone and not from a stored text.
  EXPECT_THROW(settings.Integer(Level), std::logic_error);
  EXPECT_THROW(settings.Flag(Depth), std::logic_error);
  // Number refuses a whole-number row, whereas Numbers accepted Percent in the group above.
  EXPECT_THROW(settings.Number(Depth, value), std::logic_error);
  EXPECT_THROW(settings.WholeNumber(Level, whole), std::logic_error);
  // The same row is readable when the caller passes a default; without one there is nothing to
  // return.
  EXPECT_THROW(settings.Integer(Computed), std::logic_error);
  EXPECT_THROW(settings.Text(Computed), std::logic_error);
}
