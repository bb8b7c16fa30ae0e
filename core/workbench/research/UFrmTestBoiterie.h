// "Test grappes pour fichiers réels": plain against clustered
// cross-validation of the current method on the loaded dataset, repeated;
// each repetition reports the mean and the standard deviation of the fold
// errors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TLearningSetAccess;

class TFrmTestBoiterie : public platform::ResultObject {
 public:
  static constexpr const char* WindowCaption = "Test bo\xC3\xAEterie avec validation crois\xC3\xA9" "e en grappes";
  explicit TFrmTestBoiterie(TLearningSetAccess* access);
  std::string WindowClass() const override { return "TFrmTestBoiterie"; }
  std::string Caption() const override { return WindowCaption; }

  int32_t SpinRepetition = 20;  // 1..1000
  int32_t SpinFoldStd = 5;      // 2..1000
  int32_t SpinFoldGrappe = 5;   // 2..1000: a single fold would leave nothing to learn on
  // "Cluster attribute : ": the dataset's discrete attributes when the window
  // opened, the first selected.
  std::vector<std::string> CmbAtt;
  int32_t ClusterAttribute = 0;
  bool Running = false;

  void RunStandard();  // "Run standard"
  void RunCluster();   // "Run cluster"
  void RunOverall();   // "Run overral": both

 private:
  void Run(bool clustered);
  TLearningSetAccess* Access;
};

// The command: a new bench window each time.
void ClusterBenchCommand(TLearningSetAccess* access);

}  // namespace varnel
