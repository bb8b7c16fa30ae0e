// libFuzzer target: the ARFF reader on an arbitrary file.
#include "core/data/files/UArffFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const varnel::fuzz::TInputFile file(".arff", varnel::fuzz::Bytes(data, size));
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) { varnel::ReadArff(file.Path, dataset); });
  return 0;
}
