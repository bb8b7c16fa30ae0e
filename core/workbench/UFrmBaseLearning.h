// The model window of a learner, as the learner holds it.
//
// A learner may own one model window that shows what it learned. The window
// object lives here, free of any GUI: the learner creates it, shows it through
// the port (Port().ShowResult) and hands it the model with ShowModel. The
// port's window for the class named by WindowClass attaches itself as the
// object's view: it draws what the object holds, redraws when told that the
// model changed, and is released when the learner lets go of the object.
//
// Each learner with a window of its own derives its window class from
// TFrmLearning, overrides WindowClass and ShowModel (keeping references to what
// it shows, none owned) and registers a view under the same class name in its
// ui/ folder.
//
// Lifetime: the learner owns its window. Closing the window on screen only
// minimises it; freeing the learner releases it, a deferred release so that a
// window event in progress can finish. A view must not read the model after
// Released: the learner and its model are gone.
#pragma once

#include <string>

#include "platform/UiPort.h"

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TObject;
class TObjectList;

// The caption of the plain model window.
inline constexpr const char* SClassificationModel = "Classification model";

class TFrmLearning : public platform::ResultObject {
 public:
  // What the port's window implements to follow its window object.
  class TView {
   public:
    virtual ~TView() = default;
    // The model shown has changed: redraw.
    virtual void ModelChanged() = 0;
    // The learner let go of the window: close it once the event in progress
    // has finished, and read nothing more from the window object's model.
    virtual void Released() = 0;
  };

  TFrmLearning() = default;
  ~TFrmLearning() override;
  TFrmLearning(const TFrmLearning&) = delete;
  TFrmLearning& operator=(const TFrmLearning&) = delete;

  std::string WindowClass() const override { return "TFrmLearning"; }
  std::string Caption() const override { return SClassificationModel; }

  // Shows the learned model. A model window keeps what it needs of the
  // arguments (none owned) and calls Changed; the plain window shows nothing.
  virtual void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                         TObjectList* attributes);

  // Tells the view to redraw.
  void Changed();
  // The learner lets go of the window (its destructor calls it); the view is
  // told once.
  void Release();
  bool IsReleased() const { return ReleasedFlag; }

  // A view attaches when it opens and detaches when it closes; a view that
  // attaches after the release is told at once.
  void AttachView(TView* view);
  void DetachView(TView* view);
  TView* GetView() const { return View; }

 private:
  TView* View = nullptr;
  bool ReleasedFlag = false;
};

}  // namespace varnel
