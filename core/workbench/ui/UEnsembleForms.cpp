/*
 * Provides the dialogs for the ensemble methods and a window for bagging results. Each settings
 * form keeps a reference to its request, loads the widgets from it and writes them back in accept,
 * so cancelling leaves the settings alone. The strategy chooser differs: it passes each change of
 * row to the request at once and shows the answer. RegisterEnsembleForms makes all of them
 * available by name, and the forms in the unnamed namespace can be reached only that way.
 */
#include "core/workbench/ui/UEnsembleForms.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/workbench/ensembles/UCalcArcingLearning.h"
#include "core/workbench/ensembles/UCalcExampleFilters.h"
#include "core/workbench/ensembles/UCalcNumericalNormalization.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

QDialogButtonBox* OkCancel(QDialog* d) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return buttons;
}

// The range must come first: a new spin box allows 0 to 99, so a value of 150 set earlier would be
// cut to 99. A value outside the given range is moved to its nearest end. The box has no parent
// until a layout takes it.
QSpinBox* Spin(int min, int max, int value) {
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setValue(value);
  return s;
}

// The committees' dialogs: " Repetition ".
class TRepetitionForm : public QDialog {
 public:
  TRepetitionForm(TFrmAggDlgRepetition& r, QWidget* parent) : QDialog(parent), R(r) {
    setWindowTitle(QString::fromUtf8(r.Caption()));
    // The limits come from the request type, so the dialog cannot return a count outside them.
    Count = Spin(TFrmAggDlgRepetition::MinRepetition, TFrmAggDlgRepetition::MaxRepetition, r.Repetition);
    Count->setObjectName(QStringLiteral("Repetition"));
    auto* group = new QGroupBox(QStringLiteral(" Repetition "));
    auto* gl = new QVBoxLayout(group);
    gl->addWidget(Count);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addWidget(OkCancel(this));
  }
  void accept() override {
    // Written only on OK; a cancelled dialog leaves the request's count as it was.
    R.Repetition = Count->value();
    QDialog::accept();
  }

 private:
  TFrmAggDlgRepetition& R;
  QSpinBox* Count;
};

// Robust learning and the consensus filter have nothing to set.
template <class Request>
class TConfirmForm : public QDialog {
 public:
  // The request is left unnamed because nothing is read from it or written to it; the only answer
  // is whether the dialog was accepted. The parameter gives this form the same constructor shape
  // as the others.
  TConfirmForm(Request&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(Request::Caption));
    auto* l = new QVBoxLayout(this);
    l->addWidget(OkCancel(this));
  }
};

// Edits the group, iteration and sampling settings. The spin boxes and buttons limit their own
// values, while precision and sample size are free text that the request checks on OK.
class TKmeanFilteringForm : public QDialog {
 public:
  TKmeanFilteringForm(TFrmAggDlgKmeanFiltering& r, QWidget* parent) : QDialog(parent), R(r) {
    setWindowTitle(QString::fromUtf8(TFrmAggDlgKmeanFiltering::Caption));
    // A stored count outside 2 to 200 is shown at the nearest limit, and OK then writes that limit
    // back: 500 becomes 200.
    Groups = Spin(2, 200, r.NbGroups);
    Iter = Spin(1, 20, r.MaxIter);
    Precision = new QLineEdit(ToQ(r.Precision));
    Size = new QLineEdit(ToQ(r.SampleSize));
    Size->setObjectName(QStringLiteral("SampleSize"));
    Method = new QButtonGroup(this);
    auto* methods = new QGroupBox(QStringLiteral(" Method "));
    auto* ml = new QVBoxLayout(methods);
    for (int i = 0; i < 3; ++i) {
      auto* b = new QRadioButton(QString::fromUtf8(TFrmAggDlgKmeanFiltering::MethodCaptions[i]));
      // The button's id is its index in MethodCaptions, so checkedId in accept gives back the same
      // number that SampleMethod uses.
      Method->addButton(b, i);
      ml->addWidget(b);
    }
    // The stored method must be 0, 1 or 2, since the group has no button for another id.
    Method->button(r.SampleMethod)->setChecked(true);
    auto* group = new QGroupBox(QStringLiteral(" Group parameters "));
    auto* g = new QFormLayout(group);
    g->addRow(QStringLiteral("Groups : "), Groups);
    auto* iteration = new QGroupBox(QStringLiteral(" Iteration parameters "));
    auto* it = new QFormLayout(iteration);
    it->addRow(QStringLiteral("Max iteration :"), Iter);
    it->addRow(QStringLiteral("Precision : "), Precision);
    auto* sampling = new QGroupBox(QStringLiteral(" Sampling parameters "));
    auto* sl = new QFormLayout(sampling);
    sl->addRow(QStringLiteral("Size :"), Size);
    sl->addRow(methods);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addWidget(iteration);
    l->addWidget(sampling);
    l->addWidget(OkCancel(this));
  }
  void accept() override {
    R.NbGroups = Groups->value();
    R.MaxIter = Iter->value();
    R.Precision = platform::qt::FromQ(Precision->text());
    R.SampleSize = platform::qt::FromQ(Size->text());
    R.SampleMethod = Method->checkedId();
    // Check reads the request, so the fields have to be copied first. A non-empty message is shown
    // and the dialog stays open; the request then already holds the rejected input, even if the
    // user cancels afterwards.
    const std::string problem = R.Check();
    if (!problem.empty()) {
      platform::ShowError(problem);
      return;
    }
    QDialog::accept();
  }

 private:
  TFrmAggDlgKmeanFiltering& R;
  QSpinBox* Groups;
  QSpinBox* Iter;
  QLineEdit* Precision;
  QLineEdit* Size;
  QButtonGroup* Method;
};

// Lets the user pick one of two estimation choices; the button ids are the values stored in
// Estimation.
class TNormalizationForm : public QDialog {
 public:
  TNormalizationForm(TFrmDlgFCNumNormalized& r, QWidget* parent) : QDialog(parent), R(r) {
    setWindowTitle(QString::fromUtf8(TFrmDlgFCNumNormalized::Caption));
    Choice = new QButtonGroup(this);
    auto* group = new QGroupBox(QStringLiteral(" Standard Deviation estimation "));
    auto* gl = new QVBoxLayout(group);
    for (int i = 0; i < 2; ++i) {
      auto* b = new QRadioButton(QString::fromUtf8(TFrmDlgFCNumNormalized::Choices[i]));
      Choice->addButton(b, i);
      gl->addWidget(b);
    }
    // Any stored value other than 1 selects the first choice, so a button is checked from the
    // start and checkedId does not return -1.
    Choice->button(r.Estimation == 1 ? 1 : 0)->setChecked(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    // OK is the only button. Escape still closes the dialog, without storing the choice.
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    l->addWidget(ok);
  }
  void accept() override {
    R.Estimation = Choice->checkedId();
    QDialog::accept();
  }

 private:
  TFrmDlgFCNumNormalized& R;
  QButtonGroup* Choice;
};

}  // namespace

// The caption is a parameter because one form serves more than one kind of chooser. The label and
// the OK button start from the request's state, so an earlier choice is shown at once.
TStrategyChooserForm::TStrategyChooserForm(TStrategyChooser& request, const char* caption, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromUtf8(caption));
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("Strategies"));
  for (const std::string& item : request.Items) List->addItem(ToQ(item));
  Chosen = new QLabel(ToQ(request.Chosen), this);
  Chosen->setObjectName(QStringLiteral("PnlSelected"));
  Chosen->setFrameShape(QFrame::Panel);
  Ok = new QPushButton(QStringLiteral("OK"), this);
  Ok->setEnabled(request.OkEnabled());
  // Follows the current row, so the arrow keys work like a mouse click. The request handles the
  // row first; the label and OK are then read back from it and cannot disagree with it.
  connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
    Request.Click(row);
    Chosen->setText(ToQ(Request.Chosen));
    Ok->setEnabled(Request.OkEnabled());
  });
  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* l = new QVBoxLayout(this);
  l->addWidget(List);
  l->addWidget(Chosen);
  l->addWidget(Ok, 0, Qt::AlignRight);
}

// The window keeps a share of the result for as long as it exists, so the caller may drop its own.
// Closing the window also deletes it.
TFrmResultBagging::TFrmResultBagging(std::shared_ptr<TResultBagging> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("FrmResultBagging"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Uses the member, not the parameter, which is empty after the move.
  setWindowTitle(ToQ(Result->Caption()));
  auto* view = new data::TSaveCopyGridView(this, Result->SaveErrorRate);
  view->horizontalHeader()->setDefaultSectionSize(100);
  auto* l = new QVBoxLayout(this);
  l->addWidget(view);
  resize(320, 420);
}

void RegisterEnsembleForms() {
  using platform::qt::RegisterForm;
  // Registered with a function of its own because the form needs a caption besides the request.
  // The form lives on the stack until exec returns, and only OK yields true. A request of the
  // wrong type makes the reference cast throw std::bad_cast.
  platform::qt::RegisterDialog("TFrmSelectAggregation", [](QWidget* parent, platform::DialogRequest& r) {
    TStrategyChooserForm form(dynamic_cast<TStrategyChooser&>(r), TFrmSelectAggregation::Caption, parent);
    return form.exec() == QDialog::Accepted;
  });
  platform::qt::RegisterDialog("TFrmSelectFeatureConsMethod", [](QWidget* parent, platform::DialogRequest& r) {
    TStrategyChooserForm form(dynamic_cast<TStrategyChooser&>(r), TFrmSelectFeatureConsMethod::Caption, parent);
    return form.exec() == QDialog::Accepted;
  });
  // Three names share one form and one request type. The title comes from the request object's
  // Caption(), so it need not be the same for each.
  RegisterForm<TRepetitionForm, TFrmAggDlgRepetition>("TFrmAggDlgBagging");
  RegisterForm<TRepetitionForm, TFrmAggDlgRepetition>("TFrmAggDlgArcing");
  RegisterForm<TRepetitionForm, TFrmAggDlgRepetition>("TFrmAggDlgBoosting");
  RegisterForm<TConfirmForm<TFrmAggDlgRobust>, TFrmAggDlgRobust>("TFrmAggDlgRobust");
  RegisterForm<TConfirmForm<TFrmAggDlgConsensusFilter>, TFrmAggDlgConsensusFilter>("TFrmAggDlgConsensusFilter");
  RegisterForm<TKmeanFilteringForm, TFrmAggDlgKmeanFiltering>("TFrmAggDlgKmeanFiltering");
  RegisterForm<TNormalizationForm, TFrmDlgFCNumNormalized>("TFrmDlgFCNumNormalized");
  platform::qt::RegisterResultWindow(
      "TFrmResultBagging", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result of another type gives a null pointer here, and the function then returns no
        // window. Otherwise the share is moved into the new window.
        auto rates = std::dynamic_pointer_cast<TResultBagging>(result);
        return rates ? new TFrmResultBagging(std::move(rates), parent) : nullptr;
      });
}

}  // namespace varnel::workbench
