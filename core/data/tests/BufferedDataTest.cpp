/*
 * Checks column and label storage that keeps its records in a temporary file and caches a page of
 * them, comparing it with exact file bytes and with the in-memory column. Values enter through
 * SetValue into the cached page and reach the file when another page is needed. Locking copies the
 * whole column into a shared buffer, and reads then come from there until it is unlocked. Those
 * buffers outlive a single test, so the fixtures free them, and InitDataModule runs before any
 * column is made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/data/model/UBufferedDataVar.h"
#include "platform/System.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

class PagedTest : public ::testing::Test {
 protected:
  // Freeing the buffers here as well as in TearDown means each test starts with no column holding
  // one, whatever ran before it.
  void SetUp() override {
    InitDataModule();
    FreeColumnBuffers();
  }
  void TearDown() override { FreeColumnBuffers(); }
};

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Records count from 0 and examples from 1, so example i is record i - 1. The file is read afresh
// on each call and shows only what has been written back, not a page still cached. A record
// starting past the end makes at() throw.
float RecordOf(const std::string& path, int64_t record) {
  auto bytes = FileBytes(path);
  float v;
  std::memcpy(&v, &bytes.at(record * 4), 4);
  return v;
}

}  // namespace

TEST_F(PagedTest, ValuesLieInPagesOf16384) {
  // A new column has its file at full length already, 160000 bytes here, but no page is loaded
  // (-1), and Values() stays null until a lock.
  TBufferedDataVar column("p", nullptr, 40000, 0);
  std::string path = column.FileName();
  EXPECT_EQ(path.rfind(platform::TempPath() + "vrn", 0), 0u);
  EXPECT_EQ(platform::FileSize(path), 40000 * 4);
  EXPECT_EQ(column.CurrentPage(), -1);
  EXPECT_EQ(column.Values(), nullptr);
  for (int i = 1; i <= 40000; ++i) column.SetValue(i, float(i));

  // The page is (example - 1) / 16384 in whole numbers: 16384 gives 16383 / 16384 = 0, 16385 gives
  // 1, 32769 gives 2. The order jumps forwards and backwards, so pages are both left and reloaded.
  struct Case {
    int example, page;
  } cases[] = {{16384, 0}, {16385, 1}, {40000, 2}, {1, 0}, {32768, 1}, {32769, 2}};
  for (auto c : cases) {
    EXPECT_EQ(column.GetValue(c.example), float(c.example));
    EXPECT_EQ(column.CurrentPage(), c.page) << c.example;
  }
  // Pages written back when left: value 16384 is record 16383, 16385 record 16384.
  EXPECT_EQ(RecordOf(path, 16383), 16384.0f);
  EXPECT_EQ(RecordOf(path, 16384), 16385.0f);
  {
    // Created while the first column is alive, so two columns must not share a page file.
    TBufferedDataVar other("q", nullptr, 1, 0);
    EXPECT_NE(other.FileName(), path);
  }
}

TEST_F(PagedTest, PageFilesAreDeletedWithTheirOwners) {
  // The paths are copied out because the owners, and their FileName(), are gone when the files are
  // checked for deletion.
  std::string columnFile, labelFile;
  {
    TListeVariable dataset(BufferedDataVarClass);
    dataset.SetExampleCount(3);
    dataset.AddVariable(dataset.NewColumn("c", 3, 0));
    // The downcast holds because the dataset was built with BufferedDataVarClass, which decides
    // the class of its columns and of its labels.
    columnFile = static_cast<TBufferedDataVar*>(dataset.GetVariable(0))->FileName();
    labelFile = static_cast<TBufExLabel*>(dataset.Labels.get())->FileName();
    EXPECT_TRUE(fs::exists(columnFile));
    EXPECT_TRUE(fs::exists(labelFile));
  }
  EXPECT_FALSE(fs::exists(columnFile));
  EXPECT_FALSE(fs::exists(labelFile));
}

TEST_F(PagedTest, LockGivesTheCurrentValuesAndSetValueWritesThePages) {
  for (int count : {40000, 100}) {  // from the file, and from the cached page
    TBufferedDataVar column("p", nullptr, count, 0);
    // With 40000 values, example 20000 lies on page 1 of three. With 100, everything fits on page
    // 0, so the value may exist only in the cached page when the lock fills the buffer.
    int k = count == 40000 ? 20000 : 50;
    column.SetValue(k, 7.5f);
    column.Lock(ColumnBuffer1());
    ASSERT_TRUE(column.Locked());
    ASSERT_EQ(ColumnBuffer1().Count, count);
    EXPECT_EQ(column.Values(), ColumnBuffer1().Values.data());
    EXPECT_EQ(column.Values()[k], 7.5f);
    EXPECT_EQ(column.GetValue(k), 7.5f);
    EXPECT_EQ(column.GetValue(count), 0.0f);
    // While locked, GetValue answers from the buffer, so it still gives 7.5. The 9.0 shows only
    // after Unlock sends reads back to the pages.
    column.SetValue(k, 9.0f);  // goes to the page, not to the buffer
    EXPECT_EQ(column.GetValue(k), 7.5f);
    column.Unlock();
    EXPECT_EQ(column.Values(), nullptr);
    EXPECT_EQ(column.GetValue(k), 9.0f);
    // Buffer indexes are example numbers from 1, hence one slot more than the count.
    EXPECT_EQ(ColumnBuffer1().Values.size(), size_t(count) + 1);  // the buffer keeps its memory
  }
}

TEST_F(PagedTest, ABufferHoldsOneColumnAtATime) {
  TBufferedDataVar a("a", nullptr, 20000, 0), b("b", nullptr, 30000, 0);
  a.SetValue(19999, 1.0f);
  b.SetValue(19999, 2.0f);
  a.Lock(ColumnBuffer2());
  b.Lock(ColumnBuffer2());  // a is unlocked and reads its own pages again
  EXPECT_FALSE(a.Locked());
  EXPECT_EQ(a.GetValue(19999), 1.0f);
  EXPECT_EQ(b.GetValue(19999), 2.0f);
  // Here b still holds buffer 2. When a moves there from buffer 1, it must both release buffer 1
  // and push b out.
  a.Lock(ColumnBuffer1());
  a.Lock(ColumnBuffer2());  // moving to another buffer leaves the first one
  EXPECT_EQ(ColumnBuffer1().Holder, nullptr);
  EXPECT_EQ(ColumnBuffer2().Holder, &a);
  EXPECT_FALSE(b.Locked());
  // Freeing unlocks the holder as well as dropping the memory, so a reads its pages again instead
  // of an emptied buffer.
  FreeColumnBuffers();
  EXPECT_FALSE(a.Locked());
  EXPECT_TRUE(ColumnBuffer2().Values.empty());
  EXPECT_EQ(a.GetValue(19999), 1.0f);
  b.Lock(ColumnBuffer1());
  b.SetCount(30001);  // a count change leaves the buffer
  EXPECT_FALSE(b.Locked());
  EXPECT_EQ(ColumnBuffer1().Holder, nullptr);
}

TEST_F(PagedTest, LoadingFewerValuesCutsThePageFile) {
  TDataVar source("s", nullptr, 3, 0);
  for (int i = 1; i <= 3; ++i) source.SetValue(i, float(10 * i));
  TMemoryStream s;
  source.SaveToStream(s, 3);
  TBufferedDataVar column("p", nullptr, 20000, 0);
  column.SetValue(1, 5.0f);  // a cached dirty page that the load must not write back
  s.SetPosition(0);
  column.LoadFromStream(s, 3);
  EXPECT_EQ(column.Count(), 3);
  EXPECT_EQ(platform::FileSize(column.FileName()), 12);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(column.GetValue(i), float(10 * i));
  // One byte short of the complete record, so the load must throw rather than accept a partial
  // last value.
  TMemoryStream truncated(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().end() - 1));
  EXPECT_THROW(column.LoadFromStream(truncated, 3), EReadError);
}

// The paged column behaves like the in-memory one through the column interface.
class ColumnClassTest : public ::testing::TestWithParam<const TDataVarClass*> {
 protected:
  void SetUp() override { InitDataModule(); }
  void TearDown() override { FreeColumnBuffers(); }
};

// Runs once per column class. Random writes to 35000 examples make the paged class change pages
// constantly, and a repeated index keeps its last value in both the column and `expected`. Values
// are eighths below 125, exact in a float, so equality needs no tolerance.
TEST_P(ColumnClassTest, SameValuesSameRecordSameLabels) {
  const TDataVarClass& cls = *GetParam();
  std::mt19937 rng(5);
  std::vector<float> expected(35001, 0.0f);
  auto column = cls.Create("col", nullptr, 35000, 1);
  column->Categories->AddCategory(1, "one");
  for (int k = 0; k < 5000; ++k) {
    int i = 1 + int(rng() % 35000);
    float v = float(rng() % 1000) / 8;
    column->SetValue(i, v);
    expected[i] = v;
  }
  for (int i = 1; i <= 35000; ++i) ASSERT_EQ(column->GetValue(i), expected[i]) << i;
  for (int i = 35000; i >= 1; i -= 7) ASSERT_EQ(column->GetValue(i), expected[i]) << i;
  column->Lock(ColumnBuffer1());
  ASSERT_NE(column->Values(), nullptr);
  for (int i = 1; i <= 35000; ++i) ASSERT_EQ(column->Values()[i], expected[i]) << i;
  column->Unlock();

  TMemoryStream record;
  column->SaveToStream(record, 35000);
  // Built from `expected` with the in-memory class, so equal bytes prove that the saved record
  // doesn't depend on the storage. Name and category must match too, since the record carries
  // them.
  TDataVar reference("col", nullptr, 35000, 1);
  reference.Categories->AddCategory(1, "one");
  for (int i = 1; i <= 35000; ++i) reference.SetValue(i, expected[i]);
  TMemoryStream referenceRecord;
  reference.SaveToStream(referenceRecord, 35000);
  EXPECT_EQ(record.Bytes(), referenceRecord.Bytes());

  record.SetPosition(0);
  auto back = cls.Create("provisional", nullptr, 35000, 0);
  back->LoadFromStream(record, 35000);
  EXPECT_EQ(back->Name, "col");
  EXPECT_EQ(back->Categories->CodeOfLabel("one"), 1);
  for (int i = 1; i <= 35000; ++i) ASSERT_EQ(back->GetValue(i), expected[i]) << i;

  TListeVariable dataset(cls);
  // 16384 examples fill page 0 exactly, so growing by two puts the new values and labels on page
  // 1. New values are missing, and new labels are their own example numbers.
  dataset.SetExampleCount(16384);
  dataset.AddVariable(dataset.NewColumn("x", 16384, 0));
  EXPECT_EQ(dataset.GetVariable(0)->ClassName(), cls.Name);
  dataset.SetExampleCount(16386);
  EXPECT_EQ(dataset.GetVariable(0)->GetValue(16385), MissingValue);
  EXPECT_EQ(dataset.GetVariable(0)->GetValue(16386), MissingValue);
  EXPECT_EQ(dataset.GetLabel(16384), "16384");
  EXPECT_EQ(dataset.GetLabel(16386), "16386");
  dataset.SetLabel(16384, std::string(30, 'L'));
  // Three letters but five bytes in UTF-8, which must come back unchanged.
  dataset.SetLabel(2, "\xC3\xA9t\xC3\xA9");  // été
  EXPECT_EQ(dataset.GetLabel(16385), "16385");
  EXPECT_EQ(dataset.GetLabel(16384), std::string(25, 'L'));
  EXPECT_EQ(dataset.GetLabel(2), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(dataset.GetLabel(0), "");
  EXPECT_EQ(dataset.GetLabel(16387), "");
  dataset.SetExampleCount(3);
  EXPECT_EQ(dataset.GetLabel(4), "");
  EXPECT_EQ(dataset.GetVariable(0)->Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndPaged, ColumnClassTest, ::testing::Values(&DataVarClass, &BufferedDataVarClass),
                         [](const auto& info) { return std::string(info.param->Name); });

TEST_F(PagedTest, PagedLabelsAreRecordsOf26Bytes) {
  TBufExLabel labels(40000);
  EXPECT_EQ(platform::FileSize(labels.FileName()), 40000 * 26);
  EXPECT_EQ(labels.GetLabel(1), "1");
  EXPECT_EQ(labels.GetLabel(40000), "40000");
  labels.SetLabel(16384, "changed");
  EXPECT_EQ(labels.GetLabel(16385), "16385");  // leaving page 0 writes it back
  auto bytes = FileBytes(labels.FileName());
  // A record is a length byte followed by room for 25 characters. Label 16384 is record 16383,
  // starting at byte 16383 * 26 = 425958.
  const uint8_t* record = &bytes[16383 * 26];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 1), record[0]), "changed");
  EXPECT_EQ(labels.GetLabel(16384), "changed");
  // Resizing the label store directly leaves the new label empty, whereas SetExampleCount on a
  // dataset numbers it.
  labels.SetCount(40001);
  EXPECT_EQ(labels.GetLabel(40001), "");  // beyond the written records
  labels.SetLabel(40001, "new");
  // Reading label 1 leaves the last page, so the next read of 40001 has to come back from the
  // file.
  EXPECT_EQ(labels.GetLabel(1), "1");
  EXPECT_EQ(labels.GetLabel(40001), "new");
}
