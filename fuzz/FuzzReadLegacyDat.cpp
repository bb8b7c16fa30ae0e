// libFuzzer target: the older ".dat" reader with its ".par" description.
// The input is the data file, a NUL byte, then the description; an input
// without a NUL byte is a data file without a description.
#include <optional>

#include "core/data/files/ULegacyDat.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = varnel::fuzz::Bytes(data, size);
  const size_t nul = input.find('\0');
  const varnel::fuzz::TInputFile file(".dat", input.substr(0, nul));
  std::optional<varnel::fuzz::TInputFile> description;
  if (nul != std::string_view::npos) description.emplace(".par", input.substr(nul + 1));
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) { varnel::ReadLegacyDat(file.Path, dataset); });
  return 0;
}
