#include "apps/assoc/files/UMSRuleFile.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/data/files/UNumberFormat.h"
#include "platform/System.h"

namespace varnel {

std::string CannotCreateFileMessage(const std::string& path) { return "Cannot create file \"" + path + "\""; }
std::string CannotWriteFileMessage(const std::string& path) { return "Cannot write file \"" + path + "\""; }

TCrLfFile::TCrLfFile(const std::string& path) : FPath(path) {
  if (!path.empty()) File = std::fopen(path.c_str(), "wb");
  if (File == nullptr) throw std::runtime_error(CannotCreateFileMessage(path));
  std::setvbuf(File, Buffer, _IOFBF, sizeof Buffer);
}

TCrLfFile::~TCrLfFile() {
  if (File != nullptr) std::fclose(File);
}

void TCrLfFile::Line(std::string_view text) {
  if (File == nullptr || Failed) return;
  if (std::fwrite(text.data(), 1, text.size(), File) != text.size() || std::fwrite("\r\n", 1, 2, File) != 2)
    Failed = true;
}

void TCrLfFile::Close() {
  if (File == nullptr) return;
  const bool flushed = std::fflush(File) == 0 && !std::ferror(File);
  const bool closed = std::fclose(File) == 0;
  File = nullptr;
  if (Failed || !flushed || !closed) throw std::runtime_error(CannotWriteFileMessage(FPath));
}

TRuleFileWriter::TRuleFileWriter(const std::string& path, int decimals) : File(path), Decimals(decimals) {
  File.Line(SRuleFileHeader);
}

void TRuleFileWriter::Rule(std::string_view antecedent, std::string_view consequent, double support,
                           double confidence, double lift) {
  LineText.clear();
  LineText += '(';
  LineText += antecedent;
  LineText += ") --> (";
  LineText += consequent;
  LineText += ')';
  for (double v : {support, confidence, lift}) {
    LineText += '\t';
    LineText += FormatFloatFixed(v * 100.0, Decimals);
  }
  File.Line(LineText);
}

void TRuleFileWriter::Trailer(int32_t transactions, int32_t frequentItemsets, int32_t rules, bool stopped) {
  File.Line(SRuleFileCount);
  File.Line("TRANSACTIONS = " + std::to_string(transactions));
  File.Line("FREQUENT ITEMSETS = " + std::to_string(frequentItemsets));
  File.Line("RULES = " + std::to_string(rules));
  if (stopped) File.Line(SRuleFileStopped);
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  return std::filesystem::path(path).replace_extension(extension).string();
}

std::string DefaultRuleFileName(const std::string& chosen, const std::string& datasetFile) {
  if (!chosen.empty()) return chosen;
  std::error_code error;
  if (!datasetFile.empty() && std::filesystem::is_regular_file(datasetFile, error))
    return WithExtension(datasetFile, SRuleFileExtension);
  // A fresh name in the temporary folder; the empty file made to reserve it
  // is not needed under the other extension.
  const std::string reserved = platform::CreateTempFile("vrn");
  std::filesystem::remove(reserved, error);
  return WithExtension(reserved, SRuleFileExtension);
}

}  // namespace varnel
