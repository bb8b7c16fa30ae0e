/*
 * Learns one Gaussian per class, each with its own covariance matrix, and classifies by the
 * largest log posterior score. Learning accumulates the class groups in one pass, inverts each
 * covariance and stores inverses, means and log terms in flat double arrays; Classify reads them
 * through Score and turns the scores into probabilities. The TMatrice and TVecteur members carry
 * the same results for the model window. Present records which classes have a score, and stays
 * empty until a learning has computed every class.
 */
#include "core/methods/discriminant/UCalcQuadraticDA.h"

#include <linalg.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/discriminant/UFrmDiscriminant.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// ln det and the inverse of a class covariance (upper triangle, p x p), by
// ALGLIB's Cholesky factor; "Singular matrix" when it is not positive
// definite or too ill-conditioned.
double InvertCovariance(const TLDAGroup& group, std::vector<double>& inverse) {
  const int32_t p = group.AttributeCount;
  const auto up = size_t(p);
  inverse.assign(up * up, 0.0);
  if (p == 0) return 0;
  alglib::real_2d_array a;
  a.setlength(p, p);
  // Only the upper triangle is filled, matching the true flag passed to both ALGLIB calls.
  for (size_t i = 0; i < up; ++i)
    for (size_t j = 0; j < up; ++j) a(i, j) = j >= i ? group.Covariances[i * up + j] : 0.0;
  if (!alglib::spdmatrixcholesky(a, p, true)) throw EInvalidOperation(SSingularMatrix);
  double logDet = 0;
  // The determinant is the squared product of the factor's diagonal: a diagonal of 2 and 3 gives 2
  // * (ln 2 + ln 3) = ln 36. It has to be read here, since the next ALGLIB call overwrites the
  // factor with the inverse.
  for (size_t i = 0; i < up; ++i) logDet += 2 * std::log(a(i, i));
  alglib::ae_int_t info = 0;
  alglib::matinvreport report;
  alglib::spdmatrixcholeskyinverse(a, p, true, info, report);
  if (info != 1 || !std::isfinite(logDet)) throw EInvalidOperation(SSingularMatrix);
  // ALGLIB returns the upper triangle only; it is mirrored because Score reads the full matrix.
  for (size_t i = 0; i < up; ++i)
    for (size_t j = i; j < up; ++j) inverse[i * up + j] = inverse[j * up + i] = a(i, j);
  return logDet;
}

// A new p x p correlation matrix of a group's covariances.
std::unique_ptr<TMatrice> CorrelationOf(const TLDAGroup& group) {
  const int32_t p = group.AttributeCount;
  TMatrice covariance(p, p);
  covariance.FillSymmetric(group.Covariances.data(), p);
  auto correlation = std::make_unique<TMatrice>(p, p);
  correlation->Correlation(covariance);
  return correlation;
}

}  // namespace

TQuadraticDA::TQuadraticDA(const TLearningArgs& args) : TLearning(args) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  PriorsMode = ReadPriorsMode(args);
  const int32_t p = Attributes ? Attributes->Count() : 0;
  Correlation = std::make_unique<TMatrice>(p, p);
  Means = std::make_unique<TMatrice>(p, ClassCount());
  Priors = TVecteur(ClassCount());
  Norms = TVecteur(ClassCount());
  Model.OwnsItems = false;
}

TQuadraticDA::~TQuadraticDA() {
  // The window goes first, as it was shown the Model, whose items are members of this object.
  if (ResultForm) ResultForm->Release();
  Model.Clear();
}

int32_t TQuadraticDA::ClassCount() const { return ClassAttribute->Categories->Count(); }

void TQuadraticDA::CreateResultForm() {
  auto window = std::make_shared<TFrmQuadraticDA>();
  window->Maximised = true;
  ResultForm = window;
}

void TQuadraticDA::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  if (!Attributes) throw ELearningError("The learner has no attributes");
  const int32_t k = ClassCount();
  const int32_t p = Attributes->Count();
  const auto up = size_t(p);
  // The Model lists matrices it does not own, so it is emptied before they are freed or replaced.
  // Clearing Present as well means that a learning that ends in an error leaves no class to
  // predict.
  Model.Clear();
  Inverses.FreeAll();
  ClassCorrelations.FreeAll();
  Present.clear();
  StandIns.clear();
  CurrentInverse = nullptr;

  std::vector<std::unique_ptr<TLDAGroup>> groups;
  TLDAGroup all(0, *Attributes, false);
  std::vector<TLDAGroup*> origins{&all};
  for (int32_t c = 1; c <= k; ++c) {
    groups.push_back(std::make_unique<TLDAGroup>(c, *Attributes, false));
    origins.push_back(groups.back().get());
  }
  // The total group shares the origin of the class groups, which lets their sums be added to it
  // directly.
  SetCommonOrigin(origins, examples);
  // Drops the total group at index 0, so that class k is again at index k - 1.
  const std::vector<TLDAGroup*> classGroups(origins.begin() + 1, origins.end());
  AddExamplesByClass(examples, TClassCodePositions(*ClassAttribute), classGroups);
  TVecteur counts(k);
  std::vector<const TLDAGroup*> views;
  for (int32_t c = 1; c <= k; ++c) {
    TLDAGroup& g = *groups[size_t(c - 1)];
    // The raw sums go into the total before Finalize is applied to the class group.
    all.Add(g);
    g.Finalize();
    views.push_back(&g);
    counts.SetValue(c, float(g.Count));
  }
  all.Finalize();
  counts.SetValue(0, float(all.Count));
  if (all.MissingCount > 0) platform::Port().AppendReport(SMissingLeftOut + std::to_string(all.MissingCount));
  if (!(all.Count > 0)) throw ELearningError(SNoLearningExample);

  Priors = DiscriminantPriors(PriorsMode, Context, counts);
  Means = std::make_unique<TMatrice>(p, k);
  Norms = TVecteur(k);
  std::vector<double> inverses(size_t(k) * up * up, 0.0), means(size_t(k) * up, 0.0), logTerms(size_t(k), 0.0);
  std::vector<uint8_t> present(size_t(k), 0);
  std::vector<double> inverse;
  const double logTwoPi = std::log(2 * std::numbers::pi);
  for (int32_t c = 1; c <= k; ++c) {
    const TLDAGroup& g = *groups[size_t(c - 1)];
    const bool inModel = Priors.GetValue(c) > 0;
    // A class with prior 0 may be empty, since no covariance of it is inverted.
    if (inModel && !(g.Count > 0)) throw ClassWithoutExampleError(*ClassAttribute, c);
    for (size_t j = 0; j < up; ++j) {
      means[size_t(c - 1) * up + j] = g.Means[j];
      Means->SetValue(int32_t(j) + 1, c, float(g.Means[j]));
    }
    ClassCorrelations.AddNew(CorrelationOf(g));
    auto inverseMatrix = std::make_unique<TMatrice>(p, p);
    if (inModel) {
      const double logDet = InvertCovariance(g, inverse);
      // Log of the Gaussian's constant factor. With p = 2 and determinant 36 it is -0.5 * (3.676 +
      // 3.584) = -3.630, so Norms gets about 0.0265. The scores use the log itself, so a factor
      // too small for a float does not affect them.
      const double logNorm = -0.5 * (p * logTwoPi + logDet);
      Norms.SetValue(c, float(std::exp(logNorm)));
      logTerms[size_t(c - 1)] = std::log(double(Priors.GetValue(c))) + logNorm;
      std::copy(inverse.begin(), inverse.end(), inverses.begin() + std::ptrdiff_t(size_t(c - 1) * up * up));
      inverseMatrix->FillSymmetric(inverse.data(), p);
      present[size_t(c - 1)] = 1;
    }
    // A class outside the model adds its matrix too, which keeps class c at index c - 1 for
    // Classify.
    Inverses.AddNew(std::move(inverseMatrix));
  }
  Correlation = CorrelationOf(all);
  // The scoring state is replaced only here, after the loop has passed every class without an
  // error.
  InverseCells = std::move(inverses);
  MeanCells = std::move(means);
  LogTerms = std::move(logTerms);
  Present = std::move(present);
  StandIns = PresentValueMeans(views);

  Model.Add(Correlation.get());
  Model.Add(Means.get());
  Model.Add(&ClassCorrelations);
  if (ResultForm) {
    ResultForm->ShowModel(&Model, ClassAttribute, grid, Attributes);
    platform::Port().ProcessMessages();
  }
}

// Log prior plus log density: the log term less half the squared Mahalanobis distance. With one
// attribute, mean 2, variance 4 and x = 6, inner is 4 * 0.25 = 1, form is 4 and the score loses 2.
// A class outside the model gets minus infinity.
double TQuadraticDA::Score(int32_t k, const double* x) const {
  if (k < 1 || size_t(k) > Present.size() || !Present[size_t(k - 1)]) return -std::numeric_limits<double>::infinity();
  const auto p = size_t(Dimension());
  const double* inverse = InverseCells.data() + size_t(k - 1) * p * p;
  const double* mu = MeanCells.data() + size_t(k - 1) * p;
  double form = 0;
  for (size_t i = 0; i < p; ++i) {
    double inner = 0;
    for (size_t j = 0; j < p; ++j) inner += (x[j] - mu[j]) * inverse[j * p + i];
    form += (x[i] - mu[i]) * inner;
  }
  return LogTerms[size_t(k - 1)] - 0.5 * form;
}

void TQuadraticDA::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                            TVecteur& distribution, double& confidence) {
  const int32_t k = ClassCount();
  confidence = 1.0;
  prediction = nullptr;
  // Both x and score point into Work, which holds the p values followed by the k scores, so Work
  // must not be resized before SoftmaxScores has run.
  const double* x = ReadValues(attributes, example, StandIns, k, Work);
  double* score = Work.data() + StandIns.size();
  // Before any learning Present is empty and indexing it would be out of bounds, hence the test in
  // the loop condition.
  for (int32_t c = 1; c <= k && !Present.empty(); ++c) {
    if (!Present[size_t(c - 1)]) continue;
    CurrentInverse = Inverses.GetAs<TMatrice>(c - 1);
    score[c - 1] = Score(c, x);
  }
  // Classes count from 1 and categories from 0; a result of 0 leaves the prediction null.
  if (const int32_t best = SoftmaxScores(score, Present, k, distribution); best > 0)
    prediction = ClassAttribute->Categories->GetModalite(best - 1);
}

}  // namespace varnel
