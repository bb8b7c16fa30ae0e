/*
 * Runs the commands and the mouse handling of the tree window. The work on the tree is left to the
 * node list and its nodes; this class keeps the selection, the zoom and the state of a drag.
 * Commands that change the tree's structure lay it out again and then call Changed(), while those
 * that affect only the display skip the layout. Nodes and Selected are plain pointers into the
 * learner's tree, so ForgetNodes must be called before the nodes are freed.
 */
#include "core/methods/trees/UFrmDecisionGraph.h"

#include <algorithm>
#include <cmath>

#include "core/data/grid/statgrid.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UCalcExportPMML.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UFrmGridCoveredExamples.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UFrmKBSManagementCommands.h"

namespace varnel {

TFrmShowDecisionGraph::TFrmShowDecisionGraph() { NodeInformation.SetNodes(nullptr, this); }

TFrmShowDecisionGraph::~TFrmShowDecisionGraph() = default;

void TFrmShowDecisionGraph::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                                      TObjectList* attributes) {
  // A model of another type gives a null list, which the commands on the tree test for before they
  // do anything.
  Nodes = dynamic_cast<TListeNode*>(model);
  ClassAttribute = classAttribute;
  Grid = grid;
  Attributes = attributes;
  // Cleared directly and not through Select, which would write the pen colour of the node selected
  // before.
  Selected = nullptr;
  Dragging = false;
  NodeInformation.SetNodes(Nodes, this);
  Changed();
}

void TFrmShowDecisionGraph::ForgetNodes() {
  Selected = nullptr;
  Dragging = false;
  NodeInformation.SetNodes(Nodes, this);
  Changed();
}

TStatGrid* TFrmShowDecisionGraph::StatGrid() const { return Grid ? Grid->GetStatGrid() : nullptr; }

// ---- "Tree management"

void TFrmShowDecisionGraph::GeneralInformations() {
  if (!Nodes) return;
  platform::ShowInformation("Nodes : " + std::to_string(Nodes->Count()) + "\nLeaves : " +
                            std::to_string(Nodes->Leaves.Count()) + "\nMax depth :" +
                            std::to_string(Nodes->MaxLevel()));
}

void TFrmShowDecisionGraph::CutFromNode() {
  if (!Nodes || !Selected) return;
  Nodes->CutBelow(*Selected);
  // Commands that need the node's examples first rebuild an empty list, as here.
  if (Selected->Examples.Size() == 0) Selected->RebuildExamples();
  Nodes->Layout();
  Changed();
}

void TFrmShowDecisionGraph::ExpandAll() {
  if (!Nodes || !Selected) return;
  {
    // The braces end the busy cursor before the window is told of the change.
    platform::BusyCursor cursor;
    // Growth ends at -1 (a graph ends lower still).
    while (Nodes->Expand() > -1) {
    }
    // Conclusions and layout wait until growth has ended, so they cover the nodes it added.
    Nodes->AssignConclusions(false, nullptr, nullptr);
    Nodes->Layout();
    NodeInformation.CandidatesChanged();
  }
  Changed();
}

void TFrmShowDecisionGraph::RemoveIrrelevantLeaves() {
  if (!Nodes || !Nodes->Root()) return;
  Nodes->MergeSameConclusionLeaves();
  Select(Nodes->Root());
  Nodes->Layout();
  Changed();
}

void TFrmShowDecisionGraph::ZoomIn() {
  if (Zoom < 195) Zoom += 5;
  Changed();
}

void TFrmShowDecisionGraph::ZoomOut() {
  // The lower bound also keeps the zoom above zero, which MouseMove divides by.
  if (Zoom > 5) Zoom -= 5;
  Changed();
}

void TFrmShowDecisionGraph::Reorganize() {
  if (Nodes) Nodes->Layout();
  Changed();
}

void TFrmShowDecisionGraph::EnlargePresentation() {
  // A reference into the shared settings: the new gap also applies to other trees at their next
  // layout. It affects positions only through Layout, hence the call to Reorganize.
  int32_t& gap = TreeDrawing().HorizontalGap;
  gap = std::min(gap + 10, TTreeDrawingSettings::MaxHorizontalGap);
  Reorganize();
}

void TFrmShowDecisionGraph::ContractPresentation() {
  int32_t& gap = TreeDrawing().HorizontalGap;
  gap = std::max(gap - 10, TTreeDrawingSettings::MinHorizontalGap);
  Reorganize();
}

void TFrmShowDecisionGraph::NumberFormat() {
  TDlgDecimalPlaces dialog;
  dialog.Decimals = TreeDrawing().Decimals;
  if (!platform::Port().RunDialog(dialog)) return;
  // A redraw is enough here, because the box measures don't depend on the decimals.
  TreeDrawing().Decimals = std::clamp(dialog.Decimals, TDlgDecimalPlaces::Min, TDlgDecimalPlaces::Max);
  Changed();
}

void TFrmShowDecisionGraph::CreateKBS() {
  if (!Nodes) return;
  std::unique_ptr<TBaseRegle> rules = Nodes->BuildRuleBase();
  // Without a grid no window is opened and the rules are freed on return; otherwise their
  // ownership passes to the call.
  if (TStatGrid* grid = StatGrid())
    ManageKnowledgeBase(grid->GetDataset(), grid->GetLearningExamples(), grid->GetIdleExamples(), std::move(rules));
}

void TFrmShowDecisionGraph::ExportPMML() {
  if (!Nodes) return;
  platform::FileRequest request;
  request.Filter = SPMMLFilter;
  request.DefaultExt = SPMMLDefaultExt;
  const auto file = platform::Port().SaveFile(request);
  if (!file) return;
  try {
    // Declared inside the try block, so that the cursor is restored before an error message
    // appears.
    platform::BusyCursor cursor;
    WritePMMLFile(*Nodes, *file);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

// ---- the node pop-up menu

std::string TFrmShowDecisionGraph::PopupCaption() const {
  return Selected ? "Level " + std::to_string(Selected->Level) + ", Node " + std::to_string(Selected->Position)
                  : std::string();
}

void TFrmShowDecisionGraph::ShowNodeInformation() {
  if (Selected) NodeInformation.Fill(Selected);
}

void TFrmShowDecisionGraph::ExploreNode() {
  TStatGrid* grid = StatGrid();
  if (!Selected || !grid) return;
  if (Selected->Examples.Size() == 0) Selected->RebuildExamples();
  platform::Port().ShowResult(std::make_shared<TFrmCoveredExamples>(*grid, *Selected));
}

void TFrmShowDecisionGraph::NodeStatistics(TNodeStatistic statistic) {
  TStatGrid* grid = StatGrid();
  if (!Selected || !grid) return;
  if (Selected->Examples.Size() == 0) Selected->RebuildExamples();
  RunNodeStatistic(*grid, Selected->Examples, statistic);
}

void TFrmShowDecisionGraph::HandOver(const std::string& programFile) {
  TStatGrid* grid = StatGrid();
  if (!Selected || !grid) return;
  try {
    Selected->ExportAndLaunch(programFile, *grid);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

// ---- mouse

TNode* TFrmShowDecisionGraph::HitTest(int32_t x, int32_t y) const {
  if (!Nodes || !Nodes->LaidOut) return nullptr;
  const double z = Zoom / 100.0;
  // The 10 added here is the drawing's origin and has to match the offset the tree is painted
  // with. At zoom 50 a box from 10 to 130 is hit from pixel 10 to pixel 70, both included.
  auto at = [z](int32_t c) { return int32_t(std::trunc((c + 10) * z)); };
  for (int32_t i = 0; i < Nodes->Count(); ++i) {
    TNode* node = Nodes->GetNode(i);
    if (x >= at(node->Left) && x <= at(node->Right) && y >= at(node->Top) && y <= at(node->Bottom)) return node;
  }
  return nullptr;
}

// Changes only the selection and the pen colours; redrawing is left to the caller.
bool TFrmShowDecisionGraph::Select(TNode* node) {
  if (node == Selected) return false;
  if (Selected) Selected->PenColour = ColourBlack;
  Selected = node;
  if (Selected) Selected->PenColour = ColourRed;
  return true;
}

void TFrmShowDecisionGraph::MouseDown(int32_t x, int32_t y, bool left) {
  TNode* hit = HitTest(x, y);
  // A click beside the boxes keeps the current selection.
  if (!hit) return;
  const bool changed = Select(hit);
  Changed();
  if (left) {
    Dragging = true;
    DragX = x;
  }
  if (changed && NodeInformation.Visible) NodeInformation.Fill(Selected);
}

void TFrmShowDecisionGraph::MouseMove(int32_t x) {
  if (!Dragging || !Selected || !Nodes) return;
  const int32_t dx = int32_t(std::trunc((x - DragX) / (Zoom / 100.0)));
  // DragX stays unchanged when the movement is less than one unit, so small steps add up. At zoom
  // 200 a move of one pixel gives 0, and the second pixel then moves the box by 1.
  if (dx == 0) return;
  // Only this box moves and its children stay; the connectors follow because Draw computes them
  // from the coordinates.
  Selected->Left += dx;
  Selected->Right += dx;
  DragX = x;
  // The extent only grows during a drag; the next Layout computes it afresh.
  Nodes->ExtentX = std::max(Nodes->ExtentX, Selected->Right);
  Changed();
}

TFrmShowDecisionGraph::TMouseUp TFrmShowDecisionGraph::MouseUp(bool right, bool ctrl) {
  Dragging = false;
  Changed();
  if (!Selected) return TMouseUp::Nothing;
  if (right) {
    // The examples are rebuilt before the test, so the menu is withheld only if the node still has
    // none.
    if (Selected->Examples.Size() == 0) Selected->RebuildExamples();
    return Selected->Examples.Size() > 0 ? TMouseUp::PopupMenu : TMouseUp::Nothing;
  }
  if (ctrl) {
    ShowNodeInformation();
    return TMouseUp::NodeInformation;
  }
  return TMouseUp::Nothing;
}

int32_t TFrmShowDecisionGraph::DrawingWidth() const {
  // The 200 is added after the zoom and stays the same at any scale: an extent of 500 at zoom 50
  // gives 270 + 200 = 470.
  return Nodes ? int32_t(std::trunc((Nodes->ExtentX + 40) * Zoom / 100.0)) + 200 : 0;
}

int32_t TFrmShowDecisionGraph::DrawingHeight() const {
  return Nodes ? int32_t(std::trunc((Nodes->ExtentY + 20) * Zoom / 100.0)) : 0;
}

}  // namespace varnel
