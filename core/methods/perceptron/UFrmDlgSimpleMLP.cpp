/*
 * Turns the fields of the perceptron dialogs into stored settings. Confirm checks the two texts
 * first, then opens the section and passes the method's rows one by one to the virtual
 * WriteSetting. A derived dialog writes the rows it knows and hands the others to its base, down
 * to TFrmDlgPerceptron, which throws for a row that nobody has claimed.
 */
#include "core/methods/perceptron/UFrmDlgSimpleMLP.h"

#include <stdexcept>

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

void TFrmDlgPerceptron::Confirm() {
  if (!NumbersAccepted()) return;
  const TMethodUnit& method = Method();
  TSettingsWriter settings = StartMethodSettings(*this, method);
  for (const TMethodSetting* setting : method.Settings) WriteSetting(settings, *setting);
  Parameters->KindMode = 2;
  Parameters->PriorsUsable = 0;
  Parameters->CostsUsable = 0;
}

// Rows are recognised by address, not by key, so the argument must be the constant listed in the
// method's table and not a copy of it. A row added to a table also needs a branch here or in a
// derived dialog, or Confirm ends in the exception.
void TFrmDlgPerceptron::WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) const {
  if (&setting == &MLPMaxIter)
    settings.Integer(setting, setting.Clamp(MaxIter));
  else if (&setting == &MLPMaxError)
    settings.Text(setting, MaxError);
  else if (&setting == &MLPLearningRate)
    settings.Text(setting, LearningRate);
  else
    throw std::logic_error(std::string("the dialog has no field for \"") + setting.Key + "\"");
}

TFrmDlgSimpleMLP::TFrmDlgSimpleMLP(std::string section) : TFrmDlgPerceptron(std::move(section)) {
  SetLayers(Layers);
  if (!NodesPerLayer.empty()) NodesPerLayer[0] = MLPLayerUnits.Dialog;
}

void TFrmDlgSimpleMLP::SetLayers(int layers) {
  // Clamping comes first: a negative count cast to size_t would ask for a huge vector.
  Layers = MLPLayers.Clamp(layers);
  NodesPerLayer.resize(size_t(Layers));
}

int TFrmDlgSimpleMLP::LayerUnits(int n) const {
  int32_t units = 0;
  // A text of "8" gives 8, while "", "abc" and "0" give 1, as does an n outside the grid.
  if (n < 1 || n > int(NodesPerLayer.size()) || !TryReadInteger(NodesPerLayer[size_t(n - 1)], units) || units < 1)
    return 1;
  return units;
}

void TFrmDlgSimpleMLP::WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) const {
  if (&setting == &MLPLayers) {
    settings.Integer(setting, setting.Clamp(Layers));
  } else if (&setting == &MLPLayerUnits) {
    for (int n = 1; n <= Layers; ++n) {
      const std::string key = LayerKey(n);
      // The copy keeps the units row's other fields and changes only the key. Key merely points
      // into the local string, so it is valid for this pass of the loop only.
      TMethodSetting row = setting;
      row.Key = key.c_str();
      settings.Integer(row, LayerUnits(n));
    }
  } else {
    TFrmDlgPerceptron::WriteSetting(settings, setting);
  }
}

void TFrmDlgMLP_TERC::WriteSetting(TSettingsWriter& settings, const TMethodSetting& setting) const {
  if (&setting == &MLPLearningSampleRatio)
    settings.Integer(setting, setting.Clamp(Ratio));
  else
    TFrmDlgSimpleMLP::WriteSetting(settings, setting);
}

}  // namespace varnel
