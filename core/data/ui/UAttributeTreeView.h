// The tree view of the analysis definition: it shows a TAttributeTree ("Class
// attribute" and "Predictive attributes" with their attributes) and follows
// its changes. The project explorer hosts it and hands the tree to the grid.
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "core/data/grid/UAttributeTree.h"

namespace varnel::data {

// The picture of an attribute's kind as the tree and the attribute lists show
// it: kTreeImageContinuous, kTreeImageDiscrete, otherwise a folder.
QIcon AttributeImage(int32_t index);

class TAttributeTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TAttributeTreeView(TAttributeTree& tree, QWidget* parent = nullptr);
  ~TAttributeTreeView() override;

  // Shows the tree's nodes again.
  void Refresh();

 private:
  TAttributeTree& Tree;
};

}  // namespace varnel::data
