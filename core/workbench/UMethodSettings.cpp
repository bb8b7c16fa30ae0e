/*
 * Moves method settings between a section of the store and typed values, with the declared rows
 * supplying the key, the permitted kind and the default text. Each typed writer and reader checks
 * the kind first, so a row used the wrong way throws before the store is touched. Bad text in the
 * store is treated differently: it yields the row's fallback, and the number readers also return
 * false. A row that lacks a needed default counts as a programming error and throws.
 */
#include "UMethodSettings.h"

#include "UNumberFormat.h"

namespace varnel {

namespace {

const char* KindName(TSettingKind kind) {
  switch (kind) {
    case SettingInteger: return "a whole number";
    case SettingFlag: return "a flag";
    case SettingText: return "a text";
    case SettingFloat: return "a float";
  }
  return "?";
}

// The caller decides whether the kind fits, because some calls accept two kinds; asKind only
// completes the message.
void Expect(const TMethodSetting& setting, bool kindFits, const char* asKind) {
  if (!kindFits)
    throw std::logic_error(std::string("the setting \"") + setting.Key + "\" is " + KindName(setting.Kind) +
                           ", not " + asKind);
}

const char* Fallback(const TMethodSetting& setting) {
  if (!setting.Fallback) throw std::logic_error(std::string("the setting \"") + setting.Key + "\" has no fallback");
  return setting.Fallback;
}

}  // namespace

const TMethodSetting* TMethodUnit::Find(const std::string& key) const {
  for (const TMethodSetting* s : Settings)
    if (platform::SameText(s->Key, key)) return s;
  return nullptr;
}

std::vector<std::string> TMethodUnit::Keys() const {
  std::vector<std::string> keys;
  for (const TMethodSetting* s : Settings) keys.emplace_back(s->Key);
  return keys;
}

// ------------------------------------------------------------------ writer

void TSettingsWriter::Integer(const TMethodSetting& setting, int value) {
  Expect(setting, setting.Kind == SettingInteger, KindName(SettingInteger));
  Store.WriteInteger(Section, setting.Key, value);
}

void TSettingsWriter::Flag(const TMethodSetting& setting, bool value) {
  // A whole-number row is accepted too: the "1" or "0" written here reads back through Integer as
  // 1 or 0.
  Expect(setting, setting.Kind == SettingFlag || setting.Kind == SettingInteger, KindName(SettingFlag));
  Store.WriteBool(Section, setting.Key, value);
}

void TSettingsWriter::Text(const TMethodSetting& setting, const std::string& text) {
  Expect(setting, setting.Kind == SettingText, KindName(SettingText));
  Store.WriteString(Section, setting.Key, text);
}

void TSettingsWriter::Float(const TMethodSetting& setting, double value) {
  Expect(setting, setting.Kind == SettingFloat, KindName(SettingFloat));
  Store.WriteFloat(Section, setting.Key, value);
}

void TSettingsWriter::Default(const TMethodSetting& setting) {
  // The default is stored as the very text of the row, so no kind check is needed and "0.10" would
  // not turn into "0.1".
  if (!setting.Dialog) throw std::logic_error(std::string("the setting \"") + setting.Key + "\" has no default");
  Store.WriteString(Section, setting.Key, setting.Dialog);
}

// ------------------------------------------------------------------ reader

int TSettingsReader::Integer(const TMethodSetting& setting) const {
  // Called only for its exception: a row without a fallback is reported by its key, which the
  // parser behind FallbackInteger does not mention.
  Fallback(setting);
  return Integer(setting, setting.FallbackInteger());
}

int TSettingsReader::Integer(const TMethodSetting& setting, int fallback) const {
  Expect(setting, setting.Kind == SettingInteger, KindName(SettingInteger));
  return Store.ReadInteger(Section, setting.Key, fallback);
}

bool TSettingsReader::Flag(const TMethodSetting& setting) const {
  Expect(setting, setting.Kind == SettingFlag, KindName(SettingFlag));
  Fallback(setting);
  return Store.ReadBool(Section, setting.Key, setting.FallbackInteger() != 0);
}

bool TSettingsReader::Number(const TMethodSetting& setting, double& value) const {
  Expect(setting, setting.Kind == SettingText || setting.Kind == SettingFloat, "a number");
  // The fallback is fetched before the store is read, so a row without one throws even when the
  // key is present. An absent key yields the fallback text, which parses and gives true; false
  // therefore means that the stored text itself was bad.
  if (TryReadNumber(Store.ReadString(Section, setting.Key, Fallback(setting)), value)) return true;
  value = FallbackNumber(setting);
  return false;
}

bool TSettingsReader::WholeNumber(const TMethodSetting& setting, int32_t& value) const {
  Expect(setting, setting.Kind == SettingInteger, KindName(SettingInteger));
  // Stricter than Integer: a stored "$1F" is a number there, but here it gives the fallback and
  // false.
  if (TryReadInteger(Store.ReadString(Section, setting.Key, Fallback(setting)), value)) return true;
  value = setting.FallbackInteger();
  return false;
}

bool TSettingsReader::Numbers(std::initializer_list<TNumber> numbers) const {
  bool parsed = true;
  for (const TNumber& n : numbers) {
    // WholeNumber needs an int32_t to write to, while the caller's target is a double, hence the
    // detour through a local.
    int32_t whole = 0;
    parsed = n.Setting.Kind == SettingInteger ? WholeNumber(n.Setting, whole) : Number(n.Setting, n.Value);
    if (n.Setting.Kind == SettingInteger) n.Value = whole;
    if (!parsed) break;
  }
  // Values ahead of the failing one have already been stored, so all are overwritten. With
  // fallbacks "5" and "0.05" and stored texts "12" and "abc", the first loop leaves 12 and 0.05;
  // this one makes it 5 and 0.05, never a mix of stored and fallback values.
  if (!parsed)
    for (const TNumber& n : numbers)
      n.Value = n.Setting.Kind == SettingInteger ? n.Setting.FallbackInteger() : FallbackNumber(n.Setting);
  return parsed;
}

std::string TSettingsReader::Text(const TMethodSetting& setting) const {
  return Store.ReadString(Section, setting.Key, Fallback(setting));
}

// The fallback comes from the program's own declarations, not from the user, so text that does not
// parse throws instead of returning false.
double TSettingsReader::FallbackNumber(const TMethodSetting& setting) {
  double value = 0;
  if (!TryReadNumber(Fallback(setting), value))
    throw std::logic_error(std::string("the fallback of the setting \"") + setting.Key + "\" is no number");
  return value;
}

}  // namespace varnel
