/*
 * Generates synthetic two-class datasets made of strata or clusters and compares cross-validation
 * schemes on them, one report line per repetition. Each generator refills the shared Data with the
 * class in column 0, the stratum or cluster in column 1 and the coordinates from column 2, and the
 * experiments rely on that layout. An experiment runs between Begin, which checks the fields and
 * takes the Running flag, and End, which releases it. RunExecution differs in using the loaded
 * dataset instead of Data.
 */
#include "core/workbench/research/UFrmTestStratCV.h"

#include <array>
#include <cmath>
#include <numbers>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UFrmMainCommands.h"
#include "platform/Random.h"

namespace varnel {

namespace {

// Keeps the first error only, so a caller can pass several fields through the same error string
// and report the earliest bad one.
bool ReadReal(const std::string& text, double& value, std::string& error) {
  if (TryReadNumber(text, value)) return true;
  if (error.empty()) error = "'" + text + "' is not a valid floating point value";
  return false;
}

// Drops the outcome of the reading: the experiments use it only after Begin has checked the
// fields.
double Real(const std::string& text) {
  double value = 0;
  TryReadNumber(text, value);
  return value;
}

std::vector<std::string> Numbered(const std::string& prefix, int32_t count) {
  std::vector<std::string> labels;
  for (int32_t i = 1; i <= count; ++i) labels.push_back(prefix + std::to_string(i));
  return labels;
}

const std::vector<std::string>& ClassLabels() {
  static const std::vector<std::string> labels = {"non", "oui"};
  return labels;
}

std::string Tabbed(std::initializer_list<std::string> cells) {
  std::string line;
  for (const auto& cell : cells) line += (line.empty() ? "" : "\t") + cell;
  return line;
}

}  // namespace

// Checks the fields of every page, not just the active one, so a bad number on a hidden page also
// stops a run. Number texts are tested before counts.
std::string TFrmTestStratCV::FieldError() const {
  std::string error;
  double value = 0;
  for (const std::string* field : {&EdSigma, &EdShift, &EdShift2, &EdSd2, &EdSdGrappes, &EdSd4})
    ReadReal(*field, value, error);
  if (!error.empty()) return error;
  if (SpinRepetition < 1 || NbStrata < 1 || ExamplesPerStrata < 1 || Examples2 < 1 || Dimension < 1 ||
      Clusters < 1 || ClusterSize < 1 || Examples4 < 1 || SpinFolds < 2)
    return "Counts must be positive, and the folds at least 2";
  return "";
}

// ---- generators ------------------------------------------------------------------------------------

void TFrmTestStratCV::DefineSynthetic(int32_t coordinatesFrom) {
  // Leaves the stratum or cluster in column 1 out of the predictors, so the method can't learn
  // from it; it serves only to build folds.
  std::vector<TDataVar*> coordinates;
  for (int32_t j = coordinatesFrom; j < Data.Dataset.Count(); ++j) coordinates.push_back(Data.Column(j));
  Data.Define(Data.Column(0), coordinates);
  Data.Stratification1 = Data.Column(0);
  Data.Stratification2 = Data.Column(1);
  Data.LearnAll();
}

template <class Point>
void TFrmTestStratCV::GenerateStrataPoints(int32_t strata, int32_t examples, Point&& point) {
  // Must equal the number of rows the loops write: two classes per stratum, so 4 strata of 5
  // examples need 40 rows.
  Data.Reset(2 * strata * examples);
  TDataVar& cls = Data.AddColumn("class", ClassLabels(), 0);
  TDataVar& stratum = Data.AddColumn("strata", Numbered("Strata_", strata), 1);
  TDataVar& x = Data.AddColumn("x");
  TDataVar& y = Data.AddColumn("y");
  int32_t row = 0;
  // Point is called once per row with the stratum, from 1, and the class, 0 or 1, in that order.
  // It draws new noise at each call.
  for (int32_t s = 1; s <= strata; ++s)
    for (int32_t c = 0; c <= 1; ++c)
      for (int32_t e = 0; e < examples; ++e) {
        ++row;
        const std::array<double, 2> xy = point(s, c);
        cls.SetValue(row, float(c));
        stratum.SetValue(row, float(s));
        x.SetValue(row, float(xy[0]));
        y.SetValue(row, float(xy[1]));
      }
  DefineSynthetic(2);
}

// In the lambda c is the stratum and i the class. Class i is centred on (i, i) and each stratum
// moves that centre along a circle of radius shift. With 4 strata and shift 2, stratum 1 has angle
// pi / 2 and its class 1 is centred on (3, 1).
void TFrmTestStratCV::GeneratePremierTest(int32_t strata, int32_t examples, double sigma, double shift) {
  GenerateStrataPoints(strata, examples, [&](int32_t c, int32_t i) -> std::array<double, 2> {
    const double angle = 2 * std::numbers::pi * c / strata;
    return {i + shift * std::sin(angle) + sigma * NormalDraw(), i + shift * std::cos(angle) + sigma * NormalDraw()};
  });
}

// Here i is the stratum and j the class, so 2 * i - 3 is -1 or +1 and pushes the two strata apart
// along the diagonal, while the class moves y alone. With shift 2, class 1 is centred on (-2, -1)
// in stratum 1 and (2, 3) in stratum 2.
void TFrmTestStratCV::GenerateSecond(double shift, double sd, int32_t examples) {
  GenerateStrataPoints(2, examples, [&](int32_t i, int32_t j) -> std::array<double, 2> {
    return {sd * NormalDraw() + (2 * i - 3) * shift, j + sd * NormalDraw() + (2 * i - 3) * shift};
  });
}

// Each cluster draws its own random direction u of length 1. Class 0 is spread around the origin
// and class 1 around u, so what separates the classes changes from one cluster to the next.
void TFrmTestStratCV::GenerateGrappes(int32_t p, int32_t clusters, int32_t size, double sd) {
  Data.Reset(2 * clusters * size);
  TDataVar& cls = Data.AddColumn("class", ClassLabels(), 0);
  TDataVar& cluster = Data.AddColumn("grappe", Numbered("Grappa_", clusters), 1);
  std::vector<TDataVar*> coordinates;
  for (int32_t d = 1; d <= p; ++d) coordinates.push_back(&Data.AddColumn("x" + std::to_string(d)));
  std::vector<double> u(static_cast<size_t>(p));
  int32_t row = 0;
  for (int32_t g = 1; g <= clusters; ++g) {
    double norm = 0;
    for (double& v : u) {
      v = NormalDraw();
      norm += v * v;
    }
    norm = std::sqrt(norm);
    // Dividing normal draws by their norm gives a direction with no preferred axis. A zero norm
    // leaves u at the origin instead of dividing by zero.
    for (double& v : u) v = norm > 0 ? v / norm : 0;
    // Rows of a cluster are consecutive and alternate between the classes: with size 5, cluster 1
    // fills rows 1 to 10. Splitting the data by row number between whole clusters depends on this.
    for (int32_t t = 0; t < size; ++t)
      for (int32_t c = 0; c <= 1; ++c) {
        ++row;
        cls.SetValue(row, float(c));
        cluster.SetValue(row, float(g));
        for (int32_t d = 0; d < p; ++d)
          coordinates[size_t(d)]->SetValue(row, float(sd * NormalDraw() + (c == 1 ? u[size_t(d)] : 0.0)));
      }
  }
  DefineSynthetic(2);
}

// Class 0 is centred on the origin in all four strata, while class 1 sits in a different quadrant
// for each. Strata count from 1 and the table from 0, hence i - 1.
void TFrmTestStratCV::GenerateStrates(double sd, int32_t examples) {
  static constexpr double Centres[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  GenerateStrataPoints(4, examples, [&](int32_t i, int32_t j) -> std::array<double, 2> {
    return {(j == 1 ? Centres[i - 1][0] : 0.0) + sd * NormalDraw(), (j == 1 ? Centres[i - 1][1] : 0.0) + sd * NormalDraw()};
  });
}

// A page without a generator leaves Data as it was, which callers must allow for.
void TFrmTestStratCV::GenerateActivePage() {
  switch (ActivePage) {
    case PremierTest: GeneratePremierTest(NbStrata, ExamplesPerStrata, Real(EdSigma), Real(EdShift)); break;
    case Second: GenerateSecond(Real(EdShift2), Real(EdSd2), Examples2); break;
    case Grappes: GenerateGrappes(Dimension, Clusters, ClusterSize, Real(EdSdGrappes)); break;
    case Strates: GenerateStrates(Real(EdSd4), Examples4); break;
    default: break;
  }
}

// ---- experiments -----------------------------------------------------------------------------------

bool TFrmTestStratCV::Begin() {
  // A caller that gets false must return without calling End, which would clear the flag of the
  // run in progress.
  if (Running) return false;
  if (const std::string error = FieldError(); !error.empty()) {
    platform::ShowError(error);
    return false;
  }
  // Set before messages are processed below, so that a click handled there can't start a second
  // experiment.
  Running = true;
  Status = SBeginning;
  if (Changed) Changed();
  platform::Port().ProcessMessages();
  return true;
}

void TFrmTestStratCV::End() {
  Running = false;
  Status = SFinished;
  if (Changed) Changed();
}

// Processing messages after each result keeps the window alive during long runs; the Running flag
// guards against the clicks this lets in.
void TFrmTestStratCV::Line(const std::string& text) {
  platform::Port().AppendReport(text);
  Status = SGoing;
  if (Changed) Changed();
  platform::Port().ProcessMessages();
}

void TFrmTestStratCV::RunCrossValidations(bool stratified) {
  if (!Begin()) return;
  RunShowingFailure([&] {
    platform::Port().AppendReport(stratified ? "Cross-validation stratifi\xC3\xA9" "e" : "Cross-validation standard");
    for (int32_t r = 1; r <= SpinRepetition; ++r) {
      // The first two pages draw new data for each repetition. The others keep the data already
      // there, so their repetitions differ by the folds alone, and generate only when there is
      // none.
      if (ActivePage == PremierTest || ActivePage == Second || Data.Count() == 0) GenerateActivePage();
      // Still empty when the active page has no generator.
      if (Data.Count() == 0) break;
      TDataVar* cls = Data.Column(0);
      // Defines the class and coordinates again before each validation, with coordinates from
      // column 2 so that the stratum stays out of the predictors.
      Data.Define(cls, [&] {
        std::vector<TDataVar*> coordinates;
        for (int32_t j = 2; j < Data.Dataset.Count(); ++j) coordinates.push_back(Data.Column(j));
        return coordinates;
      }());
      // The stratified run also passes column 1, so that folds are balanced on class and stratum
      // together. Both use 10 folds, whatever SpinFolds says.
      const TCVError e = stratified ? RunCrossValidation(1, 10, 1, Data.Grid, Data.Learning, cls, Data.Column(1))
                                    : RunCrossValidation(0, 10, 0, Data.Grid, Data.Learning, cls, nullptr);
      Line(BenchNumber(e.Mean));
    }
  });
  End();
}

// Goes through 3 shifts, 3 deviations and 2 sizes, so 18 settings, each repeated SpinRepetition
// times. Both schemes are run on the same generated data, so the two means on a line can be
// compared directly.
void TFrmTestStratCV::RunNotreExpe() {
  if (!Begin()) return;
  RunShowingFailure([&] {
    platform::Port().AppendReport("Expr\xC3\xA9rimentation : CV standard et doublement stratifi\xC3\xA9");
    for (double shift : {0.5, 2.0, 2.5})
      for (double sd : {1.0, 2.0, 2.5})
        for (int32_t examples : {3, 5})
          for (int32_t r = 1; r <= SpinRepetition; ++r) {
            GenerateSecond(shift, sd, examples);
            TDataVar* cls = Data.Column(0);
            const TCVError plain = RunCrossValidation(0, 10, 0, Data.Grid, Data.Learning, cls, nullptr);
            const TCVError doubly = RunCrossValidation(1, 10, 1, Data.Grid, Data.Learning, cls, Data.Column(1));
            Line(Tabbed({BenchNumber(shift), BenchNumber(sd), std::to_string(examples), BenchNumber(plain.Mean),
                         BenchNumber(doubly.Mean)}));
          }
  });
  End();
}

// Compares both cross-validation estimates with the error on a large test set, over 4 * 3 * 4 = 48
// settings. Failures are caught inside the innermost loop, so one failed run costs its own line
// and the rest go on.
void TFrmTestStratCV::RunNotreExpeGrappes() {
  if (!Begin()) return;
  platform::Port().AppendReport("Exp\xC3\xA9rimentation : CV standard - Grappes - Erreur en test");
  constexpr int32_t G = 1000;
  const int32_t dimensions[] = {2, 3, 5, 10};
  const double sds[] = {0.1, 0.3, 0.5};
  const int32_t sizes[] = {5, 10, 20, 50};
  int32_t run = 0;
  for (int32_t i = 1; i <= 4; ++i)
    for (int32_t j = 1; j <= 3; ++j)
      for (int32_t k = 1; k <= 4; ++k)
        for (int32_t r = 1; r <= SpinRepetition; ++r) {
          ++run;
          const int32_t p = dimensions[i - 1], t = sizes[k - 1];
          const double sd = sds[j - 1];
          try {
            // Seeds from the loop counters, so a run gives the same data again whatever ran before
            // it. The first three counters have one digit each, so no two runs share the same
            // text.
            platform::RandomSeed(GenerateHashValue(std::to_string(i) + std::to_string(j) + std::to_string(k) +
                                                   std::to_string(r)));
            // Gives 2 * 1000 * t rows. With t = 5 that is 10000, of which the split leaves 100 to
            // learn on and 9900 to test.
            GenerateGrappes(p, G, t, sd);
            // The first ten clusters learn, the others test.
            Data.SplitAt(20 * t);
            TDataVar* cls = Data.Column(0);
            const TCVError plain = RunCrossValidation(0, 10, 0, Data.Grid, Data.Learning, cls, nullptr);
            // Folds are built on the cluster column here, where the plain run above uses the
            // class.
            const TCVError clustered = RunCrossValidation(2, 10, 1, Data.Grid, Data.Learning, Data.Column(1), nullptr);
            // A model learned on all the learning clusters gives the reference error, measured on
            // clusters it has never seen.
            std::unique_ptr<TComiteLearning> analysis = BuildAnalysisObject(Data.Grid, false);
            // Caught just below, so it ends as an error line for this run.
            if (!analysis) throw EResamplingStopped(SBuildLearningError);
            analysis->Learn(Data.Learning, &Data.Grid);
            double error = 1;
            std::unique_ptr<TTableauCroise> confusion;
            analysis->Test(Data.Test, *cls, nullptr, error, Data.Count(), confusion, Data.Grid.GetPredictiveAttributes());
            Line(Tabbed({std::to_string(p), BenchNumber(sd), std::to_string(t), BenchNumber(plain.Mean),
                         BenchNumber(clustered.Mean), BenchNumber(error)}));
          } catch (const std::exception& e) {
            // The run number counts across all the loops: with 20 repetitions, the first run of
            // the second size is number 21.
            Line("error in " + std::to_string(run) + ", " + e.what());
          }
        }
  End();
}

// Draws new data for each repetition and validates it both ways with the number of folds set in
// the window.
void TFrmTestStratCV::RunExperimentation() {
  if (!Begin()) return;
  RunShowingFailure([&] {
    platform::Port().AppendReport("Expr\xC3\xA9rimentation : CV standard et doublement stratifi\xC3\xA9 (" +
                                  std::to_string(SpinFolds) + "folds)");
    const double sd = Real(EdSd4);
    for (int32_t r = 1; r <= SpinRepetition; ++r) {
      GenerateStrates(sd, Examples4);
      TDataVar* cls = Data.Column(0);
      const TCVError plain = RunCrossValidation(0, SpinFolds, 0, Data.Grid, Data.Learning, cls, nullptr);
      const TCVError doubly = RunCrossValidation(1, SpinFolds, 1, Data.Grid, Data.Learning, cls, Data.Column(1));
      Line(Tabbed({BenchNumber(sd), std::to_string(Examples4), BenchNumber(plain.Mean), BenchNumber(doubly.Mean)}));
    }
  });
  End();
}

void TFrmTestStratCV::RunExecution() {
  // Tested before Begin, so that without a class attribute the status doesn't change.
  if (!Access || !Access->ClassAttribute()) return;
  if (!Begin()) return;
  RunShowingFailure([&] {
    TAnalysisGrid& grid = Access->AnalysisGrid();
    if (Access->LearningExamples().Size() == 0) Access->SelectAllExamples();
    // The dataset's second column serves as the cluster attribute, by position and not by name.
    TDataVar* second = grid.GetDataset().Count() > 1 ? grid.GetDataset().GetVariable(1) : nullptr;
    for (int32_t n = 1; n <= SpinRepetition; ++n) {
      platform::RandomSeed(GenerateHashValue(std::to_string(n)));
      const TCVError plain =
          RunCrossValidation(0, 10, 0, grid, Access->LearningExamples(), grid.GetClassAttribute(), nullptr);
      // The first validation has used up random numbers, so the same seed is set again and both
      // schemes start from the same sequence. It depends on n alone, which makes each trial
      // repeatable.
      platform::RandomSeed(GenerateHashValue(std::to_string(n)));
      const TCVError clustered = RunCrossValidation(2, 10, 1, grid, Access->LearningExamples(), second, nullptr);
      Line(Tabbed({std::to_string(n) + "-essai", BenchNumber(plain.Mean), BenchNumber(clustered.Mean)}));
    }
  });
  End();
}

// Each call opens a new window with its own synthetic data and Running flag.
void StratifiedCVBenchCommand(TLearningSetAccess* access) {
  platform::Port().ShowResult(std::make_shared<TFrmTestStratCV>(access));
}

}  // namespace varnel
