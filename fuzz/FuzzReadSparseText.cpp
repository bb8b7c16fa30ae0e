// libFuzzer target: the sparse text reader on an arbitrary file.
#include "FuzzInput.h"
#include "USparseText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = varnel::fuzz::InputPath(".data");
  varnel::fuzz::WriteInput(path, varnel::fuzz::Bytes(data, size));
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) { varnel::ReadSparseText(path, dataset); });
  return 0;
}
