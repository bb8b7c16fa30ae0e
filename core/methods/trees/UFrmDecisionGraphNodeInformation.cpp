/*
 * Holds the state behind two views of a tree node: one shows the node with its candidate splits
 * and can split it by hand, the other lets the user pick a candidate. SetNodes has to come first,
 * because Fill only clears the window while Nodes is null; Fill then loads one node and ends by
 * selecting row 1. Both classes reach candidates through the node's Order and draw their split
 * grids with SplitGridCell. Candidate pointers lead into the node's own candidates, so they are
 * looked up again whenever those may have been rebuilt.
 */
#include "core/methods/trees/UFrmDecisionGraphNodeInformation.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UFrmDecisionGraph.h"

namespace varnel {

namespace {

const char* const kCandidateHeaders[] = {"", "Goodness of split", "Correlation", "Accept or Reject"};

}  // namespace

std::vector<std::string> NodeRuleTexts(const TNode& node) {
  std::vector<std::string> lines;
  const auto rules = node.BuildRules();
  for (int32_t i = 0; i < rules->Count(); ++i) {
    const std::string text = rules->GetRegle(i)->GetText();
    // Without "THEN" in the text, find returns npos and substr keeps the whole text.
    lines.push_back(text.substr(0, text.find("THEN")));
  }
  return lines;
}

void TFrmNodeInformation::SetNodes(TListeNode* nodes, TFrmShowDecisionGraph* treeWindow) {
  Nodes = nodes;
  TreeWindow = treeWindow;
  Clear();
}

// Nodes, TreeWindow and Visible are left alone, so Fill can be called again without SetNodes.
void TFrmNodeInformation::Clear() {
  Node = nullptr;
  SelectedCandidate = nullptr;
  CandidateRow = 1;
  Caption = SNodeInformationCaption;
  ExamplesText.clear();
  RuleLines.clear();
  SplitPanel = SNoSplitSuggestion;
  ContinuousHTML.clear();
  DiscreteHTML.clear();
  Notify();
}

void TFrmNodeInformation::Fill(TNode* node) {
  Node = node;
  if (!node || !Nodes) {
    Clear();
    return;
  }
  Caption = "Informations on : Level " + std::to_string(node->Level) + ", Node " + std::to_string(node->Position);
  // Entry 0 of Priors is taken as the whole; without priors the root's total serves. A node of 30
  // examples out of 120 gives 25.00%, and a whole of zero gives 0 instead of a division by it.
  double whole = 0;
  if (Nodes->Priors)
    whole = Nodes->Priors->GetValue(0);
  else if (const TNode* root = Nodes->Root())
    whole = root->Total();
  const double share = whole > 0 ? 100.0 * node->Total() / whole : 0;
  ExamplesText = FormatFloatFixed(node->Total(), 0) + " examples (" + FormatFloatFixed(share, 2) +
                 "% of the learning set)";
  RuleLines = NodeRuleTexts(*node);
  // A node explored during the growth may have given its candidates back.
  node->RestoreCandidates();
  if (const TLstStatDesComp* characterisation = node->Characterisation()) {
    ContinuousHTML = characterisation->ContinuousHTML();
    DiscreteHTML = characterisation->DiscreteHTML();
  } else {
    ContinuousHTML.clear();
    DiscreteHTML.clear();
  }
  Visible = true;
  // Selecting the row also notifies, so it comes last, when the other fields are up to date.
  SelectCandidateRow(1);
}

void TFrmNodeInformation::CandidatesChanged() {
  if (!Node) return;
  Node->RestoreCandidates();
  SelectCandidateRow(CandidateRow);
}

// Counts attributes, not candidates; CandidateCell leaves rows without a candidate blank.
int32_t TFrmNodeInformation::CandidateRowCount() const {
  return 1 + (Nodes && Nodes->Attributes ? Nodes->Attributes->Count() : 0);
}

TAttributeChildNode* TFrmNodeInformation::CandidateOfRow(int32_t row) const {
  if (!Node || row < 1 || row > Node->Candidates.Order.Size()) return nullptr;
  // Order counts from 1 in its positions and its values, GetCandidate from 0: if Order holds 3, 1,
  // 2, row 1 gives index 2. An entry of 0 gives -1 and so nullptr.
  const int32_t index = Node->Candidates.Order.Get(row) - 1;
  return index >= 0 && index < Node->Candidates.Count() ? Node->Candidates.GetCandidate(index) : nullptr;
}

std::string TFrmNodeInformation::CandidateCell(int32_t col, int32_t row) const {
  if (row == 0) return col >= 0 && col < 4 ? kCandidateHeaders[col] : "";
  const TAttributeChildNode* candidate = CandidateOfRow(row);
  if (!candidate) return "";
  switch (col) {
    case 0: return candidate->Attribute->Name;
    case 1: return FormatFloatFixed(candidate->Goodness, 8);
    case 2: return FormatFloatFixed(candidate->SecondValue, 4);
    default: return "";
  }
}

void TFrmNodeInformation::SelectCandidateRow(int32_t row) {
  // The row is kept even when it has no candidate, so that CandidatesChanged can try it again
  // later.
  CandidateRow = row;
  SelectedCandidate = Node && Node->Candidates.Count() > 0 && row > 0 ? CandidateOfRow(row) : nullptr;
  SplitPanel = SelectedCandidate ? SSplitSuggestionFor + ("\"" + SelectedCandidate->Attribute->Name + "\"")
                                 : std::string(SNoSplitSuggestion);
  Notify();
}

int32_t TFrmNodeInformation::SplitRowCount() const {
  return 1 + (Nodes ? Nodes->ClassAttribute->Categories->Count() : 0);
}

int32_t TFrmNodeInformation::SplitColumnCount() const {
  return 1 + (SelectedCandidate ? SelectedCandidate->Count() : 0);
}

std::string TFrmNodeInformation::SplitCell(int32_t col, int32_t row) const {
  return Nodes ? SplitGridCell(SelectedCandidate, *Nodes->ClassAttribute, col, row) : std::string();
}

std::string SplitGridCell(const TAttributeChildNode* candidate, const TDataVar& classAttribute, int32_t col,
                          int32_t row) {
  const TListeModalite& classes = *classAttribute.Categories;
  if (row < 0 || row > classes.Count()) return "";
  // Labels do not depend on the candidate, so they appear even when none is chosen.
  if (col == 0) return row > 0 ? classes.GetModalite(row - 1)->Label : "";
  if (!candidate || col > candidate->Count()) return "";
  const TChildNode& child = *candidate->GetChild(col - 1);
  if (row == 0) return child.Premise->GetText();
  // Labels are indexed from 0 but the distribution from 1: row 2 pairs the label at index 1 with
  // the count at entry 2.
  return FormatFloatFixed(child.Distribution.GetValue(row), 0);
}

// ---- TFrmChooseSplit

void TFrmChooseSplit::SetNode(TNode* node) {
  Node = node;
  if (node) node->RestoreCandidates();
  // RestoreCandidates may have rebuilt the candidates, so a pointer chosen earlier is dropped.
  Candidate = nullptr;
  OkEnabled = false;
}

std::vector<std::string> TFrmChooseSplit::AttributeNames() const {
  std::vector<std::string> names;
  if (!Node) return names;
  for (int32_t i = 1; i <= Node->Candidates.Order.Size(); ++i) {
    const int32_t index = Node->Candidates.Order.Get(i) - 1;
    if (index >= 0 && index < Node->Candidates.Count())
      names.push_back(Node->Candidates.GetCandidate(index)->Attribute->Name);
  }
  return names;
}

void TFrmChooseSplit::ClickAttribute(int32_t position) {
  // Cleared first, so a position outside Order leaves no candidate chosen.
  Candidate = nullptr;
  if (Node && position >= 1 && position <= Node->Candidates.Order.Size()) {
    const int32_t index = Node->Candidates.Order.Get(position) - 1;
    if (index >= 0 && index < Node->Candidates.Count()) Candidate = Node->Candidates.GetCandidate(index);
  }
  OkEnabled = OkEnabled || Candidate != nullptr;
}

int32_t TFrmChooseSplit::SplitRowCount() const {
  return 1 + (Node ? Node->ClassAttribute->Categories->Count() : 0);
}

int32_t TFrmChooseSplit::SplitColumnCount() const { return 1 + (Candidate ? Candidate->Count() : 0); }

std::string TFrmChooseSplit::SplitCell(int32_t col, int32_t row) const {
  return Node ? SplitGridCell(Candidate, *Node->ClassAttribute, col, row) : std::string();
}

bool TFrmNodeInformation::ManualSplit() {
  if (!Node || !Nodes || !Node->IsLeaf() || Node->Candidates.Count() == 0) return false;
  TAttributeChildNode* candidate = CandidateOfRow(CandidateRow);
  if (!candidate) return false;
  const int32_t leaf = Nodes->Leaves.IndexOf(Node);
  if (leaf < 0) return false;
  // ActivateSplit is told only which leaf to split; the chosen candidate reaches it through
  // BestIndex, found here by comparing pointers.
  for (int32_t i = 0; i < Node->Candidates.Count(); ++i)
    if (Node->Candidates.GetCandidate(i) == candidate) Node->Candidates.BestIndex = i;
  // The children are taken to be the nodes added at the end of the list: with 5 nodes before and 8
  // after, indices 5 to 7 are concluded and explored.
  const int32_t before = Nodes->Count();
  // Held until the function returns, so it covers both the split and the search in the children.
  const TColumnLock lock(*Nodes->ClassAttribute, ColumnBuffer2());
  Nodes->ActivateSplit(leaf);
  for (int32_t i = before; i < Nodes->Count(); ++i) {
    TNode* child = Nodes->GetNode(i);
    child->SetConclusion(*Nodes->ClassAttribute, nullptr, nullptr);
    child->FindBestSplit();
  }
  // The split may have released the node's candidates, so the local candidate pointer must not be
  // used from here on.
  CandidatesChanged();
  Nodes->Layout();
  if (TreeWindow) TreeWindow->Changed();
  // CandidatesChanged has already notified, but before Layout ran; this call lets the listener see
  // the finished tree.
  Notify();
  return true;
}

}  // namespace varnel
