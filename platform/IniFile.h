// INI stores: sections of "name=value" lines, kept in memory.
//
// TMemIniFile holds every section in memory; it reads a file only when asked
// (LoadFromFile) and writes one only through UpdateFile. Section and key names
// are compared without regard to letter case; sections and keys keep the order
// in which they were first written. Each section indexes its keys, so that
// reading, finding or writing a key costs the same whatever the section's size.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace varnel::platform {

class TMemIniFile {
 public:
  // The store takes the name; nothing is read.
  explicit TMemIniFile(std::string fileName = std::string());

  const std::string& FileName() const { return Name; }
  void Rename(std::string fileName) { Name = std::move(fileName); }

  // Replaces the contents by the lines of a file (UTF-8). Returns false, with
  // the store unchanged, when the file cannot be read or is no regular file
  // (a folder, a pipe, a device). A key given twice in a
  // section keeps its first value, and the file's repeated keys are shown in
  // one warning.
  bool LoadFromFile(const std::string& path);
  // Writes the store to FileName(), through a temporary file renamed over it.
  // Throws std::runtime_error when the file cannot be written.
  void UpdateFile() const;

  // The contents as INI lines; SetStrings parses such lines (blank lines and
  // lines starting with ';' are skipped, blanks around names and '=' trimmed;
  // a line without '=' is a key with an empty value).
  std::vector<std::string> GetStrings() const;
  void SetStrings(const std::vector<std::string>& lines);
  // The keys that SetStrings found again in their section, each as
  // "line N: [section] key" (N from 1), in order.
  const std::vector<std::string>& RepeatedKeys() const { return Repeated; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  // A decimal integer, or hexadecimal after "$" or "0x"; the default when the
  // key is absent or its text is not such an integer.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  // Numbers are read and written with "." whatever the locale.
  double ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const;
  void WriteFloat(const std::string& section, const std::string& ident, double value);
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // Key names of a section, in order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  std::vector<std::string> ReadSections() const;
  // "name=value" lines of a section, in order.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& ident);
  void Clear();

 private:
  struct Entry {
    std::string Name;
    std::string Value;
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
    std::unordered_map<std::string, size_t> Index;  // lower-case name -> position in Entries
    const Entry* Find(const std::string& ident) const;
    // The entry of the name, appended when absent; false when it was there.
    std::pair<Entry*, bool> Add(const std::string& ident);
  };

  const Section* FindSection(const std::string& name) const;
  Section& SectionFor(const std::string& name);
  const Entry* FindEntry(const std::string& section, const std::string& ident) const;

  std::string Name;
  std::vector<Section> Sections;
  std::unordered_map<std::string, size_t> SectionIndex;  // lower-case name -> position in Sections
  std::vector<std::string> Repeated;
};

// Letter-case-insensitive equality of ASCII names (class names, INI names).
bool SameText(const std::string& a, const std::string& b);

// Parses a whole text as a 32-bit integer: optional blanks and sign, then decimal
// digits, or hexadecimal digits after "$" or "0x". False on anything else.
bool ParseInteger(const std::string& text, int& value);

}  // namespace varnel::platform
