#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include <unistd.h>

#include "core/data/files/ULzrw1KH.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/files/UZlibStream.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/testing/ErrorText.h"
#include "platform/CodePage.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"

using namespace varnel;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
void AppendInt32(Bytes& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  Append(out, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
}
void AppendFloat(Bytes& out, float f) { AppendInt32(out, std::bit_cast<int32_t>(f)); }
void AppendField(Bytes& out, const std::string& text, size_t width) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), width - 1 - text.size(), 0);
}

// A column record written by hand: categories in the given (stream) order.
void AppendColumn(Bytes& out, const std::string& name, uint8_t kind,
                  const std::vector<std::pair<int32_t, std::string>>& categories, const std::vector<float>& values) {
  AppendField(out, name, 26);
  out.push_back(kind);
  AppendField(out, "", 256);
  Append(out, {2, 1, 2, 1});  // decimals 2, labels shown; list: duplicates 2, owns 1
  AppendInt32(out, static_cast<int32_t>(categories.size()));
  for (const auto& [code, label] : categories) {
    out.push_back(9);
    for (char c : std::string("TModalite")) out.push_back(static_cast<uint8_t>(c));
    AppendInt32(out, code);
    AppendField(out, label, 26);
  }
  for (float v : values) AppendFloat(out, v);
}

// The header of a stream of examples labelled 1..n.
Bytes Header(int32_t n, int32_t p) {
  Bytes b;
  AppendInt32(b, n);
  AppendInt32(b, n * 2);
  for (int32_t i = 1; i <= n; ++i) Append(b, {1, static_cast<uint8_t>('0' + i)});
  AppendInt32(b, p);
  return b;
}

Bytes ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteFileBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes StreamBytes(const TListeVariable& dataset) {
  TMemoryStream s;
  dataset.SaveToStream(s);
  return s.Bytes();
}

using test_support::ErrorText;

// Labels with accents and one too long; a continuous column with a missing
// value; a discrete column whose categories were added out of code order.
void FillSample(TListeVariable& d, int32_t n) {
  d.Clear();
  d.ExampleCount = n;
  d.Labels = d.LabelClass->Create(n);
  auto x = d.NewColumn("Température", n, 0);
  auto colour = d.NewColumn("Colour", n, 1);
  colour->Description = "où l'on voit la couleur";
  colour->Decimals = 0;
  colour->ShowLabels = 0;
  colour->Categories->AddCategory(5, "bleu");
  colour->Categories->AddCategory(2, "rouge");
  colour->Categories->AddCategory(9, "vert é");
  std::mt19937 gen(static_cast<unsigned>(n));
  for (int32_t i = 1; i <= n; ++i) {
    d.SetLabel(i, i % 3 == 0 ? "exemple n° " + std::to_string(i) : std::to_string(i));
    x->SetValue(i, i % 7 == 0 ? MissingValue : static_cast<float>(gen() % 100000) / 7.0f);
    colour->SetValue(i, i % 11 == 0 ? MissingValue : static_cast<float>(std::array{2, 5, 9}[gen() % 3]));
  }
  if (n >= 1) d.SetLabel(1, "a label that is much longer than twenty-five characters");
  d.AddVariable(std::move(x));
  d.AddVariable(std::move(colour));
}

void ExpectSameDataset(TListeVariable& a, TListeVariable& b) {
  ASSERT_EQ(a.ExampleCount, b.ExampleCount);
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 1; i <= a.ExampleCount; ++i) ASSERT_EQ(a.GetLabel(i), b.GetLabel(i)) << i;
  for (int32_t j = 0; j < a.Count(); ++j) {
    TDataVar& u = *a.GetVariable(j);
    TDataVar& v = *b.GetVariable(j);
    EXPECT_EQ(u.Name, v.Name);
    EXPECT_EQ(u.Kind, v.Kind);
    EXPECT_EQ(u.Description, v.Description);
    EXPECT_EQ(u.Decimals, v.Decimals);
    EXPECT_EQ(u.ShowLabels, v.ShowLabels);
    ASSERT_EQ(u.Categories->Count(), v.Categories->Count());
    for (int32_t k = 0; k < u.Categories->Count(); ++k) {
      EXPECT_EQ(u.Categories->GetModalite(k)->Code, v.Categories->GetModalite(k)->Code);
      EXPECT_EQ(u.Categories->GetModalite(k)->Label, v.Categories->GetModalite(k)->Label);
    }
    EXPECT_EQ(v.Categories->CodeOfLabel(u.Categories->Count() ? u.Categories->GetModalite(0)->Label : "?"),
              u.Categories->Count() ? u.Categories->GetModalite(0)->Code : MissingCode);
    ASSERT_EQ(v.Count(), a.ExampleCount);
    for (int32_t i = 1; i <= a.ExampleCount; ++i)
      ASSERT_EQ(std::bit_cast<uint32_t>(u.GetValue(i)), std::bit_cast<uint32_t>(v.GetValue(i))) << j << " " << i;
  }
}

class NativeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    Dir = fs::path(platform::TempPath()) / ("nativefile-test-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

}  // namespace

TEST_F(NativeFileTest, EmptyDatasetIsTwelveZeroBytes) {
  TListeVariable empty;
  EXPECT_EQ(StreamBytes(empty), Bytes(12, 0));
  TListeVariable back;
  back.Init(3, 2);
  TMemoryStream s(Bytes(12, 0));
  back.LoadFromStream(s);
  EXPECT_EQ(back.ExampleCount, 0);
  EXPECT_EQ(back.Count(), 0);
}

TEST_F(NativeFileTest, TwoExamplesOneContinuousColumnByteForByte) {
  TListeVariable d;
  d.Init(2, 0);
  auto x = d.NewColumn("X", 2, 0);
  x->SetValue(1, 1.5f);
  x->SetValue(2, MissingValue);
  d.AddVariable(std::move(x));

  Bytes expected = {2, 0, 0, 0, 4, 0, 0, 0, 0x01, 0x31, 0x01, 0x32, 1, 0, 0, 0};
  Bytes record;
  AppendColumn(record, "X", 0, {}, {1.5f, MissingValue});
  ASSERT_EQ(record.size(), 299u);
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(StreamBytes(d), expected);

  TListeVariable back;
  TMemoryStream s(expected);
  back.LoadFromStream(s);
  ExpectSameDataset(d, back);
}

TEST_F(NativeFileTest, CategoriesStoredOutOfOrderComeBackSortedAndLabelsAreCut) {
  Bytes b = Header(3, 1);
  AppendColumn(b, "C", 1, {{7, "seven"}, {-2, "minus two"}, {3, "three"}}, {7, -2, MissingValue});
  TListeVariable d;
  TMemoryStream s(b);
  d.LoadFromStream(s);
  const TListeModalite& c = *d.GetVariable(0)->Categories;
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c.GetModalite(0)->Code, -2);
  EXPECT_EQ(c.GetModalite(1)->Code, 3);
  EXPECT_EQ(c.GetModalite(2)->Code, 7);
  EXPECT_EQ(c.CodeOfLabel("seven"), 7);
  EXPECT_EQ(d.GetLabel(2), "2");

  d.SetLabel(2, std::string(30, 'L'));
  const Bytes out = StreamBytes(d);
  // labels "1", 25 times 'L', "3": L = 2 + 26 + 2
  EXPECT_EQ(out[4], 30);
  EXPECT_EQ(out[8 + 2], 25);
}

TEST_F(NativeFileTest, ThreeVariantsShareOneStreamAndRoundTrip) {
  for (int32_t n : {0, 1, 40000}) {
    TListeVariable d;
    FillSample(d, n);
    const Bytes plain = StreamBytes(d);
    for (const char* name : {"data.FVM", "data.FVZ", "data.zvm"}) {
      const fs::path path = Dir / name;
      SaveNativeFile(d, path.string());
      const Bytes file = ReadFileBytes(path);
      switch (NativeVariantOf(path.string())) {
        case TNativeVariant::Plain:
          EXPECT_EQ(file, plain);
          break;
        case TNativeVariant::BlockCompressed:
          EXPECT_EQ(file, FramedCompress(plain));
          break;
        case TNativeVariant::Zlib: {
          // zlib's own one-call compression at level 1 (window 15, memory level 8)
          uLongf size = compressBound(plain.size());
          Bytes z(size);
          ASSERT_EQ(compress2(z.data(), &size, plain.data(), plain.size(), 1), Z_OK);
          z.resize(size);
          EXPECT_EQ(file, z);
          break;
        }
      }
      TListeVariable back;
      LoadNativeFile(back, path.string());
      ExpectSameDataset(d, back);
    }
  }
}

TEST_F(NativeFileTest, PagedColumnsAndLabelsWriteAndReadTheSameFiles) {
  const int32_t n = 40000;  // three pages
  TListeVariable memory;
  FillSample(memory, n);
  TListeVariable paged(BufferedDataVarClass);
  FillSample(paged, n);
  ASSERT_EQ(paged.Labels->ClassName(), "TBufExLabel");
  ASSERT_EQ(paged.GetVariable(0)->ClassName(), "TBufferedDataVar");
  for (const char* name : {"paged.FVM", "paged.FVZ", "paged.zvm"}) {
    const fs::path path = Dir / name;
    SaveNativeFile(memory, path.string());
    const Bytes expected = ReadFileBytes(path);
    SaveNativeFile(paged, path.string());
    EXPECT_EQ(ReadFileBytes(path), expected) << name;

    TListeVariable back(BufferedDataVarClass);
    LoadNativeFile(back, path.string());
    ASSERT_EQ(back.GetVariable(1)->ClassName(), "TBufferedDataVar");
    ExpectSameDataset(memory, back);
  }
}

TEST_F(NativeFileTest, RawLabelsAreTheConvertedLabelsInEitherStore) {
  std::string bytes = "\x81" "caf\xE9 \x80";  // an undefined byte, e acute, the euro sign
  bytes += std::string(30, 'z');
  for (const TExLabelClass* labelClass : {&MemExLabelClass, &BufExLabelClass}) {
    std::unique_ptr<TExLabel> store = labelClass->Create(3);
    store->SetRawLabel(2, bytes);
    store->SetLabel(3, "3");
    EXPECT_EQ(store->GetLabel(2), platform::Cp1252ToUtf8(bytes.substr(0, 25))) << labelClass->Name;
    std::string out;
    store->AppendRawLabel(2, out);
    store->AppendRawLabel(3, out);
    store->AppendRawLabel(4, out);  // outside the store: an empty label
    EXPECT_EQ(out, "\x19" + bytes.substr(0, 25) + "\x01" "3" + std::string(1, '\0')) << labelClass->Name;
    store->SetLabel(1, "d\u00e9j\u00e0 vu");
    out.clear();
    store->AppendRawLabel(1, out);
    EXPECT_EQ(out, "\x07" "d\xE9j\xE0 vu") << labelClass->Name;
  }
}

// A label the code page cannot hold stays whole in memory in either store,
// through moves, removals and copies of examples; only its file form has "?".
// (It was turned into "?" as soon as it was set, so that no save could warn.)
TEST_F(NativeFileTest, LabelsOutsideTheCodePageStayWholeInMemory) {
  const std::string greek = "\xCE\xB1\xCE\xB2";  // 2 characters, 4 bytes
  std::string long25;
  for (int k = 0; k < 26; ++k) long25 += "\xCE\xA9";  // 26 omegas: cut to 25
  for (const TExLabelClass* labelClass : {&MemExLabelClass, &BufExLabelClass}) {
    std::unique_ptr<TExLabel> store = labelClass->Create(5);
    for (int32_t i = 1; i <= 5; ++i) store->SetLabel(i, std::to_string(i));
    store->SetLabel(2, greek);
    store->SetLabel(4, long25);
    EXPECT_EQ(store->GetLabel(2), greek) << labelClass->Name;
    EXPECT_EQ(platform::Utf8Length(store->GetLabel(4)), 25u) << labelClass->Name;
    std::string out;
    store->AppendRawLabel(2, out);
    EXPECT_EQ(out, "\x02??") << labelClass->Name;
    EXPECT_EQ(store->LabelsOutsideCodePage(),
              (std::vector<std::pair<int32_t, std::string>>{{2, greek}, {4, store->GetLabel(4)}}))
        << labelClass->Name;

    // 1 2 3 4 5 -> 1 4 5 2 3, then 2 and 3 dropped -> 1 4 5
    const std::string omegas = store->GetLabel(4);
    store->RotateLabels(2, 4, 5);
    EXPECT_EQ(store->GetLabel(2), omegas) << labelClass->Name;
    EXPECT_EQ(store->GetLabel(4), greek) << labelClass->Name;
    EXPECT_EQ(store->GetLabel(3), "5") << labelClass->Name;
    store->KeepLabels({0, 0, 0, 0, 1, 1});
    EXPECT_EQ(store->Count(), 3) << labelClass->Name;
    EXPECT_EQ(store->GetLabel(2), omegas) << labelClass->Name;
    EXPECT_EQ(store->LabelsOutsideCodePage(), (std::vector<std::pair<int32_t, std::string>>{{2, omegas}}))
        << labelClass->Name;
    std::unique_ptr<TExLabel> copy = MemExLabelClass.Create(2);
    store->CopyLabelTo(2, *copy, 1);
    store->CopyLabelTo(3, *copy, 2);
    EXPECT_EQ(copy->GetLabel(1), omegas) << labelClass->Name;
    EXPECT_EQ(copy->GetLabel(2), "5") << labelClass->Name;

    // a label set again, or in the files' form, or cut off, is no longer kept whole
    store->SetRawLabel(2, "x");
    EXPECT_EQ(store->GetLabel(2), "x") << labelClass->Name;
    store->SetLabel(3, greek);
    store->SetCount(2);
    store->SetCount(3);
    EXPECT_TRUE(store->LabelsOutsideCodePage().empty()) << labelClass->Name;
  }
}

// A label block far larger than one read: labels of every file length (0 to
// 255 bytes, cut to 25 in memory) cut by the reads anywhere, and bytes after
// the last label, which are skipped; the same from a stream whose size is
// unknown, and into either store. A block that ends within or before a label
// is refused.
TEST_F(NativeFileTest, LargeLabelBlocksAreReadWhateverTheLengthsOfTheirLabels) {
  const int32_t n = 1200;  // about 150 KB of labels
  const auto length = [](int32_t i) { return static_cast<size_t>(i % 256); };
  const auto letter = [](int32_t i) { return static_cast<char>('a' + i % 26); };
  const auto stream = [&](int32_t examples, size_t trailing, int32_t cutLast) {
    Bytes labels;
    for (int32_t i = 1; i <= n; ++i) {
      labels.push_back(static_cast<uint8_t>(length(i)));
      labels.insert(labels.end(), length(i), static_cast<uint8_t>(letter(i)));
    }
    labels.resize(labels.size() - static_cast<size_t>(cutLast));
    labels.insert(labels.end(), trailing, 0xFF);
    Bytes b;
    AppendInt32(b, examples);
    AppendInt32(b, static_cast<int32_t>(labels.size()));
    b.insert(b.end(), labels.begin(), labels.end());
    AppendInt32(b, 1);
    std::vector<float> values;
    for (int32_t i = 1; i <= examples; ++i) values.push_back(static_cast<float>(i));
    AppendColumn(b, "X", 0, {}, values);
    return b;
  };
  const auto zlib = [](const Bytes& plain) {
    TMemoryStream out;
    TZCompressionStream z(out);
    z.WriteBuffer(plain.data(), static_cast<int64_t>(plain.size()));
    z.Finish();
    return out.Bytes();
  };
  const Bytes good = stream(n, 70000, 0);
  for (const TDataVarClass* columnClass : {&DataVarClass, &BufferedDataVarClass}) {
    for (bool sized : {true, false}) {
      TListeVariable d(*columnClass);
      TMemoryStream file(sized ? good : zlib(good));
      if (sized)
        d.LoadFromStream(file);
      else
        LoadZlibCompressed(d, file);
      ASSERT_EQ(d.ExampleCount, n);
      for (int32_t i = 1; i <= n; ++i)
        ASSERT_EQ(d.GetLabel(i), std::string(std::min<size_t>(length(i), 25), letter(i))) << sized << " " << i;
      EXPECT_EQ(d.GetVariable(0)->GetValue(n), static_cast<float>(n));
    }
  }
  const struct {
    Bytes bytes;
    std::string error;
  } refused[] = {
      {stream(n, 0, 1), "Not a valid data file: label 1200 runs past the label block"},
      {stream(n + 1, 0, 0), "Not a valid data file: the label block ends before label 1201"},
  };
  for (const auto& c : refused) {
    for (bool sized : {true, false}) {
      TListeVariable d;
      TMemoryStream file(sized ? c.bytes : zlib(c.bytes));
      EXPECT_EQ(ErrorText([&] { sized ? d.LoadFromStream(file) : LoadZlibCompressed(d, file); }), c.error) << sized;
    }
  }
}

TEST_F(NativeFileTest, VariantFollowsTheExtensionInAnyCase) {
  EXPECT_EQ(NativeVariantOf("/a/b.FvZ"), TNativeVariant::BlockCompressed);
  EXPECT_EQ(NativeVariantOf("b.fvz"), TNativeVariant::BlockCompressed);
  EXPECT_EQ(NativeVariantOf("b.ZVM"), TNativeVariant::Zlib);
  EXPECT_EQ(NativeVariantOf("b.fvm"), TNativeVariant::Plain);
  EXPECT_EQ(NativeVariantOf("b.txt"), TNativeVariant::Plain);
  EXPECT_EQ(NativeVariantOf("fvz"), TNativeVariant::Plain);

  // a text file given to the loader is read as the plain variant: an error
  WriteFileBytes(Dir / "notes.txt", Bytes{'a', '\t', 'b', '\r', '\n'});
  TListeVariable d;
  EXPECT_THROW(LoadNativeFile(d, (Dir / "notes.txt").string()), EReadError);
}

TEST_F(NativeFileTest, CountsTheFileCannotHoldAreRefusedBeforeAllocating) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::string error;
  };
  std::vector<Case> cases;
  Bytes b;
  AppendInt32(b, -1);
  AppendInt32(b, 0);
  AppendInt32(b, 0);
  cases.push_back({"negative example count", b, "Not a valid data file: negative example count (-1)"});
  b.clear();
  AppendInt32(b, 0);
  AppendInt32(b, -4);
  AppendInt32(b, 0);
  cases.push_back({"negative label block", b, "Not a valid data file: negative label block size (-4)"});
  b.clear();
  AppendInt32(b, 2000000000);
  AppendInt32(b, 2000000000);
  AppendInt32(b, 0);
  cases.push_back({"label block beyond the file", b,
                   "Not a valid data file: the label block of 2000000000 bytes is longer than the rest of the "
                   "file (4 bytes)"});
  b.clear();
  AppendInt32(b, 5);
  AppendInt32(b, 2);
  Append(b, {1, 'a'});
  AppendInt32(b, 0);
  cases.push_back({"more labels than the block can hold", b,
                   "Not a valid data file: 5 labels cannot fit in a label block of 2 bytes"});
  b = Header(2, 0);
  b[8] = 9;  // the first label claims 9 characters
  cases.push_back({"label past its block", b, "Not a valid data file: label 1 runs past the label block"});
  b = Header(2, -3);
  cases.push_back({"negative attribute count", b, "Not a valid data file: negative attribute count (-3)"});
  b = Header(2, 1000000);
  AppendColumn(b, "X", 0, {}, {1, 2});
  cases.push_back({"too many attributes", b,
                   "Not a valid data file: 1000000 attributes of 2 examples need at least 299000000 bytes, the "
                   "rest of the file holds 299"});
  b = Header(2, 1);
  AppendColumn(b, "C", 1, {{1, "a"}, {1, "b"}}, {1, 1});
  cases.push_back({"duplicate category code", b, "Duplicate Object index"});
  b = Header(2, 1);
  AppendColumn(b, "C", 1, {{1, "a"}}, {1, 1});
  std::memcpy(&b[Header(2, 1).size() + 26 + 1 + 256 + 2 + 6 + 1], "TModalitX", 9);
  cases.push_back({"unknown class", b, "Class <TModalitX> not registered"});

  for (const Case& c : cases) {
    TListeVariable d;
    TMemoryStream s(c.bytes);
    EXPECT_EQ(ErrorText([&] { d.LoadFromStream(s); }), c.error) << c.what;
  }
}

// A compressed file's counts are bounded by what its bytes can expand to (a
// full LZRW1-KH block of 32767 bytes takes 37 framed bytes at least; deflate
// gives at most 1032 bytes a byte): a header of a few dozen bytes that
// announces two thousand million examples, labels or attributes is a corrupt
// file at once, not a request for gigabytes (the sanitizer build aborts on
// such a request).
TEST_F(NativeFileTest, ACompressedFileCannotAnnounceMoreThanItsBytesCanHold) {
  // a stored block: the final one, so that the file holds what it shows
  const auto stored = [](const Bytes& data) {
    Bytes b;
    const auto size = static_cast<uint16_t>(data.size() + 1);
    Append(b, {uint8_t(size), uint8_t(size >> 8), Lzrw1KHFlagStored});
    b.insert(b.end(), data.begin(), data.end());
    return b;
  };
  const auto zlib = [](const Bytes& data) {
    TMemoryStream out;
    TZCompressionStream z(out, 9);
    z.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    z.Finish();
    return out.Bytes();
  };
  Bytes huge;  // 2147483647 examples in a label block of as many bytes
  AppendInt32(huge, 0x7FFFFFFF);
  AppendInt32(huge, 0x7FFFFFFF);
  huge.resize(30, 1);
  Bytes attributes = Header(2, 0x7FFFFFFF);  // two examples, 2147483647 attributes
  Bytes categories = Header(1, 1);           // a column of 2147483647 categories
  AppendField(categories, "C", 26);
  categories.push_back(1);
  AppendField(categories, "", 256);
  Append(categories, {2, 1, 2, 1});
  AppendInt32(categories, 0x7FFFFFFF);
  categories.resize(categories.size() + 8, 0);

  // a full block of eight runs of 0x7F (37 framed bytes, 32767 bytes of
  // data): 2139062143 examples, and more blocks may follow
  Bytes runs = {35, 0, Lzrw1KHFlagCompressed, 0xFF, 0x00};  // eight items, each a run
  for (int r = 0; r < 7; ++r) Append(runs, {0, 0x0F, 0xFF, 0x7F});  // 4095 + 16 bytes
  constexpr int kLast = 32767 - 7 * 4111 - 16;
  Append(runs, {0, uint8_t(kLast >> 8), uint8_t(kLast), 0x7F});
  ASSERT_EQ(runs.size(), 37u);
  std::vector<uint8_t> block(Lzrw1KHMaxInput);
  ASSERT_EQ(Lzrw1KHDecompress(runs.data() + 2, block.data(), 35, Lzrw1KHMaxInput), Lzrw1KHMaxInput);

  struct Case {
    const char* What;
    const char* Name;
    Bytes File;
    std::string Error;
  };
  const std::string labels = "Not a valid data file: the label block of 2147483647 bytes is longer than the rest "
                             "of the file (at most ";
  const std::string columns = "Not a valid data file: 2147483647 attributes of 2 examples need at least "
                              "642097610453 bytes, the rest of the file holds at most 0 bytes once decompressed";
  // each message then says where in the file and in its data the read
  // stopped ("%" stands for the file)
  const std::vector<Case> cases = {
      {"a 33-byte block-compressed file", "huge.fvz", stored(huge),
       labels + "22 bytes once decompressed) (\"%\", at byte 33 of the file, byte 8 of its decompressed data)"},
      {"a zlib file", "huge.zvm", zlib(huge),
       labels + "71728 bytes once decompressed) (\"%\", at byte 17 of the file, byte 8 of its decompressed data)"},
      {"attributes", "attributes.fvz", stored(attributes),
       columns + " (\"%\", at byte 19 of the file, byte 16 of its decompressed data)"},
      {"attributes", "attributes.zvm", zlib(attributes),
       columns + " (\"%\", at byte 23 of the file, byte 16 of its decompressed data)"},
      // the category count is read at byte 301 of the data, and only 8 bytes follow it
      {"categories", "categories.fvz", stored(categories),
       "Stream read error (\"%\", at byte 316 of the file, byte 305 of its decompressed data)"},
      {"categories", "categories.zvm", zlib(categories),
       "Stream read error (\"%\", at byte 37 of the file, byte 305 of its decompressed data)"},
      {"a full block of runs", "runs.fvz", runs,
       "Not a valid data file: the label block of 2139062143 bytes is longer than the rest of the file (at most "
       "65526 bytes once decompressed) (\"%\", at byte 37 of the file, byte 8 of its decompressed data)"},
  };
  EXPECT_EQ(cases[0].File.size(), 33u);
  for (const Case& c : cases) {
    const fs::path path = Dir / c.Name;
    WriteFileBytes(path, c.File);
    TListeVariable d;
    std::string expected = c.Error;
    expected.replace(expected.find('%'), 1, path.string());
    EXPECT_EQ(ErrorText([&] { LoadNativeFile(d, path.string()); }), expected) << c.What;
    EXPECT_EQ(d.Count(), 0);
  }
}

TEST_F(NativeFileTest, ForeignCategoryListsAreRefusedOrOwned) {
  // category lists nested a hundred thousand deep: refused at the first nested
  // list, before its contents are read (no deep recursion)
  Bytes b = Header(1, 1);
  AppendField(b, "C", 26);
  b.push_back(1);
  AppendField(b, "", 256);
  Append(b, {2, 1});
  for (int level = 0; level < 100000; ++level) {
    Append(b, {2, 1, 1, 0, 0, 0, 14});
    for (char c : std::string("TListeModalite")) b.push_back(static_cast<uint8_t>(c));
  }
  TListeVariable d;
  TMemoryStream nested(b);
  EXPECT_THROW(d.LoadFromStream(nested), EReadError);

  // a list stored with OwnsItems 0 still frees its categories (the sanitizer
  // build reports a leak otherwise) and is written back with 1
  Bytes c = Header(2, 1);
  AppendColumn(c, "C", 1, {{1, "a"}, {2, "b"}}, {1, 2});
  const size_t owns = Header(2, 1).size() + 26 + 1 + 256 + 2 + 1;
  ASSERT_EQ(c[owns], 1);
  c[owns] = 0;
  TMemoryStream s(c);
  d.LoadFromStream(s);
  EXPECT_EQ(d.GetVariable(0)->Categories->Count(), 2);
  EXPECT_EQ(StreamBytes(d)[owns], 1);
  c.resize(c.size() - 5);  // and after a failed read
  TMemoryStream cut(c);
  EXPECT_THROW(d.LoadFromStream(cut), EReadError);
}

TEST_F(NativeFileTest, TruncatedOrForeignFilesOfEveryVariantRaise) {
  TListeVariable d;
  FillSample(d, 50);
  const Bytes plain = StreamBytes(d);
  // every cut of the plain stream
  for (size_t cut = 0; cut < plain.size(); ++cut) {
    TListeVariable back;
    TMemoryStream s(Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(back.LoadFromStream(s), EStreamError) << cut;
  }
  // cuts of the compressed files, and foreign files given to each reader
  const std::string text = "Name\tValue\r\nx\t1\r\ny\t2\r\n";
  for (const char* name : {"cut.FVZ", "cut.zvm"}) {
    const fs::path path = Dir / name;
    SaveNativeFile(d, path.string());
    const Bytes file = ReadFileBytes(path);
    for (size_t cut : {size_t{0}, size_t{1}, size_t{5}, file.size() / 2, file.size() - 1}) {
      WriteFileBytes(path, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
      TListeVariable back;
      EXPECT_THROW(LoadNativeFile(back, path.string()), EStreamError) << name << " " << cut;
    }
    WriteFileBytes(path, Bytes(text.begin(), text.end()));
    TListeVariable back;
    EXPECT_THROW(LoadNativeFile(back, path.string()), EStreamError) << name;
    WriteFileBytes(path, plain);  // a plain file under a compressed name
    EXPECT_THROW(LoadNativeFile(back, path.string()), EStreamError) << name;
  }
  TListeVariable missing;
  EXPECT_THROW(missing.LoadFromFile((Dir / "none.fvm").string()), EFOpenError);
}

TEST_F(NativeFileTest, ThePlainFileReadsItsColumnsTogetherAndRefusesEveryCut) {
  // Read from a file, the records first and the values after them, several
  // columns at once on a large file: the same dataset, and every cut refused.
  const fs::path path = Dir / "cut.FVM";
  TListeVariable small;
  FillSample(small, 50);
  small.SaveToFile(path.string());
  for (uintmax_t cut = fs::file_size(path); cut-- > 0;) {
    fs::resize_file(path, cut);
    TListeVariable back;
    EXPECT_THROW(back.LoadFromFile(path.string()), EStreamError) << cut;
  }
  // Twelve columns of 200,000 values: enough for several threads.
  constexpr int32_t n = 200'000;
  TListeVariable large;
  FillSample(large, n);
  for (int32_t j = 0; j < 10; ++j) {
    auto column = large.NewColumn("c" + std::to_string(j), n, 0);
    for (int32_t i = 1; i <= n; ++i) column->SetValue(i, float(i * (j + 1)) / 3.0f);
    large.AddVariable(std::move(column));
  }
  large.SaveToFile(path.string());
  TListeVariable back;
  back.LoadFromFile(path.string());
  ExpectSameDataset(large, back);
  // Cut shorter and shorter: in the last column, in a middle one, in the
  // first one, in the labels.
  const uintmax_t size = fs::file_size(path), values = 4 * uintmax_t{n};
  for (uintmax_t cut : {size - 1, size - 5 * values - 7, size - 12 * values, uintmax_t{100}}) {
    fs::resize_file(path, cut);
    TListeVariable cutShort;
    EXPECT_THROW(cutShort.LoadFromFile(path.string()), EStreamError) << cut;
  }
}

TEST_F(NativeFileTest, CorruptedFilesNeverCrash) {
  // flipped bytes anywhere in each variant: an error or some dataset, never a
  // fault (the sanitizer build checks the memory accesses)
  TListeVariable d;
  FillSample(d, 300);
  std::mt19937 gen(5);
  for (const char* name : {"bad.FVM", "bad.FVZ", "bad.zvm"}) {
    const fs::path path = Dir / name;
    SaveNativeFile(d, path.string());
    const Bytes good = ReadFileBytes(path);
    for (int trial = 0; trial < 60; ++trial) {
      Bytes bad = good;
      for (int k = 0; k < 4; ++k) bad[gen() % bad.size()] = static_cast<uint8_t>(gen());
      WriteFileBytes(path, bad);
      TListeVariable back;
      try {
        LoadNativeFile(back, path.string());
      } catch (const EVarnelError&) {
      }
    }
  }
}

TEST_F(NativeFileTest, AFailedSaveLeavesThePreviousFile) {
  TListeVariable d;
  FillSample(d, 10);
  for (const char* name : {"keep.FVM", "keep.FVZ", "keep.zvm"}) {
    const fs::path path = Dir / name;
    SaveNativeFile(d, path.string());
    const Bytes before = ReadFileBytes(path);

    TListeVariable broken;
    FillSample(broken, 10);
    broken.ExampleCount = 20;  // more examples than its columns hold: the write fails midway
    EXPECT_THROW(SaveNativeFile(broken, path.string()), EWriteError) << name;
    EXPECT_EQ(ReadFileBytes(path), before) << name;
  }
  // nothing left behind but the three files
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 3);
  EXPECT_THROW(d.SaveToFile((Dir / "no such folder" / "x.fvm").string()), EFCreateError);
}

TEST_F(NativeFileTest, LoadingReplacesWhatTheDatasetHeld) {
  TListeVariable d;
  FillSample(d, 5);
  const fs::path path = Dir / "small.fvm";
  d.SaveToFile(path.string());
  TListeVariable back;
  back.Init(100, 7);
  back.LoadFromFile(path.string());
  ExpectSameDataset(d, back);
}

// What a Windows-1252 file cannot hold is named in dataset order: attribute
// names, descriptions and category labels, of the chosen attributes only,
// then the example labels unless the file is written without them; the
// warning shows ten of them and says how many more.
TEST_F(NativeFileTest, TextsOutsideTheCodePageAreNamed) {
  TListeVariable d;
  d.Init(1, 0);
  auto x = d.NewColumn("Température €", 1, 0);
  x->Description = "\xE6\x97\xA5";
  auto greek = d.NewColumn("\xCE\xB1\xCE\xB2", 1, 1);
  greek->Categories->AddCategory(1, "é");
  greek->Categories->AddCategory(2, "\xCE\xB3\xCE\xB4");
  d.AddVariable(std::move(x));
  d.AddVariable(std::move(greek));
  d.SetLabel(1, "\xCF\x89");
  const std::vector<std::string> all = {"description of attribute \"Température €\"",
                                        "attribute name \"\xCE\xB1\xCE\xB2\"",
                                        "category \"\xCE\xB3\xCE\xB4\" of attribute \"\xCE\xB1\xCE\xB2\"",
                                        "label \"\xCF\x89\" of example 1"};
  EXPECT_EQ(TextsOutsideCodePage(d), all);
  EXPECT_EQ(TextsOutsideCodePage(d, "10", false), std::vector<std::string>(all.begin(), all.begin() + 1));
  EXPECT_EQ(TextsOutsideCodePage(d, "00"), std::vector<std::string>(all.begin() + 3, all.end()));
  EXPECT_TRUE(TextsOutsideCodePage(d, "00", false).empty());

  std::vector<std::string> many;
  for (int k = 1; k <= 12; ++k) many.push_back("text " + std::to_string(k));
  const std::string warning = CodePageWarning("f.fvm", many);
  EXPECT_NE(warning.find("\n  text 10\n  ... and 2 more"), std::string::npos) << warning;
  EXPECT_EQ(warning.find("text 11"), std::string::npos);
  EXPECT_EQ(warning.rfind("Some names or labels cannot be stored in \"f.fvm\"", 0), 0u);
}

// A file is its records and nothing else: bytes after the last record (an
// attribute count lowered by one, a file of zero bytes, data appended after
// the compressed data or within it) make it a damaged file, refused with the
// count of bytes left over, the file and where its records end.
TEST_F(NativeFileTest, BytesLeftOverAfterTheLastRecordAreRefused) {
  TListeVariable d;
  FillSample(d, 50);
  const Bytes whole = StreamBytes(d);
  // the stream without its last column: where that column's record begins
  TListeVariable first;
  FillSample(first, 50);
  first.FreeAt(1);
  const Bytes head = StreamBytes(first);
  const size_t lastRecord = head.size();
  ASSERT_LT(lastRecord, whole.size());
  Bytes fewer = whole;  // the attribute count, lowered by one
  const size_t countAt = 8 + (whole[4] | whole[5] << 8);
  ASSERT_EQ(fewer[countAt], 2);
  fewer[countAt] = 1;
  Bytes appended = whole;
  appended.push_back(0);
  const auto zlib = [](const Bytes& data) {
    TMemoryStream out;
    TZCompressionStream z(out, 1);
    z.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    z.Finish();
    return out.Bytes();
  };
  const auto blocks = [](const Bytes& data) { return FramedCompress(data); };
  const auto plus = [](Bytes b, const Bytes& more) { return b.insert(b.end(), more.begin(), more.end()), b; };
  struct Case {
    const char* Name;
    Bytes File;
    std::string Error;  // the path follows it
  };
  const std::string leftOver = "Not a valid data file: ";
  const std::vector<Case> cases = {
      {"fewer.fvm", fewer,
       leftOver + std::to_string(whole.size() - lastRecord) + " bytes are left over after its last record (\"%\", at "
                  "byte " + std::to_string(lastRecord) + ")"},
      {"zeros.fvm", Bytes(1 << 20, 0),
       leftOver + "1048564 bytes are left over after its last record (\"%\", at byte 12)"},
      {"appended.fvm", appended,
       leftOver + "1 bytes are left over after its last record (\"%\", at byte " + std::to_string(whole.size()) + ")"},
      {"within.zvm", zlib(plus(whole, {1, 2, 3})),
       leftOver + "3 bytes of its decompressed data are left over after its last record (\"%\", at byte " +
           std::to_string(zlib(plus(whole, {1, 2, 3})).size()) + " of the file, byte " +
           std::to_string(whole.size() + 3) + " of its decompressed data)"},
      {"within.fvz", blocks(plus(whole, {1, 2, 3})),
       leftOver + "3 bytes of its decompressed data are left over after its last record (\"%\", at byte " +
           std::to_string(blocks(plus(whole, {1, 2, 3})).size()) + " of the file, byte " +
           std::to_string(whole.size() + 3) + " of its decompressed data)"},
      {"after.zvm", plus(zlib(whole), {7, 7}),
       leftOver + "2 bytes are left over after its compressed data (\"%\", at byte " +
           std::to_string(zlib(whole).size() + 2) + " of the file, byte " + std::to_string(whole.size()) +
           " of its decompressed data)"},
      {"after.fvz", plus(blocks(whole), {7, 7, 7, 7, 7}),
       leftOver + "5 bytes are left over after its compressed data (\"%\", at byte " +
           std::to_string(blocks(whole).size()) + " of the file, byte " + std::to_string(whole.size()) +
           " of its decompressed data)"},
  };
  for (const Case& c : cases) {
    const fs::path path = Dir / c.Name;
    WriteFileBytes(path, c.File);
    std::string expected = c.Error;
    expected.replace(expected.find('%'), 1, path.string());
    TListeVariable back;
    back.Init(3, 2);
    EXPECT_EQ(ErrorText([&] { LoadNativeFile(back, path.string()); }), expected) << c.Name;
    EXPECT_EQ(back.Count(), 0) << c.Name;  // nothing half read is kept
  }
  // the files as written load as they are
  for (const char* name : {"sound.fvm", "sound.fvz", "sound.zvm"}) {
    const fs::path path = Dir / name;
    SaveNativeFile(d, path.string());
    TListeVariable back;
    LoadNativeFile(back, path.string());
    ExpectSameDataset(d, back);
  }
}

// A read error names the file and the byte where the read stopped; a
// compressed file's also the byte of its decompressed data.
TEST_F(NativeFileTest, ReadErrorsNameTheFileAndTheByte) {
  Bytes badName = Header(2, 1);
  AppendColumn(badName, "X", 0, {}, {1, 2});
  badName[Header(2, 1).size()] = 26;  // a name longer than its field
  const size_t afterName = Header(2, 1).size() + 26;
  TListeVariable d;
  FillSample(d, 20);
  ASSERT_LT(StreamBytes(d).size(), size_t{Lzrw1KHMaxInput});
  const fs::path fvz = Dir / "cut.fvz";
  SaveNativeFile(d, fvz.string());
  Bytes cut = ReadFileBytes(fvz);
  cut.resize(cut.size() - 10);
  struct Case {
    const char* Name;
    Bytes File;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {"name.fvm", badName, "Stream read error (\"%\", at byte " + std::to_string(afterName) + ")"},
      // its one block is cut: nothing of it was decompressed
      {"cut.fvz", cut,
       "Compressed data file truncated (\"%\", at byte " + std::to_string(cut.size()) +
           " of the file, byte 0 of its decompressed data)"},
  };
  for (const Case& c : cases) {
    const fs::path path = Dir / c.Name;
    WriteFileBytes(path, c.File);
    std::string expected = c.Error;
    expected.replace(expected.find('%'), 1, path.string());
    TListeVariable back;
    EXPECT_EQ(ErrorText([&] { LoadNativeFile(back, path.string()); }), expected) << c.Name;
  }
}

// A value that is not a number or is infinite is no present value: each
// variant reads it as missing, and one warning names every attribute that
// held some with their count.
TEST_F(NativeFileTest, NotANumberAndInfiniteValuesAreReadAsMissingWithAWarning) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float signalling = std::bit_cast<float>(0x7F800001u), negativeNan = std::bit_cast<float>(0xFFC00000u);
  constexpr int32_t n = 800'000;  // the plain file's values then go to several threads
  TListeVariable d;
  d.Init(n, 0);
  auto x = d.NewColumn("x", n, 0);
  auto y = d.NewColumn("y", n, 0);
  auto z = d.NewColumn("z", n, 0);
  for (int32_t i = 1; i <= n; ++i) {
    x->SetValue(i, static_cast<float>(i));
    y->SetValue(i, 0.5f);
    z->SetValue(i, -static_cast<float>(i));
  }
  x->SetValue(1, nan);
  x->SetValue(n, -inf);
  x->SetValue(n / 2, signalling);
  z->SetValue(7, inf);
  z->SetValue(8, negativeNan);
  z->SetValue(9, std::numeric_limits<float>::max());  // the largest finite value stays
  d.AddVariable(std::move(x));
  d.AddVariable(std::move(y));
  d.AddVariable(std::move(z));
  for (const char* name : {"nan.fvm", "nan.fvz", "nan.zvm"}) {
    const fs::path path = Dir / name;
    SaveNativeFile(d, path.string());
    platform::ScopedScriptedPort port;
    TListeVariable back;
    LoadNativeFile(back, path.string());
    ASSERT_EQ(port.Messages.size(), 1u) << name;
    EXPECT_EQ(port.Messages[0].Kind, platform::MessageKind::Warning);
    EXPECT_EQ(port.Messages[0].Text, "Values that are not numbers (NaN) or are infinite in \"" + path.string() +
                                         "\" were read as missing values (-99999):\n  attribute \"x\": 3 values\n"
                                         "  attribute \"z\": 2 values")
        << name;
    const TDataVar& bx = *back.GetVariable(0);
    const TDataVar& bz = *back.GetVariable(2);
    for (int32_t i : {1, n / 2, n}) EXPECT_EQ(bx.GetValue(i), MissingValue) << name << " " << i;
    for (int32_t i : {7, 8}) EXPECT_EQ(bz.GetValue(i), MissingValue) << name << " " << i;
    EXPECT_EQ(bz.GetValue(9), std::numeric_limits<float>::max());
    EXPECT_EQ(bx.GetValue(2), 2.0f);
    EXPECT_EQ(back.GetVariable(1)->GetValue(n), 0.5f);
  }
  // sound files say nothing
  platform::ScopedScriptedPort port;
  TListeVariable sound;
  FillSample(sound, 10);
  sound.SaveToFile((Dir / "sound.fvm").string());
  sound.LoadFromFile((Dir / "sound.fvm").string());
  EXPECT_TRUE(port.Messages.empty());
}
