// Numerical normalization: every input attribute seen through a standardised
// view, (x - mean) / standard deviation with both measured on the learning
// examples; and the strategy choosers of the "&Induction method" menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcBaseFeatureConstruction.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

// A continuous view of another column. Missing values of the source stay
// missing; a constant source reads as missing everywhere.
class TCenteredDataVar : public TDataVar {
 public:
  TCenteredDataVar(std::string_view name, TDataVar* source);
  std::string_view ClassName() const override { return "TCenteredDataVar"; }
  // Mean and standard deviation (population: mode 0, sample: mode 1) of the
  // source's known values over the examples. ELearningError when there are
  // none (or one only in sample mode).
  void ComputeParameters(const TListeIndividus& examples, int32_t mode);
  void SetSource(TDataVar* source);
  TDataVar* Source() const { return FSource; }

  double Mean = 0;
  double StdDev = 0;

 protected:
  float PagedGetValue(int32_t i) const override;
  void PagedSetValue(int32_t, float) override {}

 private:
  TDataVar* FSource;
};

class TFCNumNormalization : public TBaseFeatureConstruction {
 public:
  TFCNumNormalization(TDataVar* classAttribute, platform::TMemIniFile* store, TObjectList* attributes);
  ~TFCNumNormalization() override;
  std::string_view ClassName() const override { return "TFCNumNormalization"; }
  void Apply(const TListeIndividus& examples) override;
  void ApplyAttributes(const TObjectList& attributes) override;
  int32_t StdDevEvaluation = 0;  // 0 population, 1 sample

 private:
  std::vector<std::unique_ptr<TCenteredDataVar>> Columns;
};

// "Numerical normalization": " Standard Deviation estimation ".
struct TFrmDlgFCNumNormalized : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgFCNumNormalized"; }
  static constexpr const char* Caption = "Numerical normalization";
  static constexpr const char* Choices[2] = {"&population", "&sample"};
  void Confirm() override;
  int32_t Estimation = 0;
};

// The two choosers: a list, the chosen caption, OK once an item is clicked.
struct TStrategyChooser : platform::DialogRequest {
  std::vector<std::string> Items;
  std::string Chosen;  // the panel's caption
  bool OkEnabled() const { return !Chosen.empty(); }
  void Click(int32_t row) {
    if (row >= 0 && row < static_cast<int32_t>(Items.size())) Chosen = Items[static_cast<std::size_t>(row)];
  }
};

struct TFrmSelectAggregation : TStrategyChooser {
  static constexpr const char* Caption = "Aggregation strategy";
  std::string ClassName() const override { return "TFrmSelectAggregation"; }
  TFrmSelectAggregation();  // "Single learning" and the aggregation registry's captions
};

struct TFrmSelectFeatureConsMethod : TStrategyChooser {
  static constexpr const char* Caption = "Choose a feature construction method";
  std::string ClassName() const override { return "TFrmSelectFeatureConsMethod"; }
  TFrmSelectFeatureConsMethod();
};

// "&Boosting strategies...": the chooser, then the chosen strategy's dialog
// (section "Global"), or single learning. Returns the "Global" lines for the
// project explorer.
std::vector<std::string> ChooseAggregationStrategy();
// "&Feature construction...": the same with "Feature Construction". A caption
// whose dialog the system does not have leaves the store as it was and says
// so.
std::vector<std::string> ChooseFeatureConstruction();

// For batch runs: "Global" := what the dialog of the strategy of that class
// name writes with its start-up values ("TSingleLearning": one member).
// std::invalid_argument for another name.
void ChooseStrategyByClassName(const std::string& aggregating);
// The keys of "Global" that a strategy reads.
const std::vector<std::string>& StrategyKeys();
// For batch runs: [Feature Construction] as the construction's dialog writes
// it ("TBaseFeatureConstruction" or "TFCNumNormalization").
void ChooseConstructionByClassName(const std::string& construction);

// The committees, filters and normalization by class name, with their dialogs.
void RegisterStrategies();

}  // namespace varnel
