/*
 * Standardises attributes through views that calculate on each read, and records the chosen
 * learning strategy in the shared parameter store. Apply measures mean and deviation on the
 * learning examples and builds a view for each attribute; ApplyAttributes then points the same
 * views at other columns and leaves the measured scale alone. The interactive choosers run a
 * strategy's dialog, while the batch functions call its Confirm directly, so both write the same
 * sections. Classes and dialogs are found by name, so RegisterStrategies has to run before a
 * strategy is chosen.
 */
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"

#include <cmath>
#include <stdexcept>

#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UMethodCatalogue.h"
#include "core/workbench/ensembles/UCalcArcingLearning.h"
#include "core/workbench/ensembles/UCalcExampleFilters.h"

namespace varnel {

TCenteredDataVar::TCenteredDataVar(std::string_view name, TDataVar* source)
    : TDataVar(name, source, source ? source->Count() : 0, 0, PagedTag{}), FSource(source) {}

// Mean and StdDev stay as they are, so the new column is scaled with what was measured on the
// learning examples.
void TCenteredDataVar::SetSource(TDataVar* source) { FSource = source; }

float TCenteredDataVar::PagedGetValue(int32_t i) const {
  // StdDev is 0 until ComputeParameters has run, so an unprepared view reads as missing too, and
  // the division below cannot meet a zero.
  if (!FSource || StdDev == 0) return MissingValue;
  const float x = FSource->GetValue(i);
  if (x == MissingValue) return MissingValue;
  // With Mean 4 and StdDev 2, a source value of 7 reads as 1.5.
  return static_cast<float>((x - Mean) / StdDev);
}

// One pass collects count, sum and sum of squares in double. For the values 2, 4 and 6 the sums
// are 12 and 56, so Mean is 4 and v is 56/3 - 16 = 2.667; sample mode scales this by 3/2 to 4,
// giving StdDev 2.
void TCenteredDataVar::ComputeParameters(const TListeIndividus& examples, int32_t mode) {
  double sum = 0, squares = 0;
  int64_t n = 0;
  for (int32_t e : examples) {
    const float x = FSource->GetValue(e);
    if (x == MissingValue) continue;
    sum += x;
    squares += static_cast<double>(x) * x;
    ++n;
  }
  // Tested before the divisions by n and n - 1. On the error, Mean and StdDev keep their previous
  // values.
  if (n == 0 || (mode == 1 && n == 1))
    throw ELearningError("Numerical normalization of " + FSource->Name + " needs " +
                         (mode == 1 ? "two known values" : "a known value") + " among the learning examples");
  Mean = sum / static_cast<double>(n);
  double v = squares / static_cast<double>(n) - Mean * Mean;
  if (v < 0) v = 0;  // rounding of a constant column
  if (mode == 1) v = v * static_cast<double>(n) / static_cast<double>(n - 1);
  StdDev = std::sqrt(v);
}

TFCNumNormalization::TFCNumNormalization(TDataVar* classAttribute, platform::TMemIniFile* store,
                                         TObjectList* attributes)
    : TBaseFeatureConstruction(classAttribute, store, attributes) {
  if (store) StdDevEvaluation = store->ReadInteger(SectionFeatureConstruction, "StdDevEvaluation", 0);
}

// The list holds bare pointers into Columns, and Columns is destroyed before the base class's
// list, so the pointers are dropped first.
TFCNumNormalization::~TFCNumNormalization() { ConstructedAttributes.Clear(); }

void TFCNumNormalization::Apply(const TListeIndividus& examples) {
  // The pointers go before the views they refer to are freed; the reverse order would leave the
  // list dangling for a moment.
  ConstructedAttributes.Clear();
  Columns.clear();
  ConstructedAttributes.OwnsItems = false;
  for (int32_t i = 0; i < Attributes->Count(); ++i) {
    auto* source = Attributes->GetAs<TDataVar>(i);
    auto column = std::make_unique<TCenteredDataVar>(source->Name, source);
    // If this throws, the view at hand is freed, those already built stay, and ConstructedExamples
    // is not replaced.
    column->ComputeParameters(examples, StdDevEvaluation);
    // The list gets the address before ownership moves into Columns; moving the unique_ptr does
    // not move the view itself.
    ConstructedAttributes.Add(column.get());
    Columns.push_back(std::move(column));
  }
  // Normalization changes columns, not rows, so the constructed examples are a plain copy of the
  // learning examples.
  ConstructedExamples = std::make_unique<TListeIndividus>();
  ConstructedExamples->CopyFrom(examples);
}

// Columns are matched by position, not by name, so the attributes must come in the order Apply
// saw. With a shorter list, the remaining views keep their old source.
void TFCNumNormalization::ApplyAttributes(const TObjectList& attributes) {
  for (int32_t i = 0; i < attributes.Count() && i < static_cast<int32_t>(Columns.size()); ++i)
    Columns[static_cast<std::size_t>(i)]->SetSource(attributes.GetAs<TDataVar>(i));
}

void TFrmDlgFCNumNormalized::Confirm() {
  platform::TMemIniFile& s = Parameters->Store;
  // Erasing first keeps keys left by an earlier choice from surviving beside the new ones.
  s.EraseSection(Section);
  s.WriteString(Section, KeyMethodName, "TFCNumNormalization");
  s.WriteInteger(Section, "StdDevEvaluation", Estimation == 1 ? 1 : 0);
}

// ---- choosers -----------------------------------------------------------------------------

TFrmSelectAggregation::TFrmSelectAggregation() {
  Items.push_back("Single learning");
  for (const std::string& c : AggregationRegistry().Captions()) Items.push_back(c);
}

TFrmSelectFeatureConsMethod::TFrmSelectFeatureConsMethod() {
  Items = {"None", "Numerical normalization", "Categorical to numerical, and normalization"};
}

std::vector<std::string> ChooseAggregationStrategy() {
  TFrmSelectAggregation chooser;
  platform::Port().RunDialog(chooser);
  TAlgoParameter& store = AlgoParameters();
  // A caption that yields no dialog, such as "Single learning", falls to the other branch and
  // stores a single member.
  if (auto dialog = CreateParameterDialog(AggregationRegistry(), chooser.Chosen, SectionGlobal)) {
    dialog->Execute();
  } else {
    store.Store.WriteString(SectionGlobal, KeyAggregating, DefaultAggregating);
    store.Store.WriteInteger(SectionGlobal, KeyNbDemande, 1);
  }
  // Read back after either branch, so the caller gets what the store now holds.
  return store.Store.ReadSectionValues(SectionGlobal);
}

std::vector<std::string> ChooseFeatureConstruction() {
  TFrmSelectFeatureConsMethod chooser;
  platform::Port().RunDialog(chooser);
  TAlgoParameter& store = AlgoParameters();
  if (auto dialog = CreateParameterDialog(FeatureConstructionRegistry(), chooser.Chosen, SectionFeatureConstruction)) {
    // Reached when no dialog could be created. A caption registered with a dialog class name is
    // reported as not available and the store is left alone; one without such a name, such as
    // "None", selects the default construction.
    dialog->Execute();
  } else if (!FeatureConstructionRegistry().DialogClassOf(chooser.Chosen).empty()) {
    // A construction of the list whose dialog this version does not have.
    ShowNotAvailable(chooser.Chosen);
  } else {
    store.Store.WriteString(SectionFeatureConstruction, KeyMethodName, DefaultFeatureConstruction);
  }
  return store.Store.ReadSectionValues(SectionFeatureConstruction);
}

void ChooseStrategyByClassName(const std::string& aggregating) {
  TAlgoParameter& store = AlgoParameters();
  if (aggregating == DefaultAggregating) {
    store.Store.WriteString(SectionGlobal, KeyAggregating, DefaultAggregating);
    store.Store.WriteInteger(SectionGlobal, KeyNbDemande, 1);
    return;
  }
  static const std::pair<const char*, const char*> dialogs[] = {
      {"TBaggingLearning", "TFrmAggDlgBagging"},       {"TArcingLearning", "TFrmAggDlgArcing"},
      {"TBoostingLearning", "TFrmAggDlgBoosting"},     {"TRobustLearning", "TFrmAggDlgRobust"},
      {"TConsensusFilterLearning", "TFrmAggDlgConsensusFilter"}, {"TKMeanFilterLearning", "TFrmAggDlgKmeanFiltering"}};
  for (const auto& [cls, dialogClass] : dialogs) {
    if (aggregating != cls) continue;
    // The dialog is created but not shown: Confirm writes its start-up values through Parameters,
    // which must therefore be set first.
    std::unique_ptr<TFormParameters> dialog = ParameterDialogClasses().Create(dialogClass, SectionGlobal);
    dialog->Parameters = &store;
    dialog->Confirm();
    return;
  }
  // Nothing has been written at this point, so an unknown name leaves the store unchanged.
  throw std::invalid_argument("no aggregation strategy \"" + aggregating + "\"");
}

const std::vector<std::string>& StrategyKeys() {
  static const std::vector<std::string> keys = {KeyNbDemande, "NbGroups", "MaxIter", "Precision", "SampleSize",
                                                "SampleMethod"};
  return keys;
}

void ChooseConstructionByClassName(const std::string& construction) {
  TAlgoParameter& store = AlgoParameters();
  if (construction == DefaultFeatureConstruction) {
    // Removes settings such as StdDevEvaluation that an earlier normalization wrote.
    store.Store.EraseSection(SectionFeatureConstruction);
    store.Store.WriteString(SectionFeatureConstruction, KeyMethodName, DefaultFeatureConstruction);
  } else if (construction == "TFCNumNormalization") {
    // Estimation starts at 0, so a batch run gets the population estimate.
    TFrmDlgFCNumNormalized dialog(SectionFeatureConstruction);
    dialog.Parameters = &store;
    dialog.Confirm();
  } else {
    throw std::invalid_argument("no attribute construction \"" + construction + "\"");
  }
}

// The strings must match those in the table of ChooseStrategyByClassName and the method names the
// dialogs store, since lookups go by these names.
void RegisterStrategies() {
  RegisterComiteLearningClass<TBaggingLearning>("TBaggingLearning");
  RegisterComiteLearningClass<TArcingLearning>("TArcingLearning");
  RegisterComiteLearningClass<TBoostingLearning>("TBoostingLearning");
  RegisterComiteLearningClass<TRobustLearning>("TRobustLearning");
  RegisterComiteLearningClass<TConsensusFilterLearning>("TConsensusFilterLearning");
  RegisterComiteLearningClass<TKMeanFilterLearning>("TKMeanFilterLearning");
  RegisterFeatureConstructionClass<TFCNumNormalization>("TFCNumNormalization");
  auto& dialogs = ParameterDialogClasses();
  dialogs.RegisterClass<TFrmAggDlgBagging>("TFrmAggDlgBagging");
  dialogs.RegisterClass<TFrmAggDlgArcing>("TFrmAggDlgArcing");
  dialogs.RegisterClass<TFrmAggDlgBoosting>("TFrmAggDlgBoosting");
  dialogs.RegisterClass<TFrmAggDlgRobust>("TFrmAggDlgRobust");
  dialogs.RegisterClass<TFrmAggDlgConsensusFilter>("TFrmAggDlgConsensusFilter");
  dialogs.RegisterClass<TFrmAggDlgKmeanFiltering>("TFrmAggDlgKmeanFiltering");
  dialogs.RegisterClass<TFrmDlgFCNumNormalized>("TFrmDlgFCNumNormalized");
}

}  // namespace varnel
