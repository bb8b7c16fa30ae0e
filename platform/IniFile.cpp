#include "platform/IniFile.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "platform/System.h"

namespace varnel::platform {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
  // Parse the magnitude wide, so that the most negative integer fits.
  unsigned long long magnitude = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, magnitude, base);
  if (ec != std::errc() || ptr != last) return false;
  long long v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  if (magnitude > static_cast<unsigned long long>(std::numeric_limits<int>::max()) + 1 ||
      v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
    return false;
  value = static_cast<int>(v);
  return true;
}

TMemIniFile::TMemIniFile(std::string fileName) : Name(std::move(fileName)) {}

const TMemIniFile::Section* TMemIniFile::FindSection(const std::string& name) const {
  for (const auto& s : Sections)
    if (SameText(s.Name, name)) return &s;
  return nullptr;
}

TMemIniFile::Section& TMemIniFile::SectionFor(const std::string& name) {
  for (auto& s : Sections)
    if (SameText(s.Name, name)) return s;
  Sections.push_back({name, {}});
  return Sections.back();
}

const TMemIniFile::Entry* TMemIniFile::FindEntry(const std::string& section, const std::string& ident) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  for (const auto& e : s->Entries)
    if (SameText(e.Name, ident)) return &e;
  return nullptr;
}

bool TMemIniFile::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) return false;
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  SetStrings(lines);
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
  Sections.clear();
  Section* current = nullptr;
  for (const auto& raw : lines) {
    std::string s = Trim(raw);
    if (s.empty() || s[0] == ';') continue;
    if (s.front() == '[' && s.back() == ']' && s.size() >= 2) {
      current = &SectionFor(Trim(s.substr(1, s.size() - 2)));
    } else if (current) {
      size_t eq = s.find('=');
      if (eq == std::string::npos) current->Entries.push_back({s, std::string()});
      else {
        std::string name = Trim(s.substr(0, eq)), value = Trim(s.substr(eq + 1));
        bool found = false;
        for (auto& e : current->Entries)
          if (SameText(e.Name, name)) {
            found = true;  // the first occurrence wins, as lookups would find it
            break;
          }
        if (!found) current->Entries.push_back({name, value});
      }
    }
  }
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
  const Entry* e = FindEntry(section, ident);
  return e ? e->Value : defaultValue;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  Section& s = SectionFor(section);
  for (auto& e : s.Entries)
    if (SameText(e.Name, ident)) {
      e.Value = value;
      return;
    }
  s.Entries.push_back({ident, value});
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
  return !t.empty() && ec == std::errc() && ptr == t.data() + t.size() ? v : defaultValue;
}

void TMemIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  WriteString(section, ident, std::string(buf, ec == std::errc() ? ptr : buf));
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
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
  for (auto it = Sections.begin(); it != Sections.end(); ++it)
    if (SameText(it->Name, section)) {
      Sections.erase(it);
      return;
    }
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  for (auto& s : Sections)
    if (SameText(s.Name, section)) {
      for (auto it = s.Entries.begin(); it != s.Entries.end(); ++it)
        if (SameText(it->Name, ident)) {
          s.Entries.erase(it);
          return;
        }
      return;
    }
}

}  // namespace varnel::platform
