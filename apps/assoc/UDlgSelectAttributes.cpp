/*
 * Keeps the picker's choice as positions in Source and carries it between the grid and the dialog.
 * Fill must come first, since the positions in Dest mean nothing without Source. SelectAttributes
 * runs the whole sequence, and leaves the grid's attributes as they were after Cancel or an empty
 * choice.
 */
#include "apps/assoc/UDlgSelectAttributes.h"

#include <algorithm>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

void TDlgSelectAttributes::Fill(const TApprentissageGrid& grid) {
  Message.clear();
  Source.clear();
  Dest.clear();
  const TListeVariable& dataset = grid.GetDataset();
  for (int32_t k = 0; k < dataset.Count(); ++k) {
    TDataVar* attribute = dataset.GetVariable(k);
    Source.push_back({attribute->Name, attribute->IsContinuous(), attribute});
  }
  for (int32_t i = 0; i < grid.PredictiveAttributes.Count(); ++i) {
    const TDataVar* chosen = grid.PredictiveAttributes.GetAs<TDataVar>(i);
    // Matched by pointer, so a predictive attribute that is not one of the dataset's variables
    // gets no position and drops out of Dest.
    for (int32_t s = 0; s < static_cast<int32_t>(Source.size()); ++s)
      if (Source[static_cast<size_t>(s)].Attribute == chosen) Dest.push_back(s);
  }
}

void TDlgSelectAttributes::Add(const std::vector<int32_t>& selected) {
  Message.clear();
  for (int32_t s : selected) {
    if (s < 0 || s >= static_cast<int32_t>(Source.size())) continue;
    const TChoice& choice = Source[static_cast<size_t>(s)];
    // Compared by name, not by position: of two columns sharing a name only the first is added
    // here, and a position repeated in the selection is taken once.
    const bool known = std::any_of(Dest.begin(), Dest.end(), [&](int32_t d) {
      return Source[static_cast<size_t>(d)].Name == choice.Name;
    });
    if (known) continue;
    Dest.push_back(s);
    // Reached only for a newly added attribute, so selecting a continuous one again gives no
    // warning; a later discrete one leaves the warning standing.
    if (choice.Continuous) Message = SNumericAsBinary;
  }
}

bool TDlgSelectAttributes::CanClose(bool ok) {
  if (ok && Dest.empty()) {
    Message = SEmptySelection;
    return false;
  }
  return true;
}

void TDlgSelectAttributes::Apply(TApprentissageGrid& grid) const {
  if (Dest.empty()) return;
  grid.PredictiveAttributes.DeleteAll();
  for (int32_t d : Dest) grid.PredictiveAttributes.Add(Source[static_cast<size_t>(d)].Attribute);
  grid.ShowAttributeTree(grid.ClassAttribute, grid.PredictiveAttributes);
}

bool SelectAttributes(TApprentissageGrid& grid) {
  TDlgSelectAttributes dialog;
  dialog.Fill(grid);
  if (!platform::Port().RunDialog(dialog)) return false;
  // A dialog that did not check its closing is held to the same rule.
  if (!dialog.CanClose(true)) return false;
  dialog.Apply(grid);
  return true;
}

}  // namespace varnel
