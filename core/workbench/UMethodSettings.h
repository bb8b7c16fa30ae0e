// The settings of a learning method, declared once.
//
// Each method family declares its settings as rows beside its parameter
// indices: a row is a key of the section that the method's dialog writes and
// its learner reads, with the dialog's default, the start-up default and the
// learner's fallback side by side, and the range the dialog offers. A method
// (TMethodUnit) lists its rows in the order its dialog writes them. The dialog
// writes through the rows (TSettingsWriter), the learner reads through them
// (TSettingsReader): code names a row, never a key's text, so that a misspelt
// key does not build instead of falling back silently to a default.
//
//   inline constexpr TMethodSetting
//       //       key      kind            dialog start-up learner range
//       MyDepth {"Depth", SettingInteger, "10",  nullptr, "5",    1, 20},
//       MyLevel {"Level", SettingText,    "0.1", nullptr, "0.05"};
//   inline constexpr const TMethodSetting* MySettings[] = {&MyDepth, &MyLevel};
//   inline constexpr TMethodUnit MyMethod{"My method", "TFrmDlgMine", "TMyLearner", 12, MySettings};
//
//   dialog:   TSettingsWriter(store, Section).Integer(MyDepth, Depth);
//   learner:  Depth = TSettingsReader(*args.Store, args.Section).Integer(MyDepth);
#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "IniFile.h"

namespace varnel {

// How a setting is written and read.
enum TSettingKind : uint8_t {
  SettingInteger,  // a whole number, written in decimal
  SettingFlag,     // "1" or "0"
  SettingText,     // a number written as the user typed it, read with "." whatever the locale
  SettingFloat,    // a number written from its value (15 significant digits)
};

struct TMethodSetting {
  const char* Key;
  TSettingKind Kind;
  // The defaults. Dialog: what the dialog shows first (nullptr when the dialog
  // takes it from elsewhere). Startup: what the start-up store holds (the
  // start-up method's rows only; nullptr elsewhere). Fallback: what the
  // learner takes when the store lacks the key or its text does not parse
  // (nullptr when the learner does not read the key or computes its own).
  const char* Dialog;
  const char* Startup;
  const char* Fallback;
  // The range of a whole number that the dialog offers.
  int Min = INT_MIN;
  int Max = INT_MAX;

  // The same key with another default or range, for a method of the family
  // whose dialog differs.
  constexpr TMethodSetting WithDialog(const char* dialog) const {
    TMethodSetting s = *this;
    s.Dialog = dialog;
    return s;
  }
  constexpr TMethodSetting WithStartup(const char* startup) const {
    TMethodSetting s = *this;
    s.Startup = startup;
    return s;
  }
  constexpr TMethodSetting WithRange(int min, int max) const {
    TMethodSetting s = *this;
    s.Min = min;
    s.Max = max;
    return s;
  }

  // The dialog's default of a whole number or flag, for the dialog's field.
  constexpr int DialogInteger() const { return ParseDefault(Dialog); }
  constexpr bool DialogFlag() const { return ParseDefault(Dialog) != 0; }
  // The learner's fallback of a whole number.
  constexpr int FallbackInteger() const { return ParseDefault(Fallback); }
  // The value within the range.
  constexpr int Clamp(int value) const { return value < Min ? Min : value > Max ? Max : value; }

 private:
  // A default written as a decimal whole number; anything else does not build.
  static constexpr int ParseDefault(const char* text) {
    if (!text || !*text) throw std::logic_error("a setting without that default");
    const bool negative = *text == '-';
    if (negative) ++text;
    int value = 0;
    for (; *text; ++text) {
      if (*text < '0' || *text > '9') throw std::logic_error("a setting default that is no whole number");
      value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
  }
};

// A method's rows in the order its dialog writes them.
using TMethodSettings = std::span<const TMethodSetting* const>;

// A learning method as the workbench knows it. The method registry lists its
// caption with its dialog class; the dialog writes the caption as
// "MethodName", the learner class as "MethodClassName", Hdl as "Hdl" and the
// settings. A method not built in this version has only a caption and a
// dialog class.
struct TMethodUnit {
  const char* Caption;
  const char* DialogClass;  // as the method registry spells it
  const char* LearnerClass = nullptr;
  int Hdl = 0;
  TMethodSettings Settings = {};
  // Left out of the association-rule program's method registry.
  bool WorkbenchOnly = false;

  // The row of a key (letter case ignored); nullptr when the method has none.
  const TMethodSetting* Find(const std::string& key) const;
  // The keys, in order.
  std::vector<std::string> Keys() const;
};

// Writes a dialog's settings into a section, each as its row's kind says.
// Writing a row as another kind throws std::logic_error.
class TSettingsWriter {
 public:
  TSettingsWriter(platform::TMemIniFile& store, std::string section) : Store(store), Section(std::move(section)) {}
  void Integer(const TMethodSetting& setting, int value);
  // A flag ("1" or "0") of a flag or whole-number row.
  void Flag(const TMethodSetting& setting, bool value);
  // The text as typed.
  void Text(const TMethodSetting& setting, const std::string& text);
  void Float(const TMethodSetting& setting, double value);
  // The dialog's default, for a key the dialog writes without a control.
  void Default(const TMethodSetting& setting);

 private:
  platform::TMemIniFile& Store;
  std::string Section;
};

// Reads a learner's settings from a section, each with its row's fallback.
// Reading a row as another kind, or by its fallback when it declares none,
// throws std::logic_error.
class TSettingsReader {
 public:
  TSettingsReader(const platform::TMemIniFile& store, std::string section) : Store(store), Section(std::move(section)) {}
  // The store's whole number (decimal, or hexadecimal after "$" or "0x"); the
  // fallback when the key is absent or its text is no such number.
  int Integer(const TMethodSetting& setting) const;
  // The same with a fallback that the learner computes.
  int Integer(const TMethodSetting& setting, int fallback) const;
  // A flag: any whole number but 0 is on.
  bool Flag(const TMethodSetting& setting) const;
  // The text (the fallback's when the key is absent) as a number; false, with
  // value := the fallback, when it does not parse.
  bool Number(const TMethodSetting& setting, double& value) const;
  // The text read strictly as a whole number (sign and digits); false, with
  // value := the fallback, when it is no such number.
  bool WholeNumber(const TMethodSetting& setting, int32_t& value) const;
  // Numbers that go together (whole-number rows read as WholeNumber, the
  // others as Number): when one does not parse, every one takes its fallback
  // and the answer is false.
  struct TNumber {
    const TMethodSetting& Setting;
    double& Value;
  };
  bool Numbers(std::initializer_list<TNumber> numbers) const;
  // The text, or the fallback when the key is absent.
  std::string Text(const TMethodSetting& setting) const;
  // The fallback as a number.
  static double FallbackNumber(const TMethodSetting& setting);

 private:
  const platform::TMemIniFile& Store;
  std::string Section;
};

}  // namespace varnel
