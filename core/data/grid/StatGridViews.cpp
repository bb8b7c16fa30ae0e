// The statistics views of the grid's statistics level: the dialogs, the
// computations (UStatResults) and the hand-over of each result to the port.
#include <algorithm>
#include <chrono>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/grid/statgrid.h"
#include "core/data/stats/UStatResults.h"

namespace varnel {

using platform::Port;

const TTransformMenuItem StatPopupItems[3] = {
    {"-", StatisticsSubmenu, ""},
    {"S&tatistiques simples...", StatisticsSubmenu, "QuickStatistics"},
    {"Tableau de contigence", StatisticsSubmenu, "ContingencyTables"},
};

namespace {

// The dataset's attributes of one kind, in dataset order.
struct TAttributesOfKind {
  // Columns and Names run in parallel. The dialogs receive only the names, so a position chosen
  // there leads back to its attribute by the same index here. The pointers are borrowed from the
  // dataset.
  std::vector<const TDataVar*> Columns;
  std::vector<std::string> Names;
  TAttributesOfKind(const TListeVariable& dataset, bool discrete) {
    for (int32_t k = 0; k < dataset.Count(); ++k) {
      const TDataVar* column = dataset.GetVariable(k);
      if (column->IsDiscrete() != discrete) continue;
      Columns.push_back(column);
      Names.push_back(column->Name);
    }
  }
  // Flags are matched to columns by position, and the shorter of the two lists ends the loop, so a
  // column without a flag counts as not chosen. With four columns and flags 0, 1, 0, 1 the result
  // is columns 1 and 3, still in dataset order.
  std::vector<const TDataVar*> Chosen(const TAttributeChoice& choice) const {
    std::vector<const TDataVar*> chosen;
    for (size_t k = 0; k < Columns.size() && k < choice.Selected.size(); ++k)
      if (choice.Selected[k]) chosen.push_back(Columns[k]);
    return chosen;
  }
};

// Starts counting when it is constructed, so the commands create it after their dialog has closed
// and the user's thinking time stays out. The steady clock is unaffected by changes to the system
// time. Fractions are cut: 1.9 ms reads as 1.
class TStopwatch {
 public:
  int64_t Milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

// The lists a command's " Examples " buttons stand for.
TExampleLists ListsOf(TStatGrid& grid, const TListeIndividus* covered) {
  return {&grid.GetLearningExamples(), &grid.GetIdleExamples(), covered};
}

// Gives the dialog the sizes of the lists that ListsOf later passes to Resolve, so both must
// describe the same lists. A null covered tells the dialog that this choice does not exist.
void InitExamples(TStatGrid& grid, const TListeIndividus* covered, TExampleSetChoice& choice) {
  choice.Init(grid.GetLearningExamples().Size(), grid.GetIdleExamples().Size(), covered != nullptr);
}

}  // namespace

// Returns the milliseconds spent computing and showing the result. A cancelled or refused dialog
// gives 0, as does a run shorter than one millisecond.
int64_t TStatGrid::UnivariateStatistics(const TListeIndividus* covered) {
  CommitEdit();
  const TListeVariable& dataset = GetDataset();
  const TAttributesOfKind continuous(dataset, false), discrete(dataset, true);
  TFrmDescriptiveStatistic dialog;
  dialog.LstBoxCont.Assign(continuous.Names);
  dialog.LstBoxCat.Assign(discrete.Names);
  InitExamples(*this, covered, dialog.Examples);
  if (!Port().RunDialog(dialog) || !dialog.Refusal().empty()) return 0;  // the form keeps such a dialog open
  const TStopwatch watch;
  const TListeIndividus* examples = ListsOf(*this, covered).Resolve(dialog.Examples);
  // The memo is told only whether a list of examples applies. The list itself goes to the
  // computations together with n, the dataset's full example count.
  const std::vector<std::string> memo = DescriptiveMemo(GetFileName(), examples != nullptr);
  const int32_t n = dataset.ExampleCount;

  if (dialog.ActivePage == TFrmDescriptiveStatistic::ContinuousPage) {
    const std::vector<const TDataVar*> columns = continuous.Chosen(dialog.LstBoxCont);
    auto result = std::make_shared<TResultStatDes>();
    result->Memo = memo;
    PrepareStatisticsTable(*result->Table, int32_t(columns.size()), dialog.Median);
    // The window is shown before the rows are computed so that it fills up in view. The local
    // shared pointer keeps the table alive through the loop, whatever the messages handled in
    // ProcessMessages do to the window.
    Port().ShowResult(result);
    // Row by row, the window repainted after each one.
    for (size_t r = 0; r < columns.size(); ++r) {
      TDescription values{};
      DescribeColumn(n, examples, *columns[r], values, dialog.Median);
      // Row 0 of the table holds the column names, so the first chosen attribute, r = 0, goes to
      // row 1.
      PutStatisticsRow(*result->Table, int32_t(r + 1), columns[r]->Name, values, dialog.Median);
      Port().ProcessMessages();
    }
  } else {
    auto result = std::make_shared<TResultStatDesNominal>();
    result->Memo = memo;
    // Here each tab is complete before the window appears, unlike the continuous page.
    for (const TDataVar* column : discrete.Chosen(dialog.LstBoxCat)) result->AddTab(*column, n, examples);
    Port().ShowResult(result);
  }
  return watch.Milliseconds();
}

void TStatGrid::ContingencyTables(const TListeIndividus* covered) {
  CommitEdit();
  const TListeVariable& dataset = GetDataset();
  const TAttributesOfKind discrete(dataset, true);
  if (discrete.Columns.empty()) {
    platform::ShowWarning("No categorical attributes available");
    return;
  }
  TFrmSelectVarChi2 dialog;
  dialog.Assign(discrete.Names);
  InitExamples(*this, covered, dialog.Examples);
  if (!Port().RunDialog(dialog)) return;
  const TListeIndividus* examples = ListsOf(*this, covered).Resolve(dialog.Examples);
  auto result = std::make_shared<TResultVarChi2>();
  int32_t shape = 0;
  // One table for each pair, the second list running fastest: two row attributes and three column
  // attributes give six tables, the first three sharing the first row attribute.
  for (const TDataVar* row : discrete.Chosen(dialog.LstBox1)) {
    for (const TDataVar* col : discrete.Chosen(dialog.LstBox2)) {
      // The cursor cycles through the progress shapes while the tables are built.
      Port().SetCursor(platform::Cursor(int(platform::Cursor::Progress1) + shape));
      // Ten shapes are used, so the ten cursor values starting at Progress1 must be consecutive.
      // The tenth table gets offset 9 and the eleventh starts again at 0.
      shape = (shape + 1) % 10;
      result->Tables.push_back(std::make_unique<TResultCroisement>(*row, *col, dataset.ExampleCount, examples));
    }
  }
  Port().SetCursor(platform::Cursor::Default);
  Port().ShowResult(result);
}

int64_t TStatGrid::ConditionalStatistics(const TListeIndividus* covered) {
  CommitEdit();
  const TListeVariable& dataset = GetDataset();
  const TAttributesOfKind continuous(dataset, false), discrete(dataset, true);
  TFrmStatCond dialog;
  dialog.LstBoxCont.Assign(continuous.Names);
  dialog.CmbCategoricalItems = discrete.Names;
  InitExamples(*this, covered, dialog.Examples);
  if (!Port().RunDialog(dialog)) return 0;
  if (!dialog.Refusal().empty()) return 0;  // the form keeps such a dialog open
  const TStopwatch watch;
  const TListeIndividus* examples = ListsOf(*this, covered).Resolve(dialog.Examples);
  auto result = std::make_shared<TResultCondStatDes>();
  // CmbCategorical is a position in discrete.Names, the list given to the combo, and therefore
  // indexes Columns directly. It must be a valid position by the time this runs.
  result->Views = ConditionalViews(*discrete.Columns[size_t(dialog.CmbCategorical)],
                                   continuous.Chosen(dialog.LstBoxCont), dataset.ExampleCount, examples,
                                   dialog.Median);
  Port().ShowResult(result);
  return watch.Milliseconds();
}

void TStatGrid::Scatterplot(const TListeIndividus* covered, bool withMarkers) {
  CommitEdit();
  const TListeVariable& dataset = GetDataset();
  const TAttributesOfKind continuous(dataset, false), discrete(dataset, true);
  // Without a continuous attribute, or without a discrete one when markers are wanted, the command
  // ends silently before opening a dialog.
  if (continuous.Columns.empty() || (withMarkers && discrete.Columns.empty())) return;
  TFrmSelectScatter dialog;
  dialog.LstBAttributes = continuous.Names;
  dialog.WithMarkers = withMarkers;
  if (withMarkers) dialog.CmbMarkersItems = discrete.Names;
  InitExamples(*this, covered, dialog.Examples);
  if (!Port().RunDialog(dialog) || !dialog.OkEnabled()) return;
  const platform::BusyCursor busy;
  // The dialog returns axis names rather than positions. The name's place in LstBAttributes, which
  // was filled from continuous.Names, gives the index in Columns, so that list must keep its order
  // and contain both names. If two attributes share a name, the first is taken.
  auto column = [&](const std::string& name) {
    const size_t k = size_t(std::find(dialog.LstBAttributes.begin(), dialog.LstBAttributes.end(), name) -
                            dialog.LstBAttributes.begin());
    return continuous.Columns[k];
  };
  // A null marker stands for a plot without markers.
  const TDataVar* marker = withMarkers ? discrete.Columns[size_t(dialog.CmbMarkers)] : nullptr;
  const TListeIndividus* examples = ListsOf(*this, covered).Resolve(dialog.Examples);
  Port().ShowResult(std::make_shared<TResultScatter>(*column(dialog.EdX), *column(dialog.EdY), marker,
                                                     dataset.ExampleCount, examples));
}

void TStatGrid::QuickStatistics() {
  CommitEdit();
  const TListeVariable& dataset = GetDataset();
  TFrmShowStat dialog(dataset);
  for (int32_t k = 0; k < dataset.Count(); ++k) dialog.Attributes.push_back(dataset.GetVariable(k)->Name);
  const TGridRect& selection = Selection();
  // A selection that reaches the header row starts the dialog on its leftmost attribute; grid
  // column 0 holds labels, so Left = 3 means attribute 2. Other selections start at attribute 0.
  const int32_t start = selection.Top == 0 && selection.Left >= 1 ? selection.Left - 1 : 0;
  {
    const platform::BusyCursor busy;
    // The cap keeps the start within the attributes when the grid selection extends beyond them;
    // an empty dataset passes -1. The enclosing block ends the busy cursor before the dialog
    // opens.
    dialog.Choose(std::min(start, dataset.Count() - 1));
  }
  Port().RunDialog(dialog);
}

}  // namespace varnel
