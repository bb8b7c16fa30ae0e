// libFuzzer target: the plain native data file (.FVM) reader on arbitrary bytes.
#include <vector>

#include "FuzzInput.h"
#include "UNativeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) {
    varnel::TMemoryStream file(std::vector<uint8_t>(data, data + size));
    dataset.LoadFromStream(file);
  });
  return 0;
}
