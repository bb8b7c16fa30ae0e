// libFuzzer target: the block-compressed native data file (.FVZ) reader on arbitrary bytes.
#include <vector>

#include "FuzzInput.h"
#include "UNativeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) {
    varnel::TMemoryStream file(std::vector<uint8_t>(data, data + size));
    varnel::LoadBlockCompressed(dataset, file);
  });
  return 0;
}
