// ols: a least-squares estimation by the regression program's engine.
//   varnel-bench ols FILE --y NAME --x A,B,... [--no-constant] [--report]
//     [--digits D] [--diagnostics [--gq-variable NAME] [--gq-size M] [--groups N1,N2,...]]
// prints n, p, one line per coefficient (name, estimate, standard error,
// t), sigma2, r2 and the estimation's time, every number with 17 significant
// digits (the coefficient lines with D, up to 21, to compare them with a
// reference finer than a double); --report adds the five sections of the regression report;
// --diagnostics adds every statistic of the diagnostics windows, one
// "name value" line each (see DiagnosticsLines). What the program refuses
// to estimate (a singular or nearly singular X'X, no example left, a constant
// Y, as many examples as coefficients, a perfect fit) prints its message on standard error and exits with 1, as
// does running out of memory.
// sur: seemingly unrelated regressions over B consecutive blocks.
//   varnel-bench sur FILE --y NAME --x A,B,... --blocks B [--no-constant]
// prints "coef BLOCK NAME B SE T" per coefficient of every block (BLOCK from
// 1, NAME as the report names it, T = B / SE) and "sigma I J V" per element
// of the residual covariance, every number with 17 significant digits.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "apps/regression/CalculsSUR.h"
#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "apps/regression/TstAuto.h"
#include "apps/regression/UCalcDiagnostics.h"
#include "apps/regression/loirep.h"
#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"

namespace varnel::bench {

namespace {

std::string Number(Extended v, int digits = 17) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits);
  return std::string(text, r.ptr);
}

std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string::npos ? list.size() : comma;
    if (end > start) names.push_back(list.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

// The model of --y NAME, --x A,B,... and --no-constant.
TRegressionDescription Model(const TOptions& options) {
  TRegressionDescription desc;
  desc.Endogenous = options.Text("--y");
  desc.Exogenous = SplitNames(options.Text("--x"));
  desc.HasConstant = !options.Has("--no-constant");
  if (desc.Endogenous.empty() || desc.Exogenous.empty())
    throw std::runtime_error("--y NAME and --x A,B,... are required");
  return desc;
}

std::string Semicolons(std::string list) {
  for (char& c : list)
    if (c == ',') c = ';';
  return list;
}

struct TDiagnosticsOptions {
  bool Wanted = false;
  std::string GqVariable;  // the first exogenous variable when empty
  int GqSize = 0;          // n / 3 when 0
  std::string Groups;      // two halves when empty
};

// Runs a computation; a refusal becomes a "# name: message" line. Running out
// of memory is no refusal: it ends the command with its error.
template <class F>
void Try(std::string& out, const char* name, F&& f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    out += std::string("# ") + name + ": " + e.what() + "\n";
  }
}

// The diagnostics of the fit: normality (mean, sigma, skewness, kurtosis,
// jarque_bera with their p-values), the Henry line ("henry I x y"),
// autocorrelation (durbin_watson, box_pierce, ljung_box and their
// significances, lags, rho_first_order and the other estimates of rho,
// cochrane_orcutt_rho from 0, hildreth_lu_rho over 0 .. 1 by 0.1, durbin_rho),
// heteroscedasticity on every exogenous variable (breusch_pagan,
// park_glesjer, goldfeld_quandt, bartlett), the influence cut-offs and per
// observation I (from 1) hat, rstudent, dffits, cooks_d, covratio, wilks,
// mahalanobis, "dfbeta I NAME" and "dfbetas I NAME".
std::string DiagnosticsLines(const TRegressionDescription& desc, const TListeVariable& dataset,
                             const TRegressionData& data, const TOLSResult& ols,
                             const TDiagnosticsOptions& options) {
  const PManipMatMM& y = data.Y;
  const PManipMatMM& x = data.X;
  const int n = y.Rows();
  const int p = x.Cols();
  std::string out;
  auto line = [&out](const std::string& name, Extended v) { out += name + " " + Number(v) + "\n"; };

  Try(out, "normality", [&] {
    const TNormalityTests t = NormalityTests(y, x, ols);
    line("mean", t.Mean);
    line("sigma", t.Sigma);
    line("skewness", t.Skewness);
    line("skewness_p", 2.0L * (1.0L - QuickNormalDistribution(std::fabs(t.Skewness / t.SkewnessError))));
    line("kurtosis", t.Kurtosis);
    line("kurtosis_p", 2.0L * (1.0L - QuickNormalDistribution(std::fabs(t.Kurtosis / t.KurtosisError))));
    line("jarque_bera", t.JarqueBera);
    line("jarque_bera_p", Chi2UpperProbability(2, t.JarqueBera));
  });
  Try(out, "henry", [&] {
    const THenryPoints h = HenryPoints(y, x, ols);
    for (std::size_t i = 0; i < h.Observed.size(); ++i)
      out += "henry " + std::to_string(i + 1) + " " + Number(h.Observed[i]) + " " + Number(h.Theoretical[i]) + "\n";
  });
  Try(out, "autocorrelation", [&] {
    // The autocorrelation window's refusal: below 4 examples there is no lag
    // to test (the significances would be NaN).
    if (n < 4) throw EVarnelError(MsgAutocorrelationTooFew);
    const std::vector<Extended> e = RegressionResiduals(y, x, ols.Coefficients);
    RequireResiduals(e, y);
    const TResidualAutocorrelation a = ResidualAutocorrelation(e, p);
    line("durbin_watson", a.DurbinWatson);
    out += "lags " + std::to_string(a.Lags) + "\n";
    line("box_pierce", a.BoxPierce);
    line("box_pierce_signif", Chi2UpperProbability(a.Lags, a.BoxPierce));
    line("ljung_box", a.LjungBox);
    line("ljung_box_signif", Chi2UpperProbability(a.Lags, a.LjungBox));
    line("rho_first_order", a.R1);
    line("rho_first_order_corrected", a.R1Corrected);
    line("rho_durbin_watson", a.RhoDurbinWatson);
    line("rho_theil_nagar", a.RhoTheilNagar);
  });
  Try(out, "cochrane_orcutt", [&] { line("cochrane_orcutt_rho", CochraneOrcutt(y, x, 0.0L).Rho); });
  Try(out, "hildreth_lu", [&] { line("hildreth_lu_rho", HildrethLu(y, x, 0.0L, 1.0L, 0.1L).Rho); });
  Try(out, "durbin", [&] { line("durbin_rho", DurbinRho(y, x, desc.HasConstant)); });

  Try(out, "heteroscedasticity", [&] {
    const PManipMatMM z = BuildExogenousMatrix(desc, dataset, data.Examples).X;
    const std::vector<Extended> e = RegressionResiduals(y, x, ols.Coefficients);
    Try(out, "breusch_pagan", [&] {
      const TVarianceTest t = BreuschPagan(e, z);
      line("breusch_pagan", t.Statistic);
      line("breusch_pagan_p", t.Probability);
    });
    Try(out, "park_glesjer", [&] {
      const TVarianceTest t = ParkGlesjer(e, z);
      line("park_glesjer", t.Statistic);
      line("park_glesjer_p", t.Probability);
    });
  });
  Try(out, "goldfeld_quandt", [&] {
    const std::string name = options.GqVariable.empty() ? desc.Exogenous.front() : options.GqVariable;
    int col = 0;
    for (int j = 1; j <= desc.ExogenousCount(); ++j)
      if (desc.Exogenous[std::size_t(j - 1)] == name) col = j;
    if (col == 0) throw EVarnelError(MsgNotExogenous);
    const TGoldfeldQuandt g = GoldfeldQuandt(y, x, col, options.GqSize > 0 ? options.GqSize : n / 3);
    line("goldfeld_quandt", g.F);
    line("goldfeld_quandt_scr1", g.SCR1);
    line("goldfeld_quandt_scr2", g.SCR2);
    line("goldfeld_quandt_p", g.Probability);
  });
  Try(out, "bartlett", [&] {
    const std::vector<int> sizes = options.Groups.empty() ? std::vector<int>{n / 2, n - n / 2}
                                                          : ParseGroupSizes(Semicolons(options.Groups));
    const TBartlett b = Bartlett(y, x, sizes);
    line("bartlett", b.M);
    line("bartlett_p", b.Probability);
    line("bartlett_alternative", b.MAlternative);
    line("bartlett_alternative_p", b.ProbabilityAlternative);
  });

  Try(out, "influence", [&] {
    const auto start = std::chrono::steady_clock::now();
    const TInfluenceMeasures m = InfluenceMeasures(y, x, ols);
    const TDfBetas d = DfBetas(x, ols, m);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const TInfluenceCutoffs c = InfluenceCutoffs(n, p);
    line("cutoff_hat", c.Hat);
    line("cutoff_dffits", c.Dffits);
    line("cutoff_rstudent", c.RStudent);
    line("cutoff_covratio_low", c.CovRatioLow);
    line("cutoff_covratio_high", c.CovRatioHigh);
    line("cutoff_wilks", c.Wilks);
    if (c.MahalanobisDefined) line("cutoff_mahalanobis", c.Mahalanobis);
    line("cutoff_cook", c.Cook);
    std::vector<std::string> names;
    for (int j = 1; j <= p; ++j)
      names.push_back(j <= desc.ExogenousCount() ? desc.Exogenous[std::size_t(j - 1)] : ReportConstantLabel);
    for (int i = 1; i <= n; ++i) {
      const std::size_t k = std::size_t(i - 1);
      const std::string at = " " + std::to_string(i);
      line("hat" + at, m.Hat[k]);
      line("rstudent" + at, m.RStudent[k]);
      line("dffits" + at, m.Dffits[k]);
      line("cooks_d" + at, m.Cook[k]);
      line("covratio" + at, m.CovRatio[k]);
      line("wilks" + at, m.Wilks[k]);
      line("mahalanobis" + at, m.Mahalanobis[k]);
      for (int j = 1; j <= p; ++j) line("dfbeta" + at + " " + names[std::size_t(j - 1)], d.At(d.DfBeta, i, j));
      for (int j = 1; j <= p; ++j) line("dfbetas" + at + " " + names[std::size_t(j - 1)], d.At(d.DfBetas, i, j));
    }
    line("influence_ms", ms);
  });
  return out;
}

}  // namespace

int OlsCommand(const TOptions& options) {
  const TRegressionDescription desc = Model(options);
  const bool report = options.Has("--report");
  TDiagnosticsOptions diagnostics;
  diagnostics.Wanted = options.Has("--diagnostics");
  diagnostics.GqVariable = options.Text("--gq-variable");
  diagnostics.GqSize = static_cast<int>(options.Whole("--gq-size", 0));
  diagnostics.Groups = options.Text("--groups");  // the sizes as the prompt takes them, "," for ";"
  const int digits = static_cast<int>(options.Whole("--digits", 17));

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(options.Files[0]);
  const TRegressionData data =
      BuildRegressionMatrices(*dataset, desc.Endogenous, desc.Exogenous, desc.HasConstant);
  const auto start = std::chrono::steady_clock::now();
  const TOLSResult ols = EstimateOLS(data.Y, data.X);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  const int n = data.Y.Rows();
  const int p = data.X.Cols();
  std::string out = "n " + std::to_string(n) + "\np " + std::to_string(p) + "\n";
  for (int i = 1; i <= p; ++i) {
    const std::string name =
        i <= desc.ExogenousCount() ? desc.Exogenous[std::size_t(i - 1)] : ReportConstantLabel;
    const Extended b = ols.Coefficients.Get(i, 1);
    const Extended se = std::sqrt(ols.CoefficientCovariance.Get(i, i));
    out += "coef " + name + " " + Number(b, digits) + " " + Number(se, digits) + " " + Number(b / se, digits) + "\n";
  }
  out += "sigma2 " + Number(ols.ResidualVariance) + "\n";
  out += "r2 " + Number(ols.R2) + "\n";
  out += "ols_ms " + Number(ms) + "\n";
  if (report) out += RegressionReport(desc, data.Y, data.X, ols, data.Omitted);
  if (diagnostics.Wanted) out += DiagnosticsLines(desc, *dataset, data, ols, diagnostics);
  Print(out);
  return 0;
}

int SurCommand(const TOptions& options) {
  const TRegressionDescription desc = Model(options);
  // The engine refuses a count below 1 in its own words; one beyond every
  // whole number it could hold is as far out of range.
  const int blocks = static_cast<int>(std::clamp<int64_t>(options.Whole("--blocks", 0), 0, INT32_MAX));

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(options.Files[0]);
  const TResultCalculSURList r =
      ComputeSUR(blocks, *dataset, desc.HasConstant, desc.Exogenous, desc.Endogenous);
  std::string out;
  for (std::size_t j = 0; j < r.Blocks.size(); ++j) {
    const PManipMatMM& results = r.Blocks[j].Results;
    for (int i = 1; i <= r.Q; ++i) {
      const std::string name =
          i <= desc.ExogenousCount() ? desc.Exogenous[std::size_t(i - 1)] : ReportConstantLabel;
      const Extended b = results.Get(i, 1);
      const Extended se = results.Get(i, 2);
      out += "coef " + std::to_string(j + 1) + " " + name + " " + Number(b) + " " + Number(se) + " " +
             Number(b / se) + "\n";
    }
  }
  for (int u = 1; u <= r.Sigma.Rows(); ++u)
    for (int v = 1; v <= r.Sigma.Cols(); ++v)
      out += "sigma " + std::to_string(u) + " " + std::to_string(v) + " " + Number(r.Sigma.Get(u, v)) + "\n";
  Print(out);
  return 0;
}

}  // namespace varnel::bench
