/*
 * Fills the tables of the discriminant windows from the learners' matrices. Both ShowModel methods
 * keep the pointers they receive, test each part of the model with dynamic_cast and pass the
 * matrices that fit to FillMatrix, with attribute names as row captions. The quadratic window also
 * keeps the list of class matrices, from which TabControlChange refills one table when a tab is
 * chosen. A part that is absent or of another type leaves its table as it was.
 */
#include "core/methods/discriminant/UFrmDiscriminant.h"

#include "core/data/model/UListeVariable.h"
#include "core/methods/discriminant/UMatrice.h"

namespace varnel {

std::vector<std::string> AttributeNames(const TObjectList* attributes) {
  std::vector<std::string> names;
  if (attributes)
    for (int32_t j = 0; j < attributes->Count(); ++j) names.push_back(attributes->GetAs<TDataVar>(j)->Name);
  return names;
}

namespace {

// The matrix's cells (1..rows, 1..cols) with the row captions and column
// captions given; rowFirst: the row of the matrix shown first (1, or 0 for
// the constants shown last).
void FillMatrix(TSaveCopyGrid& table, const TMatrice& m, const std::vector<std::string>& rows,
                const std::vector<std::string>& columns, bool constantsLast) {
  const int32_t r = int32_t(rows.size());
  // Without names or matrix columns the table still gets one row and one column. Row 0 and column
  // 0 take the captions, so the values start at 1.
  table.Init(r > 0 ? r : 1, m.C > 0 ? m.C : 1);
  table.SetPrecision(4);
  for (int32_t c = 1; c <= m.C; ++c) table.PutCell(c, 0, c - 1 < int32_t(columns.size()) ? columns[size_t(c - 1)] : "");
  for (int32_t i = 1; i <= r; ++i) {
    table.PutCell(0, i, rows[size_t(i - 1)]);
    // With two attributes and the constants last, table rows 1 and 2 show matrix rows 1 and 2, and
    // table row 3 shows matrix row 0, where the constants are stored.
    const int32_t source = constantsLast && i == r ? 0 : i;
    for (int32_t c = 1; c <= m.C; ++c) table.PutValue(c, i, m.GetValue(source, c));
  }
}

std::vector<std::string> ClassLabels(const TDataVar* classAttribute) {
  return classAttribute ? CategoryLabels(*classAttribute) : std::vector<std::string>{};
}

}  // namespace

// -------------------------------------------------------------------- TFrmLinearDA

void TFrmLinearDA::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) {
  ClassAttribute = classAttribute;
  Attributes = attributes;
  Grid = grid;
  const auto* list = dynamic_cast<const TObjectList*>(model);
  const auto* coefficients = list && list->Count() > 0 ? dynamic_cast<const TMatrice*>(list->Get(0)) : nullptr;
  if (coefficients) {
    std::vector<std::string> rows = varnel::AttributeNames(attributes);
    rows.push_back(SConstantRow);
    FillMatrix(*SvGridScore, *coefficients, rows, ClassLabels(classAttribute), true);
  }
  Changed();
}

// ----------------------------------------------------------------- TFrmQuadraticDA

TFrmQuadraticDA::TFrmQuadraticDA()
    : SvGridCorrelation(std::make_shared<TSaveCopyGrid>()),
      SvGridAverage(std::make_shared<TSaveCopyGrid>()),
      SvGridCorrPerClass(std::make_shared<TSaveCopyGrid>()) {}

// The qualified name is needed: inside the class, the unqualified one finds this method and hides
// the free function.
std::vector<std::string> TFrmQuadraticDA::AttributeNames() const { return varnel::AttributeNames(Attributes); }

void TFrmQuadraticDA::FillTable(TSaveCopyGrid& table, const TMatrice& matrix,
                                const std::vector<std::string>& columns) const {
  FillMatrix(table, matrix, AttributeNames(), columns, false);
}

void TFrmQuadraticDA::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                                TObjectList* attributes) {
  ClassAttribute = classAttribute;
  Attributes = attributes;
  Grid = grid;
  // Cleared first, so that a model with fewer than three parts leaves no pointer to the previous
  // model's matrices and the tab change below returns at once.
  ClassCorrelations = nullptr;
  Tabs = ClassLabels(classAttribute);
  const auto* list = dynamic_cast<const TObjectList*>(model);
  if (list && list->Count() >= 3) {
    if (const auto* correlation = dynamic_cast<const TMatrice*>(list->Get(0)))
      FillTable(*SvGridCorrelation, *correlation, AttributeNames());
    if (const auto* means = dynamic_cast<const TMatrice*>(list->Get(1))) FillTable(*SvGridAverage, *means, Tabs);
    ClassCorrelations = dynamic_cast<const TObjectList*>(list->Get(2));
  }
  // Has to come after ClassCorrelations is set, since it reads the first class's matrix from
  // there.
  TabControlChange(0);
  Changed();
}

void TFrmQuadraticDA::TabControlChange(int32_t tab) {
  // A tab outside the list changes neither TabIndex nor the table.
  if (!ClassCorrelations || tab < 0 || tab >= ClassCorrelations->Count()) return;
  TabIndex = tab;
  if (const auto* m = dynamic_cast<const TMatrice*>(ClassCorrelations->Get(tab)))
    FillTable(*SvGridCorrPerClass, *m, AttributeNames());
}

}  // namespace varnel
