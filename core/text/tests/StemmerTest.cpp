#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/text/stemming/UStemmer.h"

namespace varnel::text {
namespace {

TEST(StemWord, WorkedExamples) {
  const std::pair<const char*, const char*> cases[] = {
      {"caresses", "caress"},  {"ponies", "poni"},     {"cats", "cat"},       {"caress", "caress"},
      {"agreed", "agre"},      {"plastered", "plaster"}, {"motoring", "motor"}, {"sing", "sing"},
      {"hopping", "hop"},      {"falling", "fall"},    {"sized", "size"},     {"filing", "file"},
      {"seeing", "see"},       {"happy", "happi"},     {"sky", "sky"},        {"toying", "toi"},
      {"relational", "relat"}, {"ing", "ing"},         {"at", ""},            {"a1", ""},
      {"o'k", ""},             {"it's", "it"},         {"adoption", "adopt"}, {"ion", "ion"},
  };
  for (const auto& [word, stem] : cases) EXPECT_EQ(StemWord(word), stem) << word;
}

// The stems of an independent stemmer over 27,850 English words
// (testdata/text/make_stem_reference.py). This stemmer equals the reference
// but for three classes of words, each the stemmer's own rule:
// - the letter filter: characters other than letters and digits are dropped
//   before stemming ("it's" is stemmed as "its");
// - the length rule: a word of at most two letters and digits is no term ("");
// - the suffix search of steps 2, 3 and 4: a matching suffix that leaves too
//   short a stem lets the next suffix of the list be tried ("argument": "ment"
//   leaves "argu", measure 1, so "ent" is tried and leaves "argum").
// Step 4 removes "ion" only after "s" or "t", as the reference does.
TEST(StemWord, EqualsTheReferenceButForItsOwnRules) {
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/text/stem_reference.tsv");
  ASSERT_TRUE(in) << "missing reference";
  std::string line;
  std::map<std::string, int> classes;
  int words = 0;
  int same = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string word, ref, refReduced, oursReduced;
    std::getline(f, word, '\t');
    std::getline(f, ref, '\t');
    std::getline(f, refReduced, '\t');
    std::getline(f, oursReduced, '\t');
    ++words;
    const std::string mine = StemWord(word);
    // the reference with the stemmer's suffix search, on the reduced word
    ASSERT_EQ(mine, oursReduced) << word;
    if (mine == ref) {
      ++same;
      continue;
    }
    std::string reduced;
    for (char c : word)
      if (std::isalnum(static_cast<unsigned char>(c))) reduced += c;
    if (reduced.size() <= 2)
      ++classes["length rule"];
    else if (oursReduced != refReduced)
      ++classes["suffix search"];
    else if (reduced != word)
      ++classes["letter filter"];
    else
      ADD_FAILURE() << "unexplained difference: " << word << " " << mine << " " << ref;
  }
  EXPECT_GE(words, 20000);
  EXPECT_GT(classes["letter filter"], 0);
  EXPECT_GT(classes["length rule"], 0);
  EXPECT_GT(classes["suffix search"], 0);
  // the suffix search parts from the reference on few words
  EXPECT_LT(classes["suffix search"], words / 100);
  EXPECT_EQ(same + classes["length rule"] + classes["suffix search"] + classes["letter filter"], words);
}

}  // namespace
}  // namespace varnel::text
