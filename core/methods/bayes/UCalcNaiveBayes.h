// Naive Bayes over attributes of any kind.
//
// Every input attribute is first turned into a list of premises by the learner
// base: one premise per category of a discrete attribute, one premise per
// supervised interval (MDLPC cut points) of a continuous one. For each
// attribute the learner counts the classes against the premises, turns the
// counts into Laplace-smoothed conditional probabilities and keeps table and
// premises together in a TTableProba. An example is classified by the sum of
// the logarithms of the prior and of the probabilities of the premises that
// cover it.
//
// The oblivious trees derive from TNaiveBayes and reuse its priors, its
// smoothing and its tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UPremiseCodes.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UObjectListOf.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

inline constexpr const char* SNaiveBayesName = "Naive Bayes";
// The learning error when "User defined" priors are chosen but cannot be
// used: none were set (all 0), or one is negative.
inline constexpr const char* SUserPriorsUnusable =
    "The user-defined priors cannot be used: they must be set, none negative";

// Keys of the section "Parameters".
inline constexpr const char* KeyPriors = "Priors";

// The choices of "Priors".
enum TPriorsMode : int32_t { PriorsUserDefined = 0, PriorsEqual = 1, PriorsClassDistribution = 2 };

// The settings (UMethodSettings.h).
inline constexpr TMethodSetting
    //                key        kind            dialog start-up learner range
    NaiveBayesPriors {KeyPriors, SettingInteger, "2",   nullptr, "2",    0, 2};

inline constexpr const TMethodSetting* NaiveBayesSettings[] = {&NaiveBayesPriors};

inline constexpr TMethodUnit NaiveBayesMethod{SNaiveBayesName, "TFrmDlgNaiveBayes", "TNaiveBayes", 61,
                                              NaiveBayesSettings};

// The Laplace constant of the priors and of the conditional probabilities.
inline constexpr double NaiveBayesSmoothing = 1.0;

// An attribute's premise list with its classes x premises table of smoothed
// conditional probabilities.
class TTableProba : public TObject {
 public:
  // Takes the table and the premises; the name is cut to 25 characters.
  TTableProba(std::string_view attributeName, std::unique_ptr<TTableauCroise> probabilities,
              std::unique_ptr<TListePremisse> premisses);
  std::string_view ClassName() const override { return "TTableProba"; }

  std::unique_ptr<TListePremisse> Premisses;
  // K rows (classes in category order), P columns (premises in list order):
  // cell (k, j) the probability of premise j given class k, row 0 that of
  // premise j over all classes; column 0 keeps the counts.
  std::unique_ptr<TTableauCroise> Probabilities;
  std::string AttributeName;
};

// The user-defined priors of the analysis object (its Priors) for k classes:
// entries 1..k divided by their sum unless it is exactly 1, entry 0 := 1.
// SUserPriorsUnusable (ELearningError) when there are none, they are not k,
// one is negative or all are 0. The learners with the "Priors" choice share it.
TVecteur NormalisedUserPriors(const TComiteLearning* context, int32_t k);

// Laplace smoothing of a class x premise table: for every row k from 0 to K
// and every column j from 1 to P, cell (k, j) := (cell (k, j) + m) / (cell
// (k, 0) + P m). Column 0 keeps its counts.
void SmoothProbabilities(TTableauCroise& table, double m = NaiveBayesSmoothing);

class TNaiveBayes : public TLearning {
 public:
  // Reads "Priors" (default 2; any value other than 0, 1 and 2 counts as 2).
  explicit TNaiveBayes(const TLearningArgs& args);
  ~TNaiveBayes() override;
  std::string_view ClassName() const override { return "TNaiveBayes"; }
  bool LearnsConcurrently() const override { return OfClassItself(*this); }

  // The model window "Naive Bayes".
  void CreateResultForm() override;
  // Priors by PriorsMode: 0 the analysis object's user-defined priors
  // normalised to sum 1 (SUserPriorsUnusable when they are not set or one is
  // negative), 1 equal, 2 (n_k + m) / (N + m K) from the examples' classes.
  // Entry 0 := 1.
  virtual void ComputePriors(const TListeIndividus& examples);
  // The priors, then for every input attribute, in attribute order, its
  // premises and their smoothed table, kept together; the attributes' columns
  // are only read (no premise list is attached to them). Shows the model in
  // the window, if any.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // For each class: ln(prior) + the sum, over the tables, of ln(probability of
  // the first premise that covers the example); a table none of whose
  // premises covers the example (a missing value, a value outside the
  // learned intervals) adds nothing. The first class of the largest sum is
  // predicted; a class whose prior is 0 never is. Distribution(k) :=
  // exp(sum / n) (n the number of attributes in the list; 0 when n is 0),
  // then normalised; entry 0 := 1; confidence := the predicted class's entry.
  // The logarithms are taken once per model (at the end of learning, or at
  // the first classification after the tables changed otherwise), and a
  // table of discrete premises on one column finds its covering premise by
  // the example's category code; the sums are those of the definition, term
  // by term in table order.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  TTableProba* GetTable(int32_t i) const { return Tables.Item(i); }

  int32_t PriorsMode = PriorsClassDistribution;
  TVecteur Priors;  // K entries; entry 0 is 1 after learning
  // Owning; one per input attribute (per selected attribute in TMVODTree;
  // empty in TODTree, whose tests have tables of their own).
  TObjectListOf<TTableProba> Tables;

 protected:
  // Hands Priors and Tables to the model window, if any.
  void ShowModel(TAnalysisGrid* grid);
  // Frees the premise lists still attached to the input attributes.
  void DetachPremises();
  // Forgets what classification keeps of the model: the next classification
  // takes it anew from Priors and Tables.
  void ForgetClassificationModel() { ClassifyModelBuilt = false; }

 private:
  // What classification reads of one table, taken once per model.
  struct TClassifyTable {
    // The column of `attributes` whose category code gives the covering
    // premise (Codes), or -1: the premises are evaluated.
    int32_t Column = -1;
    TCodeTable Codes;
    std::vector<int32_t> CodeEntries;  // Codes' entries
    // ln of the probability of premise j (1..P) given class c (1..K) at
    // [(j - 1) x K + c - 1]; empty for a table whose rows are not the
    // classes or whose columns not its premises, read as it is.
    std::vector<double> Logs;
  };
  // Builds LogPriors and ClassifyModel from Priors and Tables.
  void BuildClassificationModel();

  std::vector<double> LogPriors;               // ln prior of class c at c - 1
  std::vector<TClassifyTable> ClassifyModel;   // one per table
  bool ClassifyModelBuilt = false;
  std::vector<int32_t> Covering;  // classification scratch: the premise of each table
  std::vector<double> Sums;       // and each class's sum
};

}  // namespace varnel
