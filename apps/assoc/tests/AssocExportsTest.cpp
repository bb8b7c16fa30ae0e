// The association exports against fixtures written by hand, byte for byte
// (testdata/assoc/make_fixtures.py): labels are written whole, SPAD counts the
// missing value as absent, a continuous attribute gives an empty label; and
// the files' errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/assoc/files/UAssocExports.h"
#include "apps/assoc/tests/AssocFixtures.h"
#include "core/data/model/UMissingValue.h"

using namespace varnel;
using namespace assoctest;

namespace {

std::string Fixture(const char* name) { return ReadBytes(std::string(VARNEL_TEST_DATA) + "/assoc/" + name); }

struct ExportFixture : ::testing::Test {
  ExportFixture() {
    // The longest label a category keeps: 25 characters, here of three bytes.
    std::string longLabel;
    for (int i = 0; i < 25; ++i) longLabel += "\xE2\x82\xAC";
    SourceTable table{{
        SourceAttribute{"colour", true, {{0, "red"}, {1, longLabel}}, {0, 1, MissingValue}},
        SourceAttribute{"size", true, {{3, "small"}, {4, "large"}}, {3, 4, 4}},
        SourceAttribute{"weight", false, {}, {0, 2.5f, MissingValue}},
    }};
    Dataset = MakeDataset(table);
    Attributes = {Dataset->GetVariable(0), Dataset->GetVariable(2)};
    for (int32_t example : {3, 1, 2}) Examples.Add(example);
  }
  std::string Written(const std::function<void(const std::string&)>& write) {
    const std::string path = TestFile("export.txt");
    write(path);
    std::string text = ReadBytes(path);
    std::filesystem::remove(path);
    return text;
  }

  std::unique_ptr<TListeVariable> Dataset;
  std::vector<const TDataVar*> Attributes;
  TListeIndividus Examples{3};
};

}  // namespace

TEST_F(ExportFixture, TheThreeFilesByteForByte) {
  const std::string sas = Written([&](const std::string& p) { WriteSAS(p, Attributes, Examples); });
  EXPECT_EQ(sas, Fixture("fixture.sas.txt"));
  EXPECT_EQ(std::count(sas.begin(), sas.end(), '\n'), 1 + 3 * 2);
  EXPECT_EQ(Written([&](const std::string& p) { WriteSPAD(p, *Dataset); }), Fixture("fixture.spad.txt"));
  EXPECT_EQ(Written([&](const std::string& p) { EXPECT_EQ(WriteTransactions(p, Attributes, Examples), p); }),
            Fixture("fixture.dat"));
}

TEST_F(ExportFixture, FilesThatCannotBeCreatedOrWrittenAreErrors) {
  const std::string missing = TestFile("no-such-folder/export.txt");
  EXPECT_THROW(WriteSAS(missing, Attributes, Examples), std::runtime_error);
  EXPECT_THROW(WriteTransactions(missing, Attributes, Examples), std::runtime_error);
  // a device is no file that a save may replace (a full disk is in
  // WriteFaultTest.cpp)
  if (std::filesystem::exists("/dev/full")) {
    try {
      WriteSPAD("/dev/full", *Dataset);
      ADD_FAILURE() << "the device was written";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"/dev/full\". It is not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}
