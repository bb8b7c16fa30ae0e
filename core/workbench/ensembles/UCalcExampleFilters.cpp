/*
 * Learns one final classifier on a chosen part of the examples, kept in Kept. Robust learning
 * repeats learn-and-predict passes and drops misclassified examples until a pass drops none; the
 * consensus filter drops what its cross-validated learners agree in missing; the k-means filter
 * draws a sample, either directly or from groups of similar examples. All three end in
 * TSingleLearning::Learn on Kept. Lists filled with Add must be closed with EndAdd before they are
 * used. The dialogs write the chosen class and its settings to the parameter store.
 */
#include "core/workbench/ensembles/UCalcExampleFilters.h"

#include <cmath>
#include <sstream>

#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// A private analysis object of the same settings, without windows.
TComiteLearningArgs SameSettings(const TComiteLearning& from) {
  // The result is meant for a plain TSingleLearning, so a robust pass does not start robust
  // learning again. ShowResults is the one setting not taken over, which keeps the passes from
  // opening windows.
  TComiteLearningArgs args;
  args.Name = from.Name;
  args.FeatureConstructionClass = from.FeatureConstructionClass;
  args.ShowResults = false;
  args.Store = from.Store;
  args.Costs = from.Costs;
  args.Priors = from.Priors;
  args.Reserved = from.Reserved;
  args.Attributes = from.Attributes;
  args.ClassAttribute = from.ClassAttribute;
  return args;
}

// Takes the list by value, so a caller can move its list in and get it back closed.
TListeIndividus Close(TListeIndividus list) {
  list.EndAdd();
  return list;
}

}  // namespace

std::string ClassDistributionLine(const TListeIndividus& examples, const TDataVar& classAttribute) {
  // Categories count from 1, so element 0 is left out of the line. Two classes with 12 and 30
  // examples give ">>> class distribution (12:30)".
  TVecteur counts(classAttribute.Categories->Count());
  counts.CountExamples(examples, classAttribute);
  std::string line = ">>> class distribution (";
  for (int32_t k = 1; k <= counts.K; ++k) {
    if (k > 1) line += ":";
    line += std::to_string(static_cast<int64_t>(std::lround(counts.GetValue(k))));
  }
  return line + ")";
}

// Examples 3, 7 and 12 give ">>> examples {3,7,12}"; an empty list gives empty braces.
std::string ExamplesLine(const TListeIndividus& examples) {
  std::string line = ">>> examples {";
  bool first = true;
  for (int32_t e : examples) {
    if (!first) line += ",";
    line += std::to_string(e);
    first = false;
  }
  return line + "}";
}

// ---- robust learning -----------------------------------------------------------------

void TRobustLearning::Learn(const TListeIndividus& examples, TAnalysisGrid* grid) {
  TListeIndividus current;
  current.CopyFrom(examples);
  // Predictions are read by example number, so the column must be as long as the whole class
  // column, not just as long as the current list.
  const int32_t rows = ClassAttribute->Count();
  Passes = 0;
  // A pass either removes at least one example or ends the loop, so it terminates. Sizes 100, 90,
  // 88, 88 take three passes, the last one only confirming that nothing more is removed. An empty
  // list skips the loop and leaves Passes at 0.
  while (current.Size() > 0) {
    TSingleLearning pass(SameSettings(*this));
    pass.Learn(current, grid);
    const std::unique_ptr<TDataVar> predicted = pass.Predict(current, *Attributes, nullptr, rows);
    TListeIndividus next;
    for (int32_t e : current)
      if (predicted->GetValue(e) == ClassAttribute->GetValue(e)) next.Add(e);
    next.EndAdd();
    ++Passes;
    if (next.Size() == current.Size()) break;
    // Without this stop the final learning would have no examples at all; current still holds the
    // previous pass's list because it has not been replaced yet.
    if (next.Size() == 0) {
      platform::Port().AppendReport("Robust learning: pass " + std::to_string(Passes) +
                                    " would remove every remaining example; learning goes on with the " +
                                    std::to_string(current.Size()) + " examples of the previous pass");
      break;
    }
    current = std::move(next);
  }
  Kept = std::move(current);
  // The qualified call runs the base class's learning; an unqualified one would enter this method
  // again.
  TSingleLearning::Learn(Kept, grid);
}

// ---- consensus filter ---------------------------------------------------------------------

TConsensusCrossValidation::TConsensusCrossValidation(platform::TMemIniFile* store, const TResamplingOptions& options,
                                                     TAnalysisGrid& grid)
    : TCrossValidation(store, options, grid) {}

// Each fold's learner predicts only the examples it did not learn on, and these predictions gather
// in one column indexed by example number. The caller takes that column from Predictions.
double TConsensusCrossValidation::Run(const TListeIndividus& examples, int32_t rowCount, TAnalysisGrid& grid,
                                      TObjectList&) {
  Predictions = NewPredictionColumn(*grid.GetClassAttribute(), rowCount);

  const std::vector<int32_t> ordered = OrderForFolds(examples);
  const std::vector<int32_t> cumulative = CumulativeFoldSizes(examples.Size(), Folds);
  for (int32_t fold = 1; fold <= Folds; ++fold) {
    TListeIndividus learning, test;
    SplitFold(fold, ordered, cumulative, learning, test);
    try {
      // The throw is caught by the handler below, so a learner that cannot be built costs this
      // fold's predictions and the other folds still run.
      if (!BuildLearner()) throw ELearningError(SBuildLearningError);
      Learner->Learn(learning, &grid);
      const std::unique_ptr<TDataVar> p = Learner->Predict(test, *Learner->Attributes, nullptr, rowCount);
      for (int32_t e : test) Predictions->SetValue(e, p->GetValue(e));
    } catch (...) {
      // The fold's test examples keep no prediction: no vote, not a miss.
      platform::ShowInformation("Erreur n°" + std::to_string(fold));
    }
    // Runs after a failed fold too, so the next fold builds its own learner.
    FreeLearner();
  }
  // No error rate is computed here; the result of the run is Predictions.
  return 0;
}

const std::vector<std::string>& TConsensusFilterLearning::FilterLearners() {
  // The list is static, so the returned reference stays valid for the life of the program.
  static const std::vector<std::string> names = {"TArbreDecisionC45", "TSingleLayerPerceptron", "T1NN"};
  return names;
}

void TConsensusFilterLearning::Learn(const TListeIndividus& examples, TAnalysisGrid* grid) {
  if (!grid) throw ELearningError("The consensus filter needs the learning set's grid");
  // All names are checked before the first cross-validation starts, so a missing learner is
  // reported at once and not after long computing.
  for (const std::string& name : FilterLearners())
    if (!LearningClasses().Contains(name))
      throw ELearningError("The consensus filter needs the learner " + name + ", which this version does not have");
  platform::TMemIniFile store("temporaire.ini");  // never written
  const int32_t rows = ClassAttribute->Count();
  std::vector<std::unique_ptr<TDataVar>> predictions;
  for (const std::string& name : FilterLearners()) {
    // Clearing keeps one learner's entries from reaching the next; each run sees just its own
    // method name.
    store.Clear();
    store.WriteString(SectionParameters, KeyMethodClassName, name);
    TResamplingOptions options;
    options.FoldCount = 10;
    options.Sampling = 0;
    TConsensusCrossValidation cv(&store, options, *grid);
    TObjectList none;
    cv.Run(examples, rows, *grid, none);
    // The column is moved out because cv, which owns it, ends with this turn of the loop.
    predictions.push_back(std::move(cv.Predictions));
  }
  TListeIndividus kept;
  for (int32_t e : examples) {
    const float actual = ClassAttribute->GetValue(e);
    bool right = false;
    // One correct learner is enough to keep an example. For actual class A, predictions A, B, B
    // keep it; B, B and a missing one remove it; three missing ones keep it.
    for (const auto& p : predictions) right = right || p->GetValue(e) == actual;
    // Removed only when every learner that voted missed it, and one did vote.
    bool voted = false;
    for (const auto& p : predictions) voted = voted || p->GetValue(e) != MissingValue;
    if (right || !voted) kept.Add(e);
  }
  Kept = Close(std::move(kept));
  platform::Port().AppendReport("Consensus filter: " + std::to_string(examples.Size() - Kept.Size()) +
                                " examples removed among " + std::to_string(examples.Size()));
  TSingleLearning::Learn(Kept, grid);
}

// ---- k-means ----------------------------------------------------------------------------

void TGroupeStructure::Init(int32_t capacity, int32_t example, const TObjectList& attributes) {
  // The centre starts on the example itself. Centre elements count from 1, attributes from 0,
  // hence c - 1.
  for (int32_t c = 1; c <= Center.K; ++c)
    Center.SetValue(c, attributes.GetAs<TDataVar>(c - 1)->GetValue(example));
  Sum.Clear();
  Members = TListeIndividus();
  // The capacity passed in is the full example count, since one group may receive every example;
  // the list is then set back to empty.
  Members.SetSize(std::max(0, capacity));
  Members.SetSize(0);
}

// Only the sum and the member list change here. The centre stays put until Update, so all examples
// of a pass are compared with the same centres.
void TGroupeStructure::AddExample(int32_t example, const TObjectList& attributes) {
  for (int32_t c = 1; c <= Sum.K; ++c)
    Sum.Data[static_cast<std::size_t>(c)] += attributes.GetAs<TDataVar>(c - 1)->GetValue(example);
  Members.Add(example);
}

// Returns the squared distance; leaving out the root does not change which group is nearest.
double TGroupeStructure::Distance(int32_t example, const TObjectList& attributes) const {
  double d = 0;
  for (int32_t c = 1; c <= Center.K; ++c) {
    const double x = attributes.GetAs<TDataVar>(c - 1)->GetValue(example) - Center.GetValue(c);
    d += x * x;
  }
  return d;
}

bool TGroupeStructure::Update(double epsilon) {
  // Closing comes first, because the mean below needs the final member count.
  Members.EndAdd();
  const int32_t n = Members.Size();
  bool converged = true;
  for (int32_t c = 1; c <= Sum.K; ++c) {
    const double mean = n > 0 ? Sum.GetValue(c) / n : Sum.GetValue(c);
    // The comparison must precede the assignment, while Center still holds the old value. A single
    // attribute that moved by more than epsilon is enough to ask for another pass.
    if (std::fabs(mean - Center.GetValue(c)) > epsilon) converged = false;
    Center.SetValue(c, static_cast<float>(mean));
  }
  // The next pass must sum from zero, or its means would include this pass's values.
  Sum.Clear();
  return converged;
}

// k is the number of groups and p the number of attributes, which gives each group's vectors their
// length. A negative k makes no groups.
TKMeanStructure::TKMeanStructure(int32_t k, int32_t p) {
  Groups.reserve(static_cast<std::size_t>(std::max(k, 0)));
  for (int32_t g = 0; g < k; ++g) Groups.emplace_back(p);
}

void TKMeanStructure::Init(const TListeIndividus& examples, const TObjectList& attributes) {
  if (examples.Size() == 0) return;
  // The starting examples are drawn independently, so two groups can start on the same one.
  for (TGroupeStructure& g : Groups)
    g.Init(examples.Size(), examples.Get(1 + platform::RandomBelow(examples.Size())), attributes);
}

void TKMeanStructure::Assign(int32_t example, const TObjectList& attributes) {
  TGroupeStructure* best = nullptr;
  double smallest = 1e38;
  for (TGroupeStructure& g : Groups) {
    const double d = g.Distance(example, attributes);
    // Being strict, the comparison gives a tie to the earlier group. An example whose distances
    // all reach 1e38 joins no group.
    if (d < smallest) {
      smallest = d;
      best = &g;
    }
  }
  if (best) best->AddExample(example, attributes);
}

void TKMeanStructure::AssignAll(const TListeIndividus& examples, const TObjectList& attributes) {
  for (int32_t e : examples) Assign(e, attributes);
}

// True only when no group's centre moved by more than epsilon.
bool TKMeanStructure::Update(double epsilon) {
  bool all = true;
  for (TGroupeStructure& g : Groups) all = g.Update(epsilon) && all;  // every group is updated
  return all;
}

TFastKMeanLearning::TFastKMeanLearning(int32_t k, const TObjectList& attributes, double epsilon, int32_t maxIter)
    : K(k), MaxIter(maxIter), Epsilon(epsilon), Attributes(attributes), Structure(k, attributes.Count()) {}

// Assignment and centre update alternate until the centres settle or MaxIter passes are done. The
// members come from the last assignment, made with the centres as they were before the last
// update. With MaxIter 0 nothing is assigned.
void TFastKMeanLearning::Run(const TListeIndividus& examples) {
  Structure.Init(examples, Attributes);
  for (int32_t i = 0; i < MaxIter; ++i) {
    Structure.AssignAll(examples, Attributes);
    if (Structure.Update(Epsilon)) break;
  }
}

TKMeanFilterLearning::TKMeanFilterLearning(const TComiteLearningArgs& args) : TSingleLearning(args) {
  NbGroups = Store->ReadInteger(SectionGlobal, "NbGroups", 2);
  MaxIter = Store->ReadInteger(SectionGlobal, "MaxIter", 10);
  Precision = Store->ReadInteger(SectionGlobal, "Precision", 5);
  SampleSize = Store->ReadInteger(SectionGlobal, "SampleSize", 300);
  SampleMethod = Store->ReadInteger(SectionGlobal, "SampleMethod", 0);
  // Precision counts decimal places: the default 5 gives an epsilon of 0.00001.
  Epsilon = std::pow(10.0, -Precision);
}

void TKMeanFilterLearning::Learn(const TListeIndividus& examples, TAnalysisGrid* grid) {
  const int32_t n = examples.Size();
  // Every group is sampled at this same rate, so larger groups give more examples. The test for n
  // avoids a division by zero.
  const double ratio = n > 0 ? static_cast<double>(SampleSize) / n : 0;
  TListeIndividus kept;
  // Method 0 samples the whole list without grouping; an empty list takes this path too, whatever
  // the method.
  if (SampleMethod == 0 || n == 0) {
    kept = std::move(*examples.SampleWithoutReplacement(std::max(0, SampleSize)));
  } else {
    TFastKMeanLearning kmeans(std::max(1, NbGroups), *Attributes, Epsilon, MaxIter);
    kmeans.Run(examples);
    auto& report = platform::Port();
    if (SampleMethod == 1) report.AppendReport("**** Echantillonnage ****");
    int32_t g = 0;
    for (TGroupeStructure& group : kmeans.Structure.Groups) {
      ++g;
      const TListeIndividus& members = group.Members;
      report.AppendReport(ClassDistributionLine(members, *ClassAttribute));
      const double share = members.Size() * ratio;
      // Method 1 cuts the fraction off, the other rounds to the nearest. With 300 wanted of 1000,
      // a group of 409 has a share of 122.7 and gives 122 or 123. The group totals can therefore
      // differ a little from SampleSize.
      const int32_t m = SampleMethod == 1 ? static_cast<int32_t>(share) : static_cast<int32_t>(std::nearbyint(share));
      const std::string of = " extraits parmi " + std::to_string(members.Size()) + " individus";
      if (m <= 0) {
        if (SampleMethod == 1) report.AppendReport("Groupe n°" + std::to_string(g) + " : 0" + of);
        continue;
      }
      // Method 1 draws at random within the group; the other draws stratified by the class
      // attribute.
      std::unique_ptr<TListeIndividus> sample = SampleMethod == 1 ? members.SampleWithoutReplacement(m)
                                                                  : members.StratifiedSample(*ClassAttribute, m);
      if (SampleMethod == 1) report.AppendReport("Groupe n°" + std::to_string(g) + " : " + std::to_string(m) + of);
      report.AppendReport(ExamplesLine(*sample));
      report.AppendReport(ClassDistributionLine(*sample, *ClassAttribute));
      for (int32_t e : *sample) kept.Add(e);
    }
    kept.EndAdd();
  }
  // Examples were added group by group, so their numbers are out of order until this sort.
  if (kept.Size() > 1) kept.SortIndices(1, kept.Size());
  Kept = std::move(kept);
  platform::Port().AppendReport(ExamplesLine(Kept));
  TSingleLearning::Learn(Kept, grid);
}

// ---- dialogs ----------------------------------------------------------------------------------

void TFrmAggDlgRobust::Confirm() { Parameters->Store.WriteString(Section, KeyAggregating, "TRobustLearning"); }

// Stores just the class name, as this filter has no settings of its own to write.
void TFrmAggDlgConsensusFilter::Confirm() {
  Parameters->Store.WriteString(Section, KeyAggregating, "TConsensusFilterLearning");
}

// Returns the message for the first field that is no integer, Precision before SampleSize, or an
// empty string when both parse. Ranges are not checked here.
std::string TFrmAggDlgKmeanFiltering::Check() const {
  int value = 0;
  if (!platform::ParseInteger(Precision, value)) return "\"" + Precision + "\" is not a valid integer value";
  if (!platform::ParseInteger(SampleSize, value)) return "\"" + SampleSize + "\" is not a valid integer value";
  return {};
}

void TFrmAggDlgKmeanFiltering::Confirm() {
  platform::TMemIniFile& s = Parameters->Store;
  s.WriteString(Section, KeyAggregating, "TKMeanFilterLearning");
  // Values outside the limits are moved to the nearest one: 1 group is stored as 2, 50 iterations
  // as 20.
  s.WriteInteger(Section, "NbGroups", std::clamp(NbGroups, 2, 200));
  s.WriteInteger(Section, "MaxIter", std::clamp(MaxIter, 1, 20));
  int value = 5;
  // Text that does not parse writes nothing, so the store keeps the entry it had.
  if (platform::ParseInteger(Precision, value)) s.WriteInteger(Section, "Precision", value);
  value = 300;
  if (platform::ParseInteger(SampleSize, value)) s.WriteInteger(Section, "SampleSize", value);
  s.WriteInteger(Section, "SampleMethod", std::clamp(SampleMethod, 0, 2));
}

}  // namespace varnel
