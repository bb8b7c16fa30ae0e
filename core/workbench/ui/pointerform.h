// The Qt side of the learners' model windows.
//
// TPointerform is the base of every model window: an MDI child that shows a
// TFrmLearning window object which the learner owns (UFrmBaseLearning.h).
// It has no close handler: closing it only minimises it (the MDI children's
// default); it goes when the learner releases its window object, once the
// event in progress has finished. The window shows a new
// model when the object says it changed.
//
// A learner's own window derives from TPointerform, draws what its window
// object holds (WindowAs its class) in ModelChanged, and registers a factory
// under the window object's WindowClass with RegisterModelWindow.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/workbench/UFrmBaseLearning.h"

namespace varnel::workbench {

class TPointerform : public QWidget, public TFrmLearning::TView {
  Q_OBJECT
 public:
  // Attaches the window as the object's view; the interface-font adjustment
  // applies.
  explicit TPointerform(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  ~TPointerform() override;

  TFrmLearning& Window() const { return *Model; }
  // The window object as the class this window draws. The window is chosen
  // by the object's WindowClass name: an object of another class under that
  // name raises std::bad_cast instead of being read as what it is not.
  template <class T>
  T& WindowAs() const {
    return dynamic_cast<T&>(*Model);
  }

  // Repaints; model windows redraw what their object holds.
  void ModelChanged() override;
  // Closes the window later (the MDI frame with it).
  void Released() override;

 protected:
  bool event(QEvent* e) override;

 private:
  std::shared_ptr<TFrmLearning> Model;
  QPointer<QWidget> Frame;  // the MDI frame once the window is in one
};

// The plain model window "Classification model", which shows nothing.
class TFrmLearningForm : public TPointerform {
  Q_OBJECT
 public:
  explicit TFrmLearningForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
};

// Registers a model window class with the Qt port: make builds the window for
// a window object of that class.
void RegisterModelWindow(const std::string& windowClass,
                         std::function<TPointerform*(std::shared_ptr<TFrmLearning>, QWidget*)> make);
// Registers the plain model window under "TFrmLearning".
void RegisterLearningWindows();

}  // namespace varnel::workbench
