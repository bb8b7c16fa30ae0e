#include <unistd.h>

#include <cmath>

#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/tests/TextFixture.h"

namespace varnel::text {
namespace {

using Terms = testing::TextFolder;

// Six texts of two classes, hand-counted: "alpha" is in three texts of
// Class_A and one of Class_E, "beta" in two of Class_E, "gamma" in all six.
void SixTexts(Terms& f, TListTerms& t) {
  const char* texts[] = {"Alpha gamma.", "alpha, gamma", "alpha gamma alpha",
                         "alpha beta gamma", "beta gamma", "gamma"};
  for (int i = 0; i < 6; ++i)
    t.Assignments.push_back(f.Write("t" + std::to_string(i) + ".tlf", texts[i]) + (i < 3 ? "=Class_A" : "=Class_E"));
}

float ScoreOf(const TListTerms& t, const std::string& name) {
  for (int32_t i = 1; i <= t.Terms->Count(); ++i) {
    const auto* term = static_cast<const TTerm*>(t.Terms->GetItem(i));
    if (term->Name == name) return term->Score;
  }
  ADD_FAILURE() << name << " is no candidate";
  return NAN;
}

TEST_F(Terms, TheTenCriteriaOnAHandCountedFixture) {
  // criterion: alpha (A = 3, 1), beta (A = 0, 2); gamma (s = N) scores 0
  const struct {
    int criterion;
    double alpha, beta;
  } cases[] = {
      {0, 0.125814584, 0.333333333}, {1, 0.584962501, 1},          {2, 6, 6},
      {3, 3, 3},                     {4, 0.166666667, 0.166666667}, {5, 0.625, 1},
      {6, 0.125814584, 0.333333333}, {7, -0.243063874, 2.29248125}, {8, -0.162042583, 0.764160417},
      {9, 4, 2},
  };
  for (const auto& c : cases) {
    Write("TextParameters.ini", "[parameters]\nselection criterion=" + std::to_string(c.criterion) +
                                    "\ncoding type=1\nmin document frequency=1\nnumber of terms=50\n");
    TListTerms t(Folder());
    SixTexts(*this, t);
    t.KeepTerms = true;
    t.ReadTexts();
    t.LearnTerms();
    EXPECT_NEAR(ScoreOf(t, "alpha"), c.alpha, 1e-5) << c.criterion;
    EXPECT_NEAR(ScoreOf(t, "beta"), c.beta, 1e-5) << c.criterion;
    EXPECT_EQ(ScoreOf(t, "gamma"), 0) << c.criterion;
    // only positive scores are written, by decreasing score
    const std::vector<std::string> keys = t.Settings.ReadSection("terms");
    const int positive = (c.alpha > 0) + (c.beta > 0);
    EXPECT_EQ(t.SelectedCount, positive) << c.criterion;
    ASSERT_EQ(static_cast<int>(keys.size()), positive) << c.criterion;
    if (positive == 2) EXPECT_EQ(keys[0], c.alpha >= c.beta ? "alpha" : "beta") << c.criterion;
  }
}

TEST_F(Terms, ScoringEdgeCases) {
  // a document frequency below the minimum scores 0; so does any unknown criterion
  EXPECT_EQ(ScoreTerm({3, 1}, {3, 3}, 6, 9, 5, -1), 0);
  EXPECT_EQ(ScoreTerm({3, 1}, {3, 3}, 6, 42, 1, -1), 0);
  // without a class labelled Class_E, the odds ratios score 0
  EXPECT_EQ(ScoreTerm({0, 2}, {3, 3}, 6, 7, 1, -1), 0);
  // a term in every text scores 0 under every criterion
  for (int c = 0; c < 10; ++c) EXPECT_EQ(ScoreTerm({3, 3}, {3, 3}, 6, c, 1, 1), 0) << c;
}

TEST_F(Terms, NumberOfTermsKeepsThatManyTerms) {
  // two candidates with positive scores and "number of terms" 50: both kept
  Write("TextParameters.ini", "[parameters]\nselection criterion=9\ncoding type=1\nmin document frequency=1\n");
  TListTerms t(Folder());
  t.Assignments = {Write("a.tlf", "red blue") + "=x", Write("b.tlf", "red") + "=y", Write("c.tlf", "green") + "=y"};
  t.ReadTexts();
  t.LearnTerms();
  EXPECT_EQ(t.SelectedCount, 3);
  // and a smaller number keeps exactly that many
  Write("TextParameters.ini", "[parameters]\nselection criterion=9\ncoding type=1\nmin document frequency=1\n"
                              "number of terms=2\n");
  TListTerms u(Folder());
  u.Assignments = t.Assignments;
  u.ReadTexts();
  u.LearnTerms();
  EXPECT_EQ(u.SelectedCount, 2);
  EXPECT_EQ(u.Settings.ReadInteger("terms", "red", 0), 1);
}

TEST_F(Terms, ReadingTextsAndCounting) {
  const std::string a = Write("a.tlf", "<TOPICS><D>x</D></TOPICS>Word word WORD\r\nnext\n");
  TListTerms t(Folder());
  t.Assignments = {a + "=one", (Dir / "missing.tlf").string() + "=two", a + "=two"};
  t.ReadTexts();
  ASSERT_EQ(t.Documents.size(), 3u);
  EXPECT_EQ(t.Documents[0], "word word word next ");  // tags gone, a blank after every line
  EXPECT_EQ(t.Documents[1], "");
  ASSERT_EQ(t.UnreadTexts.size(), 1u);
  ASSERT_EQ(t.ReadErrors.size(), 1u);
  EXPECT_EQ(t.ReadErrors[0], "Cannot read file \"" + (Dir / "missing.tlf").string() + "\". No such file or directory");
  EXPECT_NE(Port.ReportLines.back().find(t.ReadErrors[0]), std::string::npos);

  // coding: each occurrence counts; one example per assignment line (a text
  // in two classes gives two examples)
  Write("TextParameters.ini", "[parameters]\ncoding type=1\n[terms]\nword=1\nnext=2\nabsent=3\n");
  TListTerms c(Folder());
  c.Assignments = t.Assignments;
  c.ReadTexts();
  c.CodeTexts();
  ASSERT_EQ(c.Count(), 4);
  EXPECT_EQ(c.GetVariable(0)->Name, "Class");
  EXPECT_EQ(c.GetVariable(0)->Categories->Count(), 2);
  EXPECT_EQ(c.GetVariable(0)->GetValue(3), 2);
  EXPECT_EQ(c.GetVariable(1)->Name, "word");
  EXPECT_EQ(c.GetVariable(1)->GetValue(1), 3);
  EXPECT_EQ(c.GetVariable(1)->GetValue(2), 0);
  EXPECT_EQ(c.GetVariable(2)->GetValue(3), 1);
  EXPECT_EQ(c.GetVariable(3)->GetValue(1), 0);
}

// the AddressSanitizer runtime, linked into the sanitizer build
extern "C" void __asan_init() __attribute__((weak));

// Occurrences and texts are counted in whole numbers: a term met 2^24 + 2
// times in one text is stored as such (single precision stopped at 2^24),
// the next text starts again from nothing, and the document frequency of a
// class of more than 2^24 texts keeps its last unit. (The sanitizer build,
// ten times slower, counts a thousand occurrences: the same road.)
TEST_F(Terms, CountsGoOnPastTwoToTheTwentyFour) {
  const int32_t kMany = &__asan_init != nullptr ? 1000 : (1 << 24) + 2;
  Write("TextParameters.ini", "[parameters]\ncoding type=0\nngram size=3\n[terms]\naaa=1\n");
  TListTerms t(Folder());
  t.Assignments = {"many.tlf=c", "few.tlf=c"};
  t.Documents = {std::string(kMany + 2, 'a'), "aaa aaa"};
  t.CodeTexts();
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(t.GetVariable(1)->GetValue(1), static_cast<float>(kMany));
  EXPECT_EQ(t.GetVariable(1)->GetValue(2), 2);

  EXPECT_EQ(ScoreTerm({(1 << 24) + 1, 3}, {(1 << 24) + 1, 5}, (1 << 24) + 6, 9, 1, -1), (1 << 24) + 4);
}

TEST_F(Terms, NgramsAndStopWords) {
  Write("TextParameters.ini", "[parameters]\ncoding type=0\nngram size=3\n[terms]\ntex=1\next=2\nabc=3\nab=4\n");
  TListTerms t(Folder());
  t.Assignments = {Write("a.tlf", "text abc ab") + "=c"};
  t.ReadTexts();
  t.CodeTexts();
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(t.GetVariable(i)->GetValue(1), 1) << t.GetVariable(i)->Name;
  EXPECT_EQ(t.GetVariable(4)->GetValue(1), 0);  // a token shorter than n gives nothing

  // a stop word is dropped whether it is listed as written or as stemmed
  Write("stopwords.txt", "being\nthe\n");
  Write("TextParameters.ini", "[parameters]\ncoding type=1\n[terms]\nbe=1\nthe=2\nrun=3\n");
  TListTerms w(Folder());
  w.Stemming = true;
  w.LoadStopWords();
  w.Assignments = {Write("b.tlf", "being the running runs") + "=c"};
  w.ReadTexts();
  w.CodeTexts();
  EXPECT_EQ(w.GetVariable(1)->GetValue(1), 0);  // "being" stems to "be", listed only as written
  EXPECT_EQ(w.GetVariable(2)->GetValue(1), 0);
  EXPECT_EQ(w.GetVariable(3)->GetValue(1), 2);

  std::filesystem::remove(Dir / "stopwords.txt");
  TListTerms none(Folder());
  none.LoadStopWords();
  EXPECT_EQ(Port.MessageTexts().back(), "Stopwords list does not exist");
  EXPECT_EQ(none.StopWords, nullptr);
}

}  // namespace
}  // namespace varnel::text
