// The node information window of a tree window, without any widget: the
// node's share of the learning set, its rules, its candidate splits in
// decreasing goodness (the candidate grid), the prospective children of the
// chosen candidate with their class counts (the split grid), the node's
// characterisation pages, and the manual split. The Qt window
// (ui/UFrmDecisionGraphNodeInformationForm) shows this object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TFrmShowDecisionGraph;
class TListeNode;
class TNode;

inline constexpr const char* SNodeInformationCaption = "Node information";
inline constexpr const char* SCandidateHint =
    "Click on an attribute to view the split suggestion\r\nDouble-click to activate the split";
inline constexpr const char* SNoSplitSuggestion = "No split suggestion";
inline constexpr const char* SSplitSuggestionFor = "Split suggestion for ";

// The node's rules, each as its text up to (not including) "THEN".
std::vector<std::string> NodeRuleTexts(const TNode& node);

// A cell of a split grid: a header row and one row per class of the class
// attribute (its label in column 0); one column per prospective child of the
// candidate (its condition text above its class counts); "" beyond.
std::string SplitGridCell(const TAttributeChildNode* candidate, const TDataVar& classAttribute, int32_t col,
                          int32_t row);

inline constexpr const char* SChooseSplitCaption = "Select an attribute for splitting";
inline constexpr const char* SCandidateSplit = " Candidate split";

// The split-choice form: the attributes of a node's candidates; clicking the
// attribute at a position shows the candidate at that position of the node's
// Order and enables OK.
class TFrmChooseSplit {
 public:
  void SetNode(TNode* node);
  std::vector<std::string> AttributeNames() const;
  // position: from 1, in the list's order.
  void ClickAttribute(int32_t position);
  int32_t SplitRowCount() const;
  int32_t SplitColumnCount() const;
  std::string SplitCell(int32_t col, int32_t row) const;

  TNode* Node = nullptr;
  TAttributeChildNode* Candidate = nullptr;
  bool OkEnabled = false;
};

class TFrmNodeInformation {
 public:
  // The node list shown, the tree window to refresh after a manual split.
  void SetNodes(TListeNode* nodes, TFrmShowDecisionGraph* treeWindow);
  // Fills the window for the node (the caption, the examples panel, the rule
  // memo, the two characterisation pages, candidate row 1) and shows it.
  void Fill(TNode* node);
  // Selects a candidate row (row 0 or no candidates: no suggestion).
  void SelectCandidateRow(int32_t row);
  // Double-click on the candidate grid: on a leaf with candidates, splits it
  // on the current row's candidate, explores the children and lays the tree
  // out again. False when nothing was done.
  bool ManualSplit();
  // Empties the window (the learner let go of the tree).
  void Clear();
  // After the tree grew: a node split since it was shown gave its candidates
  // back; they are built again and the current row selected anew.
  void CandidatesChanged();

  // The candidate grid: a header row and one row per input attribute; row r
  // shows the candidate at position Order[r]. Columns: the attribute's name,
  // "Goodness of split", "Correlation", "Accept or Reject" (a bar).
  int32_t CandidateRowCount() const;
  std::string CandidateCell(int32_t col, int32_t row) const;
  // The candidate of a row (from 1), or nullptr.
  TAttributeChildNode* CandidateOfRow(int32_t row) const;
  // The split grid: a header row and one row per class; one column per
  // prospective child of the selected candidate, after the class labels.
  int32_t SplitRowCount() const;
  int32_t SplitColumnCount() const;
  std::string SplitCell(int32_t col, int32_t row) const;

  TListeNode* Nodes = nullptr;
  TNode* Node = nullptr;
  TFrmShowDecisionGraph* TreeWindow = nullptr;
  TAttributeChildNode* SelectedCandidate = nullptr;
  int32_t CandidateRow = 1;
  bool Visible = false;
  std::string Caption = SNodeInformationCaption;
  std::string ExamplesText;
  std::vector<std::string> RuleLines;
  std::string SplitPanel = SNoSplitSuggestion;
  std::string ContinuousHTML, DiscreteHTML;
  // Called when the contents change (the Qt window refreshes itself).
  std::function<void()> Changed;

 private:
  void Notify() {
    if (Changed) Changed();
  }
};

}  // namespace varnel
