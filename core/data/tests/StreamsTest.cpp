/*
 * Pins the exact bytes the stream helpers write and how they fail when the data runs out, over
 * memory, a file and a stream that hides its length. Round trips write fields, rewind, then read
 * in the same order, because the bytes carry no tags to tell one field from the next. Expected
 * bytes are also spelled out, so a mistake shared by writer and reader cannot cancel itself out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/files/UStreams.h"
#include "core/data/model/UMissingValue.h"
#include "platform/System.h"

using namespace varnel;

namespace {

std::vector<uint8_t> BytesOf(const TMemoryStream& s) { return s.Bytes(); }

// A stream that cannot tell its size, like a decompression stream.
class TUnsizedStream : public TStream {
 public:
  explicit TUnsizedStream(std::vector<uint8_t> bytes) : Inner(std::move(bytes)) {}
  int64_t Read(void* buffer, int64_t count) override { return Inner.Read(buffer, count); }
  int64_t Write(const void*, int64_t) override { return 0; }
  // Answers only the query for the current position, so a helper that tried to measure the data by
  // seeking to its end would raise here.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (offset != 0 || origin != TSeekOrigin::soCurrent) throw EStreamError("cannot seek");
    return Inner.Position();
  }
  int64_t Size() override { return -1; }

 private:
  TMemoryStream Inner;
};

}  // namespace

TEST(Streams, FieldsAreLittleEndian) {
  TMemoryStream s;
  WriteInt32(s, 0x01020304);
  WriteFloat32(s, MissingValue);
  WriteUInt8(s, 0xAB);
  WriteInt32(s, -2);
  // Low byte first: 0x01020304 gives 4, 3, 2, 1, the float -99999 (0xC7C34F80) gives 80 4F C3 C7,
  // and -2 is FE FF FF FF in two's complement.
  EXPECT_EQ(BytesOf(s), (std::vector<uint8_t>{4, 3, 2, 1, 0x80, 0x4F, 0xC3, 0xC7, 0xAB, 0xFE, 0xFF, 0xFF, 0xFF}));
  s.SetPosition(0);
  EXPECT_EQ(ReadInt32(s), 0x01020304);
  EXPECT_EQ(ReadFloat32(s), MissingValue);
  EXPECT_EQ(ReadUInt8(s), 0xAB);
  EXPECT_EQ(ReadInt32(s), -2);
  EXPECT_THROW(ReadUInt8(s), EReadError);
}

TEST(Streams, ShortReadsRaiseAndLeaveNothingHalfRead) {
  TMemoryStream s(std::vector<uint8_t>{1, 2, 3});
  EXPECT_THROW(ReadInt32(s), EReadError);
  try {
    TMemoryStream t(std::vector<uint8_t>{1});
    ReadFloat32(t);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
}

TEST(Streams, CountsFromTheDataAreCheckedBeforeAllocating) {
  TMemoryStream s(std::vector<uint8_t>(12, 0));
  std::vector<float> values;
  // 2^30 floats need 2^32 bytes, which wraps to 0 in 32 bits, so the comparison with the 12 bytes
  // present must be made in a wider type.
  EXPECT_THROW(AppendFloat32Array(s, values, 1 << 30), EReadError);
  EXPECT_TRUE(values.empty());
  EXPECT_THROW(ReadBytes(s, int64_t(1) << 40), EReadError);
  EXPECT_THROW(ReadBytes(s, -1), EReadError);
  // Exactly 12 bytes are needed, so this succeeds only if the refused calls above consumed
  // nothing.
  AppendFloat32Array(s, values, 3);
  EXPECT_EQ(values.size(), 3u);
}

TEST(Streams, AStreamOfUnknownSizeIsReadChunkByChunk) {
  // 8 values announced as a billion: the read fails at the end of the data
  // without reserving memory for the billion.
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 8; ++i) {
    TMemoryStream one;
    WriteFloat32(one, float(i));
    bytes.insert(bytes.end(), one.Bytes().begin(), one.Bytes().end());
  }
  {
    TUnsizedStream s(bytes);
    std::vector<float> values;
    EXPECT_THROW(AppendFloat32Array(s, values, 1000000000), EReadError);
    // Capacity is tested rather than size, since memory reserved in advance shows only there.
    EXPECT_LT(values.capacity(), 1u << 20);
  }
  TUnsizedStream s(bytes);
  // The existing element must survive: the result has nine values and starts with two zeros.
  std::vector<float> values(1, 0.0f);
  AppendFloat32Array(s, values, 8);
  EXPECT_EQ(values, (std::vector<float>{0, 0, 1, 2, 3, 4, 5, 6, 7}));
  TUnsizedStream t(bytes);
  EXPECT_EQ(ReadBytes(t, 32).size(), 32u);
}

TEST(Streams, ShortStringsAndFixedFields) {
  TMemoryStream s;
  WriteShortString(s, "TModalite");
  WriteFixedShortString(s, "X", 26);
  WriteFixedShortText(s, "caf\xC3\xA9", 26);  // café
  WriteFixedShortText(s, std::string(30, 'z'), 26);
  // One length byte plus 9 characters, then three fields of 26 bytes starting at 10, 36 and 62. It
  // is an ASSERT because the indexing below relies on this size.
  ASSERT_EQ(s.Size(), 10 + 26 * 3);
  const auto& b = s.Bytes();
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(b[10], 1);
  EXPECT_EQ(b[11], 'X');
  for (int i = 12; i < 36; ++i) EXPECT_EQ(b[i], 0) << i;
  // The length counts stored single-byte characters, 4, not the 5 UTF-8 bytes passed in.
  EXPECT_EQ(b[36], 4);
  EXPECT_EQ(b[40], 0xE9);  // é single-byte in the stream
  EXPECT_EQ(b[62], 25);    // cut to 25 characters
  s.SetPosition(0);
  EXPECT_EQ(ReadShortString(s), "TModalite");
  EXPECT_EQ(ReadFixedShortString(s, 26), "X");
  EXPECT_EQ(ReadFixedShortText(s, 26), "caf\xC3\xA9");
  EXPECT_EQ(ReadFixedShortText(s, 26), std::string(25, 'z'));
}

TEST(Streams, CorruptOrTruncatedStringFieldsRaise) {
  std::vector<uint8_t> field(26, 'a');
  field[0] = 30;  // longer than the field can hold
  TMemoryStream s(field);
  EXPECT_THROW(ReadFixedShortString(s, 26), EReadError);
  TMemoryStream t(std::vector<uint8_t>{5, 'a', 'b'});
  EXPECT_THROW(ReadShortString(t), EReadError);
  // A zero length byte does not excuse a short field: all 26 bytes must be present.
  TMemoryStream u(std::vector<uint8_t>(25, 0));
  EXPECT_THROW(ReadFixedShortString(u, 26), EReadError);
}

TEST(Streams, MemoryStreamSeeksGrowsAndCopies) {
  TMemoryStream s;
  s.WriteBuffer("hello", 5);
  s.Seek(-2, TSeekOrigin::soEnd);
  s.WriteBuffer("p!", 2);
  EXPECT_EQ(s.Position(), 5);
  s.SetPosition(7);  // writing past the end fills the gap with zeros
  s.WriteBuffer("x", 1);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{'h', 'e', 'l', 'p', '!', 0, 0, 'x'}));
  char buf[4];
  // At the end, plain Read returns 0, whereas the typed readers raise.
  EXPECT_EQ(s.Read(buf, 4), 0);
  EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
  TMemoryStream copy;
  EXPECT_EQ(copy.CopyFrom(s, 0), 8);  // 0: the whole source from its start
  EXPECT_EQ(copy.Bytes(), s.Bytes());
  s.SetPosition(1);
  TMemoryStream part;
  // A nonzero count copies from the current position, here 1, and leaves the source at 4.
  part.CopyFrom(s, 3);
  EXPECT_EQ(part.Bytes(), (std::vector<uint8_t>{'e', 'l', 'p'}));
  EXPECT_THROW(part.CopyFrom(s, 100), EReadError);
}

TEST(Streams, FileStreamCreatesOpensAndReportsFailures) {
  std::string path = platform::CreateTempFile("vrntest");
  {
    TFileStream f(path, TFileMode::fmCreate);
    WriteInt32(f, 42);
    WriteShortString(f, "abc");
    EXPECT_EQ(f.Size(), 8);
  }
  {
    TFileStream f(path, TFileMode::fmOpenRead);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(ReadInt32(f), 42);
    EXPECT_EQ(ReadShortString(f), "abc");
    EXPECT_THROW(ReadUInt8(f), EReadError);
    EXPECT_THROW(WriteUInt8(f, 1), EInOutError);  // read only
  }
  {
    TFileStream f(path, TFileMode::fmOpenReadWrite);
    // Cuts off the string and keeps the four bytes of 42; the seek then places the new byte at
    // offset 4.
    f.SetSize(4);
    f.Seek(0, TSeekOrigin::soEnd);
    WriteUInt8(f, 7);
    EXPECT_EQ(f.Size(), 5);
  }
  TMemoryStream m;
  m.LoadFromFile(path);
  EXPECT_EQ(m.Bytes(), (std::vector<uint8_t>{42, 0, 0, 0, 7}));
  std::filesystem::remove(path);
  EXPECT_THROW(TFileStream(path, TFileMode::fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream("/nonexistent-dir/x.fvm", TFileMode::fmCreate), EFCreateError);
  // The path exists but is a directory, which must fail like a missing file.
  EXPECT_THROW(TFileStream(platform::TempPath(), TFileMode::fmOpenRead), EFOpenError);
}
