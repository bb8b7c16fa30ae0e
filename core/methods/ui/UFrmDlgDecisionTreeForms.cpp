/*
 * Builds the parameter dialogs of the decision tree methods, one form per request type. The
 * helpers at the top make named controls, radio groups and the button row, so the forms differ
 * mainly in the settings they offer. A constructor loads the request into the controls, and
 * accept() copies them back before handing over to the base class; Cancel goes to reject() and
 * copies nothing here. Radio choices travel as positions counted from 0, spin values as integers
 * within a range, and the other levels as plain text. The multithreaded ChAID and cost tree forms
 * extend the Improved ChAID form and add their controls to its ParametersPage.
 */
#include "UFrmDlgDecisionTreeForms.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "QtPort.h"

namespace varnel::methods {

namespace {

// A spin over the range of the setting's row.
QSpinBox* Spin(QWidget* parent, const char* name, int value, const TMethodSetting& setting) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range must be set before the value, because setValue() clamps to the range in force. A
  // stored value outside the row is therefore changed by opening the dialog and pressing Ok: with
  // a row of 1 to 10 and a stored 25, the spin shows 10 and accept() writes 10.
  spin->setRange(setting.Min, setting.Max);
  spin->setValue(value);
  return spin;
}

// Used for settings that the request holds as strings. No validator is set, so accept() hands on
// the text exactly as typed, an empty string included.
QLineEdit* Edit(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// A group box of radio buttons, the checked one at `checked`; the button
// group numbers them from 0.
QGroupBox* Radios(QWidget* parent, const char* caption, const char* name, const QStringList& items, int checked,
                  QButtonGroup*& group) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  // The box is the group's parent and deletes it. The caller's pointer, set here through the
  // reference, is valid as long as the box lives.
  group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    // The explicit id makes checkedId() return the item's position, the same number the request
    // stores. Without it QButtonGroup would hand out negative ids of its own, and accept() would
    // store those.
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  // button() returns null when no item has that number. Nothing is checked then, and checkedId()
  // gives -1 unless the user picks an item.
  if (auto* button = group->button(checked)) button->setChecked(true);
  return box;
}

// The position in this list is the number stored in Sampling, so "Balanced" is 2. Inserting or
// reordering items would change what an existing number means; new items belong at the end.
const QStringList kSamplingItems = {QStringLiteral("All dataset"), QStringLiteral("Simple"),
                                    QStringLiteral("Balanced"), QStringLiteral("Stratified")};

// The slots are named through QDialog, but accept() is virtual, so Ok runs the override of the
// form passed in. That is how one helper serves all the dialogs.
QDialogButtonBox* Buttons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// The " p-level " group with its two edits.
QGroupBox* PLevels(QWidget* parent, QLineEdit* merge, QLineEdit* split) {
  auto* box = new QGroupBox(QStringLiteral(" p-level "), parent);
  auto* form = new QFormLayout(box);
  // The callers create both edits as children of the dialog. Adding them to this layout moves them
  // into the box, which then owns them.
  form->addRow(QStringLiteral("for merging nodes : "), merge);
  form->addRow(QStringLiteral("for splitting nodes :"), split);
  return box;
}

// Gives UTF-8, the counterpart of fromStdString() in Edit(), so ordinary text the user did not
// touch comes back as it was loaded.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// The " Sampling " choice and its "Size :" spin.
void AddSampling(QWidget* form, QVBoxLayout* layout, int sampling, QButtonGroup*& group, QSpinBox* size) {
  // Sets the caller's group pointer through the reference. The size spin is made by the caller,
  // because its range depends on the method, and is only placed here. It stays enabled for every
  // choice, and the forms write its value back whichever button is checked.
  layout->addWidget(Radios(form, " Sampling ", "RadioSampling", kSamplingItems, sampling, group));
  auto* row = new QFormLayout;
  row->addRow(QStringLiteral("Size :"), size);
  layout->addLayout(row);
}

}  // namespace

// ------------------------------------------------------------ limited search, ID3

TFrmSimpleAlgoForm::TFrmSimpleAlgoForm(TFrmSimpleAlgo& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Depth(Spin(this, "SpinDepth", request.Depth, LimitedSearchDepth)),
      Size(Spin(this, "SpinSize", request.SamplingPart, LimitedSearchSamplingPart)) {
  setWindowTitle(QStringLiteral("Vennick's limited search"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral(" Number of max. splits"), Depth);
  layout->addLayout(form);
  // request.Sampling is the stored number, while the bare Sampling is the member that receives the
  // new button group. accept() dereferences that member, so this call has to happen in the
  // constructor.
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

// Request refers to the caller's object, so the assignments change it directly and it must outlive
// the dialog. The base accept() comes last, so that the request is complete by the time the dialog
// reports that it was accepted.
void TFrmSimpleAlgoForm::accept() {
  Request.Depth = Depth->value();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

TFrmDlgID3Form::TFrmDlgID3Form(TFrmDlgID3& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Confidence(Edit(this, "EditConfidence", request.ConfidenceLevel)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)) {
  setWindowTitle(QStringLiteral("ID3 parameters"));
  auto* layout = new QVBoxLayout(this);
  // The layout made on the next line needs no variable: the group box is its parent and owns it.
  // Adding the edit also moves it from the dialog into the box.
  auto* confidence = new QGroupBox(QStringLiteral(" Confidence level "), this);
  (new QVBoxLayout(confidence))->addWidget(Confidence);
  layout->addWidget(confidence);
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

void TFrmDlgID3Form::accept() {
  // This level is a string taken as typed. The C4.5 requests hold theirs as a number read from a
  // spin box, so the two fields are not interchangeable.
  Request.ConfidenceLevel = Text(Confidence);
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

// -------------------------------------------------------------------------- ChAID

TFrmDlgChAIDForm::TFrmDlgChAIDForm(TFrmDlgChAID& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Merge(Edit(this, "EditMerge", request.Merge)),
      Split(Edit(this, "EditSplit", request.Split)),
      BonferroniValue(Spin(this, "SpinBonferroni", request.ValueBonferroni, ChAIDValueBonferroni)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)) {
  setWindowTitle(QStringLiteral("ChAID parameters"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PLevels(this, Merge, Split));
  // TypeBonferroni stores the position of the button: 0 for "Automatic", 1 for "Manual".
  QGroupBox* bonferroni = Radios(this, " Bonferroni adjustments ", "RadioBonferroni",
                                 {QStringLiteral("Automatic"), QStringLiteral("Manual")}, request.TypeBonferroni,
                                 Bonferroni);
  // Radios() gave the box a vertical layout, so the spin lands under the two buttons and inside
  // their frame. It can be edited with either button checked.
  bonferroni->layout()->addWidget(BonferroniValue);
  layout->addWidget(bonferroni);
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

void TFrmDlgChAIDForm::accept() {
  Request.Merge = Text(Merge);
  Request.Split = Text(Split);
  Request.TypeBonferroni = Bonferroni->checkedId();
  // Written for "Automatic" as well as "Manual", so a value typed by hand is kept when the user
  // switches back to automatic.
  Request.ValueBonferroni = BonferroniValue->value();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

// ------------------------------------------------------------ Improved ChAID, MT

TFrmDlgImprovedChAIDForm::TFrmDlgImprovedChAIDForm(TFrmDlgImprovedChAID& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Merge(Edit(this, "EditMerge", request.Merge)),
      Split(Edit(this, "EditSplit", request.Split)),
      MaxDepth(Spin(this, "SpinMaxDepth", request.MaxDepth, ImprovedChAIDMaxDepth)),
      MinSizeBS(Spin(this, "SpinMinSizeBS", request.MinSizeBS, ImprovedChAIDMinSizeBS)),
      MinSizeAS(Spin(this, "SpinMinSizeAS", request.MinSizeAS, ImprovedChAIDMinSizeAS)),
      Size(Spin(this, "SpinSize", request.SamplingPart, ImprovedChAIDSamplingPart)) {
  setWindowTitle(QStringLiteral("Improved ChAID parameters"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);

  auto* parameters = new QWidget(tabs);
  // Held as a member because the derived forms append their own controls to this page once this
  // constructor has finished.
  ParametersPage = new QVBoxLayout(parameters);
  ParametersPage->addWidget(PLevels(parameters, Merge, Split));
  auto* other = new QGroupBox(QStringLiteral(" Other pruning parameters "), parameters);
  auto* otherForm = new QFormLayout(other);
  otherForm->addRow(QStringLiteral("Max. depth :"), MaxDepth);
  otherForm->addRow(QStringLiteral("Min size of node to split :"), MinSizeBS);
  otherForm->addRow(QStringLiteral("Min size of leaves :"), MinSizeAS);
  ParametersPage->addWidget(other);
  tabs->addTab(parameters, QStringLiteral("Parameters"));

  auto* sampling = new QWidget(tabs);
  auto* samplingLayout = new QVBoxLayout(sampling);
  // Laid out by hand because the caption differs from the one in AddSampling(). The items are the
  // same list, so the stored numbers mean the same as in the other forms.
  samplingLayout->addWidget(
      Radios(sampling, " Sampling on each nodes ", "RadioSampling", kSamplingItems, request.Sampling, Sampling));
  auto* size = new QFormLayout;
  size->addRow(QStringLiteral("Size :"), Size);
  samplingLayout->addLayout(size);
  tabs->addTab(sampling, QStringLiteral("Sampling"));

  // The stored choice is 0 for "no priors" and 1 for using them.
  auto* priors = new QWidget(tabs);
  (new QVBoxLayout(priors))
      ->addWidget(Radios(priors, " using priors ", "RadioPriors",
                         {QStringLiteral("no priors"), QStringLiteral("use priors for display and class assignation")},
                         request.Priors, Priors));
  // This text is also a lookup key: the cost tree form finds the page to hide by comparing tab
  // texts with "Priors". Change both places together.
  tabs->addTab(priors, QStringLiteral("Priors"));

  layout->addWidget(tabs);
  layout->addWidget(Buttons(this));
}

// The derived forms call this after writing their own fields, so it stores the shared settings for
// them too and then passes on to the base that ends the dialog.
void TFrmDlgImprovedChAIDForm::accept() {
  Request.Merge = Text(Merge);
  Request.Split = Text(Split);
  Request.MaxDepth = MaxDepth->value();
  Request.MinSizeBS = MinSizeBS->value();
  Request.MinSizeAS = MinSizeAS->value();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  Request.Priors = Priors->checkedId();
  TFormParametersForm::accept();
}

// Request here is a second reference, of the derived type, to the object the base form already
// holds. The base constructor has run before this body, so its controls and ParametersPage exist.
TFrmDlgMultithreadChAIDForm::TFrmDlgMultithreadChAIDForm(TFrmDlgMultithreadChAID& request, QWidget* parent)
    : TFrmDlgImprovedChAIDForm(request, parent),
      Request(request),
      PostPruning(new QCheckBox(QStringLiteral("Enable post pruning"), this)),
      SigLevel(Edit(this, "EditSigLevel", request.SigLevelPostPruning)),
      Threads(Spin(this, "SpinThreads", request.Threads, MultithreadChAIDThreads)) {
  setWindowTitle(QStringLiteral("Multithreaded CHAID"));
  // The base form's spin is looked up by object name and used without a null test, so the name
  // must match the one given in the base constructor.
  auto* maxDepth = findChild<QSpinBox*>(QStringLiteral("SpinMaxDepth"));
  maxDepth->setRange(MultithreadChAIDMaxDepth.Min, MultithreadChAIDMaxDepth.Max);
  // The base constructor clamped the value to its own range, and widening the range does not bring
  // the lost value back. If the base stopped at 10 and the request held 15, the spin would stay at
  // 10 without this line.
  maxDepth->setValue(request.MaxDepth);
  PostPruning->setObjectName(QStringLiteral("CheckPostPruning"));
  PostPruning->setChecked(request.EnablePostPruning);
  auto* pruning = new QFormLayout;
  pruning->addRow(PostPruning);
  pruning->addRow(QStringLiteral("Sig. level for post pruning :"), SigLevel);
  // Until this call the check box and the edit are children of the dialog; joining the page's
  // layout moves them onto the "Parameters" tab.
  ParametersPage->addLayout(pruning);

  auto* threading = new QGroupBox(QStringLiteral(" Multithreading "), this);
  auto* threadForm = new QFormLayout(threading);
  auto* cores = new QPushButton(QStringLiteral("<< Get number of cores"), threading);
  cores->setObjectName(QStringLiteral("ButtonCores"));
  // The connection has the dialog as its context and ends with it, so the captured pointer cannot
  // outlive the form. The count is clamped to the spin's range and reaches the request only on
  // accept().
  connect(cores, &QPushButton::clicked, this, [this] { Threads->setValue(TFrmDlgMultithreadChAID::CoresThreadCount()); });
  threadForm->addRow(QStringLiteral("Number of threads: "), Threads);
  threadForm->addRow(cores);
  ParametersPage->addWidget(threading);
}

// The fields of this form go first because the base call at the end also closes the dialog.
// Anything written after it would come late for code that reacts to the acceptance.
void TFrmDlgMultithreadChAIDForm::accept() {
  Request.EnablePostPruning = PostPruning->isChecked();
  Request.SigLevelPostPruning = Text(SigLevel);
  Request.Threads = Threads->value();
  TFrmDlgImprovedChAIDForm::accept();
}

// ------------------------------------------------------------- GID3, ASSISTANT 86

TFrmDlgGID3Form::TFrmDlgGID3Form(TFrmDlgGID3& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Confidence(Edit(this, "EditConfidence", request.ConfidenceLevel)),
      Tolerance(Edit(this, "EditTolerance", request.Tolerance)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)) {
  setWindowTitle(QStringLiteral("GID3 parameters"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Both levels are text edits, so neither has a range to keep to, unlike the size spin below
  // them.
  form->addRow(QStringLiteral("Confidence level :"), Confidence);
  form->addRow(QStringLiteral("Tolerance level :"), Tolerance);
  layout->addLayout(form);
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

void TFrmDlgGID3Form::accept() {
  Request.ConfidenceLevel = Text(Confidence);
  Request.Tolerance = Text(Tolerance);
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

TFrmDlgAssistant86Form::TFrmDlgAssistant86Form(TFrmDlgAssistant86& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Suitability(Edit(this, "EditSuitability", request.AttributeSuitability)),
      ClassFrequency(Spin(this, "SpinClassFrequency", request.ClassFrequency, Assistant86ClassFrequency)),
      NodeWeight(Spin(this, "SpinNodeWeight", request.NodeWeight, Assistant86NodeWeight)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)) {
  setWindowTitle(QStringLiteral("Assistant-86 parameters"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The suitability is free text, while the class frequency and the node weight are whole numbers,
  // each held to its own settings row by Spin().
  form->addRow(QStringLiteral("Attribute suitability :"), Suitability);
  form->addRow(QStringLiteral("Class frequency :"), ClassFrequency);
  form->addRow(QStringLiteral("Node weight :"), NodeWeight);
  layout->addLayout(form);
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

void TFrmDlgAssistant86Form::accept() {
  // Text goes back unchanged and numbers go back in range; no control here is parsed or converted
  // further.
  Request.AttributeSuitability = Text(Suitability);
  Request.ClassFrequency = ClassFrequency->value();
  Request.NodeWeight = NodeWeight->value();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

// ------------------------------------------------------------------- C4.5, improved

TFrmDlgC45Form::TFrmDlgC45Form(TFrmDlgC45& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Confidence(Spin(this, "SpinConfidence", request.ConfidenceLevel, C45Confidence)),
      LeafSize(Spin(this, "SpinLeafSize", request.LeafSize, C45LeafSize)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)) {
  setWindowTitle(QStringLiteral("C4.5 parameters"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  auto* learning = new QWidget(tabs);
  auto* page = new QVBoxLayout(learning);
  auto* confidence = new QGroupBox(QStringLiteral(" C.L. for pessimistic pruning "), learning);
  (new QVBoxLayout(confidence))->addWidget(Confidence);
  page->addWidget(confidence);
  auto* leaves = new QFormLayout;
  leaves->addRow(QStringLiteral("Size of leaves :"), LeafSize);
  page->addLayout(leaves);
  // The parent passed is the tab page, not the dialog, and matches the layout the group is added
  // to. Only the button row stays outside the tabs, so it remains visible whatever page is shown.
  AddSampling(learning, page, request.Sampling, Sampling, Size);
  tabs->addTab(learning, QStringLiteral("Learning"));
  layout->addWidget(tabs);
  layout->addWidget(Buttons(this));
}

void TFrmDlgC45Form::accept() {
  // An integer from the spin, already within C45Confidence, the row shared by all the C4.5 forms
  // here.
  Request.ConfidenceLevel = Confidence->value();
  Request.LeafSize = LeafSize->value();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

TFrmDlgC45ImprovedForm::TFrmDlgC45ImprovedForm(TFrmDlgC45Improved& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Confidence(Spin(this, "SpinConfidence", request.ConfidenceLevel, C45Confidence)),
      Rho(Edit(this, "EditRho", request.Rho)),
      Ratio(new QCheckBox(QStringLiteral("Improved Gain ratio"), this)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)) {
  setWindowTitle(QStringLiteral("C4.5 parameters"));
  Ratio->setObjectName(QStringLiteral("CheckImprovedGainRatio"));
  Ratio->setChecked(request.ImprovedGainRatio);
  auto* layout = new QVBoxLayout(this);
  auto* parameters = new QGroupBox(QStringLiteral(" Parameters "), this);
  auto* form = new QFormLayout(parameters);
  form->addRow(QStringLiteral("C.L. for pruning"), Confidence);
  // The user sees "Beta", but the edit fills the request's Rho field. Search for both names when
  // tracing this setting.
  form->addRow(QStringLiteral("Beta"), Rho);
  // A row with a single widget spans both columns, since the check box carries its own caption.
  form->addRow(Ratio);
  layout->addWidget(parameters);
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

void TFrmDlgC45ImprovedForm::accept() {
  Request.ConfidenceLevel = Confidence->value();
  Request.Rho = Text(Rho);
  // The check box has two states, so isChecked() gives the whole answer and the field is a plain
  // yes or no.
  Request.ImprovedGainRatio = Ratio->isChecked();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

// ---------------------------------------------------------- one-versus-all tree

TFrmDlgFTreeParametersForm::TFrmDlgFTreeParametersForm(TFrmDlgFTreeParameters& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      MaxDepth(Spin(this, "SpinMaxDepth", request.MaxDepth, FTreeMaxDepth)),
      MinSizeBS(Spin(this, "SpinMinSizeBS", request.MinSizeBS, FTreeMinSizeBS)),
      MinSizeAS(Spin(this, "SpinMinSizeAS", request.MinSizeAS, FTreeMinSizeAS)),
      Threshold(Edit(this, "EditThreshold", request.Threshold)),
      Alpha(Edit(this, "EditAlpha", request.Alpha)) {
  setWindowTitle(QStringLiteral("FTree parameters"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);

  // Each page is a bare widget with its own form layout. Adding a spin or an edit moves it from
  // the dialog to that page, so the controls can be made in the initialiser list before any page
  // exists.
  auto* pruning = new QWidget(tabs);
  auto* pruningForm = new QFormLayout(pruning);
  pruningForm->addRow(QStringLiteral("Max. depth :"), MaxDepth);
  pruningForm->addRow(QStringLiteral("Min size of node to split :"), MinSizeBS);
  pruningForm->addRow(QStringLiteral("Min size of leaves :"), MinSizeAS);
  pruningForm->addRow(QStringLiteral("Threshold :"), Threshold);
  tabs->addTab(pruning, QStringLiteral("Pruning parameters"));

  // The caption "Weight coefficient" stands for the request's Alpha field.
  auto* measure = new QWidget(tabs);
  (new QFormLayout(measure))->addRow(QStringLiteral("Weight coefficient :"), Alpha);
  tabs->addTab(measure, QStringLiteral("Measure parameter"));

  layout->addWidget(tabs);
  layout->addWidget(Buttons(this));
}

// The fields are read from both pages, including one the user never opened, since its controls
// were loaded in the constructor. This form has no sampling choice to store.
void TFrmDlgFTreeParametersForm::accept() {
  Request.MaxDepth = MaxDepth->value();
  Request.MinSizeBS = MinSizeBS->value();
  Request.MinSizeAS = MinSizeAS->value();
  Request.Threshold = Text(Threshold);
  Request.Alpha = Text(Alpha);
  TFormParametersForm::accept();
}

// ---------------------------------------------------------------- cost-sensitive trees

TFrmDlgCostTreeForm::TFrmDlgCostTreeForm(TFrmDlgCostTree& request, QWidget* parent)
    : TFrmDlgImprovedChAIDForm(request, parent),
      Request(request),
      CostActivate(new QCheckBox(QStringLiteral("User defined cost matrix"), this)) {
  // Replaces the title that the Improved ChAID constructor has already set.
  setWindowTitle(QStringLiteral("Parameters Cost Sensitive Tree"));
  // Takes the first tab widget found, which is the one the base form made, and matches the page by
  // its text. The page is hidden rather than removed: its button group stays alive, so the base
  // accept() can still read it and writes the stored priors choice back unchanged.
  if (auto* tabs = findChild<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == QStringLiteral("Priors")) tabs->setTabVisible(i, false);
  CostActivate->setObjectName(QStringLiteral("CheckCostActivate"));
  CostActivate->setChecked(request.CostActivate);
  // The page already holds the p-level and pruning groups, so the check box appears below them.
  ParametersPage->addWidget(CostActivate);
}

void TFrmDlgCostTreeForm::accept() {
  // Stored before the base accept(), which saves the ChAID settings and closes the dialog.
  Request.CostActivate = CostActivate->isChecked();
  TFrmDlgImprovedChAIDForm::accept();
}

TFrmDlgCostSensitiveC45Form::TFrmDlgCostSensitiveC45Form(TFrmDlgCostSensitiveC45& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Confidence(Spin(this, "SpinConfidence", request.ConfidenceLevel, C45Confidence)),
      LeafSize(Spin(this, "SpinLeafSize", request.LeafSize, C45LeafSize)),
      Lambda(Edit(this, "EditLambda", request.Lambda)),
      Size(Spin(this, "SpinSize", request.SamplingPart, TreeSamplingPart)),
      Growing(new QCheckBox(QStringLiteral("Growing"), this)),
      Pruning(new QCheckBox(QStringLiteral("Pruning"), this)) {
  setWindowTitle(QStringLiteral("Cost sensitive C4.5"));
  auto* layout = new QVBoxLayout(this);
  auto* learning = new QGroupBox(QStringLiteral(" Learning parameters "), this);
  auto* page = new QVBoxLayout(learning);
  // This spin is placed in no layout; left visible, it would be drawn over the top left corner of
  // the dialog. It still carries the request's confidence level through to accept(), clamped to
  // C45Confidence, though the user cannot see or edit it here.
  Confidence->setVisible(false);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Size of leaves :"), LeafSize);
  form->addRow(QStringLiteral("Lambda :"), Lambda);
  page->addLayout(form);
  AddSampling(learning, page, request.Sampling, Sampling, Size);
  layout->addWidget(learning);
  auto* costs = new QGroupBox(QStringLiteral(" Handling Costs "), this);
  auto* costsLayout = new QVBoxLayout(costs);
  // Growing and pruning are separate check boxes rather than radio buttons, so all four
  // combinations can be chosen, neither and both included.
  Growing->setObjectName(QStringLiteral("CheckGrowing"));
  Growing->setChecked(request.Growing);
  Pruning->setObjectName(QStringLiteral("CheckPruning"));
  Pruning->setChecked(request.Pruning);
  costsLayout->addWidget(Growing);
  costsLayout->addWidget(Pruning);
  layout->addWidget(costs);
  layout->addWidget(Buttons(this));
}

void TFrmDlgCostSensitiveC45Form::accept() {
  // Read from the hidden spin. Removing that control means removing this line as well, which would
  // leave the request's level as it was.
  Request.ConfidenceLevel = Confidence->value();
  Request.LeafSize = LeafSize->value();
  Request.Lambda = Text(Lambda);
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  Request.Growing = Growing->isChecked();
  Request.Pruning = Pruning->isChecked();
  TFormParametersForm::accept();
}

// ------------------------------------------------------------- induction graph

TFrmDlgVARNELForm::TFrmDlgVARNELForm(TFrmDlgVARNEL& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Lambda(Edit(this, "EditLambda", request.Lambda)),
      NodeSize(Spin(this, "SpinNodeSize", request.NodeSize, VarnelSize)),
      Size(Spin(this, "SpinSize", request.SamplingPart, VarnelSamplingPart)) {
  setWindowTitle(QStringLiteral("Varnel parameters"));
  auto* layout = new QVBoxLayout(this);
  auto* parameters = new QGroupBox(QStringLiteral(" Parameters "), this);
  auto* form = new QFormLayout(parameters);
  form->addRow(QStringLiteral("Lambda : "), Lambda);
  form->addRow(QStringLiteral("Node Size :"), NodeSize);
  layout->addWidget(parameters);
  // The spin passed in was given the range VarnelSamplingPart, where most of the other forms use
  // TreeSamplingPart. AddSampling() needs no knowledge of this, because Spin() has already fixed
  // the limits.
  AddSampling(this, layout, request.Sampling, Sampling, Size);
  layout->addWidget(Buttons(this));
}

void TFrmDlgVARNELForm::accept() {
  // Lambda is stored as typed; the node size next to it comes from a spin held to VarnelSize.
  Request.Lambda = Text(Lambda);
  Request.NodeSize = NodeSize->value();
  Request.Sampling = Sampling->checkedId();
  Request.SamplingPart = Size->value();
  TFormParametersForm::accept();
}

// ------------------------------------------------------------------- very fast C4.5

TfrmDlgFastC45Form::TfrmDlgFastC45Form(TfrmDlgFastC45& request, QWidget* parent)
    : TFormParametersForm(request, parent),
      Request(request),
      Confidence(Spin(this, "SpinConfidence", request.ConfidenceLevel, C45Confidence)),
      LeafSize(Spin(this, "SpinLeafSize", request.LeafSize, C45LeafSize)) {
  setWindowTitle(QStringLiteral("Fast C4.5 parameters"));
  auto* layout = new QVBoxLayout(this);
  // The group box holds a form layout, so the spin gets a caption beside it, unlike in the plain
  // C4.5 form, where the box title alone names it.
  auto* confidence = new QGroupBox(QStringLiteral(" C.L. for pessimistic pruning "), this);
  (new QFormLayout(confidence))->addRow(QStringLiteral("Confidence level :"), Confidence);
  layout->addWidget(confidence);
  auto* leaves = new QFormLayout;
  leaves->addRow(QStringLiteral("Size of leaves :"), LeafSize);
  layout->addLayout(leaves);
  layout->addWidget(Buttons(this));
}

// Only the confidence level and the leaf size are written. The form shows no sampling group, so no
// button group has to exist before this runs.
void TfrmDlgFastC45Form::accept() {
  Request.ConfidenceLevel = Confidence->value();
  Request.LeafSize = LeafSize->value();
  TFormParametersForm::accept();
}

}  // namespace varnel::methods
