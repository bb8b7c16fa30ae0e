// libFuzzer target: the zlib-compressed native data file's reader on arbitrary bytes.
// Errors are expected; a crash, a sanitizer report, a leak or an allocation
// beyond libFuzzer's limit is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "UNativeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (varnel::InitDataModule(), true);
  (void)started;
  varnel::TMemoryStream file(std::vector<uint8_t>(data, data + size));
  varnel::TListeVariable dataset;
  try {
    varnel::LoadZlibCompressed(dataset, file);
  } catch (const varnel::EVarnelError&) {
  }
  return 0;
}
