// libFuzzer target: the zlib-compressed native data file (.zvm) reader on
// arbitrary bytes. Mutating compressed bytes almost never gives a stream that
// inflates, so most mutations work on the inflated dataset stream and deflate
// it again: the reader then gets past zlib into the dataset. One in eight
// mutates the compressed bytes themselves, for the zlib layer.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "UNativeFile.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// The inflated bytes, or false when the input is no complete zlib stream.
bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  out.clear();
  int status = Z_OK;
  uint8_t block[4096];
  while (status == Z_OK && out.size() <= limit) {
    z.next_out = block;
    z.avail_out = sizeof block;
    status = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), block, block + (sizeof block - z.avail_out));
  }
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::vector<uint8_t> plain;
  if (seed % 8 == 0 || !Inflate(data, size, plain, 1 << 20)) return LLVMFuzzerMutate(data, size, maxSize);
  const size_t plainSize = plain.size();
  plain.resize(std::max<size_t>(plainSize * 2, 64));
  plain.resize(LLVMFuzzerMutate(plain.data(), plainSize, plain.size()));
  uLongf packed = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> out(packed);
  if (compress2(out.data(), &packed, plain.data(), static_cast<uLong>(plain.size()), 1) != Z_OK || packed > maxSize)
    return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), packed);
  return packed;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnel::fuzz::ReadDataset([&](varnel::TListeVariable& dataset) {
    varnel::TMemoryStream file(std::vector<uint8_t>(data, data + size));
    varnel::LoadZlibCompressed(dataset, file);
  });
  return 0;
}
