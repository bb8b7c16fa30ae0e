// libFuzzer target: the numbers-only delimited text reader on an arbitrary file.
#include "FuzzReadDelimitedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return varnel::fuzz::ReadDelimitedTextFile(data, size, [](const std::string& path, varnel::TListeVariable& dataset,
                                                             const varnel::TTextReadOptions& options) {
    varnel::ReadTextNumeric(path, dataset, options);
  });
}
