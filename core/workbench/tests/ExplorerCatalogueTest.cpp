// The project explorer's contents, the method catalogue and the about box,
// and the main window's commands that show them, without any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/data/grid/statgrid.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/UMethodCatalogue.h"
#include "core/workbench/UProjectExplorer.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;

namespace {

// Keeps one entry for each time the explorer's parameters are shown, so a test can check both the
// text and how often it was sent. The other two calls have no effect here.
class RecordingHost : public TMainWindowHost {
 public:
  void ReleaseChildWindows(const std::vector<std::string>&) override {}
  void ShowExplorerParameters(const std::vector<std::string>& lines) override { ExplorerLines.push_back(lines); }
  void EnableEditorDataMenu() override {}
  std::vector<std::vector<std::string>> ExplorerLines;
};

// What the C4.5 Rules dialog writes: its display name is not its caption.
class TC45RulesDialog : public TFormParameters {
 public:
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgC45Rules"; }
  // The section is emptied first so that no key of the previous method survives. The explorer then
  // shows just these three keys, in the order they are written.
  void Confirm() override {
    Parameters->Store.EraseSection(Section);
    Parameters->Store.WriteString(Section, KeyMethodName, "C4.5 Rules (Harrowby - 1993)");
    Parameters->Store.WriteString(Section, KeyMethodClassName, "TC45Rules");
    Parameters->Store.WriteInteger(Section, KeyHdl, 33);
  }
};

class ExplorerCatalogue : public ::testing::Test {
 protected:
  // The methods are registered before the parameters are set up, so that the start-up method can
  // be found among them.
  void SetUp() override {
    RegisterAllMethods();
    InitCalcParameters();
  }
  // The dialog classes are shared by the whole program. Clearing them keeps a class registered by
  // one test out of the next.
  void TearDown() override {
    ParameterDialogClasses().Clear();
    FinalizeCalcParameters();
  }
  // Commands is built from Host and so has to be declared after it; the port is there before both.
  ScopedScriptedPort Port;
  RecordingHost Host;
  TMainCommands Commands{Host};
};

// Goes two levels deep, the headings and their attributes, and adds each node's image number in
// brackets, so one comparison covers text, order, nesting and icon.
std::vector<std::string> TreeLines(const TAttributeTree& tree) {
  std::vector<std::string> lines;
  for (const auto& root : tree.Roots()) {
    lines.push_back(root.Text + " [" + std::to_string(root.ImageIndex) + "]");
    for (const auto& child : root.Children)
      lines.push_back("  " + child.Text + " [" + std::to_string(child.ImageIndex) + "]");
  }
  return lines;
}

}  // namespace

// ------------------------------------------------------------------ catalogue

TEST(MethodCatalogue, PagesListRegistryCaptionsAndLeaveTheOthersToTheRegistry) {
  // This test doesn't use the fixture and therefore sets up the registry and the parameters itself
  // and releases them at the end.
  RegisterAllMethods();
  InitCalcParameters();
  std::vector<std::string> tabs, lists;
  std::set<std::string> listed;
  for (const TCataloguePage& page : MethodCatalogue()) {
    tabs.push_back(page.Caption);
    lists.push_back(page.ListName);
    for (const std::string& m : page.Methods) {
      // A page entry is usable only if the registry knows a dialog for exactly this text; a
      // differing comma or year would leave an item that opens nothing.
      EXPECT_FALSE(MethodRegistry().DialogClassOf(m).empty()) << m << " is no registry caption";
      // The set spans all pages, so a method that appears on two different pages is caught as
      // well.
      EXPECT_TRUE(listed.insert(m).second) << m << " listed twice";
    }
  }
  EXPECT_EQ(tabs, (std::vector<std::string>{"Induction Graph", "Rule Induction", "Neural network",
                                            "Discriminant analysis", "Decision list", "Other"}));
  EXPECT_EQ(lists, (std::vector<std::string>{"LstBoxTree", "LstBoxRule", "LstBoxNN", "LstBoxDA", "LstBoxDL",
                                             "LstBoxOther"}));
  EXPECT_EQ(MethodCatalogue()[0].Methods.size(), 11u);
  EXPECT_EQ(MethodCatalogue()[3].Methods[1], "Multithreaded Linear discriminant analysis (memory parsimonious)");

  std::vector<std::string> unlisted;
  // Walks through the registry's captions and not the set, so the methods left over keep the
  // registry's order, which the list below expects.
  for (const std::string& caption : MethodRegistry().Captions())
    if (!listed.count(caption)) unlisted.push_back(caption);
  EXPECT_EQ(unlisted, (std::vector<std::string>{
                          "VARNEL (Morvath & Quessander - 1996)", "Improved ChAID for Rule Extractor",
                          "Cost sensitive decision tree (Quessander & Ferrovin - 2001)",
                          "Very fast C4.5 (Naive Bayes assumption)", "Relative neighbourhood graph (Gravien 1980)",
                          "Very simple k-NN", "Binary Oblivious Tree"}));
  FinalizeCalcParameters();
}

TEST(MethodCatalogue, AClickPutsTheItemsCaptionIntoTheSelection) {
  TFrmSelectStandardAlgorithm catalogue;
  catalogue.Selected = "Naive Bayes";
  // Page and item both count from 0: page 1 is "Rule Induction" and item 2 its third method. The
  // click replaces the selection that was there before.
  catalogue.ItemClicked(1, 2);
  EXPECT_EQ(catalogue.Selected, "C4.5 Rules (Harrowby, 1993)");
  catalogue.ItemClicked(4, 0);
  EXPECT_EQ(catalogue.Selected, "CN2 (Ashgrove & Merrow, 1989)");
  // Nothing there: nothing changes.
  catalogue.ItemClicked(4, 2);
  // The six pages are numbered 0..5, so page 6 lies just past the end. Such a click is ignored and
  // raises no error.
  catalogue.ItemClicked(6, 0);
  EXPECT_EQ(catalogue.Selected, "CN2 (Ashgrove & Merrow, 1989)");
}

TEST_F(ExplorerCatalogue, StandardAlgorithmAppliesTheSelectedCaption) {
  // Registered under the name that the registry gives for this caption; the command finds the
  // dialog to open by that name.
  ParameterDialogClasses().RegisterClass<TC45RulesDialog>("TFrmDlgC45Rules");
  Commands.FormCreate("/nonexistent/");
  // The folder doesn't exist, yet a default method must be in force afterwards. The remaining
  // steps build on it, hence ASSERT.
  ASSERT_EQ(Commands.MethodStatusText(), "Improved ChAID (Tschuprow Goodness of Split)");

  // The catalogue opens on the method in force; the user picks C4.5 Rules and
  // confirms its dialog.
  std::string shownSelection;
  Port.Dialogs.push_back([&](DialogRequest& r) {
    auto& catalogue = dynamic_cast<TFrmSelectStandardAlgorithm&>(r);
    // Read before the click, which would overwrite it.
    shownSelection = catalogue.Selected;
    catalogue.ItemClicked(1, 2);
    return true;
  });
  // Answers the second dialog, the one for the chosen method's parameters. Returning true confirms
  // it, and that writes the three keys to the store.
  Port.Dialogs.push_back([](DialogRequest&) { return true; });
  Commands.Execute(TMainItem::StandardAlgorithm);
  EXPECT_EQ(shownSelection, "Improved ChAID (Tschuprow Goodness of Split)");
  EXPECT_EQ(Port.DialogClasses, (std::vector<std::string>{"TFrmSelectStandardAlgorithm", "TFrmDlgC45Rules"}));
  // The port keeps the successive texts of panel 0, and the last one is what the user sees. It
  // shows the name the dialog stored, not the caption that was clicked.
  EXPECT_EQ(Port.StatusTexts[0].back(), "C4.5 Rules (Harrowby - 1993)");
  EXPECT_EQ(Commands.MethodStatusText(), "C4.5 Rules (Harrowby - 1993)");
  ASSERT_EQ(Host.ExplorerLines.size(), 1u);
  EXPECT_EQ(Host.ExplorerLines[0], (std::vector<std::string>{"MethodName=C4.5 Rules (Harrowby - 1993)",
                                                             "MethodClassName=TC45Rules", "Hdl=33"}));

  // OK without a click: the selection is the dialog's name, no registry
  // caption, so no dialog runs and the method stays; the panel and the
  // explorer are shown again.
  Port.Dialogs.push_back([&](DialogRequest& r) {
    shownSelection = dynamic_cast<TFrmSelectStandardAlgorithm&>(r).Selected;
    return true;
  });
  Commands.Execute(TMainItem::StandardAlgorithm);
  EXPECT_EQ(shownSelection, "C4.5 Rules (Harrowby - 1993)");
  // Only the catalogue was added to the two dialogs from before, so no parameter dialog was
  // opened.
  EXPECT_EQ(Port.DialogClasses.size(), 3u);
  EXPECT_EQ(AlgoParameters().Store.ReadString(SectionParameters, KeyMethodClassName, ""), "TC45Rules");
  EXPECT_EQ(Port.StatusTexts[0].back(), "C4.5 Rules (Harrowby - 1993)");
  // The explorer got its lines a second time although the method stayed the same.
  EXPECT_EQ(Host.ExplorerLines.size(), 2u);

  // Cancel applies nothing.
  Port.Dialogs.push_back([](DialogRequest& r) {
    dynamic_cast<TFrmSelectStandardAlgorithm&>(r).ItemClicked(0, 0);
    return false;
  });
  // Taken before the cancelled run, to show that not even the same text is written to the panel
  // again.
  const size_t statusCount = Port.StatusTexts[0].size();
  Commands.Execute(TMainItem::StandardAlgorithm);
  EXPECT_EQ(Port.DialogClasses.size(), 4u);
  EXPECT_EQ(Port.StatusTexts[0].size(), statusCount);
  EXPECT_EQ(Host.ExplorerLines.size(), 2u);
}

TEST_F(ExplorerCatalogue, OkWithoutAClickReappliesTheCurrentMethodWhenItsNameIsACaption) {
  int confirmed = 0;
  // Changes a single key and leaves the rest of the section alone, so "Merge" in the store is
  // proof that the dialog was confirmed.
  struct Probe : TFormParameters {
    using TFormParameters::TFormParameters;
    std::string ClassName() const override { return "TFrmDlgImprovedChAID"; }
    void Confirm() override { Parameters->Store.WriteString(Section, "Merge", "0.10"); }
  };
  ParameterDialogClasses().RegisterClass<Probe>("TFrmDlgImprovedChAID");
  Commands.FormCreate("/nonexistent/");
  Port.Dialogs.push_back([](DialogRequest&) { return true; });
  // The comma expression counts the call and then returns true, which confirms the dialog.
  Port.Dialogs.push_back([&](DialogRequest&) { return ++confirmed, true; });
  Commands.Execute(TMainItem::StandardAlgorithm);
  // In contrast to the method stored as "C4.5 Rules (Harrowby - 1993)", the start-up method's name
  // is the same text as its caption. The registry finds it, so its dialog opens even though
  // nothing was clicked.
  EXPECT_EQ(Port.DialogClasses, (std::vector<std::string>{"TFrmSelectStandardAlgorithm", "TFrmDlgImprovedChAID"}));
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(AlgoParameters().Store.ReadString(SectionParameters, "Merge", ""), "0.10");
}

TEST_F(ExplorerCatalogue, AboutShowsTheVersionTheAuthorAndNoWebAddress) {
  // The address starts as "unset" because an empty text is the expected result and would otherwise
  // look the same as a handler that never ran.
  std::string product, author, web = "unset";
  // The texts are copied within the handler, while the dialog is there to be read.
  Port.Dialogs.push_back([&](DialogRequest& r) {
    auto& about = dynamic_cast<TFrmAboutBox&>(r);
    product = about.Product;
    author = about.Author;
    web = about.WebAddress;
    return true;
  });
  EXPECT_TRUE(Commands.Execute(TMainItem::HelpAbout));
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmAboutBox"});
  EXPECT_EQ(product, "Varnel Research Version 3.13");
  EXPECT_EQ(author, "Pello Quessander");
  EXPECT_EQ(web, "");
}

// ------------------------------------------------------------------- explorer

TEST_F(ExplorerCatalogue, ExplorerStartsWithTheMethodsParametersAndShowsAnySection) {
  // Has to come before the explorer is made, since it takes over the parameter section at
  // construction; no call asks for it here.
  AlgoParameters().WriteStartupValues();
  TProjectExplorer explorer;
  EXPECT_TRUE(explorer.AttributeTree().Roots().empty());
  EXPECT_EQ(explorer.ParameterLines(), AlgoParameters().Store.ReadSectionValues(SectionParameters));
  ASSERT_FALSE(explorer.ParameterLines().empty());
  EXPECT_EQ(explorer.ParameterLines().front(), "MethodName=Improved ChAID (Tschuprow Goodness of Split)");
  int changes = 0;
  // Attached after construction, so the count starts with ShowSection and one section shown means
  // one change.
  explorer.OnParametersChange = [&] { ++changes; };
  explorer.ShowSection(SectionGlobal);
  EXPECT_EQ(explorer.ParameterLines(), (std::vector<std::string>{"Aggregating=TSingleLearning", "NbDemande=1"}));
  EXPECT_EQ(changes, 1);
  explorer.ShowSection(SectionFeatureConstruction);  // absent at start-up: empty
  // An absent section clears the lines; those of the section shown before must not stay.
  EXPECT_TRUE(explorer.ParameterLines().empty());
}

TEST_F(ExplorerCatalogue, GridDrawsItsAttributesAndExampleCountsIntoTheExplorer) {
  // The data module is set up here and not in the fixture, as this is the only test of the group
  // that creates columns.
  InitDataModule();
  TStatGrid grid;
  auto dataset = std::make_unique<TListeVariable>();
  dataset->Labels = dataset->LabelClass->Create(6);
  dataset->ExampleCount = 6;
  dataset->AddVariable(test::ContinuousColumn("size", {1, 2, 3, 4, 5, 6}));
  dataset->AddVariable(test::DiscreteColumn("colour", {{1, "red"}, {2, "blue"}}, {1, 2, 1, 2, 1, 2}));
  dataset->AddVariable(test::DiscreteColumn("class", {{1, "yes"}, {2, "no"}}, {1, 1, 2, 2, 1, 2}));
  grid.ReplaceDataset(std::move(dataset));
  // Examples 2..5 are active, which gives the 4 selected and 2 idle expected below.
  grid.SelectRange(2, 5);

  TProjectExplorer explorer;
  int treeChanges = 0, exampleChanges = 0;
  // Both callbacks are set before the explorer is attached, so that the drawing done while
  // attaching is counted too.
  explorer.AttributeTree().OnChange = [&] { ++treeChanges; };
  explorer.OnExamplesChange = [&] { ++exampleChanges; };
  AttachProjectExplorer(grid, explorer);
  // At once: the current definition (none yet) and the current counts.
  EXPECT_EQ(TreeLines(explorer.AttributeTree()),
            (std::vector<std::string>{"Class attribute [0]", "Predictive attributes [0]"}));
  EXPECT_EQ(explorer.ExampleLines(), (std::vector<std::string>{"4 examples selected", "2 examples idle"}));
  EXPECT_EQ(treeChanges, 1);  // one redraw for the whole rebuild

  // Then after every change.
  TListeVariable& data = grid.GetDataset();
  grid.ClassAttribute = data.GetVariable(2);
  // "colour" is added before "size", against their order in the dataset, and the tree must follow
  // the order of adding.
  grid.PredictiveAttributes.Add(data.GetVariable(1));
  grid.PredictiveAttributes.Add(data.GetVariable(0));
  // Setting the class attribute and the list is followed by this explicit call, which draws the
  // new definition into the attached tree.
  grid.ShowAttributeTree(grid.ClassAttribute, grid.PredictiveAttributes);
  // Image 0 marks the two headings, 1 a continuous attribute such as "size" and 2 the discrete
  // ones.
  EXPECT_EQ(TreeLines(explorer.AttributeTree()),
            (std::vector<std::string>{"Class attribute [0]", "  class [2]", "Predictive attributes [0]",
                                      "  colour [2]", "  size [1]"}));
  EXPECT_TRUE(explorer.AttributeTree().Expanded());
  grid.SelectAll();
  EXPECT_EQ(explorer.ExampleLines(), (std::vector<std::string>{"6 examples selected", "0 examples idle"}));
  // One change came from attaching and one from SelectAll; drawing the attributes added none.
  EXPECT_EQ(exampleChanges, 2);

  // The explorer is declared after the grid and so goes first. Detaching resets the grid's
  // pointers to it, which would otherwise refer to an object that no longer exists.
  DetachProjectExplorer(grid, explorer);
  EXPECT_EQ(grid.AttributeTree, nullptr);
  EXPECT_EQ(grid.ExampleCountBox, nullptr);
  grid.SelectRange(1, 1);
  // The new selection no longer reaches the explorer, which keeps the 6 from before instead of
  // showing 1.
  EXPECT_EQ(explorer.ExampleLines().front(), "6 examples selected");
}
