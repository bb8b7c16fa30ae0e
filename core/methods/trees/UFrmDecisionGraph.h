// The model window of the tree learners, as the learner holds it: the node
// list it draws, the zoom, the selected node, the commands of the "Tree
// management" menu and of the node pop-up menu, and the mouse's effect on the
// drawing. The Qt window (ui/UFrmDecisionGraphForm) paints the tree through
// TListeNode::DrawAll and forwards menus and mouse to this object; tests
// drive it headless through the scripted port.
//
// The window reads the learner's node list, which it does not own, until the
// learner lets go of it (Release).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/methods/trees/UFrmDecisionGraphNodeInformation.h"
#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

class TListeNode;
class TNode;
class TStatGrid;

inline constexpr const char* SDecisionTreeCaption = "Decision tree...";
inline constexpr const char* SPMMLFilter = "xml (*.xml)|*.xml|pmml (*.pmml)|*.pmml";
inline constexpr const char* SPMMLDefaultExt = "xml";

// The shared "Decimal places for tree representation" dialog.
struct TDlgDecimalPlaces : platform::DialogRequest {
  std::string ClassName() const override { return "TDlgDecimalPlaces"; }
  static constexpr const char* Title = "Decimal places for tree representation";
  static constexpr const char* Prompt = "Decimal places  : ";
  static constexpr int32_t Min = 1, Max = 100;
  int32_t Decimals = 2;
};

// The statistics views of the node pop-up menu.
enum class TNodeStatistic { Univariate, Scatterplot, ScatterplotWithMarkers, Conditional, ContingencyTables };

class TFrmShowDecisionGraph : public TFrmLearning {
 public:
  TFrmShowDecisionGraph();
  ~TFrmShowDecisionGraph() override;
  std::string WindowClass() const override { return "TFrmShowDecisionGraph"; }
  std::string Caption() const override { return SDecisionTreeCaption; }

  // model: the learner's TListeNode. Keeps it with the class attribute, the
  // grid and the attributes; no node is selected; the node information
  // window gets the node list.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;
  // The learner is about to free the nodes (a new learning run): no node is
  // selected or shown in the node information window any more.
  void ForgetNodes();

  // ---- "Tree management" ----------------------------------------------------------
  // "Nodes : n", "Leaves : l", "Max depth :" m.
  void GeneralInformations();
  // "Interactive growing": cut below the selected node; the node information
  // of it; every split of the selected node's kind until none is left.
  void CutFromNode();
  void ExpandAll();
  void RemoveIrrelevantLeaves();
  // Zoom by 5 within 5..195; the gap by 10 within 10..200.
  void ZoomIn();
  void ZoomOut();
  void Reorganize();
  void EnlargePresentation();
  void ContractPresentation();
  void NumberFormat();
  // The rule base of the leaves, in the knowledge-base window of the grid.
  void CreateKBS();
  // Asks for a file and writes the PMML document; an error is shown.
  void ExportPMML();

  // ---- the node pop-up menu (on the selected node) ---------------------------------
  // "Level " level ", Node " position.
  std::string PopupCaption() const;
  void ShowNodeInformation();
  void Cut() { CutFromNode(); }
  // The covered-examples window of the selected node; nothing without a grid.
  void ExploreNode();
  void NodeStatistics(TNodeStatistic statistic);
  // "Other VARNEL session..." (the running program), or a hidden command's program.
  void HandOver(const std::string& programFile);

  // ---- mouse, in drawing pixels (the drawing's origin at 10, 10 units) -------------
  // The first node, in list order, whose zoomed box holds the point.
  TNode* HitTest(int32_t x, int32_t y) const;
  // Selects the node (red pen), the previous one back to black; true when the
  // selection changed.
  bool Select(TNode* node);
  // Button down: selects the node under the pointer; the left button starts
  // dragging it. When the selection changed and the node information window
  // is visible, it shows the new node.
  void MouseDown(int32_t x, int32_t y, bool left);
  // Dragging moves the selected box horizontally (the pointer's movement
  // divided by the zoom).
  void MouseMove(int32_t x);
  enum class TMouseUp { Nothing, PopupMenu, NodeInformation };
  // Button up: the right button on a selected node with examples (rebuilt when
  // they were given back) opens the pop-up menu; the left one with Ctrl, the
  // node information.
  TMouseUp MouseUp(bool right, bool ctrl);

  // The drawing's size in pixels at the current zoom (extent plus margins).
  int32_t DrawingWidth() const;
  int32_t DrawingHeight() const;
  // The grid of the statistics and of the covered examples, or nullptr.
  TStatGrid* StatGrid() const;

  TListeNode* Nodes = nullptr;
  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  TNode* Selected = nullptr;
  bool Dragging = false;
  int32_t DragX = 0;
  int32_t Zoom = 100;
  TFrmNodeInformation NodeInformation;
};

}  // namespace varnel
