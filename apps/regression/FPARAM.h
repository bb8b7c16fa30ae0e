// The regression parameters dialog "Paramètres de la régression" as data:
// the variables offered (the grid's column names), the endogenous variable,
// the exogenous variables in list order, the constant, the confidence level
// and the number of blocks of the seemingly unrelated regressions, with the
// rules of its drops and of its OK button. The Qt form (ui/FPARAMForm) edits
// one such request, which the main window keeps for the whole run: the
// constant, the level and the blocks survive from one showing to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MCO.h"
#include "UiPort.h"

namespace varnel {

inline constexpr const char* SParametresCaption = "Paramètres de la régression";
inline constexpr const char* SBadConfidenceLevel =
    "Le niveau de confiance doit être un nombre strictement compris entre 0 et 100";
inline constexpr const char* SEndogenousAlsoExogenous =
    "La variable endogène ne peut pas être aussi exogène";
inline constexpr const char* SNoEndogenous = "Choisir la variable endogène";
inline constexpr const char* SNoExogenous = "Choisir au moins une variable exogène";
inline constexpr const char* SExogenousTwice = "Une variable exogène est choisie deux fois : ";

// The level typed, when it is a number strictly between 0 and 100 (read with
// "."); nothing otherwise.
std::optional<double> ConfidenceLevelValue(std::string_view text);

// What is wrong with a regression description, or "" when nothing is: an
// endogenous and at least one exogenous variable, no exogenous variable twice,
// the endogenous variable not among them, a valid confidence level.
std::string CheckDescription(const TRegressionDescription& description);

struct TFrmParametres : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmParametres"; }
  static constexpr int32_t HelpContext = 107;
  static constexpr int32_t MaxLevelChars = 2;  // EdNvConfiance

  std::vector<std::string> Variables;   // LstBoxVar: the names offered, in column order
  std::string Endogenous;               // EdEndo
  std::vector<std::string> Exogenous;   // LstBoxExo, in list order
  bool HasConstant = true;              // ChkConstante
  std::string ConfidenceLevel = "95";   // EdNvConfiance, as typed
  bool BlockPanelShown = false;         // PnlBloc: shown for the seemingly unrelated regressions
  std::string Blocks = "2";             // EdBloc, as typed

  // Showing the dialog: no endogenous or exogenous variable, the given names
  // offered; the constant, the level and the blocks keep their values.
  void FormShow(std::vector<std::string> variables);

  // A drop of the focused name of the variables list on the endogenous
  // field is accepted when that name is not exogenous; the field then takes it.
  bool AcceptsEndogenous(std::string_view focused) const;
  void DropEndogenous(std::string_view focused);
  // A drop on the exogenous list is accepted when the focused name is neither
  // the endogenous variable nor already exogenous; the list then takes every
  // selected name, in the variables list's order, that it does not hold and
  // that is not the endogenous variable.
  bool AcceptsExogenous(std::string_view focused) const;
  void DropExogenous(const std::vector<std::string>& selected);
  // Delete in the endogenous field, and on an item of the exogenous list.
  void ClearEndogenous() { Endogenous.clear(); }
  void RemoveExogenous(int32_t index);

  bool IsExogenous(std::string_view name) const;
  // OK is enabled exactly when there is an endogenous variable and at least
  // one exogenous variable, and, with the block panel shown, the number of
  // blocks is an integer.
  bool OkEnabled() const;
  // Why OK cannot close the dialog (the level is not valid), or "".
  std::string CheckOk() const;
  // The description that OK confirms.
  TRegressionDescription Description() const;
};

}  // namespace varnel
