/*
 * Round-trips data through the file stream's two compressed forms and checks that the one-way
 * compression streams refuse what they cannot do. Data is written to a work file, compressed to
 * memory for comparison with the plain compression functions, then compressed to a second file and
 * read back into a recreated work file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/data/files/UCompressedStream.h"
#include "core/data/files/ULzh.h"
#include "core/data/files/UZlibStream.h"
#include "platform/System.h"

using namespace varnel;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// In every 97 bytes, 60 follow a repeating run of seven letters and 37 are random, which mixes
// compressible and incompressible stretches. The fixed seed makes equal sizes give equal data.
Bytes Sample(size_t n) {
  std::mt19937 gen(17);
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 97 < 60 ? 'a' + i % 7 : gen());
  return b;
}

class CompressedStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { Work = platform::CreateTempFile("cstest"); }
  void TearDown() override {
    // Removing a file that doesn't exist is no error, so tests that never made one of these forms
    // need no special case.
    for (const std::string& p : {Work, Work + ".fvz", Work + ".lzh"}) fs::remove(p);
  }
  // A TCompressedStream on a fresh file holding data.
  std::unique_ptr<TCompressedStream> Holding(const Bytes& data) {
    auto s = std::make_unique<TCompressedStream>(Work, TFileMode::fmCreate);
    s->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    return s;
  }
  Bytes Content(TStream& s) {
    Bytes b(static_cast<size_t>(s.Size()));
    s.SetPosition(0);
    s.ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
    return b;
  }
  std::string Work;
};

}  // namespace

TEST_F(CompressedStreamTest, CompressToWritesTheFramingAndDecompressFromFileReadsItBack) {
  for (size_t n : {size_t{0}, size_t{32767}, size_t{100000}}) {
    const Bytes data = Sample(n);
    auto s = Holding(data);  // its position is at the end: CompressTo rewinds
    TMemoryStream framed;
    s->CompressTo(framed);
    EXPECT_EQ(framed.Bytes(), FramedCompress(data)) << n;
    s->CompressToFile(Work + ".fvz");
    // Closes the work file before it is created again, so what is read back can come only from the
    // compressed file.
    s.reset();

    TCompressedStream back(Work, TFileMode::fmCreate);
    back.DecompressFromFile(Work + ".fvz");
    EXPECT_EQ(back.Position(), 0);
    EXPECT_EQ(Content(back), data) << n;
  }
}

TEST_F(CompressedStreamTest, LzhFormRoundTripsThroughAFile) {
  const Bytes data = Sample(70000);
  auto s = Holding(data);
  TMemoryStream code;
  s->LzhCompressTo(code);
  EXPECT_EQ(code.Bytes(), LzhCompress(data));
  s->LzhCompressToFile(Work + ".lzh");
  s.reset();
  TCompressedStream back(Work, TFileMode::fmCreate);
  back.LzhDecompressFromFile(Work + ".lzh");
  EXPECT_EQ(back.Position(), 0);
  EXPECT_EQ(Content(back), data);
}

TEST_F(CompressedStreamTest, StreamsOnlyTellTheirPositionAndRefuseTheOtherDirection) {
  TMemoryStream target;
  TBlockCompressionStream blocks(target);
  TZCompressionStream zlib(target);
  for (TStream* s : {static_cast<TStream*>(&blocks), static_cast<TStream*>(&zlib)}) {
    s->WriteBuffer("abcd", 4);
    EXPECT_EQ(s->Position(), 4);
    // A compression stream counts the bytes put in, four here, but reports -1 as its size.
    EXPECT_EQ(s->Size(), -1);
    EXPECT_THROW(s->SetPosition(0), EStreamError);
    char c;
    EXPECT_THROW(s->Read(&c, 1), EReadError);
  }
  TMemoryStream empty;
  TZDecompressionStream inflate(empty);
  EXPECT_THROW(inflate.Write("a", 1), EWriteError);
  char c;
  EXPECT_THROW(inflate.Read(&c, 1), EReadError);  // no zlib stream at all: cut short
}
