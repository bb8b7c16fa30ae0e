// The example datasets: native files that open at start-up and hold what the
// program's ARFF reader reads from the public files they were made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/data/files/UArffFile.h"
#include "core/data/grid/IOGrid.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

// The path keeps its ".." unresolved, and the grid is given this same spelling, so its file name
// can be compared as plain text.
const fs::path Examples = fs::path(VARNEL_TEST_DATA) / ".." / "examples";

// A variable that is set wins, even when it is set to nothing; the fixed folder serves only when
// it is absent.
std::string SharedData() {
  const char* folder = std::getenv("VARNEL_SHARED_DATA");
  return folder ? folder : "/work/shared/data";
}

// Attributes counts the class column too: iris has four measurements and its class, hence 5.
struct Example {
  const char* Name;
  int32_t Examples, Attributes;
};
constexpr Example kExamples[] = {{"iris", 150, 5}, {"vote", 435, 17}, {"breast-cancer", 286, 10}, {"cpu", 209, 7}};

}  // namespace

TEST(Examples, OpenAtStartUpFromTheirPath) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  for (const Example& e : kExamples) {
    TIOGrid grid;
    const std::string path = (Examples / (std::string(e.Name) + ".fvm")).string();
    grid.ProcessCommandLine({path});  // ".fvm" upper-cased holds ".FVM"
    EXPECT_EQ(grid.GetFileName(), path);
    EXPECT_EQ(grid.GetExampleCount(), e.Examples) << e.Name;
    EXPECT_EQ(grid.GetVariableCount(), e.Attributes) << e.Name;
  }
  // One port serves all the datasets, so a message raised by any of them shows up here.
  EXPECT_TRUE(port.Messages.empty());
}

TEST(Examples, HoldWhatTheArffReaderReads) {
  InitDataModule();
  for (const Example& e : kExamples) {
    const std::string arff = SharedData() + "/" + e.Name + ".arff";
    // GTEST_SKIP returns from the test, so the first missing file also ends the comparison for the
    // datasets after it.
    if (!fs::exists(arff)) GTEST_SKIP() << arff << " is not there";
    TListeVariable expected, example;
    ReadArff(arff, expected);
    example.LoadFromFile((Examples / (std::string(e.Name) + ".fvm")).string());
    // Both counts are asserted because the loops below index the two datasets with the same
    // numbers.
    ASSERT_EQ(example.Count(), expected.Count()) << e.Name;
    ASSERT_EQ(example.ExampleCount, expected.ExampleCount) << e.Name;
    for (int32_t j = 0; j < expected.Count(); ++j) {
      const TDataVar& a = *expected.GetVariable(j);
      const TDataVar& b = *example.GetVariable(j);
      EXPECT_EQ(a.Name, b.Name);
      EXPECT_EQ(a.Kind, b.Kind);
      ASSERT_EQ(a.Categories->Count(), b.Categories->Count()) << a.Name;
      for (int32_t k = 0; k < a.Categories->Count(); ++k)
        EXPECT_EQ(a.Categories->GetModalite(k)->Label, b.Categories->GetModalite(k)->Label);
      // Examples are numbered from 1, while columns and categories are numbered from 0.
      for (int32_t i = 1; i <= expected.ExampleCount; ++i)
        ASSERT_EQ(a.GetValue(i), b.GetValue(i)) << e.Name << " " << a.Name << " " << i;
    }
  }
}
