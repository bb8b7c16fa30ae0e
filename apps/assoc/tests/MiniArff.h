// A small reader of dense ARFF files into a dataset, for the association
// miner's tests, benchmark and bench command while the grid's own ARFF import
// is not there. Nominal attributes become discrete columns whose category j
// (from 1, in declaration order) has code j; numeric, real and integer
// attributes become continuous columns; "?" is the missing value. Anything else
// (string or date attributes, sparse rows, a row of the wrong width, an unknown
// category, a number that does not parse) raises std::runtime_error.
#pragma once

#include <cctype>
#include <charconv>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/model/UListeVariable.h"

namespace varnel::miniarff {

inline std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  // An all-blank string has to leave here: with `b` at npos, `substr` would throw
  // `std::out_of_range`.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

inline std::string Unquote(const std::string& s) {
  // The size test comes first because `front` and `back` need a non-empty string, and because a
  // lone quote would otherwise count as both ends.
  if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// Only `s` is lowered, so `prefix` must be given in lower case. This tests a prefix, not a whole
// word.
inline bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i] != 0; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Splits on commas outside quotes; each piece trimmed and unquoted.
inline std::vector<std::string> SplitValues(const std::string& line) {
  // There is one more piece than there are separating commas: `a,,b` gives three, the middle one
  // empty, and an empty line gives one empty piece.
  std::vector<std::string> out;
  std::string cur;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ',') {
      out.push_back(Unquote(Trim(cur)));
      cur.clear();
      continue;
    }
    // Quotes stay in the piece, so that Trim stops at them and blanks inside them survive until
    // Unquote takes them off.
    cur += c;
  }
  out.push_back(Unquote(Trim(cur)));
  return out;
}

inline std::unique_ptr<TListeVariable> ReadArff(const std::string& path) {
  // Opened as binary, so a `\r` before the newline can reach `line`; Trim removes it.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  struct Declared {
    std::string Name;
    std::vector<std::string> Labels;  // empty: numeric
    std::vector<float> Values;
  };
  std::vector<Declared> attributes;
  std::string line;
  bool data = false;
  int64_t lineNumber = 0;
  // Throws on each call, so the code after a failed check can rely on the condition it tested.
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    line = Trim(line);
    if (line.empty() || line[0] == '%') continue;
    if (!data) {
      if (StartsWithNoCase(line, "@data")) {
        if (attributes.empty()) fail("no attribute");
        data = true;
      } else if (StartsWithNoCase(line, "@attribute")) {
        const std::string rest = Trim(line.substr(10));
        if (rest.empty()) fail("attribute without a name");
        size_t nameEnd = (rest[0] == '\'' || rest[0] == '"') ? rest.find(rest[0], 1) : rest.find_first_of(" \t");
        if (nameEnd == std::string::npos) fail("attribute without a type");
        // Steps past the closing quote so Unquote sees both. For `'grocery misc' { t}` the quote
        // is at 13 and the type text starts from 14.
        if (rest[0] == '\'' || rest[0] == '"') ++nameEnd;
        Declared a{Unquote(rest.substr(0, nameEnd)), {}, {}};
        const std::string type = Trim(rest.substr(nameEnd));
        if (!type.empty() && type[0] == '{') {
          const size_t close = type.find('}');
          if (close == std::string::npos) fail("unterminated category list");
          // Even `{}` yields one empty label, so a nominal attribute cannot be mistaken for a
          // numeric one with no labels.
          a.Labels = SplitValues(type.substr(1, close - 1));
        } else if (!(StartsWithNoCase(type, "numeric") || StartsWithNoCase(type, "real") ||
                     StartsWithNoCase(type, "integer"))) {
          fail("unsupported attribute type: " + type);
        }
        attributes.push_back(std::move(a));
      }
      // Header lines of other kinds, such as `@relation`, are passed over.
      continue;
    }
    if (line[0] == '{') fail("sparse rows are not read");
    const std::vector<std::string> values = SplitValues(line);
    // This must precede the loop, which indexes `attributes` by `k`; it also keeps the value lists
    // equally long.
    if (values.size() != attributes.size()) fail("row of " + std::to_string(values.size()) + " values");
    for (size_t k = 0; k < values.size(); ++k) {
      Declared& a = attributes[k];
      float v = MissingValue;
      if (values[k] != "?") {
        if (!a.Labels.empty()) {
          size_t j = 0;
          while (j < a.Labels.size() && a.Labels[j] != values[k]) ++j;
          if (j == a.Labels.size()) fail("unknown category " + values[k]);
          v = static_cast<float>(j + 1);
        } else {
          const char* first = values[k].data();
          const char* last = first + values[k].size();
          // `std::from_chars` does not accept a leading plus sign.
          if (first != last && *first == '+') ++first;
          const auto [end, ec] = std::from_chars(first, last, v);
          // Parsing must use up the whole field: `1e` stops after the 1 and is refused. An empty
          // field or an out-of-range number sets `ec`.
          if (ec != std::errc() || end != last) fail("not a number: " + values[k]);
        }
      }
      a.Values.push_back(v);
    }
  }
  auto dataset = std::make_unique<TListeVariable>();
  // Any column would give the same count, as each accepted row adds one value to each.
  const int32_t n = attributes.empty() ? 0 : static_cast<int32_t>(attributes[0].Values.size());
  dataset->Init(n, 0);
  for (const Declared& a : attributes) {
    auto column = dataset->NewColumn(a.Name, n, a.Labels.empty() ? 0 : 1);
    for (size_t j = 0; j < a.Labels.size(); ++j)
      column->Categories->AddCategory(static_cast<int32_t>(j + 1), a.Labels[j]);
    // Examples are numbered from 1 in the column but from 0 in `Values`.
    for (int32_t i = 0; i < n; ++i) column->SetValue(i + 1, a.Values[static_cast<size_t>(i)]);
    dataset->AddVariable(std::move(column));
  }
  return dataset;
}

}  // namespace varnel::miniarff
