// TComiteLearning: the analysis object.
//
// The analysis object owns the learned methods (its list items, TLearning),
// applies the attribute construction before learning and before every
// classification, and offers what the workbench's commands call: learn,
// classify a set of examples into a new column (Predict), test against the
// class attribute (confusion matrix and error or mean cost) and generate
// scores. Its subclasses are the aggregation strategies: TSingleLearning (one
// member, the default), the ensembles and the example filters.
//
// How the workbench uses it
// -------------------------
//   "&Learning...":   auto analysis = BuildAnalysisObject(grid, true);  // nullptr: the box was shown
//                     if (analysis) { SetAnalysisObject(std::move(analysis));
//                                     AnalysisObject()->Learn(learningList, &grid); }
//   "&Test...":       AnalysisObject()->Test(list, *grid.GetClassAttribute(), nullptr, error,
//                                            grid.GetExampleCount(), confusion,
//                                            grid.GetPredictiveAttributes());
//   "Sto&p analysis": FreeAnalysisObject();
// Resampling procedures build private objects with BuildAnalysisObject(grid,
// false) and free them after each fold.
//
// A new aggregation strategy derives from TComiteLearning (or TSingleLearning),
// builds its members with BuildMember, and is registered at start-up:
//   RegisterComiteLearningClass<TBaggingLearning>("TBaggingLearning");
// under the name its dialog writes into [Global] "Aggregating".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/model/UObjectListOf.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcBaseFeatureConstruction.h"
#include "core/workbench/UToolClassFactory.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TListeIndividus;
class TModalite;
class TTableauCroise;
class TVecteur;

// The learner class read when [Parameters] has no "MethodClassName". No
// learner class has this name: an analysis object cannot be built on it.
inline constexpr const char* DefaultMethodClassName = "TCHAID";

// The arguments of an analysis object's virtual constructor.
struct TComiteLearningArgs {
  std::string Name;                       // the dataset's name
  std::string FeatureConstructionClass = "TBaseFeatureConstruction";
  bool ShowResults = false;               // members may open their model windows
  platform::TMemIniFile* Store = nullptr; // the parameter store's INI object; not owned, required
  TTableauCroise* Costs = nullptr;        // not owned; may be nil
  TVecteur* Priors = nullptr;             // not owned; may be nil
  int32_t Reserved = 0;
  TObjectList* Attributes = nullptr;      // the predictive attributes; not owned, required
  TDataVar* ClassAttribute = nullptr;     // not owned, required
};

// The members are learners: anything else is refused as it comes in.
class TComiteLearning : public TObjectListOf<TLearning> {
 public:
  // Stores the arguments and reads [Global] "NbDemande" (default 1). A missing
  // store, class attribute or attribute list raises ELearningError.
  explicit TComiteLearning(const TComiteLearningArgs& args);
  // Frees the column buffers of paged columns, then the members, then the
  // attribute construction.
  ~TComiteLearning() override;
  std::string_view ClassName() const override { return "TComiteLearning"; }

  TLearning* GetMember(int32_t index) const { return Item(index); }

  // ---- virtual operations, in slot order -----------------------------------
  // The committee's prediction for one example (a category of the class
  // attribute, nullptr when none), read from `attributes`.
  virtual void ClassifyExample(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                               double& confidence) = 0;
  // Around the classification of a list of examples one after the other
  // (Predict): the members' PrepareClassification and EndClassification
  // (TLearning), where the strategy classifies through them unchanged.
  // Nothing here.
  virtual void PrepareClassification(const TObjectList& /*attributes*/, const TListeIndividus& /*examples*/) {}
  virtual void EndClassification() {}
  // Builds and trains the members on the examples.
  virtual void Learn(const TListeIndividus& examples, TAnalysisGrid* grid) = 0;
  // Classifies the examples (Predict) and counts the confusion matrix of
  // classAttribute (rows, actual) against the prediction (columns), which the
  // caller then owns; error := the mean cost per example when Costs is set,
  // otherwise 1 - trace / total; 1.0 for an empty matrix either way. A failure
  // of the classification raises ELearningError "erreur classification".
  virtual void Test(const TListeIndividus& examples, TDataVar& classAttribute,
                    platform::ProgressSink* progress, double& error, int32_t rowCount,
                    std::unique_ptr<TTableauCroise>& confusion, const TObjectList& attributes);
  // A new column "C_" + class attribute name (cut to 25 characters), of the
  // class attribute's kind and categories, rowCount rows, holding each
  // example's predicted code and -99999 everywhere else (an example that
  // cannot be classified, or that is not a row of the column, keeps -99999).
  // The attribute construction is applied to `attributes` first. The caller
  // owns the column; it is not added to any dataset. With a progress sink,
  // its text shows the running count and window messages run after each
  // example.
  virtual std::unique_ptr<TDataVar> Predict(const TListeIndividus& examples, const TObjectList& attributes,
                                            platform::ProgressSink* progress, int32_t rowCount);
  // Adds a score column to the grid's dataset for the class value at 1-based
  // position classValue: mode 1 ("Values affectation") the 0/1 column of the
  // predictions of that value, any other mode ("Pure scores") its share of
  // the class distribution.
  virtual void GenerateScores(TAnalysisGrid& grid, int32_t classValue, int32_t mode) = 0;
  // The class distribution of the last example ClassifyExample saw (one
  // element per category of the class attribute, element 0 the total), or
  // nullptr when the object keeps none.
  virtual const TVecteur* ClassDistribution() const { return nullptr; }
  // Whether several objects built alike, each with its own learners, may
  // learn and test at the same time on worker threads (the folds of a
  // cross-validation): nothing they do while learning and testing writes what
  // another one reads (the dataset's columns, their premise lists, a
  // process-wide setting), their draws go through the platform's generator
  // and their words to the user through the port. False unless the strategy
  // and its learners say so.
  virtual bool LearnsConcurrently() { return false; }

  // Whether the store names a learner that BuildMember can build: a loaded
  // plug-in method when "Hdl" is -1, otherwise a registered learner class.
  bool CanBuildMember() const;

  std::unique_ptr<TBaseFeatureConstruction> FeatureConstruction;  // nil until learning starts
  std::string FeatureConstructionClass;
  std::string Name;
  platform::TMemIniFile* Store = nullptr;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  uint8_t ShowResults = 0;
  int32_t NbDemande = 1;
  TTableauCroise* Costs = nullptr;
  int32_t Reserved = 0;
  TVecteur* Priors = nullptr;

 protected:
  // Creates FeatureConstruction of FeatureConstructionClass (replacing one
  // built before) and applies it to the examples.
  void ApplyFeatureConstruction(const TListeIndividus& examples);
  // A new learner of the method that the store's "Parameters" name, given the
  // constructed attributes (Attributes before any construction): the plug-in
  // library's function when "Hdl" is -1 (nil context), otherwise the class
  // that "MethodClassName" names (default "TCHAID"), with this object as
  // context. ELearningError "Error on building learning object" when neither
  // gives a learner. Errors of the learner's own constructor reach the caller.
  std::unique_ptr<TLearning> BuildMember(bool showResults);
  // The attributes the members see: the constructed ones, else Attributes.
  const TObjectList& MemberAttributes() const;
  // GenerateScores through ClassifyExample: a new column of the grid, named
  // "S_" + class name + "_" + the dataset's column count (cut to 25
  // characters); mode 1 the 0/1 column of the predictions of the class value
  // at position classValue, otherwise that value's share of `distribution`
  // (which ClassifyExample fills). A row that cannot be classified keeps
  // -99999; a classValue outside the categories raises ERangeError.
  void FillScoreColumn(TAnalysisGrid& grid, int32_t classValue, int32_t mode, const TVecteur& distribution);
};

// The error of a confusion matrix: with costs (K x K, actual class in rows)
// the mean cost per example, sum of cell x cost over the total; without, the
// share off the diagonal. 1.0 when the matrix is empty. Costs of another size
// than the matrix raise ERangeError.
double ConfusionError(const TTableauCroise& confusion, const TTableauCroise* costs);

// A column "C_" + the class attribute's name (cut to 25 characters) of its
// kind and categories, rowCount rows of missing values: where predictions go.
std::unique_ptr<TDataVar> NewPredictionColumn(const TDataVar& classAttribute, int32_t rowCount);

// ---- creation by class name -------------------------------------------------

using TComiteLearningFactory = TClassFactory<TComiteLearning, const TComiteLearningArgs&>;
TComiteLearningFactory& ComiteLearningClasses();

template <class T>
void RegisterComiteLearningClass(const std::string& className) {
  ComiteLearningClasses().RegisterClass<T>(className);
}

// Registers the framework's own classes: the analysis object TSingleLearning
// and the attribute construction TBaseFeatureConstruction. Start-up calls it
// before any analysis object is built; calling it again does no harm.
void RegisterLearningFramework();

// The build step of the workbench's "&Learning..." and of every resampling
// fold: reads [Global] "Aggregating" (default "TSingleLearning") and [Feature
// Construction] "MethodName" (default "TBaseFeatureConstruction") from the
// store (the global parameter store when nil) and creates the analysis object
// of that class on the grid's dataset name, costs, priors, predictive
// attributes and class attribute. When anything fails (an unknown class, no
// class attribute, a learner that the store's method cannot give) it shows
// the error box "Error on building learning object" and returns nullptr.
std::unique_ptr<TComiteLearning> BuildAnalysisObject(TAnalysisGrid& grid, bool showResults,
                                                     platform::TMemIniFile* store = nullptr);

// ---- the workbench's analysis object ----------------------------------------
// One at a time, nil when no analysis exists; its existence is what the main
// window's enabling rules test.
TComiteLearning* AnalysisObject();
// Frees the current analysis object and keeps the given one.
void SetAnalysisObject(std::unique_ptr<TComiteLearning> analysis);
void FreeAnalysisObject();

}  // namespace varnel
