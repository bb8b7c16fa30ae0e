/*
 * Mirrors an attribute tree in a Qt tree widget. The view hooks the model's OnChange callback, and
 * each notification rebuilds the items from the roots down instead of patching them, so an item
 * pointer kept across a change is left dangling.
 */
#include "core/data/ui/UAttributeTreeView.h"

#include <QApplication>
#include <QStyle>

#include "platform/qt/QtPort.h"

namespace varnel::data {

// The images of the nodes: 0 a root, 1 a continuous attribute, 2 a discrete one.
QIcon AttributeImage(int32_t index) {
  QStyle* style = QApplication::style();
  switch (index) {
    case kTreeImageContinuous: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case kTreeImageDiscrete: return style->standardIcon(QStyle::SP_FileDialogListView);
    default: return style->standardIcon(QStyle::SP_DirIcon);
  }
}

namespace {

// Recursion builds the whole subtree before the item joins a widget; the caller owns the result
// until it is added.
QTreeWidgetItem* ItemOf(const TAttributeTreeNode& node) {
  auto* item = new QTreeWidgetItem(QStringList{platform::qt::ToQ(node.Text)});
  item->setIcon(0, AttributeImage(node.ImageIndex));
  item->setData(0, Qt::UserRole, node.ImageIndex);
  for (const TAttributeTreeNode& child : node.Children) item->addChild(ItemOf(child));
  return item;
}

}  // namespace

TAttributeTreeView::TAttributeTreeView(TAttributeTree& tree, QWidget* parent) : QTreeWidget(parent), Tree(tree) {
  setObjectName(QStringLiteral("AttributeTree"));
  setHeaderHidden(true);
  Tree.OnChange = [this] { Refresh(); };
  Refresh();
}

// The callback captures this, so it must go before the view does, and the tree must outlive the
// view.
TAttributeTreeView::~TAttributeTreeView() { Tree.OnChange = nullptr; }

void TAttributeTreeView::Refresh() {
  clear();
  for (const TAttributeTreeNode& root : Tree.Roots()) addTopLevelItem(ItemOf(root));
  if (Tree.Expanded()) expandAll();
}

}  // namespace varnel::data
