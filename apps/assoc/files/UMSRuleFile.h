// Text files of the association-rule program: lines ending with CR LF
// written through a 16384-byte buffer, every write checked, and the rule
// file that the memory-safe extractors MS.1 and MS.2 write rule by rule:
//
//   RULES<TAB>Support<TAB>Confidence<TAB>Lift
//   (A=x & B=y) --> (C=z)<TAB>40.00<TAB>80.00<TAB>125.00
//   ...
//   [COUNT]
//   TRANSACTIONS = 14
//   FREQUENT ITEMSETS = 7
//   RULES = 3
//
// The three measures are multiplied by 100 (independence reads 100.00), with
// two decimals (MS.1) or one (MS.2). A run that was stopped ends its file
// with one more line, "[STOPPED]", so that a stopped file never looks
// complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace varnel {

inline constexpr const char* SRuleFileHeader = "RULES\tSupport\tConfidence\tLift";
inline constexpr const char* SRuleFileCount = "[COUNT]";
inline constexpr const char* SRuleFileStopped = "[STOPPED]";
inline constexpr const char* SRuleFileExtension = ".rules";

// "Cannot create file \"...\"" and "Cannot write file \"...\"".
std::string CannotCreateFileMessage(const std::string& path);
std::string CannotWriteFileMessage(const std::string& path);

// A text file of CR LF lines. The constructor creates (or empties) the file
// and throws std::runtime_error with CannotCreateFileMessage when it cannot;
// Close flushes and closes it and throws with CannotWriteFileMessage when any
// write failed. A file destroyed without Close is closed silently.
class TCrLfFile {
 public:
  explicit TCrLfFile(const std::string& path);
  ~TCrLfFile();
  TCrLfFile(const TCrLfFile&) = delete;
  TCrLfFile& operator=(const TCrLfFile&) = delete;

  // The text, then CR LF.
  void Line(std::string_view text);
  void Close();
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
  std::FILE* File = nullptr;
  bool Failed = false;
  char Buffer[16384];
};

class TRuleFileWriter {
 public:
  // Creates the file and writes the header line.
  TRuleFileWriter(const std::string& path, int decimals);

  // One rule: "(" antecedent ") --> (" consequent ")" and the three measures
  // (fractions; written multiplied by 100).
  void Rule(std::string_view antecedent, std::string_view consequent, double support, double confidence,
            double lift);
  // "[COUNT]", "TRANSACTIONS = %d", "FREQUENT ITEMSETS = %d", "RULES = %d",
  // then "[STOPPED]" for a stopped run.
  void Trailer(int32_t transactions, int32_t frequentItemsets, int32_t rules, bool stopped);
  // Throws when a write failed.
  void Close() { File.Close(); }

 private:
  TCrLfFile File;
  int Decimals;
  std::string LineText;
};

// The rule file name the extractors' dialog starts from: the name the user
// chose before when there is one; else, when the dataset's file exists, its
// name with the extension ".rules"; else a new name in the temporary folder
// with the extension ".rules".
std::string DefaultRuleFileName(const std::string& chosen, const std::string& datasetFile);
// The file name with its extension replaced ("C.rules" -> "C.dat").
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace varnel
