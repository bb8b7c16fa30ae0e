// A model window that shows one line of text at a point of its canvas: the
// nearest-neighbour classifier writes there how many examples it keeps.
#pragma once

#include <string>

#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

class TFrmCanvasNote : public TFrmLearning {
 public:
  std::string WindowClass() const override { return "TFrmCanvasNote"; }

  // Writes the text at (x, y) of the canvas and tells the view.
  void WriteText(int x, int y, std::string text);

  std::string Text;
  int X = 0, Y = 0;
};

}  // namespace varnel
