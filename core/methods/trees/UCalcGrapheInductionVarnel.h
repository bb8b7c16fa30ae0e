// The induction graph learner, "VARNEL (Morvath & Quessander - 1996)": grows
// by splitting leaves and merging them (UCalcDescriptionNodeVarnel.h) until
// neither is worth anything; drawn, exported and used to classify like a
// tree. No pruning.
#pragma once

#include "core/methods/trees/UCalcDescriptionNodeVarnel.h"

namespace varnel {

inline constexpr const char* SVarnelName = "VARNEL (Morvath & Quessander - 1996)";
inline constexpr const char* KeyVarnelLambda = "Lambda";
inline constexpr const char* KeyVarnelSize = "Size";

// The settings (UMethodSettings.h): "Lambda" to index 3, "Size" to index 4.
inline constexpr TMethodSetting
    //                  key              kind            dialog start-up learner range
    VarnelLambda       {KeyVarnelLambda, SettingText,    "1",   nullptr, "1.0"},
    VarnelSize         {KeyVarnelSize,   SettingInteger, "5",   nullptr, "5",    0},
    VarnelSamplingPart = TreeSamplingPart.WithDialog("2500");

inline constexpr const TMethodSetting* VarnelSettings[] = {
    &VarnelLambda, &VarnelSize, &TreeSampling, &VarnelSamplingPart};

inline constexpr TMethodUnit VarnelMethod{SVarnelName, "TFrmDlgVARNEL", "TGrapheVARNEL", 7, VarnelSettings};

class TGrapheVARNEL : public TArbreDecisionID3 {
 public:
  // Reads "Lambda" (text, default "1.0"; a text that does not parse fails
  // the construction) into index 3 and "Size" (default 5) into index 4.
  explicit TGrapheVARNEL(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TGrapheVARNEL"; }

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
  // Index 13 := the working sample size when sampling, else the number of
  // learning examples; grows until Expand returns -1 or less; every node gets
  // its conclusion (an example whose walk stops at an inner node, a category
  // no branch holds, gets that node's majority class); no report line.
  void PlantRoot(const TListeIndividus& examples) override;
  void GrowTree(const TListeIndividus& examples) override;
  void Learned() override {}
};

}  // namespace varnel
