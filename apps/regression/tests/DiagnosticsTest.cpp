// The diagnostics windows and dialogs as data: their tables, cut-offs,
// framing, report texts and messages, and every degenerate case they refuse
// with a French message instead of a floating-point fault (no flag is left
// behind, no partial table).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/regression/DfBetas.h"
#include "apps/regression/DonneesInfluentes.h"
#include "apps/regression/Heteroscedasticite.h"
#include "apps/regression/NormaliteResidus.h"
#include "apps/regression/NormaliteResidusGraphiques.h"
#include "apps/regression/TraiterAuto.h"
#include "apps/regression/TraiterHetero.h"
#include "apps/regression/TstAuto.h"
#include "apps/regression/UCalcDiagnostics.h"
#include "apps/regression/UToolFloatFaults.h"
#include "apps/regression/xap_u.h"
#include "core/data/files/UArffFile.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// A dataset of the given columns, one vector of values per column.
std::unique_ptr<TListeVariable> Columns(const std::vector<std::string>& names,
                                        const std::vector<std::vector<float>>& values) {
  auto d = std::make_unique<TListeVariable>();
  d->Init(int32_t(values.front().size()), int32_t(names.size()));
  for (std::size_t j = 0; j < names.size(); ++j) {
    TDataVar* v = d->GetVariable(int32_t(j));
    v->Name = names[j];
    for (std::size_t i = 0; i < values[j].size(); ++i) v->SetValue(int32_t(i + 1), values[j][i]);
  }
  return d;
}

TRegressionDescription Describe(const std::string& y, std::vector<std::string> x, bool constant = true) {
  TRegressionDescription d;
  d.Endogenous = y;
  d.Exogenous = std::move(x);
  d.HasConstant = constant;
  return d;
}

// Runs the computation and expects the French refusal: the message, not a
// floating-point error, and no fault flag left set.
template <class F>
void ExpectRefused(F&& f, const std::string& message) {
  feclearexcept(FE_ALL_EXCEPT);
  try {
    f();
    ADD_FAILURE() << "not refused: " << message;
  } catch (const EMathError& e) {
    ADD_FAILURE() << "floating-point fault instead of \"" << message << "\": " << e.what();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
  EXPECT_FALSE(fetestexcept(FaultFlags)) << message;
}

class Diagnostics : public ::testing::Test {
 protected:
  void Use(std::unique_ptr<TListeVariable> data, const TRegressionDescription& d) {
    Data = std::move(data);
    Description = d;
    Regression = EstimateRegression(d, *Data);
  }
  void UseCpu(std::vector<std::string> x = {"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"}, bool constant = true) {
    auto data = std::make_unique<TListeVariable>();
    ReadArff(std::string(VARNEL_TEST_DATA) + "/regression/cpu.arff", *data);
    Use(std::move(data), Describe("class", std::move(x), constant));
  }
  // y = 1 + 2 x exactly: every residual is 0. The estimation refuses it; the
  // windows get the fit by hand, and refuse it too.
  void UsePerfectFit() {
    Data = Columns({"y", "x"}, {{3, 5, 7, 9, 11, 13}, {1, 2, 3, 4, 5, 6}});
    Description = Describe("y", {"x"});
    ExpectRefused([&] { EstimateRegression(Description, *Data); }, MsgPerfectFit);
    Regression = std::make_unique<TCurrentRegression>();
    Regression->Data = BuildRegressionMatrices(*Data, "y", {"x"}, true);
    Regression->Fit = ComputeOLS(Regression->Data.Y, Regression->Data.X);
    Regression->Labels.assign(6, "");
  }

  bool Init = (InitDataModule(), true);
  platform::ScopedScriptedPort Port;
  std::unique_ptr<TListeVariable> Data;
  TRegressionDescription Description;
  std::unique_ptr<TCurrentRegression> Regression;
};

// A test that cannot run says so instead of printing 1 minus the sentinel, 2.
TEST(DiagnosticsProbability, AProbabilityThatCannotBeComputedIsSaidSo) {
  EXPECT_TRUE(std::isnan(Chi2UpperProbability(0, 3.0L)));  // no degree of freedom
  EXPECT_TRUE(std::isnan(Chi2UpperProbability(2, -1e-18L)));
  EXPECT_EQ(ProbabilityText(Chi2UpperProbability(0, 3.0L), 5), "non calculable");
  EXPECT_EQ(ProbabilityText(Chi2UpperProbability(2, 0.0L), 5), "1.00000");
  EXPECT_NEAR(double(Chi2UpperProbability(2, 4.0L)), std::exp(-2.0), 1e-7);
}

// ---- normality ------------------------------------------------------------------------------

TEST_F(Diagnostics, TheNormalityTableOnCpu) {
  UseCpu();
  const TFrmNormaliteResidus w(*Regression);
  const TSaveCopyGrid& g = *w.Tests;
  EXPECT_EQ(w.Caption(), "Normalité des résidus -- Tests asymptotiques");
  EXPECT_EQ(g.GetCell(1, 0) + "|" + g.GetCell(2, 0) + "|" + g.GetCell(3, 0), "Valeur|Std.Err|p-value");
  EXPECT_EQ(g.GetCell(0, 2), "Sigma^(epsilon)");
  EXPECT_EQ(g.GetCell(0, 5), "Lambda de Jarque-Bera");
  // R: sigma(fit) 59.98845, skewness 1.495187, kurtosis 11.04889; the
  // Jarque-Bera of the table uses n - p = 202: 1102.755.
  EXPECT_EQ(g.GetCell(1, 2), "59.9885");
  EXPECT_EQ(g.GetCell(1, 3), "1.4952");
  EXPECT_EQ(g.GetCell(2, 3), "0.1694");  // sqrt(6 / 209)
  EXPECT_EQ(g.GetCell(2, 4), "0.3389");  // sqrt(24 / 209)
  EXPECT_EQ(g.GetCell(1, 5), "1102.7545");  // as a 32-bit float
  EXPECT_EQ(g.GetCell(2, 5), "");        // no standard error
  EXPECT_EQ(g.GetCell(3, 5), "0.0000");
  EXPECT_EQ(g.GetCell(3, 3), "0.0000");  // |1.4952 / 0.1694| > 4
}

TEST_F(Diagnostics, APerfectFitSaysItsResidualsAreAllZero) {
  UsePerfectFit();
  ExpectRefused([&] { TFrmNormaliteResidus w(*Regression); }, MsgZeroResiduals);
  ExpectRefused([&] { TFrmTstAuto w(*Regression); }, MsgZeroResiduals);
  ExpectRefused([&] { TFrmAberrants w(*Regression); }, MsgZeroResiduals);
  ExpectRefused([&] { TFrmDfBetas w(Description, *Regression); }, MsgZeroResiduals);
}

TEST_F(Diagnostics, TheHenryLineRunsOverTheResidualsWithBlomsPositions) {
  Use(Columns({"y", "x"}, {{1, 3, 2, 5, 4, 7, 5}, {1, 2, 3, 4, 5, 6, 7}}), Describe("y", {"x"}));
  const TFrmGrNormalite w(*Regression);
  const THenryPoints& h = w.Points;
  ASSERT_EQ(h.Observed.size(), 7u);
  EXPECT_TRUE(std::is_sorted(h.Observed.begin(), h.Observed.end()));
  const Extended s = std::sqrt(Regression->Fit.ResidualVariance);
  EXPECT_NEAR(double(h.Theoretical[3]), 0.0, 1e-15);  // the median's position (4 - 0.375) / 7.25 = 0.5
  EXPECT_NEAR(double(h.Theoretical[0] / s), -1.3644887481703283, 1e-14);  // R: qnorm(0.625 / 7.25)
  EXPECT_LE(w.AxisMin, double(h.Observed.front() - 0.1L));
  EXPECT_GE(w.AxisMax, double(h.Observed.back() + 0.1L));
}

// Residuals in the hundreds: a margin of 0.1 put the extreme points on the
// plot's edges, cut in half. Every point, on either axis, lies at least 5 % of
// its magnitude inside the range.
TEST_F(Diagnostics, TheHenryLinesAxesHoldEveryPointWithAMargin) {
  UseCpu({"MMAX", "CACH"});
  const TFrmGrNormalite w(*Regression);
  const THenryPoints& h = w.Points;
  ASSERT_EQ(h.Observed.size(), 209u);
  ASSERT_GT(double(h.Observed.back()), 100.0);
  for (const std::vector<Extended>* values : {&h.Observed, &h.Theoretical})
    for (const Extended v : *values) {
      EXPECT_LE(w.AxisMin, double(v) - 0.05 * std::fabs(double(v)) + 1e-9) << double(v);
      EXPECT_GE(w.AxisMax, double(v) + 0.05 * std::fabs(double(v)) - 1e-9) << double(v);
    }
  // No wider than the charts window's margins need.
  const double lo = double(std::min(h.Observed.front(), h.Theoretical.front()));
  const double hi = double(std::max(h.Observed.back(), h.Theoretical.back()));
  EXPECT_NEAR(w.AxisMin, lo - 0.05 * std::fabs(lo), 1e-9 * std::fabs(lo));
  EXPECT_NEAR(w.AxisMax, hi + 0.05 * std::fabs(hi), 1e-9 * std::fabs(hi));
}

// ---- influence ------------------------------------------------------------------------------

TEST_F(Diagnostics, DfBetaByTheUpdateIsTheRefitWithoutEachObservation) {
  UseCpu({"MMAX", "CACH"});
  const PManipMatMM& y = Regression->Data.Y;
  const PManipMatMM& x = Regression->Data.X;
  const TInfluenceMeasures m = InfluenceMeasures(y, x, Regression->Fit);
  const TDfBetas d = DfBetas(x, Regression->Fit, m);
  for (int i : {1, 10, 100, 209}) {
    const TOLSResult without = ComputeOLS(DeleteRow(y, i), DeleteRow(x, i));
    const Extended s = std::sqrt(without.ResidualVariance);
    EXPECT_NEAR(double(m.DeletedSigma[std::size_t(i - 1)]), double(s), 1e-9 * double(s));
    for (int j = 1; j <= 3; ++j) {
      const Extended dfbeta = Regression->Fit.Coefficients.At(j, 1) - without.Coefficients.At(j, 1);
      const Extended dfbetas = dfbeta / (std::sqrt(Regression->Fit.InverseXtX.At(j, j)) * s);
      EXPECT_NEAR(double(d.At(d.DfBeta, i, j)), double(dfbeta), 1e-9 * std::fabs(double(dfbeta)) + 1e-12);
      EXPECT_NEAR(double(d.At(d.DfBetas, i, j)), double(dfbetas), 1e-9 * std::fabs(double(dfbetas)) + 1e-12);
    }
  }
}

TEST_F(Diagnostics, TheDfBetaTablesNameTheCoefficientsAndTheExamples) {
  auto data = Columns({"y", "a", "b"}, {{1, 3, 2, 6, 4, 7, 9, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 2, 1, 3, 1, 2, 2}});
  data->SetLabel(2, "deux");
  Use(std::move(data), Describe("y", {"a", "b"}));
  const TFrmDfBetas w(Description, *Regression);
  EXPECT_EQ(w.Caption(), "DfBeta et DfBetas");
  for (const TSaveCopyGrid* g : {w.DfBeta.get(), w.DfBetas.get()}) {
    EXPECT_EQ(g->Lignes(), 8);
    EXPECT_EQ(g->GetCell(1, 0) + "|" + g->GetCell(2, 0) + "|" + g->GetCell(3, 0), "a|b|CONSTANTE");
    EXPECT_EQ(g->GetCell(0, 2), "deux");
  }
  // Without constant: k columns, no "CONSTANTE".
  Use(Columns({"y", "a", "b"}, {{1, 3, 2, 6, 4, 7, 9, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 2, 1, 3, 1, 2, 2}}),
      Describe("y", {"a", "b"}, false));
  const TFrmDfBetas without(Description, *Regression);
  EXPECT_EQ(without.DfBeta->Colonnes(), 2);
  EXPECT_EQ(without.DfBetas->GetCell(2, 0), "b");
}

TEST_F(Diagnostics, TheInfluenceWindowsCutOffsAndFraming) {
  UseCpu();
  const TFrmAberrants w(*Regression);
  // n = 209, P = 7: 2P/n, 2 sqrt(P/n), qt(0.975, 201) = 1.971838,
  // [1 - 21/209, 1 + 21/209], (209/208)(1 - 14/209), (207 209 / 208)(13 / 195),
  // qf(0.95, 7, 202) = 2.055134.
  EXPECT_EQ(w.CutoffTexts, (std::vector<std::string>{"Coupure", ">0.0670", ">0.3660", ">1.9718", "<>[0.90,1.10]",
                                                     "<0.9375", ">13.8663", ">2.0551"}));
  const TSaveCopyGrid& g = *w.Measures;
  EXPECT_EQ(g.GetCell(1, 0), " Hi");
  EXPECT_EQ(g.GetCell(7, 0), " Cook");
  // Example 10 (R: hat 0.327359, cook 0.977865) passes the leverage cut-off,
  // not Cook's; every framed cell passes its own rule.
  EXPECT_EQ(g.GetCell(1, 10), "0.3274");
  EXPECT_TRUE(w.Framed(1, 10));
  EXPECT_FALSE(w.Framed(7, 10));
  EXPECT_FALSE(w.Framed(0, 10));
  int framedCov = 0;
  for (int row = 1; row <= g.Lignes(); ++row) {
    const float cov = g.GetCellValue(4, row);
    EXPECT_EQ(w.Framed(4, row), cov <= 1.0f - 21.0f / 209 || cov >= 1.0f + 21.0f / 209);
    EXPECT_EQ(w.Framed(3, row), std::fabs(g.GetCellValue(3, row)) > 1.971838f);
    framedCov += w.Framed(4, row);
  }
  EXPECT_GT(framedCov, 0);
}

TEST_F(Diagnostics, AnObservationWithZeroResidual) {
  // x = 4 is the only point off the line through the others' mean: with a
  // symmetric design, observation 3 (x = 3, the centre) has residual 0.
  Use(Columns({"y", "x"}, {{1, 4, 3, 2, 5}, {1, 2, 3, 4, 5}}), Describe("y", {"x"}));
  const TInfluenceMeasures m = InfluenceMeasures(Regression->Data.Y, Regression->Data.X, Regression->Fit);
  ASSERT_NEAR(double(m.Residual[2]), 0.0, 1e-15);
  EXPECT_NEAR(double(m.RStudent[2]), 0.0, 1e-15);
  EXPECT_NEAR(double(m.Dffits[2]), 0.0, 1e-15);
  EXPECT_NEAR(double(m.Cook[2]), 0.0, 1e-15);
  const Extended n = 5, P = 2;
  const Extended expected = 1.0L / std::pow((n - P - 1.0L) / (n - P), P) / (1.0L - m.Hat[2]);
  EXPECT_NEAR(double(m.CovRatio[2]), double(expected), 1e-12);
}

TEST_F(Diagnostics, DegenerateInfluenceCasesAreRefusedInFrench) {
  // n = P + 1: no residual degree of freedom left once an observation goes.
  Use(Columns({"y", "x"}, {{1, 3, 2}, {1, 2, 3}}), Describe("y", {"x"}));
  ExpectRefused([&] { TFrmAberrants w(*Regression); },
                "Pas assez d'observations pour les mesures d'influence : il en faut au moins 4, il y en a 3");
  ExpectRefused([&] { TFrmDfBetas w(Description, *Regression); },
                "Pas assez d'observations pour les mesures d'influence : il en faut au moins 4, il y en a 3");
  // A dummy that only observation 4 has: h(4) = 1.
  Use(Columns({"y", "x", "d"}, {{1, 3, 2, 9, 4, 6}, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 1, 0, 0}}), Describe("y", {"x", "d"}));
  ExpectRefused([&] { TFrmAberrants w(*Regression); },
                "L'observation 4 a un levier de 1 (elle seule détermine son ajustement) : "
                "ses mesures d'influence ne sont pas définies");
}

TEST_F(Diagnostics, WithNEqualToTwoPTheMahalanobisCutOffIsNotDefined) {
  // n = 4, P = 2.
  Use(Columns({"y", "x"}, {{1, 3, 2, 5}, {1, 2, 3, 4}}), Describe("y", {"x"}));
  const TFrmAberrants w(*Regression);
  EXPECT_EQ(w.CutoffTexts[6], "non défini");
  for (int row = 1; row <= 4; ++row) EXPECT_FALSE(w.Framed(6, row));
  EXPECT_FALSE(fetestexcept(FaultFlags));
}

TEST_F(Diagnostics, AModelWithoutConstantCountsItsKParameters) {
  UseCpu({"MMAX", "CACH"}, false);
  const TFrmAberrants w(*Regression);
  EXPECT_EQ(w.CutoffTexts[1], ">" + FormatDecimals(0, 4, 2.0L * 2 / 209));  // P = k = 2
  EXPECT_EQ(w.CutoffTexts[7], ">" + FormatDecimals(0, 4, FisherQuantile(0.95L, 2, 207)));
}

TEST_F(Diagnostics, SauverWritesTheMeasuresTableAsText) {
  UseCpu({"MMAX"});
  const TFrmAberrants w(*Regression);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "drovask_measures.txt";
  Port.Files.push_back(file.string());
  ASSERT_TRUE(w.SaveMeasures());
  std::ifstream in(file, std::ios::binary);
  std::string header, first;
  std::getline(in, header);
  std::getline(in, first);
  EXPECT_EQ(header, "Label\t Hi\t |DFFITS|\t RSTUDENT\t |COVRATIO|\t Wilks\t Mahalanobis\t Cook\r");
  EXPECT_EQ(first.substr(0, 2), "1\t");
  std::filesystem::remove(file);
  EXPECT_FALSE(w.SaveMeasures());  // cancelled: nothing
}

// ---- autocorrelation ------------------------------------------------------------------------

TEST_F(Diagnostics, TheAutocorrelationWindowOnCpu) {
  UseCpu();
  const TFrmTstAuto w(*Regression);
  const TSaveCopyGrid& t = *w.StgTstAuto;
  EXPECT_EQ(t.GetCell(0, 2), "Bor-Pierce (36)");
  EXPECT_EQ(t.GetCell(0, 3), "Q de Ljung-Box (36)");
  EXPECT_EQ(t.GetCell(1, 1), "1.2020");
  EXPECT_EQ(t.GetCell(2, 1), "");
  EXPECT_EQ(t.GetCell(1, 2), "66.4108");
  // 1 - pchisq(66.4108, 36) = 0.001505, 1 - pchisq(70.5984, 36) = 0.000499
  EXPECT_EQ(t.GetCell(2, 2), "0.0015");
  EXPECT_EQ(t.GetCell(2, 3), "0.0005");
  const TSaveCopyGrid& r = *w.StgRhoAuto;
  EXPECT_EQ(r.GetCell(0, 4), "rho = r1 corrigé");
  EXPECT_EQ(r.GetCell(1, 3), "0.3846");
  EXPECT_EQ(r.GetCell(1, 4), "0.3854");
}

TEST_F(Diagnostics, FewerThanFourObservationsHaveNoAutocorrelationTest) {
  Use(Columns({"y", "x"}, {{1, 3, 2}, {1, 2, 3}}), Describe("y", {"x"}));
  ExpectRefused([&] { TFrmTstAuto w(*Regression); }, MsgAutocorrelationTooFew);
}

class TraiterAuto : public Diagnostics {
 protected:
  void Show() {
    UseCpu();
    Dialog.FormShow(Description, *Regression);
  }
  TFrmTraiterAuto Dialog;
};

TEST_F(TraiterAuto, CochraneOrcuttListsItsFitsAndSettles) {
  Show();
  Dialog.RGAuto = TFrmTraiterAuto::CochraneOrcutt;
  ASSERT_TRUE(Dialog.BitBtn3Click());
  // R (make_diagnostics.R): 0.390622
  EXPECT_EQ(Dialog.RhoDep, "0.3906");
  ASSERT_GE(Dialog.ListeRho.size(), 2u);
  EXPECT_EQ(Dialog.ListeRho.front().substr(0, 8), "0.000 - ");
  EXPECT_TRUE(Port.Messages.empty());
}

TEST_F(TraiterAuto, CochraneOrcuttThatDoesNotSettleIn16IterationsSaysSo) {
  // rho drifts by more than 0.005 a step: -0.385, -0.398, -0.410 at the end.
  Use(Columns({"y", "x"}, {{1, -4, 8, -3, -1, 0}, {0, 5, -7, 8, -9, -5}}), Describe("y", {"x"}));
  Dialog.FormShow(Description, *Regression);
  ASSERT_TRUE(Dialog.BitBtn3Click());
  EXPECT_EQ(Dialog.ListeRho.size(), 16u);
  EXPECT_EQ(Dialog.RhoDep, "-0.4100");
  ASSERT_EQ(Port.Messages.size(), 1u);
  EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Warning);
  EXPECT_EQ(Port.Messages[0].Text, MsgCochraneOrcuttUnsettled);
}

TEST_F(TraiterAuto, HildrethLuRunsItsGridAndRefusesAZeroStep) {
  Show();
  Dialog.RGAuto = TFrmTraiterAuto::HildrethLu;
  Dialog.RhoDep = "0.0";
  Dialog.RhoFin = "1.0";
  Dialog.RhoPas = "-0.1";  // used as 0.1
  ASSERT_TRUE(Dialog.BitBtn3Click());
  // 0.0 .. 0.9: rho = 1 would remove the constant's column.
  ASSERT_EQ(Dialog.ListeRho.size(), 10u);
  EXPECT_EQ(Dialog.ListeRho[4].substr(0, 8), "0.400 - ");
  EXPECT_EQ(Dialog.RhoDep, "0.4000");

  Dialog.RhoDep = "0.5";
  Dialog.RhoFin = "0.2";  // above the end: one value
  ASSERT_TRUE(Dialog.BitBtn3Click());
  EXPECT_EQ(Dialog.ListeRho.size(), 1u);
  EXPECT_EQ(Dialog.RhoDep, "0.5000");

  Dialog.RhoPas = "0";
  EXPECT_FALSE(Dialog.BitBtn3Click());
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{MsgZeroRhoStep});
  EXPECT_EQ(Dialog.ListeRho.size(), 1u);  // as it was
  EXPECT_FALSE(fetestexcept(FaultFlags));
}

TEST_F(TraiterAuto, DurbinOnAModelWithoutConstantKeepsEveryColumn) {
  UseCpu({"MMAX", "CACH"}, false);
  const PManipMatMM& y = Regression->Data.Y;
  const PManipMatMM& x = Regression->Data.X;
  // Y(t) on Y(t-1), MMAX(t), CACH(t), MMAX(t-1), CACH(t-1), no constant.
  const int n = y.Rows();
  PManipMatMM y1(n - 1, 1), w(n - 1, 5);
  for (int t = 2; t <= n; ++t) {
    y1.At(t - 1, 1) = y.At(t, 1);
    const Extended row[5] = {y.At(t - 1, 1), x.At(t, 1), x.At(t, 2), x.At(t - 1, 1), x.At(t - 1, 2)};
    for (int j = 0; j < 5; ++j) w.At(t - 1, j + 1) = row[j];
  }
  EXPECT_NEAR(double(DurbinRho(y, x, false)), double(ComputeOLS(y1, w).Coefficients.At(1, 1)), 1e-12);

  Dialog.FormShow(Description, *Regression);
  Dialog.RGAuto = TFrmTraiterAuto::Durbin;
  ASSERT_TRUE(Dialog.BitBtn3Click());
  EXPECT_EQ(Dialog.RhoDep.size(), 6u);
}

TEST_F(TraiterAuto, ZooReestimatesOnTheQuasiDifferences) {
  Show();
  Dialog.RhoDep = "0.4";
  ASSERT_TRUE(Dialog.BitBtn2Click());
  EXPECT_EQ(Dialog.Grid->Lignes(), 208);
  EXPECT_EQ(Dialog.Grid->GetCell(1, 0), "X");
  EXPECT_EQ(Dialog.Grid->GetCell(8, 0), "Z7");
  EXPECT_EQ(Dialog.Grid->GetCell(8, 1), "0.600000");  // the constant's column: 1 - rho
  EXPECT_EQ(Dialog.MemoReg.rfind("Régression en différence, Rho (T-1 Obsv.) : 0.4\r\n\r\n", 0), 0u);
  EXPECT_NE(Dialog.MemoReg.find("\r\nCONSTANTE      "), std::string::npos);
  EXPECT_NE(Dialog.MemoReg.find("Test d'autocorrélation des résidus"), std::string::npos);

  Dialog.CheckTObsv = true;
  ASSERT_TRUE(Dialog.BitBtn2Click());
  EXPECT_EQ(Dialog.Grid->Lignes(), 209);
  EXPECT_EQ(Dialog.Grid->GetCell(8, 1), FormatDecimals(0, 6, std::sqrt(1.0L - 0.16L)));
  EXPECT_EQ(Dialog.MemoReg.rfind("Régression en différence, Rho (T Obsv.) : 0.4\r\n", 0), 0u);

  const std::string before = Dialog.MemoReg;
  for (const char* rho : {"1", "-1.5"}) {
    Dialog.RhoDep = rho;
    PManipMatMM ys, xs;
    ExpectRefused([&] { TransformForRho(Regression->Data.Y, Regression->Data.X, FieldValue(rho), true, ys, xs); },
                  MsgRhoOutOfRange);
    EXPECT_FALSE(Dialog.BitBtn2Click());
  }
  EXPECT_EQ(Dialog.MemoReg, before);
  EXPECT_EQ(Dialog.Grid->Lignes(), 209);
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{MsgRhoOutOfRange, MsgRhoOutOfRange}));
}

// ---- heteroscedasticity ---------------------------------------------------------------------

class Hetero : public Diagnostics {
 protected:
  void ShowTest() { Test.FormShow(Description, *Regression, *Data); }
  void Select(TVariableChoice& list, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < list.Names.size(); ++i)
      list.Selected[i] = std::find(names.begin(), names.end(), list.Names[i]) != names.end();
  }
  void Focus(TVariableChoice& list, const std::string& name) {
    list.Focused = int(std::find(list.Names.begin(), list.Names.end(), name) - list.Names.begin());
  }
  TFrmTestHetero Test;
};

TEST_F(Hetero, GoldfeldQuandtOnTheSyntheticSet) {
  auto data = std::make_unique<TListeVariable>();
  ReadArff(std::string(VARNEL_TEST_DATA) + "/regression/hetero.arff", *data);
  Use(std::move(data), Describe("y", {"x", "z"}));
  ShowTest();
  Test.RGHete = TFrmTestHetero::GoldfeldQuandt;
  Focus(Test.LstVar, "y");
  EXPECT_FALSE(Test.BitBtn1Click());
  Focus(Test.LstVar, "x");
  Port.Texts.push_back(" 33");
  ASSERT_TRUE(Test.BitBtn1Click());
  ASSERT_EQ(Test.MemoResults.size(), 5u);
  EXPECT_EQ(Test.MemoResults[0], "Test de GoldFeld - Quandt");
  // R: gqtest, 12.38453
  EXPECT_EQ(Test.MemoResults[3], "F calculé = 12.38453");
  EXPECT_EQ(Test.MemoResults[4].rfind("Probabilité critique = 0.", 0), 0u);
  // m must exceed p = 3 and 2m must not exceed n = 100.
  for (const char* m : {"3", "51", "abc"}) {
    Port.Texts.push_back(std::string(m));
    EXPECT_FALSE(Test.BitBtn1Click());
    EXPECT_TRUE(Test.MemoResults.empty());
  }
  Port.Texts.push_back(std::nullopt);  // cancelled: nothing said
  EXPECT_FALSE(Test.BitBtn1Click());
  const std::string bad =
      "Taille des sous-échantillons inadéquate : il faut plus de 3 observations par sous-échantillon et au plus 50";
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{MsgNotExogenous, bad, bad, bad}));
}

TEST_F(Hetero, GoldfeldQuandtSortsWholeRows) {
  // Sorted by b, the first three and the last three observations are fitted
  // with their own a and y.
  Use(Columns({"y", "a", "b"}, {{2, 9, 4, 7, 1, 8, 3, 6}, {5, 1, 7, 2, 8, 3, 6, 4}, {3, 8, 1, 6, 2, 7, 4, 5}}),
      Describe("y", {"a", "b"}));
  PManipMatMM x = Copy(Regression->Data.X), y = Copy(Regression->Data.Y);
  SortRowsByColumn(x, 2, &y);
  const int order[] = {3, 5, 1, 7, 8, 4, 6, 2};  // examples by b
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(double(x.At(i, 2)), double(Regression->Data.X.At(order[i - 1], 2)));
    EXPECT_EQ(double(x.At(i, 1)), double(Regression->Data.X.At(order[i - 1], 1)));
    EXPECT_EQ(double(y.At(i, 1)), double(Regression->Data.Y.At(order[i - 1], 1)));
  }
  const TGoldfeldQuandt g = GoldfeldQuandt(Regression->Data.Y, Regression->Data.X, 2, 4);
  const TOLSResult last = ComputeOLS(DeleteRow(DeleteRow(DeleteRow(DeleteRow(y, 1), 1), 1), 1),
                                     DeleteRow(DeleteRow(DeleteRow(DeleteRow(x, 1), 1), 1), 1));
  EXPECT_NEAR(double(g.SCR2), double(last.ResidualVariance), 1e-12);  // m - p = 1
}

TEST_F(Hetero, ParkGlesjerAndBreuschPaganNeedASelection) {
  UseCpu();
  ShowTest();
  Test.RGHete = TFrmTestHetero::BreuschPagan;
  EXPECT_FALSE(Test.BitBtn1Click());
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{MsgNoVariableSelected});
  Select(Test.LstVar, {"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"});
  ASSERT_TRUE(Test.BitBtn1Click());
  // R: bptest(fit, studentize = FALSE) 571.9008 on 6 degrees of freedom
  EXPECT_EQ(Test.MemoResults,
            (std::vector<std::string>{"Test de Breush-Pagan, Influence de plusieurs explicatives choisies :",
                                      "Statistique du test [ (SCE-SCR)/2 ] : 571.90076",
                                      "Probabilité critique : 0.00000"}));
  Test.RGHete = TFrmTestHetero::ParkGlesjer;
  ASSERT_TRUE(Test.BitBtn1Click());
  EXPECT_EQ(Test.MemoResults[0], "Test de Park - Glesjer, influence des explicatives choisies :");
  EXPECT_EQ(Test.MemoResults[2].substr(0, 16), "Proba Critique =");
  EXPECT_NE(Test.MemoResults[2], "Proba Critique = 1");
}

TEST_F(Hetero, ParkGlesjerWithMZeroSaysOne) {
  // The fit is 0 everywhere: every residual is 1 or -1, ln e^2 is constant.
  Use(Columns({"y", "x"}, {{1, -1, 1, -1, 1, -1}, {1, 1, 2, 2, 3, 3}}), Describe("y", {"x"}));
  ShowTest();
  Test.RGHete = TFrmTestHetero::ParkGlesjer;
  Select(Test.LstVar, {"x"});
  ASSERT_TRUE(Test.BitBtn1Click());
  EXPECT_EQ(Test.MemoResults, (std::vector<std::string>{"Test de Park - Glesjer, influence des explicatives choisies :",
                                                        "M = 0.00000", "Proba Critique = 1"}));
}

TEST_F(Hetero, BartlettGroupsMustCoverTheObservations) {
  std::vector<float> y, x;
  for (int i = 1; i <= 20; ++i) {
    x.push_back(float(i));
    y.push_back(float(2 * i + (i % 3) * (i > 10 ? 3 : 1)));
  }
  Use(Columns({"y", "x"}, {y, x}), Describe("y", {"x"}));
  ShowTest();
  Test.RGHete = TFrmTestHetero::Bartlett;
  Port.Texts.push_back("10;10");
  ASSERT_TRUE(Test.BitBtn1Click());
  ASSERT_EQ(Test.MemoResults.size(), 5u);
  EXPECT_EQ(Test.MemoResults[0], "Test de Bartlett");
  EXPECT_EQ(Test.MemoResults[3].substr(0, 21), "Stat alternative M = ");
  for (const char* sizes : {"10;9", "20", "x;20"}) {
    Port.Texts.push_back(std::string(sizes));
    EXPECT_FALSE(Test.BitBtn1Click());
  }
  Port.Texts.push_back("2;2;2;2;2;2;2;2;2;1;1");
  EXPECT_FALSE(Test.BitBtn1Click());
  Port.Texts.push_back("2;18");
  EXPECT_FALSE(Test.BitBtn1Click());
  EXPECT_EQ(Port.MessageTexts(),
            (std::vector<std::string>{MsgBadParameters, MsgBadParameters, MsgBadParameters, MsgTooManyGroups,
                                      "Chaque sous-échantillon doit compter plus de 2 observations (une par "
                                      "coefficient, et une de plus)"}));
  EXPECT_FALSE(fetestexcept(FaultFlags));
}

class TraiterHetero : public Hetero {
 protected:
  void ShowTreatment() { Dialog.FormShow(Description, *Regression, *Data); }
  TFrmTraiterHetero Dialog;
};

TEST_F(TraiterHetero, WeightedLeastSquaresShowTheWeightedDataAndTheReport) {
  UseCpu({"MMAX", "CACH"});
  ShowTreatment();
  Dialog.RGTraiterHetero = TFrmTraiterHetero::PowerOfExpectation;
  ASSERT_TRUE(Dialog.BitBtn1Click());
  const TSaveCopyGrid& g = *Dialog.Grid;
  EXPECT_EQ(g.GetCell(1, 0) + "|" + g.GetCell(2, 0) + "|" + g.GetCell(4, 0), "X|Z1|Z3");
  EXPECT_EQ(g.GetCell(0, 1), "1");
  // Row 1 divided by its fitted value: the constant's column is 1 / fitted.
  const Extended fitted = FittedValues(Regression->Data.X, Regression->Fit.Coefficients)[0];
  EXPECT_EQ(g.GetCell(4, 1), FormatDecimals(0, 6, 1.0L / fitted));
  EXPECT_EQ(Dialog.MemoReg.rfind("Correction, Variance prop. carré espérance\r\n\r\nVariables", 0), 0u);

  Dialog.RGTraiterHetero = TFrmTraiterHetero::LinearDeviation;
  EXPECT_FALSE(Dialog.BitBtn1Click());
  Select(Dialog.LstVar, {"MMAX"});
  ASSERT_TRUE(Dialog.BitBtn1Click());
  EXPECT_EQ(Dialog.MemoReg.rfind("Correction, Ecart-type fonction linéaire d'exo.\r\n\r\n", 0), 0u);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{MsgNoVariableSelected});
}

TEST_F(TraiterHetero, GroupsZeroWeightsAndLnZeroAreRefused) {
  // y = x exactly on examples 1 .. 3 and 5 .. 6, off the line on 4.
  Use(Columns({"y", "x"}, {{1, 2, 3, 7, 5, 6}, {1, 2, 3, 4, 5, 6}}), Describe("y", {"x"}));
  ShowTreatment();
  Dialog.RGTraiterHetero = TFrmTraiterHetero::GroupVariances;
  Port.Texts.push_back("3;3");  // the first group fits exactly: a weight of 0
  EXPECT_FALSE(Dialog.BitBtn1Click());
  Port.Texts.push_back("3;2");
  EXPECT_FALSE(Dialog.BitBtn1Click());
  EXPECT_EQ(Port.MessageTexts(),
            (std::vector<std::string>{"Le sous-échantillon 1 est ajusté parfaitement : sa variance résiduelle est nulle",
                                      MsgBadParameters}));
  EXPECT_EQ(Dialog.Grid->Lignes(), 9);  // never filled
  EXPECT_FALSE(fetestexcept(FaultFlags));

  // A zero residual: ln 0 in the log-variance model.
  Use(Columns({"y", "x"}, {{1, 4, 3, 2, 5}, {1, 2, 3, 4, 5}}), Describe("y", {"x"}));
  ShowTreatment();
  Dialog.RGTraiterHetero = TFrmTraiterHetero::LogVariance;
  Select(Dialog.LstVar, {"x"});
  Port.Messages.clear();
  ExpectRefused(
      [&] {
        Dialog.BitBtn1Click();
        throw EVarnelError(Port.MessageTexts().at(0));
      },
      "Le résidu de l'observation 3 est nul : ln 0, le logarithme de sa variance, n'est pas défini");

  // A fitted value of 0: the weight of the power-of-expectation model.
  Use(Columns({"y", "x"}, {{-2, 1, 0, 3, 2}, {-2, -1, 0, 1, 2}}), Describe("y", {"x"}, false));
  ShowTreatment();
  Dialog.RGTraiterHetero = TFrmTraiterHetero::PowerOfExpectation;
  Port.Messages.clear();
  EXPECT_FALSE(Dialog.BitBtn1Click());
  EXPECT_EQ(Port.MessageTexts(),
            std::vector<std::string>{"Poids nul pour l'observation 3 : la pondération n'est pas possible"});
  EXPECT_FALSE(fetestexcept(FaultFlags));
}

TEST_F(TraiterHetero, ANegativeVarianceEstimateIsSaidInTheReport) {
  // e^2 fitted on x: large at both ends, the line goes below 0 at one end.
  Use(Columns({"y", "x"}, {{0, 10, 0, 1, 0, 1, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}}), Describe("y", {"x"}));
  ShowTreatment();
  Dialog.RGTraiterHetero = TFrmTraiterHetero::LinearVariance;
  Select(Dialog.LstVar, {"x"});
  ASSERT_TRUE(Dialog.BitBtn1Click());
  EXPECT_EQ(Dialog.MemoReg, MsgNegativeVariance);
  EXPECT_EQ(Dialog.Grid->Lignes(), 0);
}

}  // namespace
}  // namespace varnel
