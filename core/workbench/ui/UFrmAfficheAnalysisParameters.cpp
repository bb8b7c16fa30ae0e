#include "UFrmAfficheAnalysisParameters.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

// A panel with its heading above its contents.
QWidget* HeadedPanel(const char* name, const char* heading, QWidget* contents, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* title = new QLabel(QString::fromLatin1(heading), panel);
  title->setObjectName(QString::fromLatin1(name) + QStringLiteral("Heading"));
  title->setFrameShape(QFrame::Panel);
  title->setFrameShadow(QFrame::Raised);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title);
  layout->addWidget(contents, 1);
  return panel;
}

QIcon AttributeIcon(bool continuous) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  if (continuous) {
    // A rising curve.
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    p.drawLine(2, 13, 6, 8);
    p.drawLine(6, 8, 9, 10);
    p.drawLine(9, 10, 14, 3);
  } else {
    // Three bars.
    p.fillRect(2, 8, 3, 6, QColor(0xbf, 0x5f, 0x1f));
    p.fillRect(7, 3, 3, 11, QColor(0xbf, 0x5f, 0x1f));
    p.fillRect(12, 6, 3, 8, QColor(0xbf, 0x5f, 0x1f));
  }
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.drawLine(1, 14, 15, 14);
  return QIcon(pixmap);
}

}  // namespace

QIcon TFrmAfficheAnalysisParameters::TreeImage(int index) {
  switch (index) {
    case kTreeImageContinuous: return AttributeIcon(true);
    case kTreeImageDiscrete: return AttributeIcon(false);
    default: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  }
}

TFrmAfficheAnalysisParameters::TFrmAfficheAnalysisParameters(QWidget* parent)
    : QWidget(parent),
      Tree(new QTreeWidget(this)),
      Parameters(new QListWidget(this)),
      Examples(new QListWidget(this)) {
  setObjectName(QStringLiteral("FrmAfficheAnalysisParameters"));
  setWindowTitle(QString::fromLatin1(SExplorerCaption));
  resize(298, 491);

  Tree->setObjectName(QStringLiteral("TreeView"));
  Tree->setHeaderHidden(true);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setSelectionMode(QAbstractItemView::NoSelection);
  Parameters->setObjectName(QStringLiteral("LstBoxParameters"));
  Examples->setObjectName(QStringLiteral("LstBoxExamples"));

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  splitter->addWidget(HeadedPanel("PanelAttributes", SExplorerAttributesHeading, Tree, splitter));
  splitter->addWidget(HeadedPanel("PanelMethod", SExplorerMethodHeading, Parameters, splitter));
  splitter->setChildrenCollapsible(false);

  auto* group = new QGroupBox(QString::fromLatin1(SExplorerExamplesHeading), this);
  group->setObjectName(QStringLiteral("GroupExamples"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(Examples);
  Examples->setMaximumHeight(60);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(splitter, 1);
  layout->addWidget(group);

  Model.OnTreeChange = [this] { ShowTree(); };
  Model.OnParametersChange = [this] { ShowParameters(); };
  Model.OnExamplesChange = [this] { ShowExamples(); };
  ShowTree();
  ShowParameters();
  ShowExamples();
}

void TFrmAfficheAnalysisParameters::ShowTree() {
  Tree->setUpdatesEnabled(false);
  Tree->clear();
  for (const TAttributeTreeNode& root : Model.AttributeTree().Roots()) {
    auto* item = new QTreeWidgetItem(Tree, QStringList(ToQ(root.Text)));
    item->setIcon(0, TreeImage(root.ImageIndex));
    for (const TAttributeTreeNode& child : root.Children) {
      auto* sub = new QTreeWidgetItem(item, QStringList(ToQ(child.Text)));
      sub->setIcon(0, TreeImage(child.ImageIndex));
    }
  }
  if (Model.AttributeTree().Expanded()) Tree->expandAll();
  Tree->setUpdatesEnabled(true);
}

void TFrmAfficheAnalysisParameters::ShowParameters() {
  Parameters->clear();
  for (const std::string& line : Model.ParameterLines()) Parameters->addItem(ToQ(line));
}

void TFrmAfficheAnalysisParameters::ShowExamples() {
  Examples->clear();
  for (const std::string& line : Model.ExampleLines()) Examples->addItem(ToQ(line));
}

}  // namespace varnel::workbench
