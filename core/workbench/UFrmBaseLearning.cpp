#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

TFrmLearning::~TFrmLearning() {
  // The view holds the window object while it shows it, so a view can only be
  // attached here if it forgot to detach; it must not call back.
  View = nullptr;
}

void TFrmLearning::ShowModel(TObject*, TDataVar*, TAnalysisGrid*, TObjectList*) { Changed(); }

void TFrmLearning::Changed() {
  if (View && !ReleasedFlag) View->ModelChanged();
}

void TFrmLearning::Release() {
  if (ReleasedFlag) return;
  ReleasedFlag = true;
  if (TView* view = View) view->Released();
}

void TFrmLearning::AttachView(TView* view) {
  View = view;
  if (ReleasedFlag && view) view->Released();
}

void TFrmLearning::DetachView(TView* view) {
  if (View == view) View = nullptr;
}

}  // namespace varnel
