/*
 * Checks the calculation parameters of the workbench: the start-up values and file name of the
 * store, the registries that turn a caption into a dialog class, the factory that creates objects
 * by class name, and the loading of plug-in methods. Most tests share the one parameter object
 * returned by AlgoParameters(), which the fixture sets up before a test and finalises after it. A
 * scripted port plays the user: queued callbacks answer dialogs, while messages and status texts
 * are recorded for checking. The plug-in tests extend the fixture with start-up values and a
 * registry text of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/data/model/UObjectList.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/tests/PluginRegistry.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/DynamicLibrary.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"

using namespace varnel;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {

// Starts every test from a freshly initialised module, with the methods
// declared as the program declares them.
class ParameterModule : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllMethods();
    InitCalcParameters();
  }
  // gtest runs this even when an ASSERT has ended the test early, so changes to the shared
  // parameter object don't reach the next test.
  void TearDown() override { FinalizeCalcParameters(); }
};

// A learning-method dialog as the learners' dialogs are: erases its section,
// writes its keys and sets the flags.
class TTestMethodDialog : public TFormParameters {
 public:
  using TFormParameters::TFormParameters;
  // Spelled "Tfrm" where the registry row has "TFrm", so creating this dialog from its caption
  // only works if letter case is ignored. The port records this spelling in DialogClasses.
  std::string ClassName() const override { return "TfrmDlgFastC45"; }
  // Reached only when Execute is accepted. Erasing first drops start-up keys such as Merge and
  // Split; without it they would stay beside the four keys written here.
  void Confirm() override {
    Parameters->Store.EraseSection(Section);
    Parameters->Store.WriteString(Section, KeyMethodName, "Very fast C4.5 (Naive Bayes assumption)");
    Parameters->Store.WriteString(Section, KeyMethodClassName, "TArbreDecisionFastC45");
    Parameters->Store.WriteInteger(Section, KeyHdl, 11);
    Parameters->Store.WriteInteger(Section, "Depth", Depth);
    // The flags are fields of the parameter object, not keys of the store, so EraseSection leaves
    // them alone and they must be set separately.
    Parameters->KindMode = 1;
    Parameters->CostsUsable = 1;
  }
  // Plays the part of an input field: a scripted answer changes it before Confirm reads it, so 7
  // ends up in the store instead of 3.
  int Depth = 3;
};

}  // namespace

TEST_F(ParameterModule, StartupValuesAreTheImprovedChaidMethodWithSingleLearning) {
  TAlgoParameter& p = AlgoParameters();
  EXPECT_EQ(p.PositiveValueNeeded, 0);
  EXPECT_EQ(DllLearningEntryPoint(), nullptr);
  // Each flag gets a value other than its start-up one (3, 1 and 0), so the checks at the end
  // prove that WriteStartupValues assigns them.
  p.KindMode = 1;
  p.PriorsUsable = 0;
  p.CostsUsable = 1;
  p.WriteStartupValues();
  // Compares the whole section as an ordered list, so an added, missing or moved key fails the
  // test as well as a changed value.
  EXPECT_EQ(p.Store.ReadSectionValues(SectionParameters),
            (std::vector<std::string>{"MethodName=Improved ChAID (Tschuprow Goodness of Split)",
                                      "MethodClassName=TArbreDecisionImprovedChAID", "Hdl=8", "Merge=0.05",
                                      "Split=0.001", "TypeBonferroni=1", "ValueBonferroni=1", "Sampling=0",
                                      "SamplingPart=300", "MaxDepth=4", "MinSizeBS=20", "MinSizeAS=10",
                                      "Priors=0"}));
  EXPECT_EQ(p.Store.ReadSectionValues(SectionGlobal),
            (std::vector<std::string>{"Aggregating=TSingleLearning", "NbDemande=1"}));
  // Start-up writes no section for feature construction. Readers get the method from the default
  // they pass, so leaving out DefaultFeatureConstruction would change the result.
  EXPECT_FALSE(p.Store.SectionExists(SectionFeatureConstruction));
  EXPECT_EQ(p.Store.ReadString(SectionFeatureConstruction, KeyMethodName, DefaultFeatureConstruction),
            "TBaseFeatureConstruction");
  EXPECT_EQ(p.KindMode, 3);
  EXPECT_EQ(p.PriorsUsable, 1);
  EXPECT_EQ(p.CostsUsable, 0);
}

TEST(AlgoParameter, StoreNameSkipsExistingFilesButNeverReadsOrDeletesThem) {
  const std::string base = ExecutableDir() + ExecutableName() + "_Parameters_";
  // A name given to the constructor is used as it is, without the search for a free number.
  EXPECT_EQ(TAlgoParameter("given.INI").FileName(), "given.INI");
  std::vector<std::string> made;
  // Writes a numbered file with a filled [Parameters] section, so a store that read it would show
  // that section, and keeps the path for the checks and the clean-up.
  auto make = [&](int n) {
    made.push_back(base + std::to_string(n) + ".INI");
    std::ofstream(made.back()) << "[Parameters]\nMethodName=Left by someone else\n";
  };
  make(0);
  make(1);
  // Numbers 0 and 1 are taken, so the first free one is 2.
  EXPECT_EQ(TAlgoParameter().FileName(), base + "2.INI");
  // Takes every number from 0 to 49. The search then ends at 49 and uses that name although the
  // file exists.
  for (int n = 2; n < 50; ++n) make(n);
  {
    // Lives in its own block so that its destructor has run before the files are checked; a
    // deletion on destruction would be noticed.
    TAlgoParameter p;
    EXPECT_EQ(p.FileName(), base + "49.INI");
    EXPECT_FALSE(p.Store.SectionExists(SectionParameters));  // the file's contents are not taken
  }
  for (const auto& f : made) EXPECT_TRUE(fs::exists(f)) << f;  // nor is any file deleted
  // Files left behind would count as taken on the next run, and the expected "2.INI" would no
  // longer be the first free name.
  for (const auto& f : made) fs::remove(f);
}

TEST_F(ParameterModule, RegistriesHoldTheirRowsInOrder) {
  // Every row, caption and dialog class, in the order the choosers show them.
  const std::vector<std::string> methods = {
      "A limited search induction tree algorithm (Vennick - 1991)=TFrmSimpleAlgo",
      "ID3-IV (Harrowby - 1986)=TFrmDlgID3",
      "GID3 (Dulmar, Ostrand, Druvelle & Wexley - 1988)=TFrmDlgGID3",
      "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)=TFrmDlgAssistant86",
      "ChAID (Fennick - 1980)=TFrmDlgChAID",
      "C4.5 (Harrowby - 1993)=TFrmDlgC45",
      "Improved C4.5 (Quessander & Dunmere - 1999)=TFrmDlgC45Improved",
      "VARNEL (Morvath & Quessander - 1996)=TFrmDlgVARNEL",
      "Improved ChAID (Tschuprow Goodness of Split)=TFrmDlgImprovedChAID",
      "Improved ChAID for Rule Extractor=TFrmDlgImprovedChAID_RE",
      "Cost sensitive decision tree (Quessander & Ferrovin - 2001)=TFrmDlgCostTree",
      "Cost sensitive C4.5 (Quessander & Ferrovin - 2001)=TFrmDlgCostSensitiveC45",
      "Very fast C4.5 (Naive Bayes assumption)=TFrmDlgFastC45",
      "One-Vs-All Decision Tree=TFrmDlgFTreeParameters",
      "Multithreaded ChAID (Tschuprow)=TFrmDlgMultithreadChAID",
      "Linear discriminant analysis=TFrmDlgLinearDA",
      "Multithreaded Linear discriminant analysis (memory parsimonious)=TFrmDlgLinearDAThreads",
      "Multithreaded Linear discriminant analysis (load balanced)=TFrmDlgLinearDAThreadsBis",
      "Quadratic discriminant analysis=TFrmDlgQuadraticDA",
      "Multi-Layer Perceptron=TFrmDlgSimpleMLP",
      "Single-Layer Perceptron=TFrmDlgSingleLayerPerceptron",
      "Multi-Layer Perceptron (Test Error rate control)=TFrmDlgMLP_TERC",
      "CN2 (Ashgrove & Tilbury, 1991)=TFrmDlgPrmCN2",
      "CN2-Like (Other Measures)=TFrmDlgPrmCN2Improved",
      "C4.5 Rules (Harrowby, 1993)=TFrmDlgC45Rules",
      "Relative neighbourhood graph (Gravien 1980)=TFrmDlgCompGeoRNG",
      "Very simple k-NN=TFrmDlg1NN",
      "CN2 (Ashgrove & Merrow, 1989)=TFrmDlgDLCn2",
      "IREP (Halvorsk & Wistrell, 1994)=TFrmDlgDLIREP",
      "Naive Bayes=TFrmDlgNaiveBayes",
      "Binary Oblivious Tree=TFrmDlgObliviousTree",
      "Multi-valued Oblivious Tree=TFrmDlgMVObliviousTree",
  };
  // Strings() gives each row as caption=class, so one comparison covers captions, dialog classes
  // and order.
  EXPECT_EQ(MethodRegistry().Strings(), methods);
  // Registering the methods again, after the module's start-up, keeps one row
  // per method in its place.
  RegisterAllMethods();
  EXPECT_EQ(MethodRegistry().Strings(), methods);
  EXPECT_EQ(AggregationRegistry().Strings(), (std::vector<std::string>{
      "Bagging (Kestrane, 1996)=TFrmAggDlgBagging",
      "Arcing [Arc-x4] (Kestrane, 1996)=TFrmAggDlgArcing",
      "Boosting [Adaboost, Arc-fs] (Ambery & Lowick, 1995)=TFrmAggDlgBoosting",
      "Robust (Pardoe, 1995)=TFrmAggDlgRobust",
      "Consensus Filters (Caskett & Wendham, 1996)=TFrmAggDlgConsensusFilter",
      "Stratified K-Means Sampling Filters (2001)=TFrmAggDlgKmeanFiltering",
                                             }));
  EXPECT_EQ(FeatureConstructionRegistry().Strings(),
            (std::vector<std::string>{"Numerical normalization=TFrmDlgFCNumNormalized",
                                      "Categorical to numerical, and normalization=TDLGFCCat2NumNormalized"}));

  // Captions are found whatever their letter case; unknown ones give nothing.
  const TCaptionRegistry& m = MethodRegistry();
  EXPECT_EQ(m.DialogClassOf("naive BAYES"), "TFrmDlgNaiveBayes");
  // "Single learning" has no row of its own, although TSingleLearning is the aggregation written
  // at start-up.
  EXPECT_EQ(AggregationRegistry().DialogClassOf("Single learning"), "");

  // The association-rule program lacks rows 17 and 18, the two multithreaded
  // linear discriminant analyses; the others keep their order.
  InitCalcParameters(TProgramKind::AssociationRules);
  std::vector<std::string> assocMethods = methods;
  // Rows 17 and 18 counted from one are indexes 16 and 17. The end of the erased range is
  // exclusive, hence 18, and 32 rows become 30.
  assocMethods.erase(assocMethods.begin() + 16, assocMethods.begin() + 18);
  EXPECT_EQ(MethodRegistry().Strings(), assocMethods);
  EXPECT_EQ(MethodRegistry().DialogClassOf("Multithreaded Linear discriminant analysis (load balanced)"), "");
  // The program kind shortens only the method list here; the other two registries keep their 6 and
  // 2 rows.
  EXPECT_EQ(AggregationRegistry().Count(), 6u);
  EXPECT_EQ(FeatureConstructionRegistry().Count(), 2u);
}

TEST(ResultTest, RecordsOfAResamplingRunAreOwnedByTheirList) {
  TObjectList results;
  auto confusion = std::make_unique<TTableauCroise>(2, 2);
  confusion->SetValue(1, 1, 8);
  confusion->SetValue(2, 1, 2);
  // Taken before the move, which leaves the unique_ptr empty. Comparing it later shows that the
  // record holds this very table and not a copy.
  const TTableauCroise* kept = confusion.get();
  // The error rate is handed in and kept as given. It agrees with this table, 2 / (8 + 2) = 0.2,
  // but the next record pairs 0.05 with a table nobody filled.
  results.AddNew(std::make_unique<TResultTest>(std::move(confusion), 0.2));
  results.AddNew(std::make_unique<TResultTest>(std::make_unique<TTableauCroise>(2, 2), 0.05));
  auto* means = results.GetAs<TResultTest>(0);
  EXPECT_EQ(means->ClassName(), "TResultTest");
  EXPECT_EQ(means->Error, 0.2);
  EXPECT_EQ(means->Confusion.get(), kept);
  EXPECT_EQ(means->Confusion->GetValue(2, 1), 2.f);
  EXPECT_EQ(results.GetAs<TResultTest>(1)->Error, 0.05);
}

TEST(ClassFactory, CreatesByNameWhateverTheLetterCase) {
  struct TBase {
    // Created objects are handled through the base type, so destroying one that way needs a
    // virtual destructor.
    virtual ~TBase() = default;
    virtual std::string Kind() const = 0;
    int Arg = 0;
  };
  struct TFirst : TBase {
    explicit TFirst(int a) { Arg = a; }
    std::string Kind() const override { return "first"; }
  };
  struct TSecond : TBase {
    // The factor of ten shows which constructor ran: an argument of 4 gives 40 here but would stay
    // 4 in TFirst.
    explicit TSecond(int a) { Arg = a * 10; }
    std::string Kind() const override { return "second"; }
  };
  TClassFactory<TBase, int> factory;
  factory.RegisterClass<TFirst>("TSingleLearning");
  factory.RegisterClass<TSecond>("TBaggingLearning");
  EXPECT_EQ(factory.Create("tsinglelearning", 4)->Kind(), "first");
  EXPECT_EQ(factory.Create("TBAGGINGLEARNING", 4)->Arg, 40);
  // An unregistered name yields null, so callers have to test the result before using it.
  EXPECT_EQ(factory.Create("TCHAID", 4), nullptr);
  // The answer is the spelling used at registration, not the one asked for.
  EXPECT_EQ(factory.FindClass("TBaggingLEARNING"), "TBaggingLearning");

  // Registering a name again replaces the constructor and keeps its place.
  factory.RegisterClass<TSecond>("TSINGLELEARNING");
  EXPECT_EQ(factory.Create("TSingleLearning", 1)->Kind(), "second");
  // The second registration used capitals, yet the list still shows the first spelling, in first
  // place and without a duplicate.
  EXPECT_EQ(factory.ClassNames(), (std::vector<std::string>{"TSingleLearning", "TBaggingLearning"}));
}

TEST_F(ParameterModule, MethodDialogIsCreatedByClassNameAndWritesTheStoreOnlyOnOk) {
  // Creation takes two steps: the caption gives a class name through the registry, then the
  // factory creates that class. The class must therefore be registered before
  // CreateParameterDialog is called.
  ParameterDialogClasses().RegisterClass<TTestMethodDialog>("TfrmDlgFastC45");
  AlgoParameters().WriteStartupValues();
  const auto before = AlgoParameters().Store.GetStrings();

  ScopedScriptedPort port;
  // The registry row says "TFrmDlgFastC45": the class is found whatever the case.
  auto dlg = CreateParameterDialog(MethodRegistry(), "Very fast C4.5 (Naive Bayes assumption)", SectionParameters);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Parameters, &AlgoParameters());
  EXPECT_EQ(dlg->Section, "Parameters");
  // No answer is queued on the port, which counts as Cancel; the store must then equal the
  // snapshot taken above.
  EXPECT_FALSE(dlg->Execute());  // Cancel
  EXPECT_EQ(AlgoParameters().Store.GetStrings(), before);

  // Acts as the user: edits the field, then returns true for OK. The cast holds because the only
  // dialog run here is the TTestMethodDialog created above.
  port.Dialogs.push_back([](DialogRequest& r) {
    static_cast<TTestMethodDialog&>(r).Depth = 7;
    return true;
  });
  EXPECT_TRUE(dlg->Execute());
  // Two entries, since the port records the cancelled run as well as the accepted one.
  EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TfrmDlgFastC45", "TfrmDlgFastC45"}));
  EXPECT_EQ(AlgoParameters().Store.ReadSectionValues(SectionParameters),
            (std::vector<std::string>{"MethodName=Very fast C4.5 (Naive Bayes assumption)",
                                      "MethodClassName=TArbreDecisionFastC45", "Hdl=11", "Depth=7"}));
  // The dialog rewrites only its own section, so the aggregation chosen at start-up survives a
  // change of method.
  EXPECT_EQ(AlgoParameters().Store.ReadString(SectionGlobal, KeyAggregating, ""), "TSingleLearning");
  EXPECT_EQ(AlgoParameters().KindMode, 1);
}

TEST_F(ParameterModule, RowsWithoutADialogClassGiveNoDialogAndLeaveTheStore) {
  AlgoParameters().WriteStartupValues();
  const auto before = AlgoParameters().Store.GetStrings();
  // This caption has a row naming TFrmDlgImprovedChAID_RE, but no dialog is registered under that
  // name, so the second step of creation yields null.
  EXPECT_EQ(CreateParameterDialog(MethodRegistry(), "Improved ChAID for Rule Extractor", SectionParameters), nullptr);
  EXPECT_EQ(CreateParameterDialog(FeatureConstructionRegistry(), "Categorical to numerical, and normalization",
                                  SectionFeatureConstruction),
            nullptr);
  // Here the first step already fails: the caption has no row, so there is no class name to look
  // up.
  EXPECT_EQ(CreateParameterDialog(AggregationRegistry(), "Single learning", SectionGlobal), nullptr);
  EXPECT_EQ(AlgoParameters().Store.GetStrings(), before);
}

// ------------------------------------------------------------------ plug-ins

namespace {

class PluginMethods : public ParameterModule {
 protected:
  void SetUp() override {
    // Must come first, because the start-up values go into the parameter object that the base
    // fixture initialises.
    ParameterModule::SetUp();
    AlgoParameters().WriteStartupValues();
  }
  void WriteRegistry(const std::string& text) { Registry.Write(text); }
  static std::string Entry(int n, const std::string& name, const std::string& path, int attributes,
                           bool dialog = false) {
    return test_support::ScopedPluginRegistry::Entry(n, name, path, attributes, dialog);
  }
  // One row that loads and three that fail in different ways: a path that doesn't exist, a library
  // that loads but lacks the entry point, and an entry with only a name. The last is written by
  // hand because Entry() fills in the other keys too.
  void WriteFourMethods() {
    WriteRegistry(test_support::ScopedPluginRegistry::Header(4) + Entry(1, "Majority rule", VARNEL_TEST_PLUGIN, 1, true) +
                  Entry(2, "Nowhere", "/nonexistent/libnowhere.so", 2) +
                  Entry(3, "No entry point", "libm.so.6", 2) +
                  "[HKEY_LOCAL_MACHINE\\Software\\Varnel for Windows\\DLL Algorithm\\Method_4]\n"
                  "Method name=Incomplete\n");
  }

  // gtest builds a new fixture object for each test, so each test begins with its own empty
  // registry.
  test_support::ScopedPluginRegistry Registry;
};

}  // namespace

TEST_F(PluginMethods, ChooserListsTheRegisteredMethodsInOrder) {
  TFrmChooseAlgorithm chooser;
  chooser.FillFromRegistry();  // empty stand-in file
  EXPECT_TRUE(chooser.Methods.empty());
  EXPECT_EQ(chooser.ItemIndex, -1);

  // The count in the header decides: with 0, the Method_1 entry is present but not listed.
  WriteRegistry(test_support::ScopedPluginRegistry::Header(0) + Entry(1, "Majority rule", VARNEL_TEST_PLUGIN, 1));
  chooser.FillFromRegistry();
  EXPECT_TRUE(chooser.Methods.empty());

  WriteFourMethods();
  // The old row must vanish, which shows that filling replaces the list and doesn't append to it.
  chooser.Methods = {"stale"};
  chooser.FillFromRegistry();
  // Rows that cannot be loaded are listed all the same; their faults show up only when
  // LoadDllMethod is called for them.
  EXPECT_EQ(chooser.Methods,
            (std::vector<std::string>{"Majority rule", "Nowhere", "No entry point", "Incomplete"}));
  EXPECT_EQ(chooser.ItemIndex, 0);
}

TEST_F(PluginMethods, LoadedMethodIsRecordedAndItsEntryPointCalled) {
  WriteFourMethods();
  std::string name;
  TAlgoParameter& p = AlgoParameters();
  // Rows are numbered from 1 here, while the chooser's ItemIndex starts at 0. ASSERT stops the
  // test on failure, since the entry point called below would be null.
  ASSERT_TRUE(p.LoadDllMethod(1, name));
  EXPECT_EQ(name, "Majority rule");
  EXPECT_TRUE(p.DllHasDialog);
  EXPECT_EQ(p.DllDialogName, "TDlgMajority");
  EXPECT_EQ(p.DllPath, VARNEL_TEST_PLUGIN);
  EXPECT_EQ(p.KindMode, 1);
  EXPECT_EQ(p.Store.ReadInteger(SectionParameters, KeyHdl, 0), PluginHdl);
  // "Parameters" is not erased: the plug-in reads whatever it finds there.
  EXPECT_EQ(p.Store.ReadString(SectionParameters, "MaxDepth", ""), "4");

  TGetLearningClassInstance entry = DllLearningEntryPoint();
  ASSERT_NE(entry, nullptr);
  // The plug-in returns null here, so the proof of the call is the key it writes through the store
  // pointer. That text reflects the arguments: empty name, null context, true as show=1.
  EXPECT_EQ(entry("", nullptr, nullptr, nullptr, &p.Store, SectionParameters, true, nullptr), nullptr);
  EXPECT_EQ(p.Store.ReadString(SectionParameters, "PluginCalledWith", ""), "name=;context=nil;show=1");
}

TEST_F(PluginMethods, FailedLoadShowsTheMessageAndKeepsThePreviousMethod) {
  WriteFourMethods();
  ScopedScriptedPort port;
  TAlgoParameter& p = AlgoParameters();
  // A marker value: a failed load must leave the caller's string untouched.
  std::string name = "unchanged";
  const auto startup = p.Store.GetStrings();

  // An empty Reason means the message must match in full; otherwise Message is the first line and
  // Reason must appear after it.
  struct Case {
    int Index;
    std::string Message;
    std::string Reason;  // the loader's reason, on a second line, names this
  };
  // Rows 2 to 4 come from WriteFourMethods. Index 9 lies beyond them, so its registry key is
  // missing altogether.
  const Case cases[] = {{2, "Wrong DLL location", "/nonexistent/libnowhere.so"},
                        {3, "Loading function not found", "GetLearningClassInstance"},
                        {4, "Invalid data type for 'Parameter Dialogbox'", ""},
                        {9, "Registry key <Software\\Varnel for Windows\\DLL Algorithm\\Method_9> not found", ""}};
  for (const auto& c : cases) {
    // Messages pile up on the port; clearing them lets the size check below count this case alone.
    port.Messages.clear();
    EXPECT_FALSE(p.LoadDllMethod(c.Index, name)) << c.Index;
    ASSERT_EQ(port.Messages.size(), 1u) << c.Index;
    EXPECT_EQ(port.Messages[0].Kind, MessageKind::Error);
    const std::string& text = port.Messages[0].Text;
    if (c.Reason.empty()) {
      EXPECT_EQ(text, c.Message);
    } else {
      // The extra character is the line break: "Wrong DLL location" has 18 characters, so 19 are
      // compared. The search for the reason then starts at 18, past the first line.
      EXPECT_EQ(text.substr(0, c.Message.size() + 1), c.Message + "\n") << text;
      EXPECT_NE(text.find(c.Reason, c.Message.size()), std::string::npos) << text;
    }
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(p.Store.GetStrings(), startup);  // the built-in start-up method stays chosen
    EXPECT_EQ(p.KindMode, 3);
    EXPECT_EQ(p.DllPath, "");
    EXPECT_EQ(DllLearningEntryPoint(), nullptr);
  }

  // After a plug-in was chosen, a failing one leaves it chosen.
  ASSERT_TRUE(p.LoadDllMethod(1, name));
  // Kept so that the failed load can be shown to leave the same entry point in place, not merely a
  // non-null one.
  TGetLearningClassInstance entry = DllLearningEntryPoint();
  EXPECT_FALSE(p.LoadDllMethod(3, name));
  EXPECT_EQ(DllLearningEntryPoint(), entry);
  EXPECT_EQ(p.DllPath, VARNEL_TEST_PLUGIN);
  EXPECT_EQ(p.KindMode, 1);
  EXPECT_EQ(p.Store.ReadInteger(SectionParameters, KeyHdl, 0), PluginHdl);
}

// A relative plug-in path is taken from the registry file's folder, never
// from the current folder, whose library would run its start-up code before
// any check.
TEST_F(PluginMethods, RelativePathsAreTheRegistryFoldersNeverTheCurrentOnes) {
  // concat() adds ".d" to the name without a separator, giving a folder path distinct from the
  // temporary file's own.
  const fs::path root = fs::path(CreateTempFile("vrnplugins")).concat(".d");
  const fs::path registryFolder = root / "registry", current = root / "current";
  fs::create_directories(registryFolder / "plugins");
  fs::create_directories(current / "plugins");
  const fs::path library = fs::path(VARNEL_TEST_PLUGIN).filename();
  // One copy for each spelling used in the registry, "plugins/" plus the name and the bare name,
  // so a lookup in the current folder would succeed for both rows and fail the test.
  fs::copy_file(VARNEL_TEST_PLUGIN, current / "plugins" / library);
  fs::copy_file(VARNEL_TEST_PLUGIN, current / library);
  const std::string registry = (registryFolder / "registry.ini").string();
  std::ofstream(registry) << test_support::ScopedPluginRegistry::Header(2)
                          << Entry(1, "In a folder", "plugins/" + library.string(), 1)
                          << Entry(2, "Bare name", library.string(), 1);
  // Points the loader at this registry file; the final 1 replaces a value that is already set.
  setenv("VARNEL_REGISTRY", registry.c_str(), 1);
  // Remembers the folder when constructed and returns to it when destroyed, even if an ASSERT
  // leaves the test early. It has to be created before the folder is changed, or it would remember
  // the wrong one.
  struct Back {
    fs::path Folder = fs::current_path();
    ~Back() { fs::current_path(Folder); }
  } back;
  fs::current_path(current);

  ScopedScriptedPort port;
  TAlgoParameter& p = AlgoParameters();
  std::string name;
  // Only the current folder holds the library: neither row loads it.
  EXPECT_FALSE(p.LoadDllMethod(1, name));
  EXPECT_FALSE(p.LoadDllMethod(2, name));
  EXPECT_EQ(port.Messages.size(), 2u);
  // Beside the registry file, each loads by its full path.
  fs::copy_file(VARNEL_TEST_PLUGIN, registryFolder / "plugins" / library);
  // The same row failed a moment ago. Only the copy beside the registry file is new, so that
  // folder is what makes it load.
  ASSERT_TRUE(p.LoadDllMethod(1, name));
  EXPECT_EQ(p.DllPath, (registryFolder / "plugins" / library).string());
  fs::copy_file(VARNEL_TEST_PLUGIN, registryFolder / library);
  ASSERT_TRUE(p.LoadDllMethod(2, name));
  EXPECT_EQ(p.DllPath, (registryFolder / library).string());

  // The loader itself never takes a relative path with a folder.
  std::string error;
  // The current folder still holds a library at this very path, so null means the path was
  // refused, not that the file was missing.
  EXPECT_EQ(LoadSharedLibrary("plugins/" + library.string(), &error), nullptr);
  EXPECT_NE(error.find("not looked for in the current folder"), std::string::npos) << error;
  // Leaves the folder before deleting the tree that contains it.
  fs::current_path(back.Folder);
  fs::remove_all(root);
}

TEST_F(PluginMethods, UserDefinedAlgorithmCommandLoadsTheChosenRow) {
  WriteFourMethods();
  ScopedScriptedPort port;
  EXPECT_FALSE(ChooseUserDefinedAlgorithm());  // Cancel: nothing loaded
  EXPECT_EQ(DllLearningEntryPoint(), nullptr);

  port.Dialogs.push_back([](DialogRequest& r) {
    auto& chooser = static_cast<TFrmChooseAlgorithm&>(r);
    // Checked inside the callback, which shows that the command fills the chooser before the user
    // sees it.
    EXPECT_EQ(chooser.Methods.size(), 4u);
    // Position 0 in the list stands for Method_1, so the command has to add one before loading;
    // the status text confirms that "Majority rule" was taken.
    chooser.ItemIndex = 0;
    return true;
  });
  EXPECT_TRUE(ChooseUserDefinedAlgorithm());
  EXPECT_EQ(port.DialogClasses.back(), "TFrmChooseAlgorithm");
  EXPECT_EQ(port.StatusTexts[0], std::vector<std::string>{"Majority rule"});
  EXPECT_NE(DllLearningEntryPoint(), nullptr);
}
