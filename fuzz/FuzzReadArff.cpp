// libFuzzer target: the ARFF reader on an arbitrary file.
#include "FuzzInput.h"
#include "UArffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = varnel::fuzz::InputPath(".arff");
  varnel::fuzz::WriteInput(path, varnel::fuzz::Bytes(data, size));
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) { varnel::ReadArff(path, dataset); });
  return 0;
}
