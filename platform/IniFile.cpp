/*
 * Keeps INI text as a vector of sections, each with a vector of entries, and beside them hash maps
 * from lower-case names to positions. The vectors hold the order and the spelling first written,
 * the maps serve lookups, so a change to a vector must be matched in its map. Text enters through
 * SetStrings and leaves through GetStrings; LoadFromFile and UpdateFile add the file access. The
 * typed readers and writers work on the stored strings, and a reader falls back to the caller's
 * default when the key is missing or its text does not parse.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel::platform {

namespace {

// Changes only A to Z, whatever the locale. Bytes of multi-byte UTF-8 characters pass unchanged,
// so accented letters that differ in case make different names.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// Drops control characters and spaces at both ends, so tabs and a trailing CR go too. The
// comparison is unsigned because UTF-8 bytes from 0x80 up would be negative as signed char and be
// trimmed away.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// value is written only on success. The prefix follows the sign, so "-$10" gives -16, while
// "$-10", "0x" and "12 " with its trailing blank fail.
bool ParseInteger(const std::string& text, int& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  // The magnitude is parsed unsigned and bounded before any sign is applied,
  // so that no magnitude, however large, is negated out of range.
  unsigned long long magnitude = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, magnitude, base);
  if (ec != std::errc() || ptr != last) return false;
  // A negative number may reach one further: -2147483648 passes, 2147483648 does not. "$FFFFFFFF"
  // is refused too, not wrapped to -1.
  const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  const long long v = static_cast<long long>(magnitude);
  value = static_cast<int>(negative ? -v : v);
  return true;
}

TMemIniFile::TMemIniFile(std::string fileName) : Name(std::move(fileName)) {}

const TMemIniFile::Entry* TMemIniFile::Section::Find(const std::string& ident) const {
  const auto it = Index.find(Lower(ident));
  return it == Index.end() ? nullptr : &Entries[it->second];
}

// emplace leaves an existing position alone, so Entries grows only for a new name and the first
// spelling stays. The returned pointer holds only until the next append or erase in this section's
// Entries.
std::pair<TMemIniFile::Entry*, bool> TMemIniFile::Section::Add(const std::string& ident) {
  const auto [it, added] = Index.emplace(Lower(ident), Entries.size());
  if (added) Entries.push_back({ident, std::string()});
  return {&Entries[it->second], added};
}

const TMemIniFile::Section* TMemIniFile::FindSection(const std::string& name) const {
  const auto it = SectionIndex.find(Lower(name));
  return it == SectionIndex.end() ? nullptr : &Sections[it->second];
}

TMemIniFile::Section& TMemIniFile::SectionFor(const std::string& name) {
  const auto [it, added] = SectionIndex.emplace(Lower(name), Sections.size());
  if (added) Sections.push_back({name, {}, {}});
  return Sections[it->second];
}

const TMemIniFile::Entry* TMemIniFile::FindEntry(const std::string& section, const std::string& ident) const {
  const Section* s = FindSection(section);
  return s ? s->Find(ident) : nullptr;
}

void TMemIniFile::Clear() {
  Sections.clear();
  SectionIndex.clear();
}

bool TMemIniFile::LoadFromFile(const std::string& path) {
  // a regular file only: a pipe would wait for a writer, a device never end
  std::string text;
  if (!ReadWholeFile(path, text)) return false;
  std::vector<std::string> lines = SplitLines(text);
  // With a UTF-8 byte order mark in front, the first line would not start with '[', and the keys
  // under that header would be skipped as belonging to no section.
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  SetStrings(lines);
  if (!Repeated.empty()) {
    std::string text = path + ": keys repeated in their section (the first value of each is kept):";
    // With 12 repeated keys, 10 are listed and the last line reads "... and 2 more".
    const size_t shown = std::min<size_t>(Repeated.size(), 10);
    for (size_t i = 0; i < shown; ++i) text += "\n" + Repeated[i];
    if (shown < Repeated.size()) text += "\n... and " + std::to_string(Repeated.size() - shown) + " more";
    ShowWarning(text);
  }
  return true;
}

void TMemIniFile::UpdateFile() const {
  std::string text;
  for (const auto& l : GetStrings()) text += l + "\r\n";
  WriteFileAtomic(Name, text);
}

std::vector<std::string> TMemIniFile::GetStrings() const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < Sections.size(); ++i) {
    lines.push_back("[" + Sections[i].Name + "]");
    for (const auto& e : Sections[i].Entries) lines.push_back(e.Name + "=" + e.Value);
    if (i + 1 < Sections.size()) lines.emplace_back();
  }
  return lines;
}

void TMemIniFile::SetStrings(const std::vector<std::string>& lines) {
  Clear();
  Repeated.clear();
  // Where each key was first seen, to name both lines of a repeated one.
  std::unordered_map<std::string, size_t> firstLine;
  // Points into Sections, which may reallocate when a section is added. Sections are added here
  // only at a header, where the pointer is replaced, so it does not go stale.
  Section* current = nullptr;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string s = Trim(lines[n]);
    if (s.empty() || s[0] == ';') continue;
    if (s.front() == '[' && s.back() == ']' && s.size() >= 2) {
      // A header seen before, in any letter case, reopens its section, and the keys below join the
      // earlier ones.
      current = &SectionFor(Trim(s.substr(1, s.size() - 2)));
      continue;
    }
    // Keys before the first header belong to no section and are dropped.
    if (!current) continue;
    // Only the first '=' splits: "a=b=c" gives the name "a" and the value "b=c".
    const size_t eq = s.find('=');
    const std::string name = eq == std::string::npos ? s : Trim(s.substr(0, eq));
    const auto [entry, added] = current->Add(name);
    if (added) {
      if (eq != std::string::npos) entry->Value = Trim(s.substr(eq + 1));
    } else {
      // The first occurrence wins, as lookups would find it.
      Repeated.push_back("line " + std::to_string(n + 1) + ": [" + current->Name + "] " + name);
    }
  }
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
  const Entry* e = FindEntry(section, ident);
  // A key present with an empty value yields the empty text, not the default.
  return e ? e->Value : defaultValue;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  SectionFor(section).Add(ident).first->Value = value;
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
  const Entry* e = FindEntry(section, ident);
  int v = 0;
  return e && ParseInteger(e->Value, v) ? v : defaultValue;
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

double TMemIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const {
  const Entry* e = FindEntry(section, ident);
  if (!e) return defaultValue;
  std::string t = Trim(e->Value);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole trimmed text must be a number: "1.5" is read, while "1.5x" and "1,5" give the
  // default.
  return !t.empty() && ec == std::errc() && ptr == t.data() + t.size() ? v : defaultValue;
}

void TMemIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  char buf[64];
  // Fifteen significant digits keep 0.1 as "0.1"; a double that needs 17 digits comes back
  // slightly rounded.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  WriteString(section, ident, std::string(buf, ec == std::errc() ? ptr : buf));
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
  // Any nonzero integer counts as true; a word such as "true" is no integer and gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TMemIniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  return FindEntry(section, ident) != nullptr;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(section))
    for (const auto& e : s->Entries) names.push_back(e.Name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const auto& s : Sections) names.push_back(s.Name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(section))
    for (const auto& e : s->Entries) lines.push_back(e.Name + "=" + e.Value);
  return lines;
}

void TMemIniFile::EraseSection(const std::string& section) {
  const auto it = SectionIndex.find(Lower(section));
  if (it == SectionIndex.end()) return;
  const size_t at = it->second;
  Sections.erase(Sections.begin() + static_cast<std::ptrdiff_t>(at));
  SectionIndex.erase(it);
  // The sections behind the erased one moved down by one. After erasing position 1 of 3, the index
  // value 2 must become 1, or it would point past the end.
  for (auto& [name, position] : SectionIndex)
    if (position > at) --position;
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  const auto s = SectionIndex.find(Lower(section));
  if (s == SectionIndex.end()) return;
  Section& in = Sections[s->second];
  const auto it = in.Index.find(Lower(ident));
  if (it == in.Index.end()) return;
  const size_t at = it->second;
  in.Entries.erase(in.Entries.begin() + static_cast<std::ptrdiff_t>(at));
  in.Index.erase(it);
  // The same renumbering as in EraseSection, within one section; the section itself stays even
  // when its last key goes.
  for (auto& [name, position] : in.Index)
    if (position > at) --position;
}

}  // namespace varnel::platform
