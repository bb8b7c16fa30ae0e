/*
 * Runs the chosen variance test on the current regression and turns its figures into lines of
 * text. FormShow must come first: it lends the regression and the dataset to the dialog until
 * FormClose drops them. BitBtn1Click then calls Run, which takes its input from the variable list,
 * from a prompt or from both, and hands it to the test function. Errors and cancelled prompts
 * leave Run as exceptions, which BitBtn1Click turns into false.
 */
#include "apps/regression/Heteroscedasticite.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "apps/regression/UCalcDiagnostics.h"

namespace varnel {

namespace {

std::string F5(Extended v) { return FormatDecimals(0, 5, v); }

// Raised by a cancelled prompt: the command ends quietly.
struct TCancelled {};

std::string Ask(const char* caption) {
  const std::optional<std::string> text = platform::Port().InputText(caption, SGroupSizesPrompt, "");
  if (!text) throw TCancelled();
  return *text;
}

}  // namespace

std::vector<std::string> DatasetColumnNames(const TListeVariable& data) {
  std::vector<std::string> names;
  for (int32_t j = 0; j < data.Count(); ++j) names.push_back(data.GetVariable(j)->Name);
  return names;
}

void TVariableChoice::Fill(const std::vector<std::string>& names) {
  // The same names keep the user's selection between showings; the size test rebuilds Selected
  // when it is out of step with Names.
  if (names == Names && Selected.size() == Names.size()) return;
  Names = names;
  Selected.assign(Names.size(), false);
  Focused = Names.empty() ? -1 : 0;
}

std::vector<std::string> TVariableChoice::SelectedNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (i < Selected.size() && Selected[i]) names.push_back(Names[i]);
  return names;
}

std::string TVariableChoice::FocusedName() const {
  // The upper bound matters too: Focused starts at 0, and Fill leaves it so when the first list it
  // gets is empty.
  return Focused >= 0 && std::size_t(Focused) < Names.size() ? Names[std::size_t(Focused)] : std::string();
}

PManipMatMM TVariableChoice::BuildZ(const TListeVariable& data, const TCurrentRegression& regression) const {
  TRegressionDescription auxiliary;
  auxiliary.Exogenous = SelectedNames();
  auxiliary.ConfidenceLevel = "95";
  if (auxiliary.Exogenous.empty()) throw EVarnelError(MsgNoVariableSelected);
  TRegressionData z = BuildExogenousMatrix(auxiliary, data, regression.Data.Examples);
  // Z needs one row per residual of the regression, so a different count is refused before any
  // test pairs the two.
  if (z.X.Rows() != regression.N()) throw EVarnelError(MsgBadObservationCount);
  return std::move(z.X);
}

void TFrmTestHetero::FormShow(const TRegressionDescription& description, const TCurrentRegression& regression,
                              const TListeVariable& data) {
  Description = description;
  // Only the addresses are kept, so both objects must outlive the showing; the description is
  // copied.
  Regression = &regression;
  Data = &data;
  LstVar.Fill(DatasetColumnNames(data));
  MemoResults.clear();
}

void TFrmTestHetero::FormClose() {
  Regression = nullptr;
  Data = nullptr;
}

std::vector<std::string> TFrmTestHetero::Run() {
  const PManipMatMM& y = Regression->Data.Y;
  const PManipMatMM& x = Regression->Data.X;
  switch (RGHete) {
    case GoldfeldQuandt: {
      const std::string name = LstVar.FocusedName();
      const auto it = std::find(Description.Exogenous.begin(), Description.Exogenous.end(), name);
      if (name.empty() || it == Description.Exogenous.end()) throw EVarnelError(MsgNotExogenous);
      const std::string text = Ask(SGoldfeldQuandtPrompt);
      const std::size_t first = text.find_first_not_of(' ');
      int m = 0;  // a text that is not a size is refused as m = 0 is
      // from_chars skips no blanks itself, stops at the first character that does not fit and
      // leaves m alone on failure: " 15 20" gives 15, "abc" leaves 0.
      if (first != std::string::npos) std::from_chars(text.data() + first, text.data() + text.size(), m);
      // The position in Exogenous becomes a column number counted from 1: with A, B, C listed and
      // B focused, 2. The varnel:: prefix is needed because the enumerator of the same name hides
      // the function.
      const TGoldfeldQuandt g = varnel::GoldfeldQuandt(y, x, int(it - Description.Exogenous.begin()) + 1, m);
      return {"Test de GoldFeld - Quandt", "SCR1 = " + F5(g.SCR1), "SCR2 = " + F5(g.SCR2), "F calculé = " + F5(g.F),
              "Probabilité critique = " + ProbabilityText(g.Probability, 5)};
    }
    case ParkGlesjer: {
      const PManipMatMM z = LstVar.BuildZ(*Data, *Regression);
      const TVarianceTest t = varnel::ParkGlesjer(RegressionResiduals(y, x, Regression->Fit.Coefficients), z);
      // A statistic of 0 or less is reported with probability 1, whatever t.Probability holds.
      return {"Test de Park - Glesjer, influence des explicatives choisies :", "M = " + F5(t.Statistic),
              t.Statistic > 0.0L ? "Proba Critique =" + ProbabilityText(t.Probability, 5) : "Proba Critique = 1"};
    }
    case BreuschPagan: {
      const PManipMatMM z = LstVar.BuildZ(*Data, *Regression);
      const TVarianceTest t = varnel::BreuschPagan(RegressionResiduals(y, x, Regression->Fit.Coefficients), z);
      return {"Test de Breush-Pagan, Influence de plusieurs explicatives choisies :",
              "Statistique du test [ (SCE-SCR)/2 ] : " + F5(t.Statistic),
              "Probabilité critique : " + ProbabilityText(t.Probability, 5)};
    }
    case Bartlett: {
      const TBartlett b = varnel::Bartlett(y, x, ParseGroupSizes(Ask(SBartlettPrompt)));
      return {"Test de Bartlett", "M = " + F5(b.M), "Probabilité critique = " + ProbabilityText(b.Probability, 5),
              "Stat alternative M = " + F5(b.MAlternative),
              "Probabilité critique = " + ProbabilityText(b.ProbabilityAlternative, 5)};
    }
    default: return {};
  }
}

bool TFrmTestHetero::BitBtn1Click() {
  if (!Regression) return false;
  MemoResults.clear();
  try {
    MemoResults = Run();
    return true;
  } catch (const TCancelled&) {
    // TCancelled does not derive from std::exception, so it needs its own handler, which ends
    // without a message.
    return false;
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
}

}  // namespace varnel
