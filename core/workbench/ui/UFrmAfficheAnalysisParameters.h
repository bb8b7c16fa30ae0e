// The project explorer "Project explorer", docked at the left of the main
// window: the attribute tree, the chosen method's settings and the counts of
// the active examples, as TProjectExplorer holds them. Closing it only hides
// it; the main window's "Project &explorer" shows it again.
#pragma once

#include <QWidget>

#include "core/workbench/UProjectExplorer.h"

class QListWidget;
class QTreeWidget;

namespace varnel::data {
class TAttributeTreeView;
}

namespace varnel::workbench {

class TFrmAfficheAnalysisParameters : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmAfficheAnalysisParameters(QWidget* parent = nullptr);
  // The tree's view goes before the tree it follows.
  ~TFrmAfficheAnalysisParameters() override;

  TProjectExplorer& Explorer() { return Model; }
  QTreeWidget* TreeView() const;
  QListWidget* LstBoxParameters() const { return Parameters; }
  QListWidget* LstBoxExamples() const { return Examples; }

 private:
  void ShowParameters();
  void ShowExamples();

  TProjectExplorer Model;
  data::TAttributeTreeView* Tree;
  QListWidget* Parameters;
  QListWidget* Examples;
};

}  // namespace varnel::workbench
