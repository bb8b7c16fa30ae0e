// libFuzzer target: the analysis report's rich text reader, and the writer on
// what it read: what the reader makes of any input must write again as RTF
// that reads back to the same document and themes.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "FuzzInput.h"
#include "URichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<varnel::TReportTheme> themes;
  varnel::TRichDocument doc;
  try {
    doc = varnel::ReadRtf(varnel::fuzz::Bytes(data, size), &themes);
  } catch (const std::runtime_error&) {
    return 0;  // "Invalid RTF"
  }
  const std::string written = varnel::WriteRtf(doc, themes);
  std::vector<varnel::TReportTheme> themesAgain;
  if (varnel::ReadRtf(written, &themesAgain) != doc || themesAgain != themes) {
    std::fprintf(stderr, "the report read back differs from the one written:\n%s\n", written.c_str());
    std::abort();
  }
  return 0;
}
