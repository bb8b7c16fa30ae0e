/*
 * Learns one linear score per class from the class means and the inverse of a pooled within-class
 * matrix, and predicts the class with the highest score. One pass over the examples fills a group
 * per class; FinishLearning then derives priors, pooled matrix, inverse and score functions from
 * the finished groups. Classify reads StandIns, Scores and Present, which are replaced together at
 * the end. FinishLearning empties Scores and Present at its start, so if it throws, Classify
 * predicts no class.
 */
#include "core/methods/discriminant/UCalcLinearDA.h"

#include <linalg.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/discriminant/UFrmDiscriminant.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

// The unsigned difference stays right when the counter wraps: from 4294967290 to 4 gives 10.
int32_t ElapsedMs(uint32_t start) { return int32_t(platform::TickCount() - start); }

// Entry 0 of counts must hold the total. The default mode uses plain shares without smoothing:
// counts 30, 10, 0 give 0.75, 0.25, 0, and FinishLearning leaves the third class out. The other
// two modes can give a class without examples a positive prior, which FinishLearning refuses.
TVecteur DiscriminantPriors(int32_t mode, const TComiteLearning* context, const TVecteur& counts) {
  const int32_t k = counts.K;
  TVecteur priors(k);
  switch (mode) {
    case PriorsUserDefined:
      priors = NormalisedUserPriors(context, k);
      break;
    case PriorsEqual:
      for (int32_t c = 1; c <= k; ++c) priors.SetValue(c, float(1.0 / k));
      break;
    default:
      for (int32_t c = 1; c <= k; ++c)
        priors.SetValue(c, counts.GetValue(0) > 0 ? float(double(counts.GetValue(c)) / counts.GetValue(0)) : 0.0f);
      break;
  }
  priors.SetValue(0, 1.0f);
  return priors;
}

int32_t ReadPriorsMode(const TLearningArgs& args) {
  const int32_t mode =
      args.Store ? TSettingsReader(*args.Store, args.Section).Integer(DAPriors) : DAPriors.FallbackInteger();
  return mode == PriorsUserDefined || mode == PriorsEqual ? mode : PriorsClassDistribution;
}

// Only builds the error; the caller throws it. k counts from 1, the category list from 0.
ELearningError ClassWithoutExampleError(const TDataVar& classAttribute, int32_t k) {
  return ELearningError(SClassWithoutExample + classAttribute.Categories->GetModalite(k - 1)->Label +
                        SClassWithoutExampleEnd);
}

// Fills work with one value per entry of standIns, an unknown value taking that entry, and leaves
// k slots behind them for the caller's scores. The attributes must be in learning order. The
// returned pointer holds until work is next resized.
double* ReadValues(const TObjectList& attributes, int32_t example, const std::vector<double>& standIns, int32_t k,
                   std::vector<double>& work) {
  work.resize(standIns.size() + size_t(k));
  for (size_t j = 0; j < standIns.size(); ++j) {
    const float v = attributes.GetAs<TDataVar>(int32_t(j))->GetValue(example);
    work[j] = IsUnknownValue(v) ? standIns[j] : double(v);
  }
  return work.data();
}

// Overwrites the scores of the present classes with their exponentials. The first of equal scores
// wins. When no class is present it returns 0, with entry 0 at 1 and the others at 0.
int32_t SoftmaxScores(double* scores, const std::vector<uint8_t>& present, int32_t k, TVecteur& distribution) {
  if (distribution.K != k) distribution.SetSize(k);
  distribution.Clear();
  distribution.SetValue(0, 1.0f);
  const auto in = [&](int32_t c) { return size_t(c) <= present.size() && present[size_t(c - 1)]; };
  int32_t best = 0;
  for (int32_t c = 1; c <= k; ++c)
    if (in(c) && (best == 0 || scores[c - 1] > scores[best - 1])) best = c;
  if (best == 0) return 0;
  // Copied because the loop below overwrites the slot it comes from. Subtracting it makes the
  // largest exponent 0, so nothing overflows and total is at least 1: scores 1000 and 999 become 1
  // and 0.368, hence shares 0.731 and 0.269.
  const double top = scores[best - 1];
  double total = 0;
  for (int32_t c = 1; c <= k; ++c)
    if (in(c)) total += scores[c - 1] = std::exp(scores[c - 1] - top);
  for (int32_t c = 1; c <= k; ++c)
    if (in(c)) distribution.SetValue(c, float(scores[c - 1] / total));
  return best;
}

// Takes the first listed example as the origin for all groups; values near 0 lose fewer digits
// when summed and squared. It must run before any row is added, since AddExamplesByClass subtracts
// the origin. No entry of groups may be null here.
void SetCommonOrigin(const std::vector<TLDAGroup*>& groups, const TListeIndividus& examples) {
  if (groups.empty() || examples.Size() == 0) return;
  const int32_t first = examples.Get(1);
  if (first < 1 || first > groups.front()->ExampleCount()) return;
  const std::vector<double> origin = groups.front()->OriginOf(first);
  for (TLDAGroup* g : groups) g->SetOrigin(origin);
}

// Reads the examples in blocks and hands each row to the group of its class; null groups are
// allowed and their examples skipped. Attribute j of the block's example i is at columns[j x count
// + i]. The stride is the block's actual size: 300 examples make blocks of 128, 128 and 44, and in
// the last one attribute 2 starts at 88.
void AddExamplesByClass(const TListeIndividus& examples, const TClassCodePositions& positions,
                        const std::vector<TLDAGroup*>& groups) {
  const TLDAGroup* first = nullptr;
  for (const TLDAGroup* g : groups)
    if (g && !first) first = g;
  if (!first) return;
  constexpr int32_t Block = 128;
  const auto p = size_t(first->AttributeCount);
  std::vector<double> columns(Block * p), row(p);
  std::vector<uint8_t> missing(Block);
  std::vector<int32_t> classes(Block);
  const int32_t* all = examples.begin();
  const int32_t n = examples.Size();
  for (int32_t start = 0; start < n; start += Block) {
    const int32_t count = std::min(Block, n - start);
    // The classes first: an example number outside the columns stops here.
    for (int32_t i = 0; i < count; ++i) classes[size_t(i)] = positions.Of(all[start + i]);
    first->RowReader().ReadBlock(all + start, count, columns.data(), missing.data());
    for (int32_t i = 0; i < count; ++i) {
      const int32_t k = classes[size_t(i)];
      // Position 0 means that the example has no known class; it enters no group.
      TLDAGroup* g = k > 0 && size_t(k) <= groups.size() ? groups[size_t(k - 1)] : nullptr;
      if (!g) continue;
      const double* value = columns.data() + i;
      if (missing[size_t(i)]) {
        // Incomplete rows are handed over as read, without subtracting the origin.
        for (size_t j = 0; j < p; ++j) row[j] = value[j * size_t(count)];
        g->AddIncomplete(row.data());
        continue;
      }
      double* centred = g->NextRow();
      const double* origin = g->Origin.data();
      // Means gathers sums of centred values at this stage; FinishLearning reads it as means, so
      // Finalize must come in between.
      double* sums = g->Means.data();
      for (size_t j = 0; j < p; ++j) {
        centred[j] = value[j * size_t(count)] - origin[j];
        sums[j] += centred[j];
      }
      g->CommitRow(true);
    }
  }
}

// ---------------------------------------------------------------- TClassCodePositions

TClassCodePositions::TClassCodePositions(const TDataVar& classAttribute)
    : Column(classAttribute), Values(classAttribute.Paged() ? nullptr : classAttribute.Values()) {
  const TListeModalite& categories = *classAttribute.Categories;
  if (categories.Count() == 0) return;
  // The list is sorted by code.
  MinCode = categories.GetModalite(0)->Code;
  // Computed in 64 bits because the distance between two 32-bit codes can exceed 32 bits.
  const int64_t span = int64_t(categories.GetModalite(categories.Count() - 1)->Code) - MinCode + 1;
  if (span > (int64_t(1) << 20)) return;  // codes too far apart: looked up one by one
  // Codes 3, 5 and 9 give seven slots holding 1, 0, 2, 0, 0, 0, 3. A slot left at 0 is a code of
  // no category.
  Table.assign(size_t(span), 0);
  for (int32_t i = 0; i < categories.Count(); ++i)
    Table[size_t(categories.GetModalite(i)->Code - MinCode)] = i + 1;
}

// Returns the class position from 1, or 0 when the value has no category code or the code belongs
// to no category. Example numbers start at 1, and one outside the column throws.
int32_t TClassCodePositions::Of(int32_t example) const {
  if (example < 1 || example > Column.Count())
    throw ERangeError("Example number " + std::to_string(example) + " out of range");
  const float v = Values ? Values[example] : Column.GetValue(example);
  int32_t code = 0;
  if (!CategoryCodeOf(v, code)) return 0;
  // No table was built, because there are no categories or the codes lie too far apart. A negative
  // answer becomes 0, so callers have one value for "no class".
  if (Table.empty()) return std::max(0, Column.Categories->PositionOfCode(code));
  const int64_t slot = int64_t(code) - MinCode;
  return slot >= 0 && slot < int64_t(Table.size()) ? Table[size_t(slot)] : 0;
}

// ---------------------------------------------------------------------- TLinearDA

TLinearDA::TLinearDA(const TLearningArgs& args) : TLearning(args) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  PriorsMode = ReadPriorsMode(args);
  const int32_t p = Attributes ? Attributes->Count() : 0;
  Coefficients = std::make_unique<TMatrice>(p, ClassCount());
  Priors = TVecteur(ClassCount());
  // Model only lists the coefficients for the window; the Coefficients pointer owns them.
  Model.OwnsItems = false;
}

TLinearDA::~TLinearDA() {
  // The window lets go of the coefficients before they go.
  if (ResultForm) ResultForm->Release();
  Model.Clear();
}

int32_t TLinearDA::ClassCount() const { return ClassAttribute->Categories->Count(); }

bool TLinearDA::ColumnsPaged() const {
  if (ClassAttribute->Paged()) return true;
  for (int32_t j = 0; Attributes && j < Attributes->Count(); ++j)
    if (Attributes->GetAs<TDataVar>(j)->Paged()) return true;
  return false;
}

void TLinearDA::CreateResultForm() { ResultForm = std::make_shared<TFrmLinearDA>(); }

// Groups follow category order, so class k is at index k - 1, as FinishLearning expects.
// Attributes must not be null; Learning checks that first.
std::vector<std::unique_ptr<TLDAGroup>> TLinearDA::NewGroups(const TListeIndividus& examples) const {
  std::vector<std::unique_ptr<TLDAGroup>> groups;
  std::vector<TLDAGroup*> views;
  for (int32_t k = 1; k <= ClassCount(); ++k) {
    groups.push_back(std::make_unique<TLDAGroup>(k, *Attributes));
    views.push_back(groups.back().get());
  }
  SetCommonOrigin(views, examples);
  return groups;
}

void TLinearDA::AccumulateGroups(const TListeIndividus& examples,
                                 std::vector<std::unique_ptr<TLDAGroup>>& groups) const {
  std::vector<TLDAGroup*> views;
  for (auto& g : groups) views.push_back(g.get());
  AddExamplesByClass(examples, TClassCodePositions(*ClassAttribute), views);
}

void TLinearDA::ComputePriors(const TVecteur& counts) { Priors = DiscriminantPriors(PriorsMode, Context, counts); }

void TLinearDA::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  if (!Attributes) throw ELearningError("The learner has no attributes");
  const uint32_t start = platform::TickCount();
  std::vector<std::unique_ptr<TLDAGroup>> groups = NewGroups(examples);
  AccumulateGroups(examples, groups);
  std::vector<const TLDAGroup*> finished;
  for (auto& g : groups) {
    // Has to precede FinishLearning, which reads the group's means and covariances. The pointers
    // in finished stay valid because groups lives until that call returns.
    g->Finalize();
    finished.push_back(g.get());
  }
  Trace("Formation MVCV conditionnelles = " + std::to_string(ElapsedMs(start)) + " ms.");
  FinishLearning(finished, grid);
}

void TLinearDA::FinishLearning(const std::vector<const TLDAGroup*>& groups, TAnalysisGrid* grid) {
  const int32_t k = ClassCount();
  const int32_t p = Attributes->Count();
  const auto up = size_t(p);
  // Cleared before Coefficients is replaced below, so that the list does not keep a pointer to the
  // freed matrix.
  Model.Clear();
  Scores.clear();
  Present.clear();

  TVecteur counts(k);
  int32_t missing = 0, classesWithExamples = 0;
  for (int32_t c = 1; c <= k; ++c) {
    const TLDAGroup& g = *groups[size_t(c - 1)];
    counts.SetValue(c, float(g.Count));
    counts.SetValue(0, counts.GetValue(0) + float(g.Count));
    missing += g.MissingCount;
    if (g.Count > 0) ++classesWithExamples;
  }
  if (missing > 0) platform::Port().AppendReport(SMissingLeftOut + std::to_string(missing));
  const double n = counts.GetValue(0);
  if (!(n > 0)) throw ELearningError(SNoLearningExample);

  // Priors; a class of prior 0 is left out, one of positive prior needs examples.
  ComputePriors(counts);
  std::vector<uint8_t> present(size_t(k), 0);
  for (int32_t c = 1; c <= k; ++c) {
    if (!(Priors.GetValue(c) > 0)) continue;
    if (!(groups[size_t(c - 1)]->Count > 0)) throw ClassWithoutExampleError(*ClassAttribute, c);
    present[size_t(c - 1)] = 1;
  }

  // The pooled within-class matrix, upper triangle.
  uint32_t tick = platform::TickCount();
  // One degree of freedom goes to the mean of each class that has examples: 50 examples in 3
  // classes leave 47.
  const double df = n - classesWithExamples;
  if (!(df >= 1)) throw EInvalidOperation(SSingularMatrix);
  alglib::real_2d_array w;
  w.setlength(std::max(p, 1), std::max(p, 1));
  for (size_t i = 0; i < up; ++i)
    for (size_t j = i; j < up; ++j) {
      // Each group's entry is weighted by its count. Counts 6 and 4 with entries 2 and 3 give (12
      // + 12) / 8 = 3. A class of prior 0 still contributes here if it has examples, though it
      // gets no score.
      double sum = 0;
      for (const TLDAGroup* g : groups)
        if (g->Count > 0) sum += g->Count * g->Covariances[i * up + j];
      w(i, j) = sum / df;
    }
  Trace("Formation pooled MVCV = " + std::to_string(ElapsedMs(tick)) + " ms.");

  tick = platform::TickCount();
  std::vector<double> inverse(up * up, 0.0);
  if (p > 0) {
    alglib::ae_int_t info = 0;
    alglib::matinvreport report;
    // Works on the upper triangle only, the part filled above, and overwrites w with the inverse.
    // An info other than 1 means that no usable inverse was found.
    alglib::spdmatrixinverse(w, p, true, info, report);
    PooledRCond = report.r1;
    Trace("Inversion pooled MVCV: status " + std::to_string(int(info)) + ", condition estimate 1/" +
          std::to_string(report.r1));
    if (info != 1) throw EInvalidOperation(SSingularMatrix);
    // The triangle is mirrored so that the products below can index the full matrix.
    for (size_t i = 0; i < up; ++i)
      for (size_t j = i; j < up; ++j) inverse[i * up + j] = inverse[j * up + i] = w(i, j);
  }
  Trace("Inversion pooled MVCV = " + std::to_string(ElapsedMs(tick)) + " ms.");
  PooledInverse = std::make_unique<TMatrice>(p, p);
  PooledInverse->FillSymmetric(inverse.data(), p);

  // The score functions.
  tick = platform::TickCount();
  // Each class has a run of p + 2 values: the constant from its mean, the logarithm of its prior,
  // then one coefficient per attribute. Classify relies on this layout.
  const size_t stride = up + 2;
  std::vector<double> scores(size_t(k) * stride, 0.0);
  Coefficients = std::make_unique<TMatrice>(p, k);
  for (int32_t c = 1; c <= k; ++c) {
    double* s = scores.data() + size_t(c - 1) * stride;
    if (!present[size_t(c - 1)]) {
      // The window's column is marked as missing, while the class's run in scores stays 0 and is
      // masked by Present.
      for (int32_t j = 0; j <= p; ++j) Coefficients->SetValue(j, c, MissingValue);
      continue;
    }
    const std::vector<double>& mu = groups[size_t(c - 1)]->Means;
    double quadratic = 0;
    for (size_t j = 0; j < up; ++j) {
      // With one attribute, pooled variance 4, mean 6 and prior 0.5, the coefficient is 6 / 4 =
      // 1.5, the constant -0.5 x 6 x 1.5 = -4.5 and the logarithm -0.693. A value of 6 then scores
      // 9 - 4.5 - 0.693 = 3.807.
      double coefficient = 0;
      for (size_t i = 0; i < up; ++i) coefficient += inverse[i * up + j] * mu[i];
      s[j + 2] = coefficient;
      quadratic += mu[j] * coefficient;
      Coefficients->SetValue(int32_t(j) + 1, c, float(coefficient));
    }
    s[0] = -0.5 * quadratic;
    s[1] = std::log(double(Priors.GetValue(c)));
    // Row 0 shows both constants as one float intercept; classification uses the doubles in Scores
    // instead.
    Coefficients->SetValue(0, c, float(s[0] + s[1]));
  }
  StandIns = PresentValueMeans(groups);
  Scores = std::move(scores);
  Present = std::move(present);
  Trace("Formation discriminant functions = " + std::to_string(ElapsedMs(tick)) + " ms.");

  Model.Add(Coefficients.get());
  if (ResultForm) {
    ResultForm->ShowModel(&Model, ClassAttribute, grid, Attributes);
    platform::Port().ProcessMessages();
  }
}

// The class probabilities go to distribution; confidence is set to 1 and not derived from them.
void TLinearDA::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                         TVecteur& distribution, double& confidence) {
  const int32_t k = ClassCount();
  const auto p = StandIns.size();
  confidence = 1.0;
  prediction = nullptr;
  const double* x = ReadValues(attributes, example, StandIns, k, Work);
  // The scores lie behind the p values in Work. Slots of absent classes are not written and may
  // hold old contents, which SoftmaxScores passes over by means of Present.
  double* score = Work.data() + p;
  for (int32_t c = 1; c <= k && !Present.empty(); ++c) {
    if (!Present[size_t(c - 1)]) continue;
    const double* s = Scores.data() + size_t(c - 1) * (p + 2);
    double sum = 0;
    for (size_t j = 0; j < p; ++j) sum += s[j + 2] * x[j];
    score[c - 1] = (sum + s[0]) + s[1];
  }
  if (const int32_t best = SoftmaxScores(score, Present, k, distribution); best > 0)
    prediction = ClassAttribute->Categories->GetModalite(best - 1);
}

}  // namespace varnel
