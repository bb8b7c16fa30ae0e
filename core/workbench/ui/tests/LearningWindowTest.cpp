/*
 * Shows windows through the Qt port and checks the link between a request object and its form. The
 * first test gives a learner's window to the port, closes its frame, which only minimises it, then
 * releases it and waits for the deferred delete. The second opens a modal dialog whose form copies
 * its value into the request on accept, and the request's Confirm writes that value to the
 * parameter store.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"
#include "platform/qt/QtPort.h"

using namespace varnel;

TEST(ModelWindowForm, OpensAsAnMdiChildThatCloseMinimisesAndTheReleaseRemoves) {
  workbench::RegisterLearningWindows();
  QMdiArea mdi;
  mdi.resize(600, 400);
  mdi.show();
  platform::qt::QtPort port;
  port.SetMainWindow(&mdi, &mdi, nullptr);

  auto window = std::make_shared<TFrmLearning>();
  port.ShowResult(window);
  ASSERT_EQ(mdi.subWindowList().size(), 1);
  QPointer<QMdiSubWindow> frame = mdi.subWindowList().front();
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Classification model"));
  auto* form = qobject_cast<workbench::TFrmLearningForm*>(frame->widget());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(window->GetView(), form);

  frame->close();
  QApplication::processEvents();
  ASSERT_FALSE(frame.isNull());
  EXPECT_TRUE(frame->isMinimized());

  window->Release();  // the learner lets go of it
  EXPECT_FALSE(frame.isNull());  // not while the event in progress runs
  // The frame goes through a posted delete, which processEvents does not deliver outside an event
  // loop, so it is sent by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_EQ(window->GetView(), nullptr);
}

namespace {

struct TDepthDialog : TFormParameters {
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgDepthTest"; }
  void Confirm() override {
    // Erasing first leaves Depth as the section's sole key, whatever was stored there before.
    Parameters->Store.EraseSection(Section);
    Parameters->Store.WriteInteger(Section, "Depth", Depth);
  }
  int Depth = 5;
};

class TDepthForm : public workbench::TFormParametersForm {
 public:
  TDepthForm(TDepthDialog& request, QWidget* parent) : TFormParametersForm(request, parent), Request(request) {
    Spin->setObjectName(QStringLiteral("SpinDepth"));
    Spin->setValue(request.Depth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Spin);
  }
  void accept() override {
    // Copied before the base accept ends the dialog, so Depth is up to date when Confirm writes
    // it.
    Request.Depth = Spin->value();
    TFormParametersForm::accept();
  }

 private:
  TDepthDialog& Request;
  QSpinBox* Spin = new QSpinBox(this);
};

}  // namespace

TEST(ParameterForm, RegisteredFormEditsTheRequestThatConfirmWrites) {
  InitCalcParameters();
  workbench::RegisterParameterForm<TDepthForm, TDepthDialog>("TFrmDlgDepthTest");
  platform::qt::QtPort port;
  platform::UiPort* previous = platform::SetPort(&port);

  TDepthDialog dialog(SectionParameters);
  dialog.Parameters = &AlgoParameters();
  // Queued before Execute because that call blocks in its modal loop; the timer fires inside the
  // loop, where the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    form->findChild<QSpinBox*>(QStringLiteral("SpinDepth"))->setValue(9);
    form->accept();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(AlgoParameters().Store.ReadInteger(SectionParameters, "Depth", 0), 9);

  platform::SetPort(previous);
  FinalizeCalcParameters();
}
