/*
 * Learning counts the classes against each attribute's premises, smooths the counts into
 * conditional probabilities and keeps one table per attribute. Classification does not read these
 * directly: it adds logarithms taken from them once per model. Learning lowers the built flag
 * first, then fills Priors and Tables, then takes the logarithms, and Classify takes them itself
 * when the flag is down. Code that changes Priors or Tables afterwards must therefore call
 * ForgetClassificationModel. Covering and Sums are members reused from call to call, so one object
 * classifies one example at a time.
 */
#include "core/methods/bayes/UCalcNaiveBayes.h"

#include <cmath>
#include <exception>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UStreams.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/bayes/UFrmNaiveBayes.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/CodePage.h"
#include "platform/UiPort.h"

namespace varnel {

// -------------------------------------------------------------------- TTableProba

TTableProba::TTableProba(std::string_view attributeName, std::unique_ptr<TTableauCroise> probabilities,
                         std::unique_ptr<TListePremisse> premisses)
    : Premisses(std::move(premisses)),
      Probabilities(std::move(probabilities)),
      AttributeName(platform::Utf8Cut(attributeName, kNameMaxChars)) {}

// Works in place on counts, so it must run once, after the table is filled. With m = 1 and three
// premises, a class of 10 examples counted 6, 4, 0 becomes 7/13, 5/13, 1/13. The empty cell stays
// above 0, which keeps its logarithm finite, and a class without examples gets 1/3 everywhere.
void SmoothProbabilities(TTableauCroise& table, double m) {
  const int32_t p = table.C;
  for (int32_t k = 0; k <= table.R; ++k) {
    const double denominator = double(table.GetValue(k, 0)) + p * m;
    for (int32_t j = 1; j <= p; ++j) table.SetValue(k, j, float((double(table.GetValue(k, j)) + m) / denominator));
  }
}

TVecteur NormalisedUserPriors(const TComiteLearning* context, int32_t k) {
  const TVecteur* user = context ? context->Priors : nullptr;
  if (!user || user->K != k) throw ELearningError(SUserPriorsUnusable);
  double sum = 0;
  for (int32_t c = 1; c <= k; ++c) {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(user->GetValue(c) >= 0)) throw ELearningError(SUserPriorsUnusable);
    sum += user->GetValue(c);
  }
  if (!(sum > 0)) throw ELearningError(SUserPriorsUnusable);
  TVecteur priors(k);
  // Priors 2, 1, 1 become 0.5, 0.25, 0.25. A sum of exactly 1 copies the entries, so they keep the
  // user's values without a rounding step.
  for (int32_t c = 1; c <= k; ++c) priors.SetValue(c, sum != 1 ? float(user->GetValue(c) / sum) : user->GetValue(c));
  priors.SetValue(0, 1.0f);
  return priors;
}

// -------------------------------------------------------------------- TNaiveBayes

TNaiveBayes::TNaiveBayes(const TLearningArgs& args)
    : TLearning(args), Priors(args.ClassAttribute ? args.ClassAttribute->Categories->Count() : 0) {
  // The initialiser list runs before this check, which is why it tests args.ClassAttribute itself.
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  PriorsMode = args.Store ? TSettingsReader(*args.Store, args.Section).Integer(NaiveBayesPriors)
                          : NaiveBayesPriors.FallbackInteger();
  if (PriorsMode != PriorsUserDefined && PriorsMode != PriorsEqual) PriorsMode = PriorsClassDistribution;
}

TNaiveBayes::~TNaiveBayes() {
  // The window lets go of the tables before they go.
  if (ResultForm) ResultForm->Release();
}

void TNaiveBayes::CreateResultForm() { ResultForm = std::make_shared<TFrmNaiveBayes>(); }

// In the default mode, class counts 5, 3, 0 (n = 8, k = 3) give 6/11, 4/11 and 1/11, so a class
// without examples can still be predicted. In the user-defined mode a zero entry stays 0 and rules
// its class out.
void TNaiveBayes::ComputePriors(const TListeIndividus& examples) {
  const int32_t k = ClassAttribute->Categories->Count();
  const double m = NaiveBayesSmoothing;
  Priors = TVecteur(k);
  switch (PriorsMode) {
    case PriorsUserDefined:
      Priors = NormalisedUserPriors(Context, k);
      break;
    case PriorsEqual:
      for (int32_t c = 1; c <= k; ++c) Priors.SetValue(c, float(1.0 / k));
      break;
    default: {
      TVecteur counts(k);
      counts.CountExamples(examples, *ClassAttribute);
      const double n = counts.GetValue(0);
      for (int32_t c = 1; c <= k; ++c) Priors.SetValue(c, float((counts.GetValue(c) + m) / (n + m * k)));
      break;
    }
  }
  Priors.SetValue(0, 1.0f);
}

void TNaiveBayes::DetachPremises() {
  if (!Attributes) return;
  for (TObject* item : *Attributes) static_cast<TDataVar*>(item)->Premisses.reset();
}

void TNaiveBayes::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  const int32_t k = ClassAttribute->Categories->Count();
  // Lowered before anything changes: if ComputePriors throws, the old logarithms are not used
  // beside an altered Priors.
  ForgetClassificationModel();
  ComputePriors(examples);
  Tables.FreeAll();
  // The class of every example, found once for all the attributes.
  const std::vector<uint8_t> classPositions = ClassPositionsOf(examples, *ClassAttribute);
  // Each attribute's premises go straight to its table: the dataset's
  // columns are only read (the folds of a cross-validation share them).
  if (Attributes)
    for (TObject* item : *Attributes) {
      auto& attribute = *static_cast<TDataVar*>(item);
      std::unique_ptr<TListePremisse> premises = NewPremises(examples, attribute);
      auto table = std::make_unique<TTableauCroise>(k, premises->Count());
      table->FillFromPremisses(examples, *ClassAttribute, *Attributes, *premises, classPositions);
      // Must follow the fill, since it replaces the counts by probabilities.
      SmoothProbabilities(*table);
      // Ownership of table and premises passes to the new entry; both local pointers are empty
      // from here on.
      Tables.AddNew(std::make_unique<TTableProba>(attribute.Name, std::move(table), std::move(premises)));
    }
  BuildClassificationModel();
  ShowModel(grid);
}

// Stores the logarithms premise by premise, so that Classify can add one contiguous run of k
// values per table. With k = 3, premise 2 and class 1 are at index (2 - 1) x 3 + 0 = 3. A prior of
// 0 is stored as minus infinity.
void TNaiveBayes::BuildClassificationModel() {
  const int32_t k = ClassAttribute->Categories->Count();
  LogPriors.assign(size_t(std::max(k, 0)), 0.0);
  for (int32_t c = 1; c <= k; ++c) LogPriors[size_t(c - 1)] = std::log(double(Priors.GetValue(c)));
  const int32_t tableCount = Tables.Count();
  ClassifyModel.clear();
  ClassifyModel.resize(size_t(tableCount));
  for (int32_t t = 0; t < tableCount; ++t) {
    TTableProba& table = *GetTable(t);
    TClassifyTable& model = ClassifyModel[size_t(t)];
    const TTableauCroise& probabilities = *table.Probabilities;
    const int32_t p = probabilities.C;
    model.Column = -1;
    model.Logs.clear();
    // A table of another shape keeps Column -1 and empty Logs; Classify then evaluates its
    // premises and takes the logarithms from the table at each call.
    if (!table.Premisses || table.Premisses->Count() != p || probabilities.R != k) continue;
    model.Logs.assign(size_t(p) * size_t(k), 0.0);
    for (int32_t j = 1; j <= p; ++j)
      for (int32_t c = 1; c <= k; ++c)
        model.Logs[size_t(j - 1) * size_t(k) + size_t(c - 1)] = std::log(double(probabilities.GetValue(c, j)));
    if (Attributes)
      if (const TDataVar* column = PremisesByCode(*table.Premisses, *Attributes, model.Codes, model.CodeEntries))
        model.Column = Attributes->IndexOf(column);
  }
  ClassifyModelBuilt = true;
}

void TNaiveBayes::ShowModel(TAnalysisGrid* grid) {
  if (!ResultForm) return;
  TObjectList model;
  // The list is only a carrier: its destructor must not free the learner's own members.
  // TFrmNaiveBayes reads the priors at position 0 and the tables at position 1, so the order of
  // the two Add calls matters.
  model.OwnsItems = false;
  model.Add(&Priors);
  model.Add(&Tables);
  ResultForm->ShowModel(&model, ClassAttribute, grid, Attributes);
  ResultForm->Changed();
  platform::Port().ProcessMessages();
}

void TNaiveBayes::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                           TVecteur& distribution, double& confidence) {
  const TListeModalite& classes = *ClassAttribute->Categories;
  const int32_t k = classes.Count();
  if (distribution.K != k) distribution.SetSize(k);
  distribution.SetValue(0, 0);
  if (!ClassifyModelBuilt) BuildClassificationModel();

  const int32_t tableCount = Tables.Count();
  Covering.resize(size_t(tableCount));
  for (int32_t t = 0; t < tableCount; ++t) {
    const TClassifyTable& model = ClassifyModel[size_t(t)];
    int32_t j = -1;
    // Column is a position in the learning attributes, so the caller's list must have the same
    // order; a shorter list falls back to evaluating the premises.
    if (model.Column >= 0 && model.Column < attributes.Count())
      j = model.Codes.OfExactCode(attributes.GetAs<TDataVar>(model.Column)->GetValue(example));
    // A value of no code of the table (unknown, outside, a fraction) is
    // tried against the premises themselves.
    if (j < 0) j = GetTable(t)->Premisses->FirstCovering(attributes, example);
    Covering[size_t(t)] = j;
  }

  // Each class's sum, the tables' terms added in table order: ln 0 is minus
  // infinity, so that a class of prior 0 is never predicted.
  Sums.assign(LogPriors.begin(), LogPriors.end());
  double* sums = Sums.data();
  for (int32_t t = 0; t < tableCount; ++t) {
    const int32_t j = Covering[size_t(t)];
    // Premises are numbered from 1, so 0 or less means that none covers the example.
    if (j <= 0) continue;
    const std::vector<double>& logs = ClassifyModel[size_t(t)].Logs;
    if (logs.empty()) {
      const TTableauCroise& probabilities = *GetTable(t)->Probabilities;
      for (int32_t c = 0; c < k; ++c) sums[c] += std::log(double(probabilities.GetValue(c + 1, j)));
      continue;
    }
    const double* row = logs.data() + size_t(j - 1) * size_t(k);
    for (int32_t c = 0; c < k; ++c) sums[c] += row[c];
  }

  const int32_t n = attributes.Count();
  // Minus infinity does not exceed this start value. If every class is at minus infinity,
  // predicted stays 0, the prediction is null and the confidence 0.
  double best = -1.7e308;
  int32_t predicted = 0;
  for (int32_t c = 1; c <= k; ++c) {
    const double s = sums[c - 1];
    if (s > best) {
      best = s;
      predicted = c;
    }
    float share = 0;
    if (n > 0) {
      // Dividing by n first keeps long sums from vanishing: with 300 attributes a sum of -900
      // gives exp(-3), about 0.05, where exp(-900) would be 0. The shares are flatter for it, but
      // their order is kept.
      const double e = std::exp(s / n);
      if (std::isfinite(e)) share = float(e);
    }
    distribution.SetValue(c, share);
    distribution.SetValue(0, distribution.GetValue(0) + share);
  }
  prediction = predicted > 0 ? classes.GetModalite(predicted - 1) : nullptr;
  const float total = distribution.GetValue(0);
  if (total > 0)
    for (int32_t c = 1; c <= k; ++c) distribution.SetValue(c, distribution.GetValue(c) / total);
  // Entry 0 held the running total until now, so it is set only after the division.
  distribution.SetValue(0, 1.0f);
  confidence = predicted > 0 ? distribution.GetValue(predicted) : 0.0;
}

}  // namespace varnel
