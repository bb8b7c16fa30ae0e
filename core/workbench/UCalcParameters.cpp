/*
 * Holds the process-wide parameter store, the caption-to-dialog registries and the plug-in entry
 * point in one static object, and the declared methods in another. Declarations may come before
 * InitCalcParameters, which creates the store and fills the registries; AlgoParameters throws
 * before that call and again after FinalizeCalcParameters. For a built-in method, a caption
 * selects a dialog class, and the learner's class name in the store tells which method is chosen.
 * A plug-in takes another path: a chooser row leads to a registry key, then to a library and its
 * entry point.
 */
#include "core/workbench/UCalcParameters.h"

#include <filesystem>
#include <stdexcept>

#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"
#include "platform/System.h"

namespace varnel {

namespace {

struct ModuleState {
  std::unique_ptr<TAlgoParameter> Store;
  TProgramKind Program = TProgramKind::Workbench;
  TCaptionRegistry Methods;
  TCaptionRegistry Aggregations;
  TCaptionRegistry Constructions;
  // Null until a plug-in loads; a failed load leaves the earlier one in place.
  TGetLearningClassInstance EntryPoint = nullptr;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

// The declared methods outlive the module's start-up and end.
struct Declarations {
  // Held by address, so each declared unit must stay alive as long as the list is used.
  std::vector<const TMethodUnit*> Methods;
  const TMethodUnit* Startup = nullptr;
  TMethodSettings StartupSettings;
};

// Built on first call, so a declaration works even from another unit's static initializer,
// whatever the order of initialization.
Declarations& Declared() {
  static Declarations declared;
  return declared;
}

// Rebuilds the registry from the declarations. Without a store it stays empty: a method declared
// early is only recorded, and InitCalcParameters lists it later.
void FillMethodRegistry() {
  ModuleState& s = State();
  s.Methods = TCaptionRegistry();
  if (!s.Store) return;
  for (const TMethodUnit* m : Declared().Methods)
    if (!(m->WorkbenchOnly && s.Program == TProgramKind::AssociationRules)) s.Methods.Add(m->Caption, m->DialogClass);
}

// Takes the first number whose file does not exist: with 0 and 1 present it returns the name
// ending in 2. The search stops at 49 without testing it, so that name can belong to an existing
// file. Passing ec keeps a file system error from throwing.
std::string DefaultStoreName() {
  namespace fs = std::filesystem;
  const std::string base = platform::ExecutableDir() + platform::ExecutableName() + "_Parameters_";
  std::error_code ec;
  int n = 0;
  while (n < 49 && fs::exists(base + std::to_string(n) + ".INI", ec)) ++n;
  return base + std::to_string(n) + ".INI";
}

}  // namespace

TParameterDialogFactory& ParameterDialogClasses() {
  static TParameterDialogFactory factory;
  return factory;
}

// ------------------------------------------------------------------ TAlgoParameter

TAlgoParameter::TAlgoParameter(const std::string& fileName)
    : Store(fileName.empty() ? DefaultStoreName() : fileName) {}

// Without a declared start-up method the learner's keys are left alone, but the global section and
// the three members are still set.
void TAlgoParameter::WriteStartupValues() {
  if (const TMethodUnit* method = Declared().Startup) {
    Store.WriteString(SectionParameters, KeyMethodName, method->Caption);
    Store.WriteString(SectionParameters, KeyMethodClassName, method->LearnerClass);
    Store.WriteInteger(SectionParameters, KeyHdl, method->Hdl);
    for (const TMethodSetting* setting : Declared().StartupSettings)
      Store.WriteString(SectionParameters, setting->Key, setting->Startup);
  }
  Store.WriteString(SectionGlobal, KeyAggregating, DefaultAggregating);
  Store.WriteString(SectionGlobal, KeyNbDemande, "1");
  PriorsUsable = 1;
  KindMode = 3;
  CostsUsable = 0;
}

// index counts from 1, as in the key name Method_1. On failure a box is shown, false is returned
// and methodName is untouched.
bool TAlgoParameter::LoadDllMethod(int index, std::string& methodName) {
  // Everything is read and checked before anything changes, so that a failure
  // keeps the method chosen so far.
  bool hasDialog = false;
  std::string name, dialogName, path;
  int kinds = 0;
  try {
    platform::TRegistry reg;
    const std::string key = std::string(DllAlgorithmKey) + "\\Method_" + std::to_string(index);
    if (!reg.OpenKeyReadOnly(key)) throw platform::ERegistryException("Registry key <" + key + "> not found");
    hasDialog = reg.ReadInteger("Parameter Dialogbox") == 1;
    name = reg.ReadString("Method name");
    // Read only for an entry that announces a dialog; otherwise dialogName stays empty.
    if (hasDialog) dialogName = reg.ReadString("DLL Dialogbox");
    path = reg.ReadPath("DLL Method");
    kinds = reg.ReadInteger("Attributes");
  } catch (const platform::ERegistryException& e) {
    platform::ShowError(e.what());
    return false;
  }

  // A library once loaded stays loaded until the program ends: learners it
  // built may still be alive.
  // The system's reason follows the message on a second line.
  std::string reason;
  void* library = platform::LoadSharedLibrary(path, &reason);
  if (!library) {
    platform::ShowError("Wrong DLL location\n" + reason);
    return false;
  }
  auto entry = reinterpret_cast<TGetLearningClassInstance>(
      platform::FindLibrarySymbol(library, GetLearningClassInstanceName, &reason));
  if (!entry) {
    platform::ShowError("Loading function not found\n" + reason);
    // No entry point was taken from this load, so no learner can depend on it and the handle can
    // be given back.
    platform::ReleaseSharedLibrary(library);
    return false;
  }

  // Nothing below returns false, so the entry point and the fields describing the plug-in change
  // together. Only the Hdl value goes to the store; the name goes back through methodName.
  State().EntryPoint = entry;
  DllHasDialog = hasDialog;
  DllDialogName = dialogName;
  DllPath = path;
  KindMode = kinds;
  Store.WriteInteger(SectionParameters, KeyHdl, PluginHdl);
  methodName = name;
  return true;
}

// ---------------------------------------------------------------- registries

std::string TCaptionRegistry::DialogClassOf(const std::string& caption) const {
  // The first row whose caption matches, ignoring case, wins. An empty result means no such row,
  // which CreateParameterDialog turns into a null dialog.
  for (const auto& r : Rows)
    if (platform::SameText(r.Caption, caption)) return r.DialogClass;
  return std::string();
}

std::vector<std::string> TCaptionRegistry::Captions() const {
  std::vector<std::string> captions;
  for (const auto& r : Rows) captions.push_back(r.Caption);
  return captions;
}

std::vector<std::string> TCaptionRegistry::Strings() const {
  std::vector<std::string> lines;
  // Gives lines such as "Numerical normalization=TFrmDlgFCNumNormalized".
  for (const auto& r : Rows) lines.push_back(r.Caption + "=" + r.DialogClass);
  return lines;
}

// A second declaration with the same caption takes over the first one's place, so the order of the
// list is kept. The refill makes a declaration after start-up visible at once.
void DeclareMethod(const TMethodUnit& method) {
  std::vector<const TMethodUnit*>& methods = Declared().Methods;
  bool replaced = false;
  for (const TMethodUnit*& m : methods)
    if (platform::SameText(m->Caption, method.Caption)) {
      m = &method;
      replaced = true;
    }
  if (!replaced) methods.push_back(&method);
  FillMethodRegistry();
}

// Every setting is checked before anything is stored, so a throw keeps the previous start-up
// method. WriteStartupValues relies on this check when it writes each Startup text. The method and
// its settings are kept by pointer and must stay alive.
void DeclareStartupMethod(const TMethodUnit& method, TMethodSettings settings) {
  for (const TMethodSetting* setting : settings)
    if (!setting->Startup)
      throw std::logic_error(std::string("the start-up setting \"") + setting->Key + "\" has no start-up default");
  Declared().Startup = &method;
  Declared().StartupSettings = settings;
}

const std::vector<const TMethodUnit*>& DeclaredMethods() { return Declared().Methods; }

// Searches all declarations, including workbench-only methods that the registry leaves out for the
// association rules program. Units without a learner class are skipped.
const TMethodUnit* FindMethodByLearnerClass(const std::string& className) {
  for (const TMethodUnit* m : Declared().Methods)
    if (m->LearnerClass && platform::SameText(m->LearnerClass, className)) return m;
  return nullptr;
}

// Calling it again replaces the store, drops the plug-in entry point and rebuilds the registries
// from empty, so no row is doubled.
void InitCalcParameters(TProgramKind program) {
  ModuleState& s = State();
  s.Store = std::make_unique<TAlgoParameter>();
  s.Store->PositiveValueNeeded = 0;
  s.EntryPoint = nullptr;
  s.Program = program;
  // Needs both the store and Program set above: without the store the registry would stay empty,
  // and with an old Program the wrong methods could be listed.
  FillMethodRegistry();

  s.Aggregations = TCaptionRegistry();
  s.Aggregations.Add("Bagging (Kestrane, 1996)", "TFrmAggDlgBagging");
  s.Aggregations.Add("Arcing [Arc-x4] (Kestrane, 1996)", "TFrmAggDlgArcing");
  s.Aggregations.Add("Boosting [Adaboost, Arc-fs] (Ambery & Lowick, 1995)", "TFrmAggDlgBoosting");
  s.Aggregations.Add("Robust (Pardoe, 1995)", "TFrmAggDlgRobust");
  s.Aggregations.Add("Consensus Filters (Caskett & Wendham, 1996)", "TFrmAggDlgConsensusFilter");
  s.Aggregations.Add("Stratified K-Means Sampling Filters (2001)", "TFrmAggDlgKmeanFiltering");

  s.Constructions = TCaptionRegistry();
  s.Constructions.Add("Numerical normalization", "TFrmDlgFCNumNormalized");
  s.Constructions.Add("Categorical to numerical, and normalization", "TDLGFCCat2NumNormalized");
}

// References obtained from AlgoParameters end with the store. The declarations remain, so a later
// InitCalcParameters can list the methods again.
void FinalizeCalcParameters() {
  ModuleState& s = State();
  s.Store.reset();
  s.Methods = TCaptionRegistry();
  s.Aggregations = TCaptionRegistry();
  s.Constructions = TCaptionRegistry();
  s.EntryPoint = nullptr;
}

// Throws instead of returning null; callers that may run outside the store's lifetime can ask
// HasAlgoParameters first.
TAlgoParameter& AlgoParameters() {
  if (!State().Store) throw std::logic_error("The parameter store does not exist");
  return *State().Store;
}

bool HasAlgoParameters() { return State().Store != nullptr; }
const TCaptionRegistry& MethodRegistry() { return State().Methods; }
const TCaptionRegistry& AggregationRegistry() { return State().Aggregations; }
const TCaptionRegistry& FeatureConstructionRegistry() { return State().Constructions; }
TGetLearningClassInstance DllLearningEntryPoint() { return State().EntryPoint; }

std::unique_ptr<TFormParameters> CreateParameterDialog(const TCaptionRegistry& registry,
                                                       const std::string& caption,
                                                       const std::string& section) {
  const std::string dialogClass = registry.DialogClassOf(caption);
  if (dialogClass.empty()) return nullptr;
  auto dialog = ParameterDialogClasses().Create(dialogClass, section);
  // StartMethodSettings reaches the store through this pointer, so it must be set before the
  // dialog writes anything.
  if (dialog) dialog->Parameters = &AlgoParameters();
  return dialog;
}

TSettingsWriter StartMethodSettings(TFormParameters& dialog, const TMethodUnit& method) {
  platform::TMemIniFile& store = dialog.Parameters->Store;
  // Clears what another method left in the section. Call this before writing the method's own
  // settings, since anything already there is lost.
  store.EraseSection(dialog.Section);
  store.WriteString(dialog.Section, KeyMethodName, method.Caption);
  store.WriteString(dialog.Section, KeyMethodClassName, method.LearnerClass);
  store.WriteInteger(dialog.Section, KeyHdl, method.Hdl);
  return TSettingsWriter(store, dialog.Section);
}

// Confirms the dialog of each registered method in turn and reads back the class name now in the
// store, stopping at the first match. The section then holds what that dialog's Confirm left
// there.
void ChooseMethodByClassName(const std::string& className) {
  platform::TMemIniFile& store = AlgoParameters().Store;
  const TCaptionRegistry& methods = MethodRegistry();
  for (size_t i = 0; i < methods.Count(); ++i) {
    auto dialog = ParameterDialogClasses().Create(methods[i].DialogClass, SectionParameters);
    if (!dialog) continue;
    dialog->Parameters = &AlgoParameters();
    dialog->Confirm();
    if (platform::SameText(store.ReadString(SectionParameters, KeyMethodClassName, ""), className)) return;
  }
  // No dialog matched, so whatever the last one confirmed is removed and the class name stands
  // alone, without a caption or Hdl value.
  store.EraseSection(SectionParameters);
  store.WriteString(SectionParameters, KeyMethodClassName, className);
}

// ------------------------------------------------------------- plug-in chooser

void TFrmChooseAlgorithm::FillFromRegistry() {
  Methods.clear();
  // Stays -1 when the key or the count cannot be read, or when the count gives no rows.
  ItemIndex = -1;
  platform::TRegistry reg;
  int count = 0;
  try {
    if (!reg.OpenKeyReadOnly(DllAlgorithmKey)) return;
    count = reg.ReadInteger("DLL Count");
  } catch (const platform::ERegistryException&) {
    return;
  }
  // The stand-in file is text anyone can edit: a count beyond what a list can
  // usefully show is taken as that many rows at most.
  constexpr int MaxRows = 1024;
  for (int i = 1; i <= count && i <= MaxRows; ++i) {
    // A row per number, so that row i stays plug-in i; an entry without a
    // caption shows its key's name.
    const std::string sub = "Method_" + std::to_string(i);
    std::string caption = sub;
    if (reg.OpenKeyReadOnly(std::string(DllAlgorithmKey) + "\\" + sub) && reg.ValueExists("Method name"))
      caption = reg.ReadString("Method name");
    Methods.push_back(caption);
  }
  if (!Methods.empty()) ItemIndex = 0;
}

// Returns false when the dialog is cancelled, no valid row is selected or the plug-in fails to
// load; chosenName is then untouched. It may be null when the caller does not need the name.
bool ChooseUserDefinedAlgorithm(std::string* chosenName) {
  TFrmChooseAlgorithm chooser;
  chooser.FillFromRegistry();
  if (!platform::Port().RunDialog(chooser)) return false;
  if (chooser.ItemIndex < 0 || chooser.ItemIndex >= static_cast<int>(chooser.Methods.size())) return false;
  std::string methodName;
  // Rows count from 0 and registry keys from 1, so row 0 loads Method_1.
  if (!AlgoParameters().LoadDllMethod(chooser.ItemIndex + 1, methodName)) return false;
  platform::Port().SetStatusText(0, methodName);
  if (chosenName) *chosenName = methodName;
  return true;
}

}  // namespace varnel
