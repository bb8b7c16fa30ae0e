// The perceptrons' parameter dialogs: "MLP parameters" of the multilayer
// perceptron, "Single-Layer Perceptron", and "MLP parameters" of the
// perceptron with a learning/test ratio. Each is the dialog's settings with
// the defaults of its method's rows; its Qt form (ui/) edits them. A "Max.
// Error" or "Learning rate" that is not a number is refused with its
// conversion error: the form stays open, and Confirm writes nothing.
#pragma once

#include <string>
#include <vector>

#include "core/methods/perceptron/UCalcFastSimpleMLP.h"
#include "core/methods/perceptron/UCalcMLP_TERC.h"
#include "core/methods/perceptron/UCalcSingleLayerPerceptron.h"
#include "core/workbench/UFicheParametreBase.h"

namespace varnel {

// What every perceptron dialog edits. Confirm (the OK button), when the
// texts are numbers, erases the section and writes the method and its rows in
// the method's order; continuous attributes only, neither priors nor costs.
struct TFrmDlgPerceptron : TFormParameters {
  using TFormParameters::TFormParameters;
  void Confirm() override;
  // The conversion error of the first of "Max. Error" and "Learning rate"
  // that is not a number; empty when both are.
  std::string CheckNumbers() const;
  // Confirm's refusal: the error shown, true when the texts are numbers.
  bool NumbersAccepted() const;

  int MaxIter = MLPMaxIter.DialogInteger();        // SpinIter "Max iteration", 0..100000
  std::string MaxError = MLPMaxError.Dialog;       // EdError "Max. Error"
  std::string LearningRate = MLPLearningRate.Dialog;  // EdLR "Learning rate"

 protected:
  virtual const TMethodUnit& Method() const = 0;
  // One row of the method from its field.
  virtual void WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) const;
};

// "Single-Layer Perceptron": "Max Iter", "Max Error" and "Learning rate".
struct TFrmDlgSingleLayerPerceptron : TFrmDlgPerceptron {
  using TFrmDlgPerceptron::TFrmDlgPerceptron;
  std::string ClassName() const override { return "TFrmDlgSingleLayerPerceptron"; }

 protected:
  const TMethodUnit& Method() const override { return SingleLayerPerceptronMethod; }
};

// "MLP parameters": also the hidden layers (SpinLayer, 0..10) and their sizes
// (StgNodesLayer, one row per hidden layer, the first "10").
struct TFrmDlgSimpleMLP : TFrmDlgPerceptron {
  explicit TFrmDlgSimpleMLP(std::string section);
  std::string ClassName() const override { return "TFrmDlgSimpleMLP"; }
  // SpinLayerChange: the grid gets one row per hidden layer (new rows
  // empty, rows beyond dropped); it is shown when there is a hidden layer.
  void SetLayers(int layers);
  bool NodesVisible() const { return Layers > 0; }
  // The size written for hidden layer n (from 1): the row's whole number, 1
  // when the row is not a whole number of at least 1.
  int LayerUnits(int n) const;

  int Layers = MLPLayers.DialogInteger();
  std::vector<std::string> NodesPerLayer;  // StgNodesLayer "Nodes per layer"

 protected:
  const TMethodUnit& Method() const override { return MultiLayerPerceptronMethod; }
  // "Layers", and one "Layer_" key per hidden layer for the "Layer_1" row.
  void WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) const override;
};

// "MLP parameters" with the group " Learning / Test ratio " (SpinEdRatio,
// 10..90 %).
struct TFrmDlgMLP_TERC : TFrmDlgSimpleMLP {
  using TFrmDlgSimpleMLP::TFrmDlgSimpleMLP;
  std::string ClassName() const override { return "TFrmDlgMLP_TERC"; }

  int Ratio = MLPLearningSampleRatio.DialogInteger();

 protected:
  const TMethodUnit& Method() const override { return MLPTERCMethod; }
  void WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) const override;
};

}  // namespace varnel
