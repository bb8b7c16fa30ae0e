// TLearning: the base of every learning method of the workbench.
//
// A learner is created by class name, reads its own settings from a section of
// the parameter store, learns from a list of example numbers and classifies
// one example at a time. It never works alone: it is a member of an analysis
// object (TComiteLearning), which builds it, owns it and frees it.
//
// Writing a learner
// -----------------
//   class TMyLearner : public TLearning {
//    public:
//     explicit TMyLearner(const TLearningArgs& args) : TLearning(args) {
//       // read the learner's settings through its method's rows (UMethodSettings.h):
//       //   Depth = TSettingsReader(*args.Store, args.Section).Integer(MyDepth);
//     }
//     std::string_view ClassName() const override { return "TMyLearner"; }
//     void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
//     void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
//                   TVecteur& distribution, double& confidence) override;
//   };
// The learner class is registered under its method's name by the methods'
// registration, which start-up calls (nothing registers itself through a
// static initialiser): RegisterLearningClass<TMyLearner>(MyMethod.LearnerClass).
// The name registered is the one the method's parameter dialog writes into
// [Parameters] "MethodClassName"; it is found whatever its letter case.
//
// A learner with a model window of its own overrides CreateResultForm. The
// window is opened once the object is complete (CompleteCreation, which the
// creation functions below call): a constructor cannot reach a derived
// class's override. What else a learner picks through an override of its
// most derived class it picks in Constructed, which CompleteCreation runs
// first.
//
// Plug-in learners: a library exporting GetLearningClassInstance (see
// UCalcParameters.h) builds its learner from the same arguments and returns it
// with NewLearning<T>(args).release(); the analysis object owns it from then on.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/data/model/UExceptions.h"
#include "core/data/model/UObject.h"
#include "core/workbench/UFrmBaseLearning.h"
#include "core/workbench/UToolClassFactory.h"
#include "platform/IniFile.h"

namespace varnel {

class TAnalysisGrid;
class TComiteLearning;
class TDataVar;
class TListeIndividus;
class TListePremisse;
class TModalite;
class TObjectList;
class TVecteur;

// Fixed texts of the learning framework.
inline constexpr const char* SLearningProcessError = "Error during the learning process";
inline constexpr const char* SBuildLearningError = "Error on building learning object";
inline constexpr const char* SClassificationError = "erreur classification";
// The report and trace-log line of a failed learning: this prefix and the
// failure's message.
inline constexpr const char* SLearningErrorLine = "erreur apprentissage :: ";

// A learning run that failed, or an analysis object or learner that cannot be built.
class ELearningError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// Memory ran out while learning or testing: "Not enough memory".
inline constexpr const char* SNotEnoughMemory = "Not enough memory";
class ELearningMemory : public ELearningError {
 public:
  ELearningMemory() : ELearningError(SNotEnoughMemory) {}
};
// Whether the exception is a want of memory (std::bad_alloc, ELearningMemory,
// or a file too large to load).
bool IsMemoryFailure(const std::exception_ptr& error);

// The arguments of a learner's virtual constructor.
struct TLearningArgs {
  std::string Name;           // the workbench passes an empty name
  bool ShowForm = false;      // open the model window
  std::string Section;        // the store section holding the learner's keys ("Parameters")
  platform::TMemIniFile* Store = nullptr;  // not owned; never null for a learner built by the system
  TComiteLearning* Context = nullptr;      // the analysis object; nil for a plug-in learner
  TObjectList* Attributes = nullptr;       // the input columns (references; not owned)
  TDataVar* ClassAttribute = nullptr;      // not owned
};

class TLearning : public TObject {
 public:
  // Stores Name, Context, Attributes and ClassAttribute; no model window yet.
  explicit TLearning(const TLearningArgs& args);
  // Releases the model window.
  ~TLearning() override;
  std::string_view ClassName() const override { return "TLearning"; }

  // ---- virtual operations, in slot order -----------------------------------
  // Creates the model window (a plain TFrmLearning here) and keeps it in
  // ResultForm. Learners with their own windows override it.
  virtual void CreateResultForm();
  // Attaches to the attribute a new premise list with one premise per
  // interval: interval i (from 0) holds "attribute >= bounds[i]" and, for
  // every interval but the last, "attribute < bounds[i + 1]". The bounds are
  // the lower bounds of the intervals, in ascending order. The premises are
  // then resolved against Attributes.
  virtual void BuildContinuousPremises(TDataVar& attribute, std::span<const float> bounds);
  // Attaches to the attribute a new premise list with one premise per
  // category, in category-list order, each the membership condition
  // "attribute in [category]"; then resolves them against Attributes.
  virtual void BuildDiscretePremises(TDataVar& attribute);
  // For every input attribute, in Attributes order: frees its premise list,
  // then builds the discrete premises, or for a continuous attribute the
  // premises of the intervals that the supervised top-down cut-point search
  // with the MDLPC criterion finds over the examples against ClassAttribute.
  virtual void BuildAllPremises(const TListeIndividus& examples);
  // The premise list BuildAllPremises attaches to one attribute, made here
  // and attached to nothing: the attribute is only read.
  std::unique_ptr<TListePremisse> NewPremises(const TListeIndividus& examples, TDataVar& attribute) const;
  // Learns from the examples. The grid is the learning set's grid, handed
  // unchanged to the model window (may be nullptr: no grid commands).
  virtual void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) = 0;
  // The predicted category of the class attribute for one example (one of its
  // category list's items; nullptr when the learner cannot tell), with the
  // class distribution written into distribution (one element per category of
  // the class attribute) and a confidence. Values are read from `attributes`,
  // which holds the same columns as Attributes at learning, in the same order.
  virtual void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                        TVecteur& distribution, double& confidence) = 0;
  // Before the examples of the list are classified one after the other
  // from these attributes (a prediction column, a test): a learner may do
  // ahead, over threads, what their classifications need, as long as each
  // Classify that follows gives what it would give alone. Nothing here.
  virtual void PrepareClassification(const TObjectList& /*attributes*/, const TListeIndividus& /*examples*/) {}
  // After them: what the preparation kept may go.
  virtual void EndClassification() {}
  // Whether learners of this class, each built on the same attributes, may
  // learn and classify at the same time on worker threads: while they do,
  // none writes to the columns (nor to their premise lists) or to a
  // process-wide setting that another reads, none draws but through the
  // platform's generator (RandomUniform, RandomBelow) and none talks to the
  // user but through Port(), asking nothing. False unless a learner class
  // that keeps to that says so.
  virtual bool LearnsConcurrently() const { return false; }
  // For a LearnsConcurrently override: the learner is of class T itself, not
  // of a class derived from it (which says for itself whether it may).
  template <class T>
  static bool OfClassItself(const T& learner) {
    return typeid(learner) == typeid(T);
  }

  // Ends the virtual construction: Constructed, then, when the arguments asked
  // for it, creates the model window (CreateResultForm) and shows it. Does
  // something only on its first call; CreateLearning and NewLearning call it.
  void CompleteCreation();

  std::string Name;
  TComiteLearning* Context = nullptr;
  TDataVar* ClassAttribute = nullptr;
  // A learner's destructor must not read Attributes: the list may be the
  // analysis object's constructed attribute list, freed first.
  TObjectList* Attributes = nullptr;
  std::shared_ptr<TFrmLearning> ResultForm;  // owned by the learner (the port's window shares it)

 protected:
  // Runs once every constructor of the chain has read its settings, before
  // the model window is made; nothing here.
  virtual void Constructed() {}
  // When there is a model window: hands it the model (with the class
  // attribute, the grid and Attributes), marks it changed and lets it draw.
  void ShowModelInWindow(TObject* model, TAnalysisGrid* grid);
  // The lists BuildContinuousPremises and BuildDiscretePremises attach,
  // resolved against Attributes.
  std::unique_ptr<TListePremisse> NewContinuousPremises(TDataVar& attribute, std::span<const float> bounds) const;
  std::unique_ptr<TListePremisse> NewDiscretePremises(TDataVar& attribute) const;

 private:
  bool Completed = false;
  bool ShowFormPending = false;
};

// ---- creation by class name -------------------------------------------------

using TLearningFactory = TClassFactory<TLearning, const TLearningArgs&>;
// The learner classes, filled at start-up by the learner modules' registration
// functions.
TLearningFactory& LearningClasses();

// A learner of class T, construction completed.
template <class T>
std::unique_ptr<T> NewLearning(const TLearningArgs& args) {
  auto learner = std::make_unique<T>(args);
  learner->CompleteCreation();
  return learner;
}

// Registers class T under className (letter case ignored when looked up).
template <class T>
void RegisterLearningClass(const std::string& className) {
  LearningClasses().RegisterClass(
      className, [](const TLearningArgs& args) -> std::unique_ptr<TLearning> { return NewLearning<T>(args); });
}

// A learner of the named class, construction completed; nullptr when no
// learner class has that name.
std::unique_ptr<TLearning> CreateLearning(const std::string& className, const TLearningArgs& args);

}  // namespace varnel
