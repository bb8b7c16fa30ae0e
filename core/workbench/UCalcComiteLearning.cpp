/*
 * Gives the aggregation strategies their common machinery: building learners from the parameter
 * store, classifying a list of examples into a column, and turning that column into a confusion
 * matrix and an error. BuildAnalysisObject reads the class names from the store and refuses a
 * configuration whose learner is unknown. ApplyFeatureConstruction has to run before BuildMember
 * if the members are to see the constructed attributes. Test relies on Predict, which calls the
 * strategy's ClassifyExample row by row. The store and the grid's lists are borrowed, so they must
 * outlive the object.
 */
#include "core/workbench/UCalcComiteLearning.h"

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "platform/CodePage.h"

namespace varnel {

TComiteLearning::TComiteLearning(const TComiteLearningArgs& args)
    : FeatureConstructionClass(args.FeatureConstructionClass),
      Name(args.Name),
      Store(args.Store),
      ClassAttribute(args.ClassAttribute),
      Attributes(args.Attributes),
      ShowResults(args.ShowResults ? 1 : 0),
      Costs(args.Costs),
      Reserved(args.Reserved),
      Priors(args.Priors) {
  if (!Store) throw ELearningError("The analysis object has no parameter store");
  if (!ClassAttribute) throw ELearningError("The analysis object has no class attribute");
  if (!Attributes) throw ELearningError("The analysis object has no attribute list");
  NbDemande = Store->ReadInteger(SectionGlobal, KeyNbDemande, 1);
}

TComiteLearning::~TComiteLearning() {
  FreeColumnBuffers();
  // The members go before the attribute construction: their attribute list may
  // be its constructed list.
  FreeAll();
  // Left to the language, this field would be destroyed before the base list, hence the explicit
  // order.
  FeatureConstruction.reset();
}

// Must follow the same keys and branches as BuildMember, or an object could be accepted here and
// fail when it first learns. Nothing is built: for a plug-in only the presence of its entry point
// is checked.
bool TComiteLearning::CanBuildMember() const {
  if (Store->ReadInteger(SectionParameters, KeyHdl, 0) == PluginHdl) return DllLearningEntryPoint() != nullptr;
  return LearningClasses().Contains(Store->ReadString(SectionParameters, KeyMethodClassName, DefaultMethodClassName));
}

void TComiteLearning::ApplyFeatureConstruction(const TListeIndividus& examples) {
  // The old construction is gone before the new one is created. Members built earlier were given a
  // pointer to its list and must not be used afterwards.
  FeatureConstruction.reset();
  FeatureConstruction = FeatureConstructionClasses().Create(FeatureConstructionClass, ClassAttribute, Store, Attributes);
  if (!FeatureConstruction) throw ELearningError(SBuildLearningError);
  FeatureConstruction->Apply(examples);
}

const TObjectList& TComiteLearning::MemberAttributes() const {
  return FeatureConstruction ? FeatureConstruction->ConstructedAttributes : *Attributes;
}

std::unique_ptr<TLearning> TComiteLearning::BuildMember(bool showResults) {
  auto& attributes = const_cast<TObjectList&>(MemberAttributes());
  std::unique_ptr<TLearning> member;
  if (Store->ReadInteger(SectionParameters, KeyHdl, 0) == PluginHdl) {
    if (TGetLearningClassInstance entry = DllLearningEntryPoint()) {
      // A plug-in may throw anything: what is not a standard exception
      // becomes one here.
      try {
        member.reset(entry("", ClassAttribute, &attributes, nullptr, Store, SectionParameters, showResults, nullptr));
        if (member) member->CompleteCreation();
      } catch (const std::exception&) {
        throw;
      } catch (...) {
        throw ELearningError(CurrentExceptionText());
      }
    }
  } else {
    TLearningArgs args;
    args.ShowForm = showResults;
    args.Section = SectionParameters;
    args.Store = Store;
    args.Context = this;
    args.Attributes = &attributes;
    args.ClassAttribute = ClassAttribute;
    member = CreateLearning(Store->ReadString(SectionParameters, KeyMethodClassName, DefaultMethodClassName), args);
  }
  if (!member) throw ELearningError(SBuildLearningError);
  return member;
}

// The categories are copied with their codes, so a predicted code can be stored in the column as
// it stands and means the same class there.
std::unique_ptr<TDataVar> NewPredictionColumn(const TDataVar& classAttribute, int32_t rowCount) {
  auto column = std::make_unique<TDataVar>("C_" + classAttribute.Name, nullptr, rowCount, classAttribute.Kind);
  for (int32_t i = 0; i < classAttribute.Categories->Count(); ++i) {
    const TModalite* category = classAttribute.Categories->GetModalite(i);
    column->Categories->AddCategory(category->Code, category->Label);
  }
  for (int32_t row = 1; row <= rowCount; ++row) column->SetValue(row, MissingValue);
  return column;
}

std::unique_ptr<TDataVar> TComiteLearning::Predict(const TListeIndividus& examples, const TObjectList& attributes,
                                                   platform::ProgressSink* progress, int32_t rowCount) {
  if (rowCount < 0) throw ERangeError("Wrong range of dynamic table");
  const TObjectList* used = &attributes;
  if (FeatureConstruction) {
    FeatureConstruction->ApplyAttributes(attributes);
    used = &FeatureConstruction->ConstructedAttributes;
  }

  std::unique_ptr<TDataVar> column = NewPredictionColumn(*ClassAttribute, rowCount);

  // Calls EndClassification on every way out. After a failed PrepareClassification it runs twice,
  // once in the handler and once here, so an override must bear a second call.
  struct TPrepared {
    TComiteLearning& Owner;
    ~TPrepared() { Owner.EndClassification(); }
  } prepared{*this};
  try {
    PrepareClassification(*used, examples);
  } catch (...) {
    // Each example is then classified on its own, and fails on its own.
    EndClassification();
  }
  int32_t i = 0;
  // An example's number is also its row: if entry 3 of the list is example 40, row 40 is written,
  // not row 3.
  for (const int32_t example : examples) {
    ++i;
    if (example < 1 || example > rowCount) continue;  // not a row of the column
    try {
      // Reset for each example, so that one left without a prediction cannot inherit the category
      // of the one before.
      TModalite* prediction = nullptr;
      double confidence = 0;
      ClassifyExample(*used, example, prediction, confidence);
      if (progress) {
        progress->SetText(std::to_string(i));
        progress->Pump();
      }
      if (prediction) column->SetValue(example, static_cast<float>(prediction->Code));
    } catch (...) {
      // The example keeps the missing value; the others are classified.
    }
  }
  return column;
}

void TComiteLearning::Test(const TListeIndividus& examples, TDataVar& classAttribute,
                           platform::ProgressSink* progress, double& error, int32_t rowCount,
                           std::unique_ptr<TTableauCroise>& confusion, const TObjectList& attributes) {
  std::unique_ptr<TDataVar> predicted;
  try {
    predicted = Predict(examples, attributes, progress, rowCount);
  } catch (...) {
    throw ELearningError(SClassificationError);
  }
  auto table = std::make_unique<TTableauCroise>(classAttribute.Categories->Count(), predicted->Categories->Count());
  table->FillFromExamples(examples, classAttribute, *predicted);
  // Both outputs are set last: if the costs do not fit the matrix, the exception leaves the
  // caller's error and matrix as they were.
  error = ConfusionError(*table, Costs);
  confusion = std::move(table);
}

void TComiteLearning::FillScoreColumn(TAnalysisGrid& grid, int32_t classValue, int32_t mode,
                                      const TVecteur& distribution) {
  // Checked before AppendAttribute, so a bad position adds no column to the dataset.
  if (classValue < 1 || classValue > ClassAttribute->Categories->Count())
    throw ERangeError("Wrong range of dynamic table");
  const TObjectList* attributes = &grid.GetPredictiveAttributes();
  if (FeatureConstruction) {
    FeatureConstruction->ApplyAttributes(*attributes);
    attributes = &FeatureConstruction->ConstructedAttributes;
  }

  TDataVar& column = grid.AppendAttribute();
  column.Name = platform::Utf8Cut(
      "S_" + ClassAttribute->Name + "_" + std::to_string(grid.GetDataset().Count()), kNameMaxChars);
  if (mode == 1) {
    column.Kind = 1;
    column.Categories->AddCategory(0, "Negative");
    column.Categories->AddCategory(1, "Positive");
  }

  const int32_t n = grid.GetExampleCount();
  for (int32_t d = 1; d <= n; ++d) {
    try {
      TModalite* prediction = nullptr;
      double confidence = 0;
      // Called in every mode, even where the prediction is not used: it refills distribution,
      // which must therefore be the vector that this object's ClassifyExample writes to.
      ClassifyExample(*attributes, d, prediction, confidence);
      if (mode == 1) {
        if (!prediction) continue;
        // classValue is a position while the prediction carries a code: with codes 0, 1, 2,
        // position 3 stands for code 2.
        const bool positive = ClassAttribute->Categories->PositionOfCode(prediction->Code) == classValue;
        column.SetValue(d, positive ? 1.0f : 0.0f);
      } else if (classValue <= distribution.K) {
        column.SetValue(d, distribution.Proportion(classValue));
      }
    } catch (...) {
      // The row keeps the missing value.
    }
  }
}

// Cells 40, 10 / 5, 45 give 15 / 100 = 0.15 without costs. With cost 1 for cell (1, 2), 4 for cell
// (2, 1) and 0 on the diagonal, they give (10 + 20) / 100 = 0.30.
double ConfusionError(const TTableauCroise& confusion, const TTableauCroise* costs) {
  const double total = confusion.GetValue(0, 0);
  // Tested before the cost table's size, so an empty matrix gives 1.0 whatever the costs. The
  // negated form sends a NaN total here too.
  if (!(total > 0)) return 1.0;
  double off = 0;
  if (costs) {
    if (costs->R != confusion.R || costs->C != confusion.C) throw ERangeError("Wrong range of dynamic table");
    for (int32_t r = 1; r <= confusion.R; ++r)
      for (int32_t c = 1; c <= confusion.C; ++c)
        off += static_cast<double>(confusion.GetValue(r, c)) * costs->GetValue(r, c);
    return off / total;
  }
  double diagonal = 0;
  for (int32_t r = 1; r <= confusion.R && r <= confusion.C; ++r) diagonal += confusion.GetValue(r, r);
  return (total - diagonal) / total;
}

// ---------------------------------------------------------------- creation

TComiteLearningFactory& ComiteLearningClasses() {
  // Built at the first call, so a registration made during static initialization finds it ready
  // whatever the order of the source files.
  static TComiteLearningFactory factory;
  return factory;
}

void RegisterLearningFramework() {
  RegisterComiteLearningClass<TSingleLearning>(DefaultAggregating);
  RegisterFeatureConstructionClass<TBaseFeatureConstruction>(DefaultFeatureConstruction);
  RegisterStrategies();
}

std::unique_ptr<TComiteLearning> BuildAnalysisObject(TAnalysisGrid& grid, bool showResults,
                                                     platform::TMemIniFile* store) {
  try {
    if (!store) store = &AlgoParameters().Store;
    TComiteLearningArgs args;
    args.Name = grid.GetDatasetName();
    args.FeatureConstructionClass =
        store->ReadString(SectionFeatureConstruction, KeyMethodName, DefaultFeatureConstruction);
    args.ShowResults = showResults;
    args.Store = store;
    args.Costs = grid.GetCosts();
    args.Priors = grid.GetPriors();
    args.Reserved = 0;
    args.Attributes = &grid.GetPredictiveAttributes();
    args.ClassAttribute = grid.GetClassAttribute();
    // The construction itself is only created by ApplyFeatureConstruction, so an unknown name is
    // caught here, before any learning starts.
    if (!FeatureConstructionClasses().Contains(args.FeatureConstructionClass))
      throw ELearningError(SBuildLearningError);
    auto analysis =
        ComiteLearningClasses().Create(store->ReadString(SectionGlobal, KeyAggregating, DefaultAggregating), args);
    // An object whose learner cannot be built would learn nothing: it is
    // refused here rather than at its first use.
    if (!analysis || !analysis->CanBuildMember()) throw ELearningError(SBuildLearningError);
    return analysis;
  } catch (const std::exception&) {
    // Covers the constructor's own errors too, such as a missing class attribute: callers test for
    // null instead of catching them.
    platform::ShowError(SBuildLearningError);
    return nullptr;
  }
}

// ------------------------------------------------------- the analysis object

namespace {
std::unique_ptr<TComiteLearning>& Current() {
  static std::unique_ptr<TComiteLearning> analysis;
  return analysis;
}
}  // namespace

TComiteLearning* AnalysisObject() { return Current().get(); }

void SetAnalysisObject(std::unique_ptr<TComiteLearning> analysis) {
  // Emptied first so that AnalysisObject() gives null while the old object is being destroyed; a
  // move assignment alone would already show the new one. A null argument just clears the slot.
  Current().reset();
  Current() = std::move(analysis);
}

void FreeAnalysisObject() { Current().reset(); }

}  // namespace varnel
