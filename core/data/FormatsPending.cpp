// Until the sparse text, older and HTML formats land: each says it is not available.
#include <stdexcept>

#include "UHtmlTable.h"
#include "ULegacyDat.h"
#include "USparseText.h"

namespace varnel {
void ReadSparseText(const std::string&, TListeVariable&, platform::ProgressSink&) {
  throw std::runtime_error("sparse text not available");
}
void ReadLegacyDat(const std::string&, TListeVariable&, platform::ProgressSink&) {
  throw std::runtime_error("older format not available");
}
bool ExportLegacyDat(const std::string&, const TListeVariable&) {
  throw std::runtime_error("older format not available");
}
void WriteHtml(const std::string&, const TListeVariable&) { throw std::runtime_error("HTML not available"); }
}  // namespace varnel
