/*
 * Turns the words of a command line into checked options, and writes the usage and help texts from
 * the same table. ParseOptions sorts the words into files and options, checks values as it meets
 * them and stores them as text. The getters of TOptions convert that text again on demand, without
 * the row's range, which was applied during parsing. Messages and help both spell an option
 * through OptionText.
 */
#include "bench/driver/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace varnel::bench {

namespace {

const TOptionRow* FindOption(const TCommandTable& command, const std::string& name) {
  // Names are compared whole, so "--cv=5" does not find "--cv". The result points into the
  // command's table and lives as long as its rows.
  for (const TOptionRow& o : command.Options)
    if (name == o.Name) return &o;
  return nullptr;
}

// "--class NAME", "--stem", "--set KEY=VALUE ...".
std::string OptionText(const TOptionRow& o) {
  std::string text = o.Name;
  if (o.Kind != TValueKind::Flag) text += std::string(" ") + o.Value;
  if (o.Kind == TValueKind::List || o.Kind == TValueKind::Pairs) text += " ...";
  return text;
}

// A bound as the help and the messages show it: a whole number's digits, a
// number's shortest text.
std::string BoundText(double v, bool whole) {
  // 2^63, the double nearest the largest 64-bit integer, stands for it.
  if (whole) return v >= 0x1p63 ? std::to_string(INT64_MAX) : std::to_string(static_cast<int64_t>(v));
  // The shortest form of a double takes at most 24 characters, as in "-1.7976931348623157e+308".
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// "NAME needs a whole number from 1 to 16, not "TEXT"": the range as far as
// it is bounded.
std::invalid_argument OutOfKind(const std::string& name, const std::string& text, bool whole, double min, double max) {
  std::string range;
  // An infinite bound counts as none: 1 and infinity give " from 1 on", and two infinite bounds
  // leave the range out of the message.
  const bool low = std::isfinite(min), high = std::isfinite(max);
  if (low && high) range = " from " + BoundText(min, whole) + " to " + BoundText(max, whole);
  else if (low) range = " from " + BoundText(min, whole) + " on";
  else if (high) range = " up to " + BoundText(max, whole);
  return std::invalid_argument(name + " needs " + (whole ? "a whole number" : "a number") + range + ", not \"" + text +
                               "\"");
}

std::pair<std::string, std::string> ParsePair(const std::string& name, const std::string& text) {
  const size_t eq = text.find('=');
  // An empty key is refused but an empty value is not: "a=" gives "a" and "", and "a=b=c" gives
  // "a" and "b=c".
  if (eq == std::string::npos || eq == 0) throw std::invalid_argument(name + " needs KEY=VALUE, not \"" + text + "\"");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

// "a", "a and b", "a, b and c".
std::string JoinAnd(const std::vector<std::string>& items) {
  std::string out;
  // The test for the first item comes before the one for the last, so that a single item gets no "
  // and ".
  for (size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

}  // namespace

std::string TOptions::Text(const std::string& name, const std::string& fallback) const {
  const auto it = Values.find(name);
  // back() relies on ParseOptions storing at least one value for every entry it returns. A flag
  // that was given yields its empty string, not the fallback.
  return it == Values.end() ? fallback : it->second.back();
}

const std::vector<std::string>& TOptions::All(const std::string& name) const {
  // Static, so that the returned reference outlives the call.
  static const std::vector<std::string> none;
  const auto it = Values.find(name);
  return it == Values.end() ? none : it->second;
}

int64_t TOptions::Whole(const std::string& name, int64_t fallback) const {
  return Has(name) ? ParseWhole(name, Text(name)) : fallback;
}

double TOptions::Number(const std::string& name, double fallback) const {
  return Has(name) ? ParseNumber(name, Text(name), -HUGE_VAL, HUGE_VAL) : fallback;
}

std::vector<std::pair<std::string, std::string>> TOptions::Pairs(const std::string& name) const {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& text : All(name)) pairs.push_back(ParsePair(name, text));
  return pairs;
}

double ParseNumber(const std::string& name, const std::string& text, double min, double max) {
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "1.5x" is refused. from_chars also reads "inf" and "nan";
  // isfinite is needed because a NaN would pass both range comparisons.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value) ||
      value < min || value > max)
    throw OutOfKind(name, text, false, min, max);
  return value;
}

int64_t ParseWhole(const std::string& name, const std::string& text, double min, double max) {
  int64_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12.5" stops at the point and is refused, and a number beyond 64 bits sets r.ec. The bounds
  // are doubles, so the largest 64-bit integer is compared as 2^63 and meets a bound of 0x1p63.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
      static_cast<double>(value) < min || static_cast<double>(value) > max)
    throw OutOfKind(name, text, true, min, max);
  return value;
}

// Words are judged from left to right, and the checks that need the whole line follow the loop: a
// bad value is reported before a wrong number of files, and that before a missing required option.
TOptions ParseOptions(const TCommandTable& command, const std::vector<std::string>& args) {
  TOptions parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Only the prefix at position 0 is tested. A word such as "-x" is therefore a file, while a
    // bare "--" is looked up as an option.
    if (word.rfind("--", 0) != 0) {
      parsed.Files.push_back(word);
      continue;
    }
    const TOptionRow* option = FindOption(command, word);
    if (!option) {
      std::string known;
      for (const TOptionRow& o : command.Options) known += (known.empty() ? "" : ", ") + OptionText(o);
      throw std::invalid_argument("unknown argument \"" + word + "\"; the options of " + command.Name + ": " +
                                  (known.empty() ? std::string("none") : known));
    }
    // This creates the entry, which makes Has() true; each path below stores a value or throws.
    std::vector<std::string>& values = parsed.Values[word];
    if (option->Kind == TValueKind::Flag) {
      values.assign(1, std::string());
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument(word + " needs a value (" + OptionText(*option) + ")");
    // The next word is the value whatever it looks like, so "-3" works as a number and "--class
    // --stem" gives "--class" the text "--stem".
    const std::string& value = args[++i];
    // The parsed results are dropped: these calls are made for the exception they throw on a bad
    // value.
    switch (option->Kind) {
      case TValueKind::Whole: ParseWhole(word, value, option->Min, option->Max); break;
      case TValueKind::Number: ParseNumber(word, value, option->Min, option->Max); break;
      case TValueKind::Pairs: ParsePair(word, value); break;
      default: break;
    }
    // Repeatable kinds append, the others replace: "--class a --class b" keeps only "b".
    if (option->Kind == TValueKind::List || option->Kind == TValueKind::Pairs) values.push_back(value);
    else values.assign(1, value);
  }
  const int files = static_cast<int>(parsed.Files.size());
  if (files < command.MinFiles || files > command.MaxFiles)
    throw std::length_error("usage: varnel-bench " + std::string(command.Name) + " " + UsageLine(command));
  // Collects all required options, given or not, so the message names the full set even when just
  // one is missing.
  std::vector<std::string> required;
  bool missing = false;
  for (const TOptionRow& o : command.Options)
    if (o.Required) {
      required.push_back(OptionText(o));
      missing = missing || !parsed.Has(o.Name);
    }
  if (missing)
    throw std::invalid_argument(JoinAnd(required) + (required.size() > 1 ? " are required" : " is required"));
  return parsed;
}

std::string UsageLine(const TCommandTable& command) {
  std::string line = command.Files;
  // Two passes over the table put the required options first and keep the table's order within
  // each group.
  for (const bool required : {true, false})
    for (const TOptionRow& o : command.Options) {
      if (o.Required != required) continue;
      const std::string text = OptionText(o);
      line += (line.empty() ? "" : " ") + (required ? text : "[" + text + "]");
    }
  return line;
}

std::string CommandHelp(const TCommandTable& command) {
  std::string out = "usage: varnel-bench " + std::string(command.Name) + " " + UsageLine(command) + "\n" + command.Summary + "\n";
  if (command.Options.empty()) return out;
  size_t width = 0;
  // The widest option sets the column: at width 12, a text of 6 characters is followed by 8
  // blanks, so all help lines start in the same place.
  for (const TOptionRow& o : command.Options) width = std::max(width, OptionText(o).size());
  out += "options:\n";
  for (const TOptionRow& o : command.Options) {
    const std::string text = OptionText(o);
    out += "  " + text + std::string(width - text.size() + 2, ' ') + o.Help + (o.Required ? " (required)" : "") + "\n";
  }
  return out;
}

}  // namespace varnel::bench
