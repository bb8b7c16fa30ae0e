// A model window is chosen by its window object's class name: an object of
// another class under that name is refused (std::bad_cast) where the window
// first reads it, never read as the window's class.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "core/methods/ui/tests/MethodFormFixtures.h"
#include "core/methods/ui/UFrmNeighbourForms.h"
#include "core/workbench/UFrmBaseLearning.h"

using namespace varnel;

namespace {

// The plain window object, under the name of another one's class.
class TMisnamedWindow : public TFrmLearning {
 public:
  explicit TMisnamedWindow(std::string windowClass) : Name(std::move(windowClass)) {}
  std::string WindowClass() const override { return Name; }

 private:
  std::string Name;
};

using ModelWindowClassTest = formtest::MethodFormsTest;

TEST_F(ModelWindowClassTest, AWindowObjectOfAnotherClassIsRefusedNotRead) {
  for (const char* windowClass :
       {"TFrmShowDecisionGraph", "TFrmLinearDA", "TFrmQuadraticDA", "TFrmNaiveBayes", "TFrmGeometricalGraph",
        "TFrmObliviousTree", "TFrmMVObliviousTree", "TFrmSimpleMLP", "TFrmMLP_TERC", "TFrmKBSInducted",
        "TFrmDecisionList"})
    EXPECT_THROW(Port.ShowResult(std::make_shared<TMisnamedWindow>(windowClass)), std::bad_cast) << windowClass;
  // The note reads its object only to be measured and drawn.
  methods::TFrmCanvasNoteForm note(std::make_shared<TMisnamedWindow>("TFrmCanvasNote"));
  EXPECT_THROW(note.sizeHint(), std::bad_cast);
}

}  // namespace
