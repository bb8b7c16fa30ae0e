/*
 * Shows the model's attribute tree, parameter lines and example lines in stacked panels. The two
 * lists are refilled from the model through its change callbacks, while the tree view works
 * directly on the model's attribute tree. The constructor installs the callbacks and then fills
 * both lists once itself, so they match the model before the first change is signalled.
 */
#include "core/workbench/ui/UFrmAfficheAnalysisParameters.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/data/ui/UAttributeTreeView.h"
#include "platform/qt/QtPort.h"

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

}  // namespace

// Model is declared before Tree in the class, so its attribute tree exists when the view is built
// on it.
TFrmAfficheAnalysisParameters::TFrmAfficheAnalysisParameters(QWidget* parent)
    : QWidget(parent),
      Tree(new data::TAttributeTreeView(Model.AttributeTree(), this)),
      Parameters(new QListWidget(this)),
      Examples(new QListWidget(this)) {
  setObjectName(QStringLiteral("FrmAfficheAnalysisParameters"));
  setWindowTitle(QString::fromLatin1(SExplorerCaption));
  resize(298, 491);

  Tree->setObjectName(QStringLiteral("TreeView"));
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setSelectionMode(QAbstractItemView::NoSelection);
  Parameters->setObjectName(QStringLiteral("LstBoxParameters"));
  Examples->setObjectName(QStringLiteral("LstBoxExamples"));

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  splitter->addWidget(HeadedPanel("PanelAttributes", SExplorerAttributesHeading, Tree, splitter));
  splitter->addWidget(HeadedPanel("PanelMethod", SExplorerMethodHeading, Parameters, splitter));
  // Neither panel of the splitter can be dragged down to nothing.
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

  // The callbacks hold this window's address; they are stored in its own member, so they go when
  // it goes.
  Model.OnParametersChange = [this] { ShowParameters(); };
  Model.OnExamplesChange = [this] { ShowExamples(); };
  ShowParameters();
  ShowExamples();
}

// Members are destroyed before QWidget deletes its children, so a view left to its parent would
// outlive the model's tree.
TFrmAfficheAnalysisParameters::~TFrmAfficheAnalysisParameters() { delete Tree; }

QTreeWidget* TFrmAfficheAnalysisParameters::TreeView() const { return Tree; }

void TFrmAfficheAnalysisParameters::ShowParameters() {
  // The list is rebuilt whole on each change, so old lines do not pile up, but a selection in it
  // is lost.
  Parameters->clear();
  for (const std::string& line : Model.ParameterLines()) Parameters->addItem(ToQ(line));
}

void TFrmAfficheAnalysisParameters::ShowExamples() {
  Examples->clear();
  for (const std::string& line : Model.ExampleLines()) Examples->addItem(ToQ(line));
}

}  // namespace varnel::workbench
