#include "UFrmEditor.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include "QtPort.h"
#include "UGridView.h"
#include "UiPort.h"

namespace varnel::workbench {

TFrmLSEditor::TFrmLSEditor(const QStringList& arguments, QWidget* parent)
    : QWidget(parent), FGrid(std::make_unique<TTransformGrid>()) {
  setObjectName(QStringLiteral("FrmLSEditor"));
  setWindowTitle(QStringLiteral("Learning set editor"));

  // The view first: it lets go of the status bar before the bar goes.
  View = new data::TGridView(*FGrid, this);
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("PanelBottom"));
  StBarEditor = new data::TGridStatusBar(bottom);
  Progress = new QProgressBar(bottom);
  Progress->setObjectName(QStringLiteral("ProgressBar"));
  Progress->setRange(0, 100);
  Progress->hide();  // shown while an import runs
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(StBarEditor, 1);
  bottomLayout->addWidget(Progress);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(View, 1);
  layout->addWidget(bottom);

  View->SetStatusBar(StBarEditor);
  if (arguments.size() > 1) ProcessCommandLine(arguments);
}

TFrmLSEditor::~TFrmLSEditor() {
  // The view goes before the grid it shows.
  delete View;
  View = nullptr;
}

void TFrmLSEditor::ProcessCommandLine(const QStringList& arguments) {
  if (arguments.size() < 2) return;
  const QString path = arguments.at(1);
  if (!QFileInfo(path).isFile()) {
    platform::ShowError("File not found");
    return;
  }
  FGrid->LoadFromFile(platform::qt::FromQ(path));
}

}  // namespace varnel::workbench
