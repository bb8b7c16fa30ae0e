// "Tester l'hétéroscédasticité": one of four tests of the residual variance
// of the current regression, its result lines written into the dialog's memo:
// Goldfeld-Quandt (the observations sorted by the focused exogenous variable,
// a group size asked), Park-Glesjer and Breusch-Pagan (on the variables
// selected in " Variables "), Bartlett (consecutive groups whose sizes are
// asked). The dialog is created at start-up and keeps its method and its
// selection; the Qt form (ui/HeteroscedasticiteForm) edits this request and
// calls "Zoo...". TVariableChoice is the list both heteroscedasticity
// dialogs share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/regression/resultParam.h"

namespace varnel {

inline constexpr const char* STestHeteroCaption = "Tester l'hétéroscédasticité";
inline constexpr const char* SGoldfeldQuandtPrompt = "Test de GoldFeld-Quandt";
inline constexpr const char* SBartlettPrompt = "Test de Bartlett";
inline constexpr const char* SGroupSizesPrompt = "Taille des sous-échantillons :";

// The list " Variables ": the data grid's column names, which of them are
// selected and which one has the focus.
struct TVariableChoice {
  std::vector<std::string> Names;
  std::vector<bool> Selected;
  int Focused = 0;  // -1: none

  // Lists the names; the selection and the focus stay when the names are the
  // ones listed before, otherwise nothing is selected and the first has the focus.
  void Fill(const std::vector<std::string>& names);
  std::vector<std::string> SelectedNames() const;
  std::string FocusedName() const;
  // Z: the selected columns, then a column of ones, over the regression's
  // examples. Refuses an empty selection ("Pas de variables sélectionnées")
  // and a missing value among the selected columns on one of those examples
  // ("Nombre d'observations inadéquat").
  PManipMatMM BuildZ(const TListeVariable& data, const TCurrentRegression& regression) const;
};

// The column names of a dataset, in order.
std::vector<std::string> DatasetColumnNames(const TListeVariable& data);

struct TFrmTestHetero : platform::DialogRequest {
  static constexpr int32_t HelpContext = 115;
  enum TMethod { GoldfeldQuandt, ParkGlesjer, BreuschPagan, Bartlett };

  std::string ClassName() const override { return "TFrmTestHetero"; }

  // RGHete " Méthodes ": "&GoldFeld-Quandt", "&Park-Glesjer", "&Breush-Pagan", "B&artlett".
  int RGHete = GoldfeldQuandt;
  TVariableChoice LstVar;
  // MemoResults: the lines of the last test.
  std::vector<std::string> MemoResults;

  // Copies the current regression for the time the dialog is shown, lists
  // the dataset's columns and empties the memo.
  void FormShow(const TRegressionDescription& description, const TCurrentRegression& regression,
                const TListeVariable& data);
  void FormClose();
  // "Zoo...": runs the chosen test; an error is shown and leaves the memo
  // empty; false then (and when a prompt is cancelled).
  bool BitBtn1Click();

 private:
  std::vector<std::string> Run();

  TRegressionDescription Description;
  const TCurrentRegression* Regression = nullptr;
  const TListeVariable* Data = nullptr;
};

}  // namespace varnel
