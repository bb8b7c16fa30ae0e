// libFuzzer target: the sparse text reader on an arbitrary file.
#include "core/data/files/USparseText.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const varnel::fuzz::TInputFile file(".data", varnel::fuzz::Bytes(data, size));
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) { varnel::ReadSparseText(file.Path, dataset); });
  return 0;
}
