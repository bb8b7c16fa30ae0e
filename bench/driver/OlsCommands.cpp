// ols: a least-squares estimation by the regression program's engine.
//   varnel-bench ols FILE --y NAME --x A,B,... [--no-constant] [--report]
// prints n, p, one line per coefficient (name, estimate, standard error,
// t), sigma2, r2 and the estimation's time, every number with 17 significant
// digits; --report adds the five sections of the regression report.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "DataFormats.h"
#include "MCO.h"
#include "ManipDATA.h"

namespace varnel::bench {

namespace {

std::string Number(Extended v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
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

}  // namespace

int OlsCommand(const Args& args) {
  TRegressionDescription desc;
  bool report = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--y" && i + 1 < args.size())
      desc.Endogenous = args[++i];
    else if (args[i] == "--x" && i + 1 < args.size())
      desc.Exogenous = SplitNames(args[++i]);
    else if (args[i] == "--no-constant")
      desc.HasConstant = false;
    else if (args[i] == "--report")
      report = true;
    else
      throw std::runtime_error("unknown argument \"" + args[i] + "\"");
  }
  if (desc.Endogenous.empty() || desc.Exogenous.empty())
    throw std::runtime_error("--y NAME and --x A,B,... are required");

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(args[0]);
  const TRegressionData data =
      BuildRegressionMatrices(*dataset, desc.Endogenous, desc.Exogenous, desc.HasConstant);
  const auto start = std::chrono::steady_clock::now();
  const TOLSResult ols = ComputeOLS(data.Y, data.X);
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
    out += "coef " + name + " " + Number(b) + " " + Number(se) + " " + Number(b / se) + "\n";
  }
  const Extended sct = SumOfSquares(data.Y, 1);
  const Extended r2 = (sct - Extended(n - p) * ols.ResidualVariance) / sct;
  out += "sigma2 " + Number(ols.ResidualVariance) + "\n";
  out += "r2 " + Number(r2) + "\n";
  out += "ols_ms " + Number(ms) + "\n";
  if (report) out += RegressionReport(desc, data.Y, data.X, ols, data.Omitted);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace varnel::bench
