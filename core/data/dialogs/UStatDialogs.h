// The fields of the statistics commands' dialogs and the rules their controls
// follow (kept here so that they hold whatever shows the dialog).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/dialogs/TransformDialogs.h"

namespace varnel {

class TListeIndividus;
class TListeVariable;

// The " Examples " radio buttons: the example set a command runs on. A choice
// whose list is empty is disabled and unchecked; with a covered list given,
// "Covered examples" is checked and the three other choices are disabled.
struct TExampleSetChoice {
  enum Set { Whole, Active, Idle, Covered };
  static constexpr const char* Captions[4] = {"Whole dataset", "Active examples", "Idle examples",
                                              "Covered examples"};
  // The scatterplot dialog's name for the idle examples.
  static constexpr const char* InactiveCaption = "Inactive examples";

  std::array<bool, 4> Enabled{true, false, false, false};
  int32_t Checked = Whole;  // -1: none

  void Init(int32_t activeCount, int32_t idleCount, bool covered) {
    if (covered) {
      Enabled = {false, false, false, true};
      Checked = Covered;
      return;
    }
    Enabled = {true, activeCount > 0, idleCount > 0, false};
    Checked = Whole;
  }
  // Checks an enabled choice; false (nothing changes) for a disabled one.
  bool Choose(int32_t set) {
    if (set < 0 || set > 3 || !Enabled[size_t(set)]) return false;
    Checked = set;
    return true;
  }
};

// The lists a grid command offers, resolved from the choice: nullptr for the
// whole dataset.
struct TExampleLists {
  const TListeIndividus* Active = nullptr;
  const TListeIndividus* Idle = nullptr;
  const TListeIndividus* Covered = nullptr;
  const TListeIndividus* Resolve(const TExampleSetChoice& choice) const {
    switch (choice.Checked) {
      case TExampleSetChoice::Active: return Active;
      case TExampleSetChoice::Idle: return Idle;
      case TExampleSetChoice::Covered: return Covered;
      default: return nullptr;
    }
  }
};

inline constexpr const char* WrongVariableSelection = "Wrong variable selection";

// "Descriptive statistics options".
struct TFrmDescriptiveStatistic : platform::DialogRequest {
  enum Page { ContinuousPage, DiscretePage };
  static constexpr const char* Caption = "Descriptive statistics options";
  static constexpr const char* PageCaptions[2] = {"Continuous variables", "Discrete variables"};
  // The statistic boxes of the continuous page, shown checked; only "Median"
  // is the user's to change.
  static constexpr const char* StatisticBoxes[10] = {"Examples", "Min", "Max", "Mean", "Std",
                                                     "Mean/Std", "Skewness", "Sig. Skw",
                                                     "Kurtosis", "Sig. Krt"};
  std::string ClassName() const override { return "TFrmDescriptiveStatistic"; }

  TAttributeChoice LstBoxCont;  // the continuous attributes
  TAttributeChoice LstBoxCat;   // the discrete attributes
  bool Median = false;
  int32_t ActivePage = ContinuousPage;
  TExampleSetChoice Examples;

  // "" when OK may close the dialog, else the error that keeps it open.
  std::string Refusal() const {
    const TAttributeChoice& page = ActivePage == ContinuousPage ? LstBoxCont : LstBoxCat;
    return page.SelectedCount() == 0 ? WrongVariableSelection : "";
  }
};

// "Select variables": the row and column attributes of the cross tables.
struct TFrmSelectVarChi2 : platform::DialogRequest {
  static constexpr const char* Caption = "Select variables";
  static constexpr const char* GroupCaption = " Discrete attributes ";
  std::string ClassName() const override { return "TFrmSelectVarChi2"; }

  TAttributeChoice LstBox1;  // "Row"
  TAttributeChoice LstBox2;  // "Column"
  TExampleSetChoice Examples;

  // Both lists hold the discrete attributes, the first one selected.
  void Assign(const std::vector<std::string>& names) {
    LstBox1.Assign(names);
    LstBox2.Assign(names);
    if (!names.empty()) LstBox1.Selected[0] = LstBox2.Selected[0] = true;
  }
};

// "Conditionnal descriptive statistics".
struct TFrmStatCond : platform::DialogRequest {
  static constexpr const char* Caption = "Conditionnal descriptive statistics";
  std::string ClassName() const override { return "TFrmStatCond"; }

  TAttributeChoice LstBoxCont;                // the continuous attributes
  std::vector<std::string> CmbCategoricalItems;  // the discrete attributes
  int32_t CmbCategorical = -1;                // index of the one chosen, -1: none
  bool Median = false;
  TExampleSetChoice Examples;

  std::string Refusal() const {
    const bool categorical = CmbCategorical >= 0 && CmbCategorical < int32_t(CmbCategoricalItems.size());
    return LstBoxCont.SelectedCount() == 0 || !categorical ? WrongVariableSelection : "";
  }
};

// "Select attributes for scatterplot".
struct TFrmSelectScatter : platform::DialogRequest {
  static constexpr const char* Caption = "Select attributes for scatterplot";
  static constexpr const char* MarkersCaption = " Markers with ... ";
  std::string ClassName() const override { return "TFrmSelectScatter"; }

  std::vector<std::string> LstBAttributes;  // the continuous attributes
  std::string EdX, EdY;                     // names dropped from the list
  bool WithMarkers = false;                 // the " Markers with ... " group is shown
  std::vector<std::string> CmbMarkersItems; // the discrete attributes
  int32_t CmbMarkers = -1;
  TExampleSetChoice Examples;

  bool IsAttribute(const std::string& name) const {
    return std::find(LstBAttributes.begin(), LstBAttributes.end(), name) != LstBAttributes.end();
  }
  // A dropped text takes the edit only when it names a listed attribute.
  bool DropX(const std::string& name) { return Drop(EdX, name); }
  bool DropY(const std::string& name) { return Drop(EdY, name); }
  bool OkEnabled() const {
    const bool marker = CmbMarkers >= 0 && CmbMarkers < int32_t(CmbMarkersItems.size());
    return IsAttribute(EdX) && IsAttribute(EdY) && (!WithMarkers || marker);
  }

 private:
  bool Drop(std::string& edit, const std::string& name) {
    if (!IsAttribute(name)) return false;
    edit = name;
    return true;
  }
};

// "Consulter les statistiques...": the quick statistics of one attribute over
// every example, recomputed when the attribute changes.
struct TFrmShowStat : platform::DialogRequest {
  static constexpr const char* Caption = "Consulter les statistiques...";
  static constexpr int32_t FieldCount = 10;
  static constexpr const char* FieldCaptions[FieldCount] = {
      "Minimum", "Maximum", "Moyenne", "M\xC3\xA9" "diane", "Mode", "Variance", "Ecart-type",
      "Coefficient de variation", "Coefficient d'asym\xC3\xA9trie", "Coefficient d'aplatissement"};
  enum Field { Minimum, Maximum, Moyenne, Mediane, Mode, Variance, EcartType, CoefVariation,
               Asymetrie, Aplatissement };
  std::string ClassName() const override { return "TFrmShowStat"; }

  explicit TFrmShowStat(const TListeVariable& dataset) : Dataset(dataset) {}

  const TListeVariable& Dataset;
  std::vector<std::string> Attributes;  // every attribute's name
  int32_t Index = -1;
  std::array<double, FieldCount> Fields{};

  // Chooses attribute index and recomputes the fields over every example.
  void Choose(int32_t index);
  // A field as shown ("0.0000").
  std::string FieldText(int32_t field) const;
};

}  // namespace varnel
