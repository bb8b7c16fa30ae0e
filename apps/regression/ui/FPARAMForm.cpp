/*
 * Runs the dialog in which the user picks the regression's variables, constant, confidence level
 * and block count. Names are dragged from the variables list onto two drop targets, whose hooks
 * ask the request object whether to accept them and then let it apply the change. Every such
 * change ends in ShowChoice, which redraws the controls from the request, so the request stays the
 * only holder of the choice. The request is attached only while Execute runs, and the handlers
 * test for it. An existing form is reused for later requests.
 */
#include "apps/regression/ui/FPARAMForm.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <functional>

#include "apps/regression/ui/UFrmHelpDrovask.h"
#include "core/data/ui/UFormParts.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// A control that takes the variables list's names when its rule accepts them,
// and whose Delete key (on release) has an effect of its own.
template <class Base>
class TDropTarget : public Base {
 public:
  explicit TDropTarget(QWidget* parent) : Base(parent) { this->setAcceptDrops(true); }
  // Left empty, this refuses every drop. Dropped is called without a test, so it must be set
  // wherever Accepts is; DeleteReleased may stay empty.
  std::function<bool()> Accepts;
  std::function<void()> Dropped;
  std::function<void()> DeleteReleased;

 protected:
  // Enter and move events both derive from QDropEvent, so one function answers them. Asking again
  // on each move keeps the cursor in step with the rule.
  void dragEnterEvent(QDragEnterEvent* event) override { Consider(*event); }
  void dragMoveEvent(QDragMoveEvent* event) override { Consider(*event); }
  void dropEvent(QDropEvent* event) override {
    if (!Admits(*event)) return event->ignore();
    event->acceptProposedAction();
    Dropped();
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    // The base class handles the key first, because the hook may rebuild the control's contents.
    Base::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Delete && DeleteReleased) DeleteReleased();
  }

 private:
  // Checks only that the drag carries the variables format, not the names in it; the rule in
  // Accepts looks at the list itself.
  bool Admits(const QDropEvent& event) const {
    return event.mimeData() && event.mimeData()->hasFormat(QString::fromLatin1(VariablesMimeType)) && Accepts &&
           Accepts();
  }
  void Consider(QDropEvent& event) {
    if (Admits(event)) event.acceptProposedAction();
    else event.ignore();
  }
};

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// Returns the same pointer, so a control can be created, named and stored in one expression of its
// own type.
template <class W>
W* Named(W* widget, const char* name, const char* hint = nullptr) {
  widget->setObjectName(QString::fromLatin1(name));
  if (hint) widget->setToolTip(QString::fromUtf8(hint));
  return widget;
}

}  // namespace

// ------------------------------------------------------------------ variables list

TVariablesList::TVariablesList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

QString TVariablesList::FocusedName() const { return currentItem() ? currentItem()->text() : QString(); }

// Walks the rows from the top, so the names come in list order and not in the order they were
// clicked.
std::vector<std::string> TVariablesList::SelectedNames() const {
  std::vector<std::string> names;
  for (int row = 0; row < count(); ++row)
    if (item(row)->isSelected()) names.push_back(FromQ(item(row)->text()));
  return names;
}

QStringList TVariablesList::mimeTypes() const { return {QString::fromLatin1(VariablesMimeType)}; }

// Packs the names one per line in UTF-8. The form's drop handlers read the list's focus and
// selection instead of this text; the format name is what marks the drag as theirs. The caller
// takes ownership of the returned object.
QMimeData* TVariablesList::mimeData(const QList<QListWidgetItem*>& items) const {
  QStringList names;
  for (const QListWidgetItem* item : items) names << item->text();
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(VariablesMimeType), names.join(QLatin1Char('\n')).toUtf8());
  return data;
}

// ------------------------------------------------------------------------- form

TFrmParametresForm::TFrmParametresForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FrmParametres"));
  setWindowTitle(QString::fromUtf8(SParametresCaption));
  setProperty("HelpContext", TFrmParametres::HelpContext);

  auto* endo = Named(new TDropTarget<QLineEdit>(this), "EdEndo", "Déposer la variable endogène");
  endo->setReadOnly(true);
  auto* exo = Named(new TDropTarget<QListWidget>(this), "LstBoxExo", "Déposer une variable exogène");
  // The members keep only the base types; the local pointers are still needed below to set the
  // drop hooks.
  FEdEndo = endo;
  FLstBoxExo = exo;
  FLstBoxVar = Named(new TVariablesList(this), "LstBoxVar", "Sélectionner une variable, puis glisser");
  FChkConstante = Named(new QCheckBox(QStringLiteral("Constante"), this), "ChkConstante",
                        "Régression avec une constante");
  FChkConstante->setChecked(true);
  FEdNvConfiance = Named(new QLineEdit(QStringLiteral("95"), this), "EdNvConfiance", "Risque critique");
  FEdNvConfiance->setMaxLength(TFrmParametres::MaxLevelChars);
  FEdNvConfiance->setFixedWidth(40);
  FBtnOK = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOK");
  FBtnOK->setDefault(true);
  FBitBtn2 = Named(new QPushButton(QStringLiteral("Annuler"), this), "BitBtn2");
  FPnlBloc = Named(new QFrame(this), "PnlBloc");
  FPnlBloc->setFrameShape(QFrame::Panel);
  FPnlBloc->setFrameShadow(QFrame::Raised);
  // A child of the panel, so hiding the panel in ShowRequest hides the block count with it.
  FEdBloc = Named(new QLineEdit(QStringLiteral("2"), FPnlBloc), "EdBloc", "Nombre de blocs pour la Régression SUR");
  FEdBloc->setFixedWidth(40);
  auto* blocs = new QHBoxLayout(FPnlBloc);
  blocs->addWidget(Caption("  Blocs pour SUR : ", FPnlBloc));
  blocs->addWidget(FEdBloc);
  blocs->addStretch();

  auto* grid = new QGridLayout;
  grid->addWidget(Caption("Endogène", this), 0, 0);
  grid->addWidget(FEdEndo, 1, 0);
  grid->addWidget(Caption("Exogènes", this), 2, 0);
  grid->addWidget(FLstBoxExo, 3, 0);
  grid->addWidget(Caption("Variables", this), 0, 1);
  grid->addWidget(FLstBoxVar, 1, 1, 3, 1);
  auto* level = new QHBoxLayout;
  level->addWidget(FChkConstante);
  level->addStretch();
  level->addWidget(Caption("Niveau de confiance", this));
  level->addWidget(FEdNvConfiance);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FBtnOK);
  buttons->addWidget(FBitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(level);
  layout->addWidget(FPnlBloc);
  layout->addLayout(buttons);
  resize(460, 380);

  // The rules are the request's; the controls show what it holds.
  endo->Accepts = [this] { return Request && Request->AcceptsEndogenous(FromQ(FLstBoxVar->FocusedName())); };
  // Request needs no test here: dropEvent calls this only just after Accepts has returned true.
  // The endogenous variable is the focused item alone, whatever else is selected.
  endo->Dropped = [this] {
    Request->DropEndogenous(FromQ(FLstBoxVar->FocusedName()));
    ShowChoice();
  };
  endo->DeleteReleased = [this] {
    if (!Request) return;
    Request->ClearEndogenous();
    ShowChoice();
  };
  exo->Accepts = [this] { return Request && Request->AcceptsExogenous(FromQ(FLstBoxVar->FocusedName())); };
  // Acceptance is decided on the focused name, but the whole selection is handed over.
  exo->Dropped = [this] {
    Request->DropExogenous(FLstBoxVar->SelectedNames());
    ShowChoice();
  };
  exo->DeleteReleased = [this] {
    // An item can be current without being selected, so both are required before Delete removes
    // it.
    if (!Request || !FLstBoxExo->currentItem() || !FLstBoxExo->currentItem()->isSelected()) return;
    Request->RemoveExogenous(FLstBoxExo->currentRow());
    ShowChoice();
  };
  connect(FChkConstante, &QCheckBox::toggled, this, [this](bool on) {
    if (Request) Request->HasConstant = on;
  });
  connect(FEdNvConfiance, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (Request) Request->ConfidenceLevel = FromQ(text);
  });
  // Unlike the confidence level, a new block count refreshes the display at once, which asks the
  // request again whether OK may be pressed.
  connect(FEdBloc, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!Request) return;
    Request->Blocks = FromQ(text);
    ShowChoice();
  });
  connect(FBtnOK, &QPushButton::clicked, this, &TFrmParametresForm::OkClick);
  connect(FBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [] { ShowDrovaskHelp(TFrmParametres::HelpContext); });

  // The newest form becomes the one that the registered dialog function reuses.
  Instance() = this;
}

// The QPointer turns null by itself when the form is destroyed, so it never points to a dead form.
QPointer<TFrmParametresForm>& TFrmParametresForm::Instance() {
  static QPointer<TFrmParametresForm> instance;
  return instance;
}

// The request is borrowed for the duration of the modal run. It must be attached before
// ShowRequest, which reads it, and is detached afterwards so that late signals find nothing to
// change.
bool TFrmParametresForm::Execute(TFrmParametres& request) {
  Request = &request;
  ShowRequest();
  const bool ok = data::ExecCentred(this, false);
  Request = nullptr;
  return ok;
}

// Filling the controls fires their change signals, which write the values just read back into the
// request. Qt sends no signal when a text is unchanged, so the closing ShowChoice is needed to
// refresh the variables and the OK button in that case.
void TFrmParametresForm::ShowRequest() {
  FLstBoxVar->clear();
  for (const std::string& name : Request->Variables) FLstBoxVar->addItem(ToQ(name));
  FChkConstante->setChecked(Request->HasConstant);
  FEdNvConfiance->setText(ToQ(Request->ConfidenceLevel));
  FEdBloc->setText(ToQ(Request->Blocks));
  FPnlBloc->setVisible(Request->BlockPanelShown);
  ShowChoice();
}

// Rebuilds the exogenous list from nothing, which also drops its current item and selection.
void TFrmParametresForm::ShowChoice() {
  if (!Request) return;
  FEdEndo->setText(ToQ(Request->Endogenous));
  FLstBoxExo->clear();
  for (const std::string& name : Request->Exogenous) FLstBoxExo->addItem(ToQ(name));
  FBtnOK->setEnabled(Request->OkEnabled());
}

void TFrmParametresForm::OkClick() {
  if (!Request || !Request->OkEnabled()) return;
  // A non-empty text is the fault to show. The dialog then stays open with the confidence level
  // selected, ready to be retyped.
  if (const std::string fault = Request->CheckOk(); !fault.empty()) {
    platform::ShowError(fault);
    FEdNvConfiance->setFocus();
    FEdNvConfiance->selectAll();
    return;
  }
  accept();
}

void RegisterParametresForm() {
  platform::qt::RegisterDialog("TFrmParametres", [](QWidget* parent, platform::DialogRequest& request) {
    auto& parametres = static_cast<TFrmParametres&>(request);
    // Without an existing form, a temporary one is built on the stack. It registers itself as the
    // instance and clears that entry when it is destroyed on return, so the next request starts
    // afresh.
    if (TFrmParametresForm* form = TFrmParametresForm::Instance()) return form->Execute(parametres);
    TFrmParametresForm form(parent);
    return form.Execute(parametres);
  });
}

}  // namespace varnel::regression
