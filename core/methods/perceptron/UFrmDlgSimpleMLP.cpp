#include "core/methods/perceptron/UFrmDlgSimpleMLP.h"

#include "core/data/files/UNumberFormat.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel {

std::string TFrmDlgPerceptron::CheckNumbers() const {
  double value = 0;
  for (const std::string* text : {&MaxError, &LearningRate})
    if (!TryReadNumber(*text, value)) return NotAFloatMessage(*text);
  return {};
}

bool TFrmDlgPerceptron::NumbersAccepted() const {
  const std::string error = CheckNumbers();
  if (!error.empty()) platform::ShowError(error);
  return error.empty();
}

void TFrmDlgPerceptron::SetFlags() {
  Parameters->KindMode = 2;
  Parameters->PriorsUsable = 0;
  Parameters->CostsUsable = 0;
}

void TFrmDlgSingleLayerPerceptron::Confirm() {
  if (!NumbersAccepted()) return;
  TSettingsWriter settings = StartMethodSettings(*this, SingleLayerPerceptronMethod);
  settings.Integer(MLPMaxIter, MLPMaxIter.Clamp(MaxIter));
  settings.Text(MLPMaxError, MaxError);
  settings.Text(MLPLearningRate, LearningRate);
  SetFlags();
}

TFrmDlgSimpleMLP::TFrmDlgSimpleMLP(std::string section) : TFrmDlgPerceptron(std::move(section)) {
  SetLayers(Layers);
  if (!NodesPerLayer.empty()) NodesPerLayer[0] = MLPLayerUnits.Dialog;
}

void TFrmDlgSimpleMLP::SetLayers(int layers) {
  Layers = MLPLayers.Clamp(layers);
  NodesPerLayer.resize(size_t(Layers));
}

int TFrmDlgSimpleMLP::LayerUnits(int n) const {
  int32_t units = 0;
  if (n < 1 || n > int(NodesPerLayer.size()) || !TryReadInteger(NodesPerLayer[size_t(n - 1)], units) || units < 1)
    return 1;
  return units;
}

void TFrmDlgSimpleMLP::WriteLayerSizes(TSettingsWriter& settings) const {
  for (int n = 1; n <= Layers; ++n) {
    const std::string key = LayerKey(n);
    TMethodSetting row = MLPLayerUnits;
    row.Key = key.c_str();
    settings.Integer(row, LayerUnits(n));
  }
}

void TFrmDlgSimpleMLP::Confirm() {
  if (!NumbersAccepted()) return;
  TSettingsWriter settings = StartMethodSettings(*this, MultiLayerPerceptronMethod);
  settings.Integer(MLPMaxIter, MLPMaxIter.Clamp(MaxIter));
  settings.Text(MLPMaxError, MaxError);
  settings.Integer(MLPLayers, MLPLayers.Clamp(Layers));
  WriteLayerSizes(settings);
  settings.Text(MLPLearningRate, LearningRate);
  SetFlags();
}

void TFrmDlgMLP_TERC::Confirm() {
  if (!NumbersAccepted()) return;
  TSettingsWriter settings = StartMethodSettings(*this, MLPTERCMethod);
  settings.Integer(MLPMaxIter, MLPMaxIter.Clamp(MaxIter));
  settings.Text(MLPMaxError, MaxError);
  settings.Integer(MLPLayers, MLPLayers.Clamp(Layers));
  settings.Text(MLPLearningRate, LearningRate);
  settings.Integer(MLPLearningSampleRatio, MLPLearningSampleRatio.Clamp(Ratio));
  WriteLayerSizes(settings);
  SetFlags();
}

}  // namespace varnel
