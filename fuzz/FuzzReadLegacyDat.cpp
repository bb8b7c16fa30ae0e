// libFuzzer target: the older ".dat" reader with its ".par" description.
// The input is the data file, a NUL byte, then the description; an input
// without a NUL byte is a data file without a description.
#include <filesystem>

#include "FuzzInput.h"
#include "ULegacyDat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = varnel::fuzz::InputPath(".dat");
  static const std::string parPath = varnel::fuzz::InputPath(".par");
  const std::string_view input = varnel::fuzz::Bytes(data, size);
  const size_t nul = input.find('\0');
  varnel::fuzz::WriteInput(path, input.substr(0, nul));
  if (nul == std::string_view::npos) {
    std::error_code ec;
    std::filesystem::remove(parPath, ec);
  } else {
    varnel::fuzz::WriteInput(parPath, input.substr(nul + 1));
  }
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) { varnel::ReadLegacyDat(path, dataset); });
  return 0;
}
