/*
 * Joins the data grid, its view and a progress bar in one widget and settles how long each may
 * refer to the others. The constructor creates the grid, builds the view on it, attaches the
 * status panels and the progress host, and then passes the start-up arguments to the grid. The
 * destructor undoes these links in an order that the members' own destruction would not give.
 */
#include "UFrmEditorDrovask.h"

#include <QKeySequence>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "QtPort.h"
#include "UFrmHelpDrovask.h"
#include "UFrmMainDrovaskCommands.h"
#include "UGridView.h"

namespace varnel::regression {

// The progress bar as the grid drives it while a file is read or written.
class TFrmEditor::TProgressHost : public TGridProgressBar {
 public:
  // The bar is held weakly because Qt deletes it as a child widget; calls made after that do
  // nothing.
  explicit TProgressHost(QProgressBar* bar) : Bar(bar) {}
  void SetPosition(int32_t position) override {
    if (Bar) Bar->setValue(int(position));
  }
  void SetVisible(bool visible) override {
    if (Bar) Bar->setVisible(visible);
  }

 private:
  QPointer<QProgressBar> Bar;
};

TFrmEditor::TFrmEditor(TGridStatusPanels* status, const QStringList& arguments, QWidget* parent)
    : QWidget(parent), FGrid(std::make_unique<TApprentissageGrid>()), Status(status) {
  setObjectName(QString::fromLatin1(SEditorName));
  setWindowTitle(QString::fromUtf8(SEditorCaption));
  setProperty("HelpContext", EditorHelpContext);
  resize(760, 480);

  View = new data::TManipGridView(*FGrid, this);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("ProgressIO"));
  Progress->setRange(0, 100);
  Progress->hide();  // shown while a file is read
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(View, 1);
  layout->addWidget(Progress);

  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QShortcut::activated, this, [] { ShowDrovaskHelp(EditorHelpContext); });

  View->SetStatusBar(Status);
  ProgressHost = std::make_unique<TProgressHost>(Progress);
  FGrid->ProgressBar = ProgressHost.get();

  std::vector<std::string> args;
  // Starts at 1 to skip the program's name: with "prog" and "a.dat" the grid gets "a.dat", and
  // with "prog" alone it gets an empty list.
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(platform::qt::FromQ(arguments.at(i)));
  // Comes after the status panels and the progress host are attached, so that both are in place if
  // the grid reads a file here.
  FGrid->ProcessCommandLine(args);
  Redraw();
}

TFrmEditor::~TFrmEditor() {
  // ProgressHost is declared after FGrid and so destroyed before it; without this the grid would
  // be left with a dangling pointer. The view is deleted by hand below because, as a child widget,
  // it would otherwise outlive the grid, which goes with the members.
  FGrid->ProgressBar = nullptr;
  // The view lets go of the grid and the status bar before they go.
  delete View;
  View = nullptr;
}

void TFrmEditor::Redraw() {
  if (!View || !View->Grid()) return;
  View->GridModel()->AllChanged();
  // Drawing starts at panel 1, since panel 0 belongs to the main window's mode text.
  if (Status) FGrid->DrawStatusPanel(*Status, 1);
}

}  // namespace varnel::regression
