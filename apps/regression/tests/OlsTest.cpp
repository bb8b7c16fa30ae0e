#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "apps/regression/MATMMSI.h"
#include "apps/regression/MCO.h"
#include "apps/regression/UToolFloatFaults.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using platform::Cursor;

// Y (n x 1) and X with the given columns, then a column of ones when asked.
struct Data {
  PManipMatMM Y, X;
};

Data MakeData(const std::vector<Extended>& y, const std::vector<std::vector<Extended>>& columns,
              bool constant) {
  const int n = int(y.size());
  const int p = int(columns.size()) + (constant ? 1 : 0);
  Data d{PManipMatMM(n, 1), PManipMatMM(n, p)};
  for (int i = 1; i <= n; ++i) {
    d.Y.Put(i, 1, y[std::size_t(i - 1)]);
    for (std::size_t j = 0; j < columns.size(); ++j) d.X.Put(i, int(j) + 1, columns[j][std::size_t(i - 1)]);
    if (constant) d.X.Put(i, p, 1.0L);
  }
  return d;
}

// y = 2, 4, 5, 4, 5 on x = 1 .. 5: b = 0.6, constant 2.2, sigma2 = 0.8,
// (X'X)^-1 = [0.1 -0.3; -0.3 1.1], residuals -0.8, 0.6, 1, -0.6, -0.2.
Data Small() { return MakeData({2, 4, 5, 4, 5}, {{1, 2, 3, 4, 5}}, true); }

TRegressionDescription Describe(std::vector<std::string> exogenous, bool constant = true) {
  TRegressionDescription d;
  d.Endogenous = "y";
  d.Exogenous = std::move(exogenous);
  d.HasConstant = constant;
  return d;
}

std::string Report(const TRegressionDescription& desc, const Data& d, const TOLSResult& r,
                   int section, int omitted = 0) {
  TTextBuffer buffer;
  WriteRegressionReport(section, desc, d.Y, d.X, r, r.CoefficientCovariance, buffer, omitted);
  return buffer;
}

TEST(OlsTest, ComputeOLSOnAWorkedExample) {
  platform::ScopedScriptedPort port;
  const Data d = Small();
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  ASSERT_EQ(r.Coefficients.Rows(), 2);
  EXPECT_NEAR(double(r.Coefficients.Get(1, 1)), 0.6, 1e-17);
  EXPECT_NEAR(double(r.Coefficients.Get(2, 1)), 2.2, 1e-17);
  EXPECT_NEAR(double(r.ResidualVariance), 0.8, 1e-17);
  const double inv[2][2] = {{0.1, -0.3}, {-0.3, 1.1}};
  const double cov[2][2] = {{0.08, -0.24}, {-0.24, 0.88}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      EXPECT_NEAR(double(r.InverseXtX.Get(i, j)), inv[i - 1][j - 1], 1e-16);
      EXPECT_NEAR(double(r.CoefficientCovariance.Get(i, j)), cov[i - 1][j - 1], 2e-16);
    }
  // The analysis of variance is the fit's, computed once.
  EXPECT_EQ(r.ExplainedDf, 1);
  EXPECT_EQ(r.ResidualDf, 3);
  EXPECT_EQ(r.TotalDf, 4);
  EXPECT_NEAR(double(r.ResidualSum), 2.4, 1e-16);
  EXPECT_NEAR(double(r.TotalSum), 6.0, 1e-16);
  EXPECT_NEAR(double(r.ExplainedSum), 3.6, 1e-16);
  ASSERT_TRUE(r.R2Defined);
  EXPECT_NEAR(double(r.R2), 0.6, 1e-16);
  EXPECT_NEAR(double(r.AdjustedR2), 1 - 4.0 / 3 * 0.4, 1e-16);
  ASSERT_TRUE(r.FDefined);
  EXPECT_NEAR(double(r.F), 3.6 / (2.4 / 3), 1e-15);
  // The ten stages show the progress cursors, then the arrow.
  std::vector<Cursor> expected;
  for (int k = 0; k < 10; ++k) expected.push_back(Cursor(int(Cursor::Progress1) + k));
  expected.push_back(Cursor::Default);
  EXPECT_EQ(port.Cursors, expected);
}

// Of 32-bit values, e'e comes from the cross products (Y'Y - 2 b'X'Y + b'X'X
// b): the residuals' own sum of squares. A perfect fit, whose e'e is lost in
// the rounding of Y'Y, takes it from the residuals: 0 or nearly, never below.
TEST(OlsTest, ResidualVarianceIsTheResidualsSumOfSquares) {
  platform::ScopedScriptedPort port;
  std::mt19937 gen(3);
  std::normal_distribution<float> z;
  const int n = 2000;
  std::vector<Extended> y(n);
  std::vector<std::vector<Extended>> columns(4, std::vector<Extended>(n));
  for (int i = 0; i < n; ++i) {
    for (auto& c : columns) c[std::size_t(i)] = z(gen);
    const auto at = [&](int j) { return float(columns[std::size_t(j)][std::size_t(i)]); };
    y[std::size_t(i)] = float(1 + at(0) - 2 * at(1) + 0.5f * at(2) + 3 * at(3) + 0.01f * z(gen));
  }
  const Data d = MakeData(y, columns, true);
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  const Extended direct = ResidualSumOfSquares(d.Y, d.X, r.Coefficients) / (n - 5);
  EXPECT_NEAR(double(r.ResidualVariance / direct), 1.0, 1e-15);

  // y = 3 a - 5 b + 7 exactly: what the residuals keep is the rounding of b
  // and of X b, at most about 1e-35 (nothing when b comes out exact, as the
  // elimination in binary128 makes it here): e'e is the residuals' own sum,
  // never what is left of the cross products' difference.
  std::mt19937 exact(1);
  std::uniform_int_distribution<int> k(-400, 400);
  std::vector<Extended> py(50);
  std::vector<std::vector<Extended>> pc(2, std::vector<Extended>(50));
  for (std::size_t i = 0; i < py.size(); ++i) {
    const float a = float(k(exact)) / 64, b = float(k(exact)) / 32;
    pc[0][i] = a;
    pc[1][i] = b;
    py[i] = 3 * a - 5 * b + 7;
  }
  const Data perfect = MakeData(py, pc, true);
  const TOLSResult f = ComputeOLS(perfect.Y, perfect.X);
  const Extended residual = ResidualSumOfSquares(perfect.Y, perfect.X, f.Coefficients) / 47;
  EXPECT_GE(residual, 0.0L);
  EXPECT_LT(residual, 1e-30L);
  EXPECT_EQ(f.ResidualVariance, residual);
}

TEST(OlsTest, DegenerateModelsEndWithAnError) {
  platform::ScopedScriptedPort port;
  // As many examples as coefficients: e'e / 0.
  const Data exact = MakeData({1, 3}, {{1, 2}}, true);
  EXPECT_THROW(ComputeOLS(exact.Y, exact.X), EMathError);
  EXPECT_EQ(port.Cursors.back(), Cursor::Default);
  // Collinear columns, and fewer examples than coefficients.
  const Data collinear = MakeData({1, 2, 3, 5}, {{1, 2, 3, 4}, {2, 4, 6, 8}}, true);
  const Data few = MakeData({1, 2}, {{1, 2}, {3, 1}}, true);
  for (const Data* d : {&collinear, &few}) {
    try {
      ComputeOLS(d->Y, d->X);
      ADD_FAILURE();
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Matrice singulière");
    }
  }
  // A fault left by earlier work does not fail a sound estimation.
  volatile Extended zero = 0;
  volatile Extended junk = 1 / zero;
  (void)junk;
  const Data d = Small();
  EXPECT_NO_THROW(ComputeOLS(d.Y, d.X));
}

// What a user's regression is refused with: a singular or nearly singular
// X'X whatever the scale of its columns, no example, a constant endogenous
// variable, a perfect fit; each by name, nothing returned. A column that is
// only close to the others' span is estimated.
TEST(OlsTest, DegenerateRegressionsAreRefusedByName) {
  platform::ScopedScriptedPort port;
  const std::vector<Extended> a = {3, 7, 1, 8, 2, 9, 4, 6, 5, 10};
  const std::vector<Extended> b = {2, 5, 9, 1, 6, 3, 8, 4, 7, 2};
  const std::vector<Extended> y = {2.2f, 2.8f, -1.1f, 4.3f, 0.7f, 4.8f, 0.3f, 2.9f, 1.3f, 5.4f};
  // Columns made from a and b: k a + l b + m (each value rounded to 32 bits
  // when asked), plus `wobble` times a value that varies without pattern.
  auto combine = [&](Extended k, Extended l, Extended m, bool round32, Extended wobble = 0) {
    std::vector<Extended> c(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      c[i] = k * a[i] + l * b[i] + m + wobble * std::sin(Extended(i * i));
      if (round32) c[i] = float(c[i]);
    }
    return c;
  };
  auto scaled = [](std::vector<Extended> v, Extended f) {
    for (Extended& e : v) e *= f;
    return v;
  };
  const std::vector<Extended> zero(a.size(), 0);
  struct Case {
    const char* Name;
    Data D;
    const char* Message;  // nullptr: estimated
  };
  const Case cases[] = {
      {"c = 2a - 3b", MakeData(y, {a, b, combine(2, -3, 0, false)}, true), "Matrice singulière"},
      {"d = 0.1a + 0.3b in 32 bits", MakeData(y, {a, b, combine(0.1L, 0.3L, 0, true)}, true),
       "Matrice singulière"},
      {"the same, its columns scaled by 1e-12 and 1e12",
       MakeData(y, {scaled(a, 1e-12L), b, scaled(combine(0.1L, 0.3L, 0, true), 1e12L)}, true),
       "Matrice singulière"},
      {"a column that is the constant's multiple", MakeData(y, {a, combine(0, 0, 7, false)}, true),
       "Matrice singulière"},
      {"a column of zeros", MakeData(y, {a, zero}, true), "Matrice singulière"},
      {"without the constant, a - b + 1 beside a, b and 1",
       MakeData(y, {a, b, combine(0, 0, 1, false), combine(1, -1, 1, false)}, false), "Matrice singulière"},
      {"no example", MakeData({}, {{}, {}}, true), MsgNoExampleLeft},
      {"a constant endogenous variable", MakeData(std::vector<Extended>(10, 5), {a, b}, true),
       MsgConstantEndogenous},
      {"the same without the constant", MakeData(std::vector<Extended>(10, 5), {a, b}, false),
       MsgConstantEndogenous},
      {"as many examples as coefficients", MakeData({1, 3, 2}, {{1, 2, 4}, {2, 1, 1}}, true),
       MsgNoResidualDegree},
      {"a perfect fit 1 + 2a - b", MakeData(combine(2, -1, 1, false), {a, b}, true), MsgPerfectFit},
      {"1 + 2a - b scaled down, rounded to 32 bits: close, not perfect",
       MakeData(combine(0.2L, -0.1L, 0.1L, true), {a, b}, true), nullptr},
      // Sound but ill-conditioned: 0.1a + 0.3b moved by a thousandth.
      {"d moved by 1e-3", MakeData(y, {a, b, combine(0.1L, 0.3L, 0, true, 1e-3L)}, true), nullptr},
      {"a column scaled by 1e-15", MakeData(y, {scaled(a, 1e-15L), b}, true), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.Message) {
      const TOLSResult r = EstimateOLS(c.D.Y, c.D.X);
      EXPECT_TRUE(r.R2Defined);
      for (int i = 1; i <= r.Coefficients.Rows(); ++i) {
        EXPECT_TRUE(std::isfinite(r.Coefficients.Get(i, 1)));
        EXPECT_GT(r.CoefficientCovariance.Get(i, i), 0.0L);
      }
      continue;
    }
    try {
      EstimateOLS(c.D.Y, c.D.X);
      ADD_FAILURE() << "estimated";
    } catch (const EVarnelError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST(OlsTest, ReportSectionsToTheCharacter) {
  platform::ScopedScriptedPort port;
  const Data d = Small();
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  const TRegressionDescription desc = Describe({"x"});
  const std::string dash60(60, '-'), dash75(75, '-');
  EXPECT_EQ(Report(desc, d, r, 0),
            "Variables           Coefficients   Ecart-Type     t de Student   \r\n" + dash60 +
                "\r\n"
                "x              0.6000         0.2828         2.1213         \r\n"
                "CONSTANTE      2.2000         0.9381         2.3452         \r\n");
  // t = 3.18 for 3 residual degrees of freedom.
  EXPECT_EQ(Report(desc, d, r, 1),
            "Variables           Borne Inférieure    Borne Supérieure    \r\n" + dash60 +
                "\r\n"
                "x              -0.2994             1.4994         \r\n"
                "CONSTANTE      -0.7831             5.1831         \r\n");
  EXPECT_EQ(Report(desc, d, r, 2),
            "Analyse de variance Somme des carrés    Degré de liberté    \r\n" + dash75 +
                "\r\n"
                "Expliqués                3.6000                   1                        \r\n"
                "Résiduels                2.4000                   3                        \r\n" +
                dash75 +
                "\r\n"
                "Total                    6.0000                   4                        \r\n"
                "\r\n"
                "Coefficient de determination ::: 0.6000         \r\n"
                "Coefficient de determination corrigé ::: 0.4667         \r\n");
  EXPECT_EQ(Report(desc, d, r, 3),
            "Test de Normalité des résidus\r\n"
            "-----------------------------\r\n"
            "\r\n"
            "Moyenne des résidus :::  0.0000         \r\n"
            "\r\n"
            "Ecart-type estimé :::    0.6928         \r\n"
            "\r\n"
            "Skewness :::             0.2887          (Signif: 0.7921         )\r\n"
            "Kurtosis :::             -1.5500         (Signif: 0.4793         )\r\n"
            "\r\n"
            "Lambda de Bera Jarque :::0.5700          (Signif: 0.7557         )\r\n");
  EXPECT_EQ(Report(desc, d, r, 4),
            "Test d'autocorrélation des résidus\r\n"
            "----------------------------------\r\n"
            "Durbin-Watson :::        2.0167         \r\n"
            "Box-Pierce     (1) :::   0.1125          (Signif: 0.7343         )\r\n"
            "Q de Ljung-Box (1) :::   0.1969          (Signif: 0.6612         )\r\n"
            "\r\n"
            "Estimateurs E.G.L.S de rho\r\n"
            "--------------------------\r\n"
            "[Rho=1-d/2] :::          -0.0083        \r\n"
            "[Rho de Theil-Nagar :::  0.1806         \r\n"
            "[Rho=r1] :::             -0.1500        \r\n"
            "[Rho=r1 corrigé] :::     -0.1525        \r\n");
  EXPECT_EQ(Report(desc, d, r, 5), "");
  // Sections append to what the buffer holds.
  TTextBuffer buffer = "before\r\n";
  WriteRegressionReport(0, desc, d.Y, d.X, r, r.CoefficientCovariance, buffer);
  EXPECT_EQ(buffer.rfind("before\r\nVariables", 0), 0u);
}

// The bounds of section 1 take the 5 % Student value of the residual degrees
// of freedom n - p: 4.3 for 2, the approximation for 124, 1.96 from 125 on.
// Expected texts from R's lm with those critical values.
TEST(OlsTest, BoundsUseTheCriticalValueOfTheResidualDegreesOfFreedom) {
  platform::ScopedScriptedPort port;
  auto line = [](const char* label, const char* lo, const char* hi) {
    return PadRight(label, 15) + PadRight(lo, 20) + PadRight(hi, 15) + "\r\n";
  };
  auto wavy = [](int n) {
    std::vector<Extended> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      x[std::size_t(i)] = i;
      y[std::size_t(i)] = 0.5L * i + std::sin(Extended(i));
    }
    return MakeData(y, {x}, true);
  };
  struct Case {
    Data D;
    std::string Rows;
  };
  Case cases[] = {
      {MakeData({1, 3, 2, 5}, {{1, 2, 3, 4}}, true),
       line("x", "-1.1343", "3.3343") + line("CONSTANTE", "-6.1190", "6.1190")},
      {wavy(126), line("x", "0.4958", "0.5027") + line("CONSTANTE", "-0.2041", "0.2939")},
      {wavy(127), line("x", "0.4960", "0.5028") + line("CONSTANTE", "-0.2062", "0.2844")},
  };
  for (const Case& c : cases) {
    const TOLSResult r = ComputeOLS(c.D.Y, c.D.X);
    const std::string s1 = Report(Describe({"x"}), c.D, r, 1);
    const std::string header = s1.substr(0, s1.find(std::string(60, '-')) + 62);
    EXPECT_EQ(s1, header + c.Rows) << c.D.Y.Rows() << " examples";
  }
}

TEST(OlsTest, ModelWithoutConstant) {
  platform::ScopedScriptedPort port;
  // y = 2 x exactly plus a small disturbance; two exogenous, no constant.
  const Data d = MakeData({2.1L, 3.9L, 6.2L, 7.8L, 10.1L, 12.0L},
                          {{1, 2, 3, 4, 5, 6}, {1, 0, 1, 0, 1, 1}}, false);
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  ASSERT_EQ(r.Coefficients.Rows(), 2);
  const TRegressionDescription desc = Describe({"a", "b"}, false);
  std::string all;
  for (int s = 0; s <= 4; ++s) all += Report(desc, d, r, s);
  EXPECT_EQ(all.find("CONSTANTE"), std::string::npos);
  // The analysis of variance keeps the centred total and p - 1 explained degrees.
  EXPECT_NE(all.find("Expliqués                "), std::string::npos);
  const std::string s2 = Report(desc, d, r, 2);
  EXPECT_NE(s2.find(" 1                        \r\nRésiduels"), std::string::npos) << s2;
  EXPECT_NE(s2.find(" 4                        \r\n" + std::string(75, '-')), std::string::npos)
      << s2;
  EXPECT_NE(s2.find(" 5                        \r\n\r\n"), std::string::npos) << s2;
}

TEST(OlsTest, MoreThanTenExogenousVariables) {
  platform::ScopedScriptedPort port;
  const int n = 40, k = 12;
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 1);
  std::vector<std::vector<Extended>> cols(k, std::vector<Extended>(n));
  std::vector<Extended> y(n);
  std::vector<std::string> names;
  for (int j = 0; j < k; ++j) names.push_back("variable_numero_" + std::to_string(j + 1));
  for (int i = 0; i < n; ++i) {
    y[std::size_t(i)] = 5;
    for (int j = 0; j < k; ++j) {
      cols[std::size_t(j)][std::size_t(i)] = noise(rng);
      y[std::size_t(i)] += (j + 1) * cols[std::size_t(j)][std::size_t(i)];
    }
    y[std::size_t(i)] += 0.01 * noise(rng);
  }
  const Data d = MakeData(y, cols, true);
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  ASSERT_EQ(r.Coefficients.Rows(), k + 1);
  for (int j = 1; j <= k; ++j) EXPECT_NEAR(double(r.Coefficients.Get(j, 1)), j, 0.05);
  const TRegressionDescription desc = Describe(names);
  EXPECT_EQ(desc.ExogenousCount(), k);
  const std::string s0 = Report(desc, d, r, 0);
  EXPECT_GT(s0.size(), 800u);  // no section is cut to a fixed size
  EXPECT_NE(s0.find("variable_numero_12"), std::string::npos);
  EXPECT_NE(s0.find("\r\nCONSTANTE      5.0"), std::string::npos);
  EXPECT_EQ(s0.substr(s0.size() - 2), "\r\n");
}

TEST(OlsTest, FewerThanFourExamplesHaveNoLag) {
  platform::ScopedScriptedPort port;
  const Data d = MakeData({1, 3, 2}, {{1, 2, 3}}, true);
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  const std::string s4 = Report(Describe({"x"}), d, r, 4);
  EXPECT_NE(s4.find("Box-Pierce     (0) :::   non calculable (moins de 4 observations)\r\n"
                    "Q de Ljung-Box (0) :::   non calculable (moins de 4 observations)\r\n"),
            std::string::npos)
      << s4;
  EXPECT_NE(s4.find("[Rho=r1 corrigé] :::"), std::string::npos);  // the section is whole
}

TEST(OlsTest, LagCountIsCappedAt36) {
  platform::ScopedScriptedPort port;
  std::vector<Extended> x(200), y(200);
  for (int i = 0; i < 200; ++i) {
    x[std::size_t(i)] = i;
    y[std::size_t(i)] = 0.5L * i + std::sin(Extended(i));
  }
  const Data d = MakeData(y, {x}, true);
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  const std::string s4 = Report(Describe({"x"}), d, r, 4);
  EXPECT_NE(s4.find("Box-Pierce     (36) :::  "), std::string::npos) << s4;
  EXPECT_NE(s4.find("Q de Ljung-Box (36) :::  "), std::string::npos) << s4;
}

TEST(OlsTest, DegenerateSectionsRaiseAndAppendNothing) {
  platform::ScopedScriptedPort port;
  // A constant-only model of a constant: every residual is exactly 0, so the
  // standard deviation and Q are 0, and so is the total sum of squares.
  const Data d = MakeData({2, 2, 2, 2}, {}, true);
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  ASSERT_EQ(r.ResidualVariance, 0.0L);
  EXPECT_FALSE(r.R2Defined);
  for (int section : {2, 3, 4}) {
    TTextBuffer buffer = "kept";
    EXPECT_THROW(WriteRegressionReport(section, Describe({}), d.Y, d.X, r, r.CoefficientCovariance,
                                       buffer),
                 EMathError)
        << section;
    EXPECT_EQ(buffer, "kept");
  }
}

TEST(OlsTest, AnalysisOfVarianceStatesLeftOutExamples) {
  platform::ScopedScriptedPort port;
  const Data d = Small();
  const TOLSResult r = ComputeOLS(d.Y, d.X);
  const std::string s2 = Report(Describe({"x"}), d, r, 2, 3);
  EXPECT_NE(s2.find("Exemples écartés (valeur manquante) ::: 3              \r\n"),
            std::string::npos)
      << s2;
  EXPECT_EQ(Report(Describe({"x"}), d, r, 2).find("Exemples"), std::string::npos);
}

}  // namespace
}  // namespace varnel
