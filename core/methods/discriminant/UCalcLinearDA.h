// Linear discriminant analysis (TLinearDA): continuous input attributes, a
// discrete class attribute, one pooled within-class covariance matrix and a
// linear score function per class; the posterior probabilities are a softmax
// of the scores.
//
// Learning reads every example once into one TLDAGroup per class (counts,
// sums and cross-products in double precision), pools the class covariances
// into W (divided by N - K), inverts W with ALGLIB's Cholesky-based inverse of
// a symmetric positive-definite matrix and turns the class means into the
// score functions:
//   score_k(x) = ln prior_k - 1/2 mu_k' W^-1 mu_k + sum_j (W^-1 mu_k)_j x_j.
// The stages are timed in the trace log. The threaded variants
// (UCalcLinearDAThread, UCalcLinearDAThreadBis) fill the groups on worker
// threads and share everything after them (FinishLearning).
//
// What the learner does where the data would make the formulas fail:
// - An example whose class is missing is skipped; an example with a missing
//   input value is left out of the statistics (the report says how many),
//   and at classification a missing input value takes the attribute's mean
//   over the learning examples that have one.
// - A class whose prior is 0 is left out of the model: it is never predicted
//   and its probability is 0. A class with a prior but without a learning
//   example ends learning with SClassWithoutExample; N - K (K the classes
//   with examples) below 1, and a pooled matrix that ALGLIB finds not
//   positive definite (or too ill-conditioned), with "Singular matrix".
// - The probabilities are computed after taking the largest score away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UVecteur.h"
#include "core/data/model/UObjectList.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/discriminant/ULDAGroup.h"
#include "core/methods/discriminant/UMatrice.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

inline constexpr const char* SLinearDAName = "Linear discriminant analysis";
inline constexpr const char* SQuadraticDAName = "Quadratic discriminant analysis";
// Learning errors (the class's label follows the first text, then the second).
inline constexpr const char* SClassWithoutExample = "No learning example of the class \"";
inline constexpr const char* SClassWithoutExampleEnd = "\": its discriminant function cannot be computed";
// The report line of the examples left out, with their number.
inline constexpr const char* SMissingLeftOut = "Examples with a missing input value, left out of the learning = ";
// No learning example has its class and every input value.
inline constexpr const char* SNoLearningExample = "No learning example without a missing value";

// The settings (UMethodSettings.h). "Costs" is written without a control and
// read by no learner.
inline constexpr TMethodSetting
    //              key         kind            dialog start-up learner range
    DAPriors       {KeyPriors,  SettingInteger, "2",   nullptr, "2",    0, 2},
    DACosts        {"Costs",    SettingInteger, "1",   nullptr, nullptr},
    DANbThreads    {"NbThreads", SettingInteger, "1",  nullptr, "1",    1, 16};

inline constexpr const TMethodSetting* LinearDASettings[] = {&DAPriors, &DACosts};
inline constexpr const TMethodSetting* LinearDAThreadsBisSettings[] = {&DAPriors, &DACosts, &DANbThreads};
inline constexpr const TMethodSetting* QuadraticDASettings[] = {&DAPriors};

inline constexpr TMethodUnit LinearDAMethod{SLinearDAName, "TFrmDlgLinearDA", "TLinearDA", 11, LinearDASettings};
// The threaded variants write the plain method's name as "MethodName".
inline constexpr TMethodUnit LinearDAThreadsMethod{
    "Multithreaded Linear discriminant analysis (memory parsimonious)", "TFrmDlgLinearDAThreads", "TLinearDAThread",
    11, LinearDASettings, true};
inline constexpr TMethodUnit LinearDAThreadsBisMethod{
    "Multithreaded Linear discriminant analysis (load balanced)", "TFrmDlgLinearDAThreadsBis", "TLinearDAThreadBis",
    11, LinearDAThreadsBisSettings, true};
inline constexpr TMethodUnit QuadraticDAMethod{SQuadraticDAName, "TFrmDlgQuadraticDA", "TQuadraticDA", 12,
                                               QuadraticDASettings};

// The priors of the discriminant analyses by "Priors" for k classes, from
// the class counts of the learning examples (counts 1..k) when the mode asks
// for them: 0 the user's (NormalisedUserPriors), 1 equal, 2 the class
// distribution. Entry 0 := 1.
TVecteur DiscriminantPriors(int32_t mode, const TComiteLearning* context, const TVecteur& counts);

// "Priors" of the learner's section (default 2; anything but 0 and 1 is 2).
int32_t ReadPriorsMode(const TLearningArgs& args);
// The learning error of class k (1-based) with a prior but no example.
ELearningError ClassWithoutExampleError(const TDataVar& classAttribute, int32_t k);
// The classification scratch of k scores after the example's p values (p =
// the stand-ins' count), the values read from the attributes with a missing
// one replaced by the attribute's stand-in. Returns the values; the scores
// follow them.
double* ReadValues(const TObjectList& attributes, int32_t example, const std::vector<double>& standIns, int32_t k,
                   std::vector<double>& work);
// The scores of the classes in the model (present[c - 1] not 0) into the
// distribution of k classes: their softmax after taking the largest away, 0
// for the other classes (all of them before learning), entry 0 := 1 (scores
// are overwritten). Returns the first class of the largest score, 0 when no
// class is in the model.
int32_t SoftmaxScores(double* scores, const std::vector<uint8_t>& present, int32_t k, TVecteur& distribution);

// The groups' common origin: the values of the list's first example when it
// is one of the column's (0 for a missing value), zeros otherwise.
void SetCommonOrigin(const std::vector<TLDAGroup*>& groups, const TListeIndividus& examples);

// The position of a class value among the categories of the class attribute,
// from a table of the codes: 0 for a missing value or a value that stands for
// no category. Read-only once built: workers share it.
class TClassCodePositions {
 public:
  explicit TClassCodePositions(const TDataVar& classAttribute);
  // ERangeError for an example number that is not one of the column's.
  int32_t Of(int32_t example) const;

 private:
  const TDataVar& Column;
  const float* Values;  // null for a paged column
  int32_t MinCode = 0;
  std::vector<int32_t> Table;  // code - MinCode -> position
};

// Adds every example to the group of its class, groups[k - 1] for class
// position k; an example without class, or whose class has no group (null),
// is skipped. The examples are read a block at a time, column by column.
void AddExamplesByClass(const TListeIndividus& examples, const TClassCodePositions& positions,
                        const std::vector<TLDAGroup*>& groups);

class TLinearDA : public TLearning {
 public:
  // Reads "Priors" (default 2).
  explicit TLinearDA(const TLearningArgs& args);
  ~TLinearDA() override;
  std::string_view ClassName() const override { return "TLinearDA"; }

  // The model window "Linear discriminant analysis results".
  void CreateResultForm() override;
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // Confidence 1; the scores of the classes in the model, their softmax as
  // the distribution (entry 0 := 1); the first class of the largest score.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // The p x p inverse of the pooled matrix, K priors, the p x K coefficients
  // (row 0 the constants) as floats for the window; Coefficient and Constant
  // give the double values the scores use.
  std::unique_ptr<TMatrice> PooledInverse;
  TVecteur Priors;
  int32_t PriorsMode = PriorsClassDistribution;
  std::unique_ptr<TMatrice> Coefficients;
  TObjectList Model;  // holds Coefficients, not owning it

  // 0-based attribute j, class k 1..K.
  double Coefficient(int32_t j, int32_t k) const { return Scores[size_t(k - 1) * size_t(Stride()) + size_t(j) + 2]; }
  double Constant(int32_t k) const {
    return Scores[size_t(k - 1) * size_t(Stride())] + Scores[size_t(k - 1) * size_t(Stride()) + 1];
  }
  // Whether class k is in the model (its prior is not 0).
  bool InModel(int32_t k) const { return Present[size_t(k - 1)] != 0; }
  // K new empty groups of the attributes, their origin the first example's
  // values.
  std::vector<std::unique_ptr<TLDAGroup>> NewGroups(const TListeIndividus& examples) const;
  // The value that stands in for a missing value of attribute j.
  double MissingStandIn(int32_t j) const { return StandIns[size_t(j)]; }
  // The pooled matrix's reciprocal condition estimate (ALGLIB's 1-norm one).
  double PooledRCond = 0;

 protected:
  // Everything after the class statistics: the priors from the groups'
  // counts, the pooled matrix, its inverse, the score functions, the model
  // window. groups[k - 1] holds class k, finalised.
  void FinishLearning(const std::vector<const TLDAGroup*>& groups, TAnalysisGrid* grid);
  // The groups of the examples on the calling thread.
  void AccumulateGroups(const TListeIndividus& examples, std::vector<std::unique_ptr<TLDAGroup>>& groups) const;
  int32_t Stride() const { return Attributes ? Attributes->Count() + 2 : 2; }
  // The priors by PriorsMode from the groups' counts; traced by the
  // load-balanced variant.
  virtual void ComputePriors(const TVecteur& counts);

  int32_t ClassCount() const;
  // Whether the class attribute or an input attribute pages its values to
  // disk: such columns are not read from worker threads.
  bool ColumnsPaged() const;

 private:
  // Per class: -1/2 mu' W^-1 mu, ln prior, then p coefficients. The score
  // adds the prior's term last: equal scores stay equal.
  std::vector<double> Scores;
  std::vector<uint8_t> Present;      // per class: in the model
  std::vector<double> StandIns;      // per attribute
  std::vector<double> Work;          // classification scratch: the example's values, then the scores
};

// The milliseconds since `start` (the tick counter), for the stage lines.
int32_t ElapsedMs(uint32_t start);

}  // namespace varnel
