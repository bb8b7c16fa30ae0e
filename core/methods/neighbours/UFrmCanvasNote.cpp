/*
 * Stores position and text before Changed(), so one call covers all three.
 */
#include "core/methods/neighbours/UFrmCanvasNote.h"

namespace varnel {

void TFrmCanvasNote::WriteText(int x, int y, std::string text) {
  X = x;
  Y = y;
  Text = std::move(text);
  Changed();
}

}  // namespace varnel
