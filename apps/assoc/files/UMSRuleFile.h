// The rule file that the memory-safe extractors MS.1 and MS.2 write rule by
// rule, in lines ending with CR LF:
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
//
// A rule file is written through the safe save (platform::AtomicWriter) to a
// temporary file beside its target while the run goes on, and renamed over
// the target when the run ends or is stopped: a run that fails (a full disk,
// a folder that cannot be written) leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/System.h"

namespace varnel {

inline constexpr const char* SRuleFileHeader = "RULES\tSupport\tConfidence\tLift";
inline constexpr const char* SRuleFileCount = "[COUNT]";
inline constexpr const char* SRuleFileStopped = "[STOPPED]";
inline constexpr const char* SRuleFileExtension = ".rules";

// "Cannot create file \"...\"" and "Cannot write file \"...\"".
std::string CannotCreateFileMessage(const std::string& path);
std::string CannotWriteFileMessage(const std::string& path);

class TRuleFileWriter {
 public:
  // Creates the temporary file beside the target and writes the header line;
  // throws std::runtime_error "Cannot create file "<path>". <reason>".
  TRuleFileWriter(const std::string& path, int decimals);

  // One rule: "(" antecedent ") --> (" consequent ")" and the three measures
  // (fractions; written multiplied by 100). Throws "Cannot write file ..."
  // once a write has failed.
  void Rule(std::string_view antecedent, std::string_view consequent, double support, double confidence,
            double lift);
  // "[COUNT]", "TRANSACTIONS = %d", "FREQUENT ITEMSETS = %d", "RULES = %d",
  // then "[STOPPED]" for a stopped run.
  void Trailer(int32_t transactions, int32_t frequentItemsets, int32_t rules, bool stopped);
  // Closes the temporary file and renames it over the target; throws
  // std::runtime_error "Cannot write file "<path>". <reason>" when a write,
  // the sync or the rename failed, the target then left as it was. A writer
  // destroyed without Close removes its temporary file.
  void Close();

 private:
  static std::unique_ptr<platform::AtomicWriter> Begin(const std::string& path);

  std::unique_ptr<platform::AtomicWriter> File;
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

// "The rule file "<path>" already exists. Do you want to replace it?"
std::string ReplaceRuleFileQuestion(const std::string& path);

// The rules "Visualize rules" shows at most.
inline constexpr int32_t kShownRules = 10000;
// What "Visualize rules" shows of a rule file: the whole file when it holds
// at most maxRules rules; else its header line, its first maxRules rules and
// a last line saying how many rules the file holds and where it is. Reads no
// more of the file than it shows (and its last bytes, where the count is).
// Throws std::runtime_error "Cannot open file ..." when it cannot be read.
std::string RuleFileHead(const std::string& path, int32_t maxRules = kShownRules);
// "Only the first N of the M rules are shown; the whole rule base is in
// "<path>"" (M unknown: "... of the rules ...").
std::string RuleFileHeadLine(int32_t shown, int64_t total, const std::string& path);

}  // namespace varnel
