// The window of the seemingly unrelated regressions: the tabs "Bloc 1" ..
// "Bloc B" over the result table (SUR.h); the table's corner names the
// endogenous variable and the panel above it gives the selected block's R2.
#pragma once

#include <QWidget>
#include <memory>

#include "apps/regression/SUR.h"

class QLabel;
class QTabBar;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmResultSURForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmResultSURForm(std::shared_ptr<TFrmResultSUR> result, QWidget* parent = nullptr);
  QTabBar* TabSUR() const { return FTabSUR; }
  data::TSaveCopyGridView* StgResultSUR() const { return FTable; }
  QLabel* PnlR2() const { return FPnlR2; }
  const TFrmResultSUR& Result() const { return *FResult; }

 private:
  void TabSURChange(int index);

  std::shared_ptr<TFrmResultSUR> FResult;
  QTabBar* FTabSUR;
  QLabel* FPnlR2;
  data::TSaveCopyGridView* FTable;
};

// Registers the window with the Qt port under "TFrmResultSUR".
void RegisterResultSURWindow();

}  // namespace varnel::regression
