/*
 * Checks the ARFF reader from text to dataset: each case is written to a temporary file and read
 * back through `ReadArff`. One well-formed file is checked value by value, and a table of
 * malformed ones must each raise `std::runtime_error`. The files stay in the temporary directory,
 * and a later run overwrites them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/assoc/tests/MiniArff.h"

using namespace varnel;

namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("assoc_miniarff_" + name + ".arff");
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // caller reads it.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

}  // namespace

TEST(MiniArff, ReadsQuotedNamesCategoriesNumbersAndMissingValues) {
  // The text mixes an upper-case keyword, a blank inside a quoted label and a `\r\n` ending.
  const auto ds = miniarff::ReadArff(WriteTemp("good",
                                               "% comment\n@relation r\n@attribute 'grocery misc' { t}\n"
                                               "@attribute x numeric\n@ATTRIBUTE c {'a b', c}\n\n@data\n"
                                               "t,1.5,'a b'\n?,?,c\r\n"));
  ASSERT_EQ(ds->Count(), 3);
  ASSERT_EQ(ds->ExampleCount, 2);
  const TDataVar& g = *ds->GetVariable(0);
  EXPECT_EQ(g.Name, "grocery misc");
  EXPECT_TRUE(g.IsDiscrete());
  EXPECT_EQ(g.Categories->LabelOfCode(1), "t");
  EXPECT_EQ(g.GetValue(1), 1.0f);
  EXPECT_EQ(g.GetValue(2), MissingValue);
  EXPECT_TRUE(ds->GetVariable(1)->IsContinuous());
  EXPECT_EQ(ds->GetVariable(1)->GetValue(1), 1.5f);
  EXPECT_EQ(ds->GetVariable(1)->GetValue(2), MissingValue);
  EXPECT_EQ(ds->GetVariable(2)->Categories->LabelOfCode(1), "a b");
  // `c` is declared second, hence code 2.
  EXPECT_EQ(ds->GetVariable(2)->GetValue(2), 2.0f);
}

TEST(MiniArff, MalformedFilesRaiseAnError) {
  const char* const bad[] = {
      "@attribute\n@data\n",
      "@attribute a\n@data\n",
      "@attribute a {x, y\n@data\nx\n",
      "@attribute a string\n@data\nx\n",
      "@attribute a {x}\n@data\nz\n",
      "@attribute a numeric\n@data\n1e\n",
      "@attribute a numeric\n@attribute b numeric\n@data\n1\n",
      "@attribute a numeric\n@data\n{0 1}\n",
      "@data\n1\n",
  };
  int i = 0;
  for (const char* text : bad) {
    // The counter gives each case its own file, and the text is printed when a case fails.
    EXPECT_THROW(miniarff::ReadArff(WriteTemp("bad" + std::to_string(i++), text)), std::runtime_error) << text;
  }
  EXPECT_THROW(miniarff::ReadArff("/nonexistent/file.arff"), std::runtime_error);
}
