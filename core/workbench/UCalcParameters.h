// The parameter store of the chosen analysis, the registries of method,
// aggregation and attribute-construction dialogs, and plug-in learning methods.
//
// The store is an INI store held only in memory: section "Parameters" says
// which learning method to build and with which settings, "Global" which
// aggregation strategy wraps it, "Feature Construction" which attribute
// construction runs before it. Dialogs write it; the analysis object and the
// learners read it when they are built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IniFile.h"
#include "UFicheParametreBase.h"
#include "UMethodSettings.h"
#include "UObject.h"
#include "UTableauCroise.h"
#include "UiPort.h"

namespace varnel {

class TComiteLearning;
class TDataVar;
class TLearning;
class TObjectList;

// Sections and keys shared by the dialogs, the analysis object and the learners.
inline constexpr const char* SectionParameters = "Parameters";
inline constexpr const char* SectionGlobal = "Global";
inline constexpr const char* SectionFeatureConstruction = "Feature Construction";
inline constexpr const char* KeyMethodName = "MethodName";
inline constexpr const char* KeyMethodClassName = "MethodClassName";
inline constexpr const char* KeyHdl = "Hdl";
inline constexpr const char* KeyAggregating = "Aggregating";
inline constexpr const char* KeyNbDemande = "NbDemande";
// 0-based position of the positive class value among the class attribute's categories.
inline constexpr const char* KeyPosValue = "pos_value";
inline constexpr const char* DefaultAggregating = "TSingleLearning";
inline constexpr const char* DefaultFeatureConstruction = "TBaseFeatureConstruction";
// "Hdl" of a method that a plug-in library provides.
inline constexpr int PluginHdl = -1;

// Where the plug-in methods are listed (under HKEY_LOCAL_MACHINE).
inline constexpr const char* DllAlgorithmKey = "Software\\Varnel for Windows\\DLL Algorithm";

// The function a plug-in library exports under the name
// "GetLearningClassInstance": called like a learner's constructor, it returns
// a learner of the system's own learner class, which the analysis object then
// uses and frees like any other. Arguments in order: the name (the system
// passes an empty one), the class attribute, the constructed attribute list,
// the context (always nil), the store's INI object, the section
// ("Parameters"), whether the learner may show its model window, the owner
// window (opaque).
using TGetLearningClassInstance = TLearning* (*)(const char* name, TDataVar* classAttribute,
                                                 TObjectList* attributes, TComiteLearning* context,
                                                 platform::TMemIniFile* store, const char* section,
                                                 bool showResults, void* owner);
inline constexpr const char* GetLearningClassInstanceName = "GetLearningClassInstance";

class TAlgoParameter {
 public:
  // With a non-empty name the store takes it; with an empty name the name is
  // the executable's folder and name + "_Parameters_" + n + ".INI", n the first
  // number from 0 to 49 naming no existing file (49 when all exist). The store
  // needs no file: it never reads, writes or deletes one.
  explicit TAlgoParameter(const std::string& fileName = std::string());
  TAlgoParameter(const TAlgoParameter&) = delete;
  TAlgoParameter& operator=(const TAlgoParameter&) = delete;

  const std::string& FileName() const { return Store.FileName(); }

  // The start-up method (DeclareStartupMethod) with its start-up settings, the
  // single-learning aggregation and the start-up flags.
  void WriteStartupValues();

  // Makes the plug-in method listed under "Method_<index>" (from 1) the chosen
  // method: loads its library, keeps its entry point, records its dialog, path
  // and accepted attribute kinds and writes [Parameters] "Hdl" -1. True, with
  // the method's caption in methodName, on success. A library that cannot be
  // loaded ("Wrong DLL location"), one without the entry point ("Loading
  // function not found"), each followed on a second line by the system's
  // reason, or a missing registry entry shows an error box and leaves the
  // store, the flags and the chosen method as they were.
  bool LoadDllMethod(int index, std::string& methodName);

  bool DllHasDialog = false;     // the plug-in method last loaded has its own dialog
  std::string DllDialogName;     // that dialog's name (empty when none)
  std::string DllPath;           // the plug-in library's path
  platform::TMemIniFile Store;   // the settings
  // Attribute kinds the chosen method accepts: 1 discrete only, 2 continuous
  // only, any other value any kind.
  int32_t KindMode = 3;
  int32_t PriorsUsable = 1;         // "Set pr&iors..." applies
  int32_t CostsUsable = 0;          // "Set c&osts..." applies
  int32_t PositiveValueNeeded = 0;  // "Set positive class value..." applies
};

// One evaluation result: the confusion matrix (actual classes in rows,
// predicted classes in columns), owned, and the error. A resampling run leaves
// a list of them: the means first, the standard deviations second, then one
// record per fold, replicate or run.
class TResultTest : public TObject {
 public:
  static constexpr std::string_view StaticClassName = "TResultTest";
  TResultTest(std::unique_ptr<TTableauCroise> confusion, double error)
      : Error(error), Confusion(std::move(confusion)) {}
  std::string_view ClassName() const override { return StaticClassName; }

  double Error = 0;
  std::unique_ptr<TTableauCroise> Confusion;
};

// A registry of caption=dialog class rows, in order.
class TCaptionRegistry {
 public:
  struct Row {
    std::string Caption;
    std::string DialogClass;
  };
  void Add(std::string caption, std::string dialogClass) {
    Rows.push_back({std::move(caption), std::move(dialogClass)});
  }
  // The dialog class of the first row whose caption matches (letter case
  // ignored); empty when none does.
  std::string DialogClassOf(const std::string& caption) const;
  std::vector<std::string> Captions() const;
  // The rows as "caption=dialog class" lines.
  std::vector<std::string> Strings() const;
  size_t Count() const { return Rows.size(); }
  const Row& operator[](size_t i) const { return Rows[i]; }

 private:
  std::vector<Row> Rows;
};

enum class TProgramKind { Workbench, AssociationRules };

// The learning methods, declared by the methods' registration
// (RegisterAllMethods) before or after the module's start-up, and kept until
// the program ends. The method registry lists their captions and dialog
// classes in the order declared, but for the methods the program leaves out;
// a method declared again under its caption keeps its place.
void DeclareMethod(const TMethodUnit& method);
// The method of the start-up store and its start-up settings in the order the
// store lists them (each row's start-up default).
void DeclareStartupMethod(const TMethodUnit& method, TMethodSettings settings);
// The declared methods, in order.
const std::vector<const TMethodUnit*>& DeclaredMethods();
// The declared method whose learner class is className (letter case
// ignored); nullptr when none.
const TMethodUnit* FindMethodByLearnerClass(const std::string& className);

// Module start-up: creates the global store (empty name) and fills the three
// registries; the association-rule program's method registry lacks the
// methods declared for the workbench only. Calling it again starts afresh.
void InitCalcParameters(TProgramKind program = TProgramKind::Workbench);
// Module end: frees the store and the registries.
void FinalizeCalcParameters();

// The global store; InitCalcParameters must have run.
TAlgoParameter& AlgoParameters();
bool HasAlgoParameters();
const TCaptionRegistry& MethodRegistry();
const TCaptionRegistry& AggregationRegistry();
const TCaptionRegistry& FeatureConstructionRegistry();
// The entry point of the plug-in library last loaded; nullptr before any.
TGetLearningClassInstance DllLearningEntryPoint();

// The dialog of a registry's caption, created by class name with the section
// it writes and given the global store; nullptr (nothing changed) when the
// caption is not in the registry or its dialog class is not registered.
std::unique_ptr<TFormParameters> CreateParameterDialog(const TCaptionRegistry& registry,
                                                       const std::string& caption,
                                                       const std::string& section);

// The start of a method dialog's Confirm: erases the dialog's section of its
// store, writes the method's caption, learner class and "Hdl", and gives the
// writer of the method's settings.
TSettingsWriter StartMethodSettings(TFormParameters& dialog, const TMethodUnit& method);

// For batch runs: the store's "Parameters" := what the dialog of the method
// whose learner class is className writes on OK with its start-up values;
// only the class name when no registered dialog writes it.
void ChooseMethodByClassName(const std::string& className);

// "Choose an induction method": the captions of the plug-in methods listed in
// the registry and the chosen row (0-based, -1 for none).
struct TFrmChooseAlgorithm : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmChooseAlgorithm"; }
  // Empties the list and adds the "Method name" of every "Method_<i>", i from 1
  // to "DLL Count"; selects the first row. An absent key or count lists nothing.
  void FillFromRegistry();

  std::vector<std::string> Methods;
  int ItemIndex = -1;
};

// The hidden command "&User defined algorithm...": the chooser, then on OK the
// chosen plug-in method is loaded and its name shown in status panel 0 (and
// given in methodName when asked for).
bool ChooseUserDefinedAlgorithm(std::string* methodName = nullptr);

}  // namespace varnel
