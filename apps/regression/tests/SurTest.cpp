// Seemingly unrelated regressions: the joint fit against R's systemfit (SUR,
// residual covariance without degrees-of-freedom correction; make_sur.R wrote
// sur_reference.csv), the cases of the block subdivision, the refusals, and
// the command with its result window through the scripted port.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "apps/regression/CalculsSUR.h"
#include "apps/regression/ManipDATA.h"
#include "apps/regression/SUR.h"
#include "core/data/files/UArffFile.h"
#include "core/data/model/UMissingValue.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

std::string DataFile(const std::string& name) { return std::string(VARNEL_TEST_DATA) + "/regression/" + name; }

// One run of SURReference. Set picks the matching rows of sur_reference.csv and is also the test's
// name suffix, so it may hold only letters, digits and underscores. Constant adds one coefficient
// to those of X in each block.
struct TSURCase {
  const char* Set;
  const char* File;
  const char* Y;
  std::vector<std::string> X;
  int Blocks;
  bool Constant;
};

// The first two sets fit the same data and differ only in the constant. The third has an example
// count that its two blocks do not divide, 209 = 2 * 104 + 1, which exercises the warning.
const TSURCase Cases[] = {
    {"sur", "sur.arff", "y", {"x1", "x2", "x3"}, 3, true},
    {"sur_nc", "sur.arff", "y", {"x1", "x2", "x3"}, 3, false},
    {"cpu", "cpu.arff", "class", {"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"}, 2, true},
};

// Index has two meanings. In a "sigma" row, Block and Index are the row and column of the residual
// covariance; in the other rows Index is the coefficient's row in the block's results, and Se is
// its standard error.
struct TReferenceRow {
  std::string Kind;
  int Block;
  std::string Name;
  int Index;
  double Value, Se;
};

// Skips the header line and keeps the seven-field rows whose first field is the set. A file that
// cannot be opened gives no rows, which the caller's count check turns into a failure. The split
// drops an empty last field, so a row ending in a comma has only six and is passed over.
std::vector<TReferenceRow> ReadReference(const std::string& set) {
  std::ifstream in(DataFile("sur_reference.csv"));
  std::vector<TReferenceRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream s(line);
    std::string part;
    while (std::getline(s, part, ',')) f.push_back(part);
    if (f.size() == 7 && f[0] == set)
      rows.push_back({f[1], std::stoi(f[2]), f[3], std::stoi(f[4]), std::stod(f[5]), std::stod(f[6])});
  }
  return rows;
}

// The bound scales with the reference: for 250 the gap may reach 2.5e-6. A reference of 0 would
// demand exact equality.
void ExpectRelative(Extended value, double reference, const std::string& what) {
  EXPECT_LE(std::fabs(double(value) - reference), 1e-8 * std::fabs(reference))
      << what << ": " << double(value) << " vs " << reference;
}

class SURReference : public ::testing::TestWithParam<TSURCase> {};

TEST_P(SURReference, CoefficientsErrorsAndCovarianceAgreeWithSystemfit) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  const TSURCase& c = GetParam();
  TListeVariable data;
  ReadArff(DataFile(c.File), data);
  const TResultCalculSURList r = ComputeSUR(c.Blocks, data, c.Constant, c.X, c.Y);
  const std::vector<TReferenceRow> ref = ReadReference(c.Set);
  // Guards against a short or partly read reference, which would otherwise pass with fewer
  // comparisons. For "sur" this is 3 * (3 + 1) coefficients plus 3 * 3 covariances, 21 rows; "cpu"
  // needs 2 * 7 + 4 = 18.
  ASSERT_EQ(ref.size(), std::size_t(c.Blocks) * (c.X.size() + c.Constant) + std::size_t(c.Blocks * c.Blocks));
  ASSERT_EQ(int(r.Blocks.size()), c.Blocks);
  for (const TReferenceRow& row : ref) {
    const std::string at = row.Kind + " " + std::to_string(row.Block) + " " + row.Name + std::to_string(row.Index);
    if (row.Kind == "sigma") {
      ExpectRelative(r.Sigma.Get(row.Block, row.Index), row.Value, at);
      continue;
    }
    // Blocks are numbered from 1 in the reference but stored from 0. The columns of Results are
    // the coefficient, its standard error and the absolute t, hence the fabs below.
    const PManipMatMM& results = r.Blocks[std::size_t(row.Block - 1)].Results;
    ExpectRelative(results.Get(row.Index, 1), row.Value, at);
    ExpectRelative(results.Get(row.Index, 2), row.Se, at + " se");
    ExpectRelative(results.Get(row.Index, 3), std::fabs(row.Value / row.Se), at + " t");
  }
  // cpu.arff has 209 examples: the last one is left out, with the warning.
  EXPECT_EQ(r.Ignored, std::string(c.File) == "cpu.arff" ? 1 : 0);
  // The comparison becomes 0 or 1: one message if examples were left out, otherwise none.
  EXPECT_EQ(port.Messages.size(), std::size_t(r.Ignored > 0));
}

INSTANTIATE_TEST_SUITE_P(Sets, SURReference, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Set); });

// y and x over n examples, from simple formulas with some noise.
std::unique_ptr<TListeVariable> Synthetic(int n) {
  // The fractional parts of large multiples of sines stand in for random numbers, so every run
  // gets the same data. About, x lies in 0 to 10 and y = 2 + 0.8 x plus noise between -0.5 and
  // 0.5. Variables are counted from 0 but examples from 1.
  auto d = std::make_unique<TListeVariable>();
  d->Init(n, 2);
  d->GetVariable(0)->Name = "y";
  d->GetVariable(1)->Name = "x";
  for (int i = 1; i <= n; ++i) {
    const double u = std::sin(i * 12.9898) * 43758.5453;
    const double v = std::sin(i * 78.233) * 12345.6789;
    const float x = float(10 * (u - std::floor(u)));
    d->GetVariable(1)->SetValue(i, x);
    d->GetVariable(0)->SetValue(i, 2.0f + 0.8f * x + float(v - std::floor(v)) - 0.5f);
  }
  return d;
}

class SURCases : public ::testing::Test {
 protected:
  // Members are initialised in the order of declaration, so the data module is ready before the
  // port is replaced and before a test body runs.
  bool Init = (InitDataModule(), true);
  platform::ScopedScriptedPort Port;
};

TEST_F(SURCases, TenExamplesInThreeBlocksWarnAndLeaveTheLastOut) {
  // Without the constant: with it, three residual vectors of three examples
  // that all sum to 0 would make S singular (refused below).
  auto d = Synthetic(10);
  const TResultCalculSURList a = ComputeSUR(3, *d, false, {"x"}, "y");
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SIncompleteSubdivision});
  EXPECT_EQ(Port.Messages.front().Kind, platform::MessageKind::Warning);
  // 10 / 3 rounds down to 3 examples per block, and 10 - 3 * 3 = 1 is left over.
  EXPECT_EQ(a.T, 3);
  EXPECT_EQ(a.Ignored, 1);
  // Example 10 plays no part.
  d->GetVariable(0)->SetValue(10, 1e6f);
  const TResultCalculSURList b = ComputeSUR(3, *d, false, {"x"}, "y");
  // Compared exactly: if example 10 entered the sums at all, its new value of 1e6 would show.
  // Without the constant each block has a single coefficient, so i stops at 1.
  for (int j = 0; j < 3; ++j)
    for (int i = 1; i <= 1; ++i)
      EXPECT_EQ(a.Blocks[std::size_t(j)].Results.Get(i, 1), b.Blocks[std::size_t(j)].Results.Get(i, 1));
}

// With a single equation there are no covariances between blocks to exploit, so the joint fit must
// reduce to ordinary least squares.
TEST_F(SURCases, OneBlockIsTheOrdinaryFit) {
  auto d = Synthetic(40);
  const TResultCalculSURList r = ComputeSUR(1, *d, true, {"x"}, "y");
  EXPECT_TRUE(Port.Messages.empty());
  const TRegressionData data = BuildRegressionMatrices(*d, "y", {"x"}, true);
  const TOLSResult ols = ComputeOLS(data.Y, data.X);
  ASSERT_EQ(r.Sigma.Rows(), 1);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(double(r.Blocks[0].Results.Get(i, 1)), double(ols.Coefficients.Get(i, 1)), 1e-12);
    // The GLS variance is S (X'X)^-1 with S = e'e / T.
    const Extended v = ols.InverseXtX.Get(i, i) * r.Sigma.Get(1, 1);
    EXPECT_NEAR(double(r.Blocks[0].Results.Get(i, 2)), double(std::sqrt(v)), 1e-12);
  }
  // ResidualVariance is divided by the degrees of freedom, 40 examples less 2 coefficients, so
  // multiplying by 38 gives back e'e for R2 = 1 - e'e / SCT.
  const Extended sct = SumOfSquares(data.Y, 1);
  EXPECT_NEAR(double(r.Blocks[0].RSquared), double(1 - 38 * ols.ResidualVariance / sct), 1e-12);
  EXPECT_EQ(r.Blocks[0].TotalSquares, sct);
}

TEST_F(SURCases, BadBlockCountsShortBlocksAndMissingValuesAreRefusedInFrench) {
  auto d = Synthetic(11);
  d->GetVariable(1)->SetValue(11, MissingValue);
  const struct {
    int Blocks;
    std::string Message;
  } refusals[] = {
      {0, SBlockCountBelowOne},
      {-2, SBlockCountBelowOne},
      {12, std::string(SBlockCountAboveN) + "11"},
      {5, SBlocksTooShort},               // T = 2 = q
      {3, SBlocksTooShortForCovariance},  // T = 3: residuals summing to 0 span 2 dimensions
      {1, std::string(SSURMissingValue) + "x"},
  };
  // The missing value sits in example 11, which only the one-block fit reaches: five blocks use 10
  // examples and three use 9. Those two are therefore refused for their length and not for the
  // missing value.
  for (const auto& r : refusals) {
    try {
      ComputeSUR(r.Blocks, *d, true, {"x"}, "y");
      ADD_FAILURE() << r.Blocks << " blocks accepted";
    } catch (const EVarnelError& e) {
      EXPECT_EQ(e.what(), r.Message);
    }
  }
  // The missing value is in the example left out.
  EXPECT_EQ(ComputeSUR(2, *d, false, {"x"}, "y").T, 5);
  EXPECT_THROW(ComputeSUR(2, *d, true, {"z"}, "y"), EUnknownVariable);
  // One warning in all, from the accepted fit in two blocks of 5. The refused calls must stay
  // silent, even those whose block count does not divide 11.
  EXPECT_TRUE(Port.MessageTexts() == std::vector<std::string>{SIncompleteSubdivision});
}

// A rounding-sized negative, an exact zero and a NaN must all be refused. NaN is listed because
// every ordered comparison with it is false, so a plain test for variance <= 0 would let it
// through.
TEST_F(SURCases, ACoefficientWithoutVarianceIsAnErrorNotZero) {
  PManipMatMM results(1, 4);
  for (const Extended variance : {-1e-20L, 0.0L, std::numeric_limits<Extended>::quiet_NaN()}) {
    try {
      SURCoefficientRow(results, 1, 1.5L, variance, 10, 2, "x");
      ADD_FAILURE() << double(variance) << " accepted";
    } catch (const EVarnelError& e) {
      EXPECT_EQ(std::string(e.what()), "Bloc 2 : l'écart-type du coefficient de x ne peut pas être calculé");
    }
  }
  // The standard error is sqrt(0.25) = 0.5 and t is |-1.5| / 0.5 = 3, stored without its sign.
  SURCoefficientRow(results, 1, -1.5L, 0.25L, 10, 2, "x");
  EXPECT_EQ(results.Get(1, 2), 0.5L);
  EXPECT_EQ(results.Get(1, 3), 3.0L);
  EXPECT_NEAR(double(results.Get(1, 4)), 0.013343655022, 1e-7);  // 2 (1 - F(3)), Student with 10 df
}

// Two blocks of 40000 examples make B T = 80000, and 80000^2 entries of 16 bytes come to about
// 10^11. The test relies on the fit finishing at all; the slope check only confirms a sensible
// result.
TEST_F(SURCases, TheWeightMatrixIsNeverFormed) {
  // A dense weight matrix of (B T)^2 extended reals would need 10^11 bytes here.
  auto d = Synthetic(80000);
  const TResultCalculSURList r = ComputeSUR(2, *d, true, {"x"}, "y");
  EXPECT_NEAR(double(r.Blocks[1].Results.Get(1, 1)), 0.8, 0.05);
}

TEST_F(SURCases, TheResultWindowShowsTheSelectedBlock) {
  auto d = Synthetic(30);
  TRegressionDescription desc;
  desc.Endogenous = "y";
  desc.Exogenous = {"x"};
  TFrmResultSUR w(desc, ComputeSUR(3, *d, true, {"x"}, "y"));
  EXPECT_EQ(w.Caption(), "Résultats \"Seemingly Unrelated Regression\"");
  EXPECT_EQ(w.Tabs(), (std::vector<std::string>{"Bloc 1", "Bloc 2", "Bloc 3"}));
  EXPECT_EQ(w.EndogenousText(), " Variable endogène : y");
  // Grid cells are addressed column first, then row, whereas Results.Get takes the row first. Row
  // 0 and column 0 hold the titles, and the constant comes after the variables.
  const TSaveCopyGrid& g = *w.StgResultSUR;
  EXPECT_EQ(g.GetCell(1, 0), "Coefficients");
  EXPECT_EQ(g.GetCell(4, 0), "R. Critique");
  EXPECT_EQ(g.GetCell(0, 1), "x");
  EXPECT_EQ(g.GetCell(0, 2), "Constante");
  EXPECT_EQ(w.SelectedTab(), 0);
  // Tabs count from 0, so 2 selects "Bloc 3". The grid and the R2 text must both follow the
  // change.
  w.TabSURChange(2);
  EXPECT_EQ(w.SelectedTab(), 2);
  const PManipMatMM& third = w.Results().Blocks[2].Results;
  for (int i = 1; i <= 2; ++i)
    for (int a = 1; a <= 4; ++a) EXPECT_EQ(g.GetCellValue(a, i), float(third.Get(i, a)));
  char r2[32];
  std::snprintf(r2, sizeof r2, "R2 = %.4f", double(w.Results().Blocks[2].RSquared));
  EXPECT_EQ(w.R2Text(), r2);
}

}  // namespace
}  // namespace varnel
