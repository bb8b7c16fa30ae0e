/*
 * Writes rule files line by line and reads back the head of a finished one for display. A
 * TRuleFileWriter puts out its header on construction, then expects the Rule calls, one Trailer
 * and finally Close, which alone makes the target appear. RuleFileHead relies on that layout: it
 * recognises rules by their opening parenthesis and takes the total from the trailer's count line.
 * The remaining functions build file names and messages.
 */
#include "apps/assoc/files/UMSRuleFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "core/data/files/UNumberFormat.h"
#include "platform/System.h"

namespace varnel {

std::string CannotCreateFileMessage(const std::string& path) { return "Cannot create file \"" + path + "\""; }
std::string CannotWriteFileMessage(const std::string& path) { return "Cannot write file \"" + path + "\""; }

// ---------------------------------------------------------------- rule file

std::unique_ptr<platform::AtomicWriter> TRuleFileWriter::Begin(const std::string& path) {
  if (path.empty()) throw std::runtime_error(CannotCreateFileMessage(path) + ". No file name");
  return std::make_unique<platform::AtomicWriter>(path);
}

TRuleFileWriter::TRuleFileWriter(const std::string& path, int decimals) : File(Begin(path)), Decimals(decimals) {
  File->Line(SRuleFileHeader);
}

// Until this commit the rules exist only in the temporary file, so Trailer has to be called before
// it.
void TRuleFileWriter::Close() { File->Commit(); }

void TRuleFileWriter::Rule(std::string_view antecedent, std::string_view consequent, double support,
                           double confidence, double lift) {
  // LineText is a member so that its buffer is reused from one rule to the next.
  LineText.clear();
  LineText += '(';
  LineText += antecedent;
  LineText += ") --> (";
  LineText += consequent;
  LineText += ')';
  for (double v : {support, confidence, lift}) {
    LineText += '\t';
    // The measures arrive as fractions: a support of 0.4 with two decimals is written as 40.00.
    LineText += FormatFloatFixed(v * 100.0, Decimals);
  }
  File->Line(LineText);
  // A failed write ends the run at once: the rules to come have nowhere to go.
  File->ThrowIfFailed();
}

void TRuleFileWriter::Trailer(int32_t transactions, int32_t frequentItemsets, int32_t rules, bool stopped) {
  File->Line(SRuleFileCount);
  File->Line("TRANSACTIONS = " + std::to_string(transactions));
  File->Line("FREQUENT ITEMSETS = " + std::to_string(frequentItemsets));
  File->Line("RULES = " + std::to_string(rules));
  if (stopped) File->Line(SRuleFileStopped);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  return std::filesystem::path(path).replace_extension(extension).string();
}

std::string DefaultRuleFileName(const std::string& chosen, const std::string& datasetFile) {
  if (!chosen.empty()) return chosen;
  std::error_code error;
  // The error_code overload makes an unreadable path count as no file instead of throwing.
  if (!datasetFile.empty() && std::filesystem::is_regular_file(datasetFile, error))
    return WithExtension(datasetFile, SRuleFileExtension);
  // A fresh name in the temporary folder; the empty file made to reserve it
  // is not needed under the other extension.
  const std::string reserved = platform::CreateTempFile("vrn");
  std::filesystem::remove(reserved, error);
  return WithExtension(reserved, SRuleFileExtension);
}

}  // namespace varnel

namespace varnel {

std::string ReplaceRuleFileQuestion(const std::string& path) {
  return "The rule file \"" + path + "\" already exists. Do you want to replace it?";
}

std::string RuleFileHeadLine(int32_t shown, int64_t total, const std::string& path) {
  // A negative total means the count is unknown, and the sentence then reads "of the rules".
  return "Only the first " + std::to_string(shown) + " of the " + (total >= 0 ? std::to_string(total) + " " : "") +
         "rules are shown; the whole rule base is in \"" + path + "\"";
}

namespace {

// The count of the trailer's "RULES = N" line among the file's last bytes;
// -1 when there is none.
int64_t TrailerRuleCount(std::ifstream& in) {
  // Clears a possible end-of-file state, without which the seek would fail. The read position is
  // lost, so the caller must not go on reading lines afterwards.
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 256);
  in.seekg(size - tail);
  std::string text(static_cast<size_t>(tail), '\0');
  in.read(text.data(), tail);
  // The leading line break ties the key to the start of a line, so the same words inside a rule do
  // not match.
  const std::string key = std::string("\r\n") + "RULES = ";
  const size_t at = text.rfind(key);
  if (at == std::string::npos) return -1;
  int64_t count = 0;
  size_t i = at + key.size();
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
  // Digits accumulate from the left: for "14" the count goes from 1 to 1 * 10 + 4 = 14.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) count = count * 10 + (text[i] - '0');
  return count;
}

}  // namespace

std::string RuleFileHead(const std::string& path, int32_t maxRules) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::string text, line;
  int32_t rules = 0;
  while (std::getline(in, line)) {
    const bool rule = line.starts_with("(");
    // The test comes before the increment, so a file with exactly maxRules rules is returned
    // whole, trailer included.
    if (rule && rules == maxRules) {
      // One rule more than shown: the rest stays in the file.
      text += RuleFileHeadLine(maxRules, TrailerRuleCount(in), path);
      text += "\r\n";
      return text;
    }
    rules += rule ? 1 : 0;
    text += line;
    // The stream is binary and getline removes only the LF; the CR is still in line, so this
    // restores the CR LF ending.
    text += '\n';
  }
  return text;
}

}  // namespace varnel
