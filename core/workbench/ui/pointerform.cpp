/*
 * Joins a learner's window object to the widget that draws it. The constructor attaches the widget
 * as a view, a change in the object repaints it, and a release detaches it and queues its
 * deletion. Factories registered here under a class name let the Qt port build the widget from a
 * result object.
 */
#include "core/workbench/ui/pointerform.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "core/data/ui/UToolVistaFont.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

TPointerform::TPointerform(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : QWidget(parent), Model(std::move(window)) {
  SetVistaFormFont(*this);
  Model->AttachView(this);
}

TPointerform::~TPointerform() { Model->DetachView(this); }

void TPointerform::ModelChanged() { update(); }

void TPointerform::Released() {
  // The destructor detaches again when the queued deletion runs, so DetachView must accept a view
  // that has already left.
  Model->DetachView(this);
  if (Frame) Frame->deleteLater();
  else deleteLater();
}

bool TPointerform::event(QEvent* e) {
  // Any parent other than an MDI frame resets Frame to null, and Released then deletes the widget
  // alone.
  if (e->type() == QEvent::ParentChange) Frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  return QWidget::event(e);
}

TFrmLearningForm::TFrmLearningForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmLearning"));
  setWindowTitle(QString::fromUtf8(SClassificationModel));
}

void RegisterModelWindow(const std::string& windowClass,
                         std::function<TPointerform*(std::shared_ptr<TFrmLearning>, QWidget*)> make) {
  platform::qt::RegisterResultWindow(
      windowClass, [make = std::move(make)](QWidget* parent, std::shared_ptr<platform::ResultObject> result) {
        auto window = std::dynamic_pointer_cast<TFrmLearning>(result);
        return window ? static_cast<QWidget*>(make(std::move(window), parent)) : nullptr;
      });
}

void RegisterLearningWindows() {
  RegisterModelWindow("TFrmLearning", [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> TPointerform* {
    return new TFrmLearningForm(std::move(window), parent);
  });
}

}  // namespace varnel::workbench
