// libFuzzer target: the container library's object stream reader on arbitrary
// bytes. Its errors (EVarnelError and descendants) are the expected answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/files/UStreams.h"
#include "core/text/containers/UCollections.h"
#include "core/text/containers/UContainerLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnel::text::RegisterContainerLibrary();
  varnel::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  try {
    std::unique_ptr<varnel::text::TCObject> object(varnel::text::ReadObject(stream));
    // what was read can be written again
    varnel::TMemoryStream out;
    varnel::text::WriteObject(out, *object);
  } catch (const varnel::EVarnelError&) {
  }
  return 0;
}
