// The result window of the seemingly unrelated regressions, "Résultats
// "Seemingly Unrelated Regression"": one tab per block ("Bloc 1", "Bloc 2",
// ...) over one result table that shows the selected block's coefficients,
// standard errors, |t| and p-values, with the block's R2 in its corner. The
// Qt window (ui/SURForm) shows this object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/regression/CalculsSUR.h"
#include "apps/regression/MCO.h"
#include "core/data/grid/U_SaveCopyGrid.h"
#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SResultSURCaption = "Résultats \"Seemingly Unrelated Regression\"";

class TFrmResultSUR : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 130;

  // Takes the result list over; the tabs and the rows follow the
  // description (the exogenous names, then "Constante" with the constant).
  TFrmResultSUR(const TRegressionDescription& description, TResultCalculSURList results);

  std::string WindowClass() const override { return "TFrmResultSUR"; }
  std::string Caption() const override { return SResultSURCaption; }

  // "Bloc 1" .. "Bloc B".
  const std::vector<std::string>& Tabs() const { return FTabs; }
  int SelectedTab() const { return FSelected; }
  // Shows the block of tab `index` (from 0) in the table.
  void TabSURChange(int index);

  // " Variable endogène : " and the name.
  const std::string& EndogenousText() const { return FEndogenous; }
  // "R2 = " and the selected block's R2 with four decimals.
  std::string R2Text() const;

  const TResultCalculSURList& Results() const { return FResults; }
  // The selected block's table: columns "Coefficients", "STD", "T de
  // Student", "R. Critique", four decimals.
  std::shared_ptr<TSaveCopyGrid> StgResultSUR;

 private:
  TResultCalculSURList FResults;
  std::vector<std::string> FTabs;
  std::string FEndogenous;
  int FSelected = 0;
};

}  // namespace varnel
