// The learning workbench.
#include <QApplication>

#include "UCalcArbreDecision.h"
#include "UCalcComiteLearning.h"
#include "UCalcNaiveBayes.h"
#include "UFrmDlgDecisionTree.h"
#include "UFrmDlgDecisionTreeForms.h"
#include "UFrmDlgNaiveBayes.h"
#include "UFrmNaiveBayesForms.h"
#include "UWorkbenchStartup.h"
#include "pointerform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The learning framework and the learning methods with their dialogs and windows.
  varnel::RegisterLearningFramework();
  varnel::RegisterTreeLearners();
  varnel::RegisterTreeDialogs();
  varnel::RegisterNaiveBayesLearners();
  varnel::RegisterNaiveBayesDialogs();
  varnel::workbench::RegisterLearningWindows();
  varnel::methods::RegisterTreeForms();
  varnel::methods::RegisterNaiveBayesForms();
  varnel::workbench::TWorkbenchStartup startup(app, QApplication::arguments());
  return startup.Run();
}
