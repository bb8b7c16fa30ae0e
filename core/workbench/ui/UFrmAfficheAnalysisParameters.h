// The project explorer "Project explorer", docked at the left of the main
// window: the attribute tree, the chosen method's settings and the counts of
// the active examples, as TProjectExplorer holds them. Closing it only hides
// it; the main window's "Project &explorer" shows it again.
#pragma once

#include <QIcon>
#include <QWidget>

#include "UProjectExplorer.h"

class QListWidget;
class QSplitter;
class QTreeWidget;

namespace varnel::workbench {

class TFrmAfficheAnalysisParameters : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmAfficheAnalysisParameters(QWidget* parent = nullptr);

  TProjectExplorer& Explorer() { return Model; }
  QTreeWidget* TreeView() const { return Tree; }
  QListWidget* LstBoxParameters() const { return Parameters; }
  QListWidget* LstBoxExamples() const { return Examples; }

  // The tree's pictures: 0 a heading, 1 a continuous attribute, 2 a discrete one.
  static QIcon TreeImage(int index);

 private:
  void ShowTree();
  void ShowParameters();
  void ShowExamples();

  TProjectExplorer Model;
  QTreeWidget* Tree;
  QListWidget* Parameters;
  QListWidget* Examples;
};

}  // namespace varnel::workbench
