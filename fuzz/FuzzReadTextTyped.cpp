// libFuzzer target: the typed delimited text reader (discrete attributes
// recognised) on an arbitrary file.
#include "FuzzReadDelimitedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return varnel::fuzz::ReadDelimitedTextFile(data, size, [](const std::string& path, varnel::TListeVariable& dataset,
                                                             const varnel::TTextReadOptions& options) {
    varnel::ReadTextTyped(path, dataset, options);
  });
}
