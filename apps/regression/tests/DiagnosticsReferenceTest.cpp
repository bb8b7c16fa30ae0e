// The diagnostics against independent implementations: R's influence.measures,
// lmtest (dwtest, bptest without studentising, gqtest), Box.test, qnorm's
// plotting positions and Cochrane-Orcutt iterated with lm, on cpu.arff and two
// synthetic sets, one with autocorrelated errors and one with an error
// variance growing with x (testdata/regression/make_diagnostics.R wrote the
// sets and diagnostics_reference.csv).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/UCalcDiagnostics.h"
#include "core/data/files/UArffFile.h"

namespace varnel {
namespace {

struct TModel {
  const char* Set;
  const char* File;
  const char* Y;
  std::vector<std::string> X;
};

const TModel Models[] = {
    {"cpu", "cpu.arff", "class", {"MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"}},
    {"autocorr", "autocorr.arff", "y", {"x1", "x2"}},
    {"hetero", "hetero.arff", "y", {"x", "z"}},
};

// name -> index -> coefficient -> value
using TReference = std::map<std::string, std::map<int, std::map<std::string, double>>>;

TReference ReadReference(const std::string& set) {
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/regression/diagnostics_reference.csv");
  TReference r;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream s(line);
    std::string part;
    while (std::getline(s, part, ',')) f.push_back(part);
    if (f.size() == 5 && f[0] == set) r[f[1]][std::stoi(f[2])][f[3]] = std::stod(f[4]);
  }
  return r;
}

// Relative agreement to 1e-8 (absolute below 1e-6, where a relative
// difference says nothing of numbers that should be 0).
void ExpectClose(Extended value, double reference, const std::string& what) {
  const double scale = std::max(std::fabs(reference), 1e-6);
  EXPECT_LE(std::fabs(double(value) - reference), 1e-8 * scale) << what << ": " << double(value) << " vs " << reference;
}

class DiagnosticsReference : public ::testing::TestWithParam<TModel> {
 protected:
  void SetUp() override {
    InitDataModule();
    ReadArff(std::string(VARNEL_TEST_DATA) + "/regression/" + GetParam().File, Dataset);
    Data = BuildRegressionMatrices(Dataset, GetParam().Y, GetParam().X, true);
    Fit = ComputeOLS(Data.Y, Data.X);
    Ref = ReadReference(GetParam().Set);
    ASSERT_FALSE(Ref.empty());
  }
  double At(const std::string& name, int index = 0, const std::string& coef = "") {
    return Ref.at(name).at(index).at(coef);
  }

  TListeVariable Dataset;
  TRegressionData Data;
  TOLSResult Fit;
  TReference Ref;
};

TEST_P(DiagnosticsReference, AutocorrelationAndHeteroscedasticityStatistics) {
  const std::vector<Extended> e = RegressionResiduals(Data.Y, Data.X, Fit.Coefficients);
  const TResidualAutocorrelation a = ResidualAutocorrelation(e, Data.X.Cols());
  ExpectClose(a.DurbinWatson, At("durbin_watson"), "durbin_watson");
  ExpectClose(a.BoxPierce, At("box_pierce"), "box_pierce");
  ExpectClose(a.LjungBox, At("ljung_box"), "ljung_box");
  ExpectClose(a.R1, At("rho_first_order"), "rho_first_order");
  ExpectClose(BreuschPagan(e, Data.X).Statistic, At("breusch_pagan"), "breusch_pagan");
  if (Ref.count("goldfeld_quandt"))
    ExpectClose(GoldfeldQuandt(Data.Y, Data.X, 1, Data.Y.Rows() / 3).F, At("goldfeld_quandt"), "goldfeld_quandt");
  ExpectClose(CochraneOrcutt(Data.Y, Data.X, 0.0L).Rho, At("cochrane_orcutt_rho"), "cochrane_orcutt_rho");
}

TEST_P(DiagnosticsReference, NormalityAndTheHenryLine) {
  const TNormalityTests t = NormalityTests(Data.Y, Data.X, Fit);
  ExpectClose(t.Skewness, At("skewness"), "skewness");
  ExpectClose(t.Kurtosis, At("kurtosis"), "kurtosis");
  ExpectClose(t.JarqueBera, At("jarque_bera"), "jarque_bera");
  const THenryPoints h = HenryPoints(Data.Y, Data.X, Fit);
  ASSERT_EQ(int(h.Observed.size()), Data.Y.Rows());
  for (int i = 1; i <= Data.Y.Rows(); ++i) {
    ExpectClose(h.Observed[std::size_t(i - 1)], At("henry_x", i), "henry_x " + std::to_string(i));
    ExpectClose(h.Theoretical[std::size_t(i - 1)], At("henry_y", i), "henry_y " + std::to_string(i));
  }
}

TEST_P(DiagnosticsReference, InfluenceMeasuresAndDfBetas) {
  const TInfluenceMeasures m = InfluenceMeasures(Data.Y, Data.X, Fit);
  const TDfBetas d = DfBetas(Data.X, Fit, m);
  const int p = Data.X.Cols();
  for (int i = 1; i <= m.N; ++i) {
    const std::size_t k = std::size_t(i - 1);
    const std::string at = " " + std::to_string(i);
    ExpectClose(m.Hat[k], At("hat", i), "hat" + at);
    ExpectClose(m.RStudent[k], At("rstudent", i), "rstudent" + at);
    ExpectClose(m.Dffits[k], At("dffits", i), "dffits" + at);
    ExpectClose(m.Cook[k], At("cooks_d", i), "cooks_d" + at);
    ExpectClose(m.CovRatio[k], At("covratio", i), "covratio" + at);
    for (int j = 1; j <= p; ++j) {
      const std::string name = j < p ? GetParam().X[std::size_t(j - 1)] : "CONSTANTE";
      ExpectClose(d.At(d.DfBetas, i, j), At("dfbetas", i, name), "dfbetas" + at + " " + name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, DiagnosticsReference, ::testing::ValuesIn(Models),
                         [](const auto& info) { return std::string(info.param.Set); });

}  // namespace
}  // namespace varnel
