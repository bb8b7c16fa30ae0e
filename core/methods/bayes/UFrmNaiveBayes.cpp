/*
 * Turns the learner's priors and tables into display state: a grid filled at once, a flat vector
 * standing for the tree, and cell texts worked out on demand. ShowModel comes first, SelectItem
 * then picks the table, and ProbasCellText reads it. The tables are borrowed, so the learner must
 * outlive their use here.
 */
#include "core/methods/bayes/UFrmNaiveBayes.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"

namespace varnel {

TFrmNaiveBayes::TFrmNaiveBayes() : SvPriors(std::make_shared<TSaveCopyGrid>()) {}

void TFrmNaiveBayes::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                               TObjectList* attributes) {
  ClassAttribute = classAttribute;
  Attributes = attributes;
  Grid = grid;
  Priors = nullptr;
  Tables = nullptr;
  CurrentTable = nullptr;
  ProbasVisible = false;
  ProbasColCount = 1;
  // With any other model both pointers stay null, and the window shows the class labels and a bare
  // root.
  if (const auto* list = dynamic_cast<const TObjectList*>(model); list && list->Count() >= 2) {
    Priors = dynamic_cast<const TVecteur*>(list->Get(0));
    Tables = dynamic_cast<const TObjectList*>(list->Get(1));
  }

  const int32_t k = ClassAttribute ? ClassAttribute->Categories->Count() : 0;
  SvPriors->Init(k > 0 ? k : 1, 1);
  SvPriors->SetPrecision(4);
  if (ClassAttribute) {
    SvPriors->PutCell(1, 0, ClassAttribute->Name);
    for (int32_t c = 1; c <= k; ++c) {
      SvPriors->PutCell(0, c, ClassAttribute->Categories->GetModalite(c - 1)->Label);
      if (Priors && c <= Priors->K) SvPriors->PutValue(1, c, Priors->GetValue(c));
    }
  }

  TreeNaive.clear();
  // The root is node 0, which the attribute nodes name as their parent. Two attributes with 2 and
  // 3 premises end up at nodes 1 and 4.
  TreeNaive.push_back({SPredictiveAttributesRoot, -1, nullptr, 0});
  if (Tables)
    for (int32_t t = 0; t < Tables->Count(); ++t) {
      auto* table = dynamic_cast<TTableProba*>(Tables->Get(t));
      if (!table) continue;
      // Kept as an index because push_back may move the nodes and would invalidate a reference.
      const auto node = int32_t(TreeNaive.size());
      TreeNaive.push_back({table->AttributeName, 0, table, 0});
      ++TreeNaive[0].ChildCount;
      for (int32_t p = 0; p < table->Premisses->Count(); ++p) {
        TreeNaive.push_back({table->Premisses->GetPremisse(p)->GetText(), node, nullptr, 0});
        ++TreeNaive[size_t(node)].ChildCount;
      }
    }
  ProbasRowCount = k + 1;
  Changed();
}

bool TFrmNaiveBayes::CanSelect(int32_t item) const {
  return item >= 0 && size_t(item) < TreeNaive.size() && TreeNaive[size_t(item)].ChildCount > 0;
}

// An index out of range, the root or a premise clears the table. The column count and visibility
// then stay as they were, and the cells come out empty because CurrentTable is null.
void TFrmNaiveBayes::SelectItem(int32_t item) {
  TTableProba* table = item >= 0 && size_t(item) < TreeNaive.size() ? TreeNaive[size_t(item)].Table : nullptr;
  CurrentTable = table;
  if (table) {
    ProbasColCount = table->Probabilities->C + 1;
    ProbasVisible = true;
  }
}

std::string TFrmNaiveBayes::ProbasCellText(int32_t col, int32_t row) const {
  if (row < 0 || !CurrentTable || !ClassAttribute) return {};
  const TTableauCroise& p = *CurrentTable->Probabilities;
  // Both bounds are inclusive, since row 0 and column 0 hold the titles.
  if (row > p.R || col < 0 || col > p.C) return {};
  if (row == 0) {
    if (col == 0) return ClassAttribute->Name;
    const TListePremisse& premises = *CurrentTable->Premisses;
    return col <= premises.Count() ? premises.GetPremisse(col - 1)->GetText() : std::string();
  }
  if (col == 0) return ClassAttribute->Categories->GetModalite(row - 1)->Label;
  return FormatFloatFixed(p.GetValue(row, col), 4);
}

}  // namespace varnel
