#include "UFrmEditor.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QVBoxLayout>

#include "IOGridForms.h"
#include "QtPort.h"
#include "UGridView.h"
#include "UManipGridView.h"
#include "UiPort.h"

namespace varnel::workbench {

namespace {

// The window's progress bar as the grid drives it while files are read.
class TEditorProgressBar : public TGridProgressBar {
 public:
  explicit TEditorProgressBar(QProgressBar* bar) : Bar(bar) {}
  void SetPosition(int32_t position) override {
    if (Bar) Bar->setValue(position);
  }
  void SetVisible(bool visible) override {
    if (Bar) Bar->setVisible(visible);
  }

 private:
  QPointer<QProgressBar> Bar;
};

}  // namespace

TFrmLSEditor::TFrmLSEditor(const QStringList& arguments, QWidget* parent, TClipboardHandOver handOver)
    : QWidget(parent), FGrid(std::make_unique<TTransformGrid>()) {
  FGrid->ClipboardHandOver = handOver;
  setObjectName(QStringLiteral("FrmLSEditor"));
  setWindowTitle(QStringLiteral("Learning set editor"));

  // The view first: it lets go of the status bar before the bar goes.
  View = new data::TManipGridView(*FGrid, this);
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
  // The grid's pop-up menu.
  QMenu* popup = data::NewGridPopupMenu(*FGrid, this);
  View->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(View, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(View->viewport()->mapToGlobal(at)); });
  ProgressBarHost = std::make_unique<TEditorProgressBar>(Progress);
  FGrid->ProgressBar = ProgressBarHost.get();
  if (arguments.size() > 1) ProcessCommandLine(arguments);
}

TFrmLSEditor::~TFrmLSEditor() {
  FGrid->ProgressBar = nullptr;
  // The view goes before the grid it shows.
  delete View;
  View = nullptr;
}

void TFrmLSEditor::ProcessCommandLine(const QStringList& arguments) {
  std::vector<std::string> args;
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(platform::qt::FromQ(arguments.at(i)));
  FGrid->ProcessCommandLine(args);
}

}  // namespace varnel::workbench
