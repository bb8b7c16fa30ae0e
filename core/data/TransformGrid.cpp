/*
 * Recodes the columns of a dataset shown in a grid: rescaling, formulas, ranks, discretization,
 * category decomposition and crossing, filling or dropping missing values, marking outliers, and
 * writing samples to new files. A menu action asks whether changes are refused, runs a dialog,
 * closes the pending cell edit, turns the chosen names into column pointers and then works on the
 * shared dataset. Examples are numbered from 1, while columns and categories are indexed from 0.
 * When results overwrite their source, a transformation must read what it needs before it stores.
 * After the number of columns or examples changes, the grid dimensions must be set again before
 * repainting. Sample and subset writing leaves the dataset's values alone and fills a separate
 * copy.
 */
#include "TransformGrid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <utility>

#include "Random.h"
#include "System.h"
#include "UCalcColumnStatistics.h"
#include "UCalcFormula.h"
#include "UCategoryCode.h"
#include "UExceptions.h"
#include "UIntervalle.h"
#include "UListeIndividus.h"
#include "UNativeFile.h"
#include "UNumberFormat.h"

namespace varnel {

using platform::Port;

// A submenu entry repeats its parent's caption in the second string, ampersand included, so
// changing one caption means changing the other. The third string is the name of the method to
// run, and it must follow any renaming of these methods. The declared size of 12 has to match the
// number of rows.
const TTransformMenuItem TransformPopupItems[12] = {
    {"-", "", ""},
    {"Reco&dage", "", ""},
    {"Variables qua&ntitatives...", "Reco&dage", "TransformContinuous"},
    {"Variables qua&litatives...", "Reco&dage", "TransformDiscrete"},
    {"-", "", ""},
    {"Données &manquantes", "", ""},
    {"S&upprimer observations", "Données &manquantes", "DeleteMissingExamples"},
    {"Remplacer par une &valeur...", "Données &manquantes", "ReplaceMissingValues"},
    {"Utiliser &Regression...", "Données &manquantes", "", false},
    {"-", "", ""},
    {"Repérer les &points aberrants", "", "FlagOutliers"},
    {"Créer des éc&hantillons...", "", "CreateSamples"},
};

namespace {

constexpr int32_t kNameChars = 25;

// The 1-based position of the category a stored value stands for; -1 for none.
int32_t PositionOf(const TDataVar& column, float value) {
  int32_t code = 0;
  return CategoryCodeOf(value, code) ? column.Categories->PositionOfCode(code) : -1;
}

void Report(const std::string& line) { Port().AppendReport(line); }

// A byte whose top two bits are 10 continues a UTF-8 character and is not counted. The cut
// therefore falls just before the first byte of the 26th character and never splits one: 25
// two-byte letters stay whole at 50 bytes.
std::string CutName(std::string text) {
  // Names and labels are cut to 25 characters (UTF-8 aware).
  int32_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > kNameChars) {
      text.resize(i);
      break;
    }
  }
  return text;
}

// The known values' mean and sample standard deviation (sd <= 0 when it is
// not defined: one known value, or all equal).
struct TMeanSd {
  double Mean = MissingValue;
  double Sd = 0;
};
// The statistics routine returns everything through reference arguments; only the mean and the
// deviation are kept. A deviation reported as missing becomes 0, so callers need just one test, Sd
// > 0, before dividing or building limits.
TMeanSd MeanAndSd(const TDataVar& column, int32_t n) {
  double min = 0, kurtosis = 0, skewness = 0, meanOverSd = 0, sd = 0, variance = 0, r1 = 0, r2 = 0,
         max = 0;
  TMeanSd result;
  ContinuousColumnStatistics(column, n, min, kurtosis, skewness, meanOverSd, sd, variance,
                             result.Mean, r1, r2, max);
  result.Sd = sd == MissingValue ? 0 : sd;
  return result;
}

// Unreadable text raises EConvertError rather than giving a default, so the value returned was
// really read from the dialog text. The caller's remaining work is abandoned when this throws.
int32_t ReadWholeNumber(const std::string& text) {
  int32_t value = 0;
  if (!TryReadInteger(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

double ReadNumber(const std::string& text) {
  double value = 0;
  if (!TryReadNumber(text, value))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

// A value as the formula evaluator reads it: 15 significant digits in plain
// decimal notation (the evaluator reads no exponent), in parentheses so that a
// negative value keeps its sign under any operator.
std::string FormulaNumber(float value) {
  double v = value;
  // Zero must leave here, because its logarithm is minus infinity and cannot be converted to an
  // int.
  if (v == 0) return "(0)";
  int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  // Decimals are chosen so that digits before and after the point add up to 15. For -1234 the
  // magnitude is 3, giving 11 decimals; for 0.5 it is -1, giving 15, because the leading zero does
  // not count.
  int decimals = std::max(0, 14 - magnitude);
  // Large enough for any finite float: the largest has 39 digits before the point, and the
  // smallest nonzero one asks for 59 decimals.
  char buffer[128];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string text(buffer, r.ptr);
  // Trailing zeros are dropped only after a decimal point. From a magnitude of 14 upward there are
  // no decimals, and the final zeros belong to the number itself. So 0.500000000000000 becomes
  // (0.5), and -1234.00000000000 becomes (-1234).
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return "(" + text + ")";
}

// Bytes above 127 count as name characters, so an accented UTF-8 letter next to a name prevents a
// match in the middle of a word. The unsigned casts are needed because isalnum is undefined for
// negative char values.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
         (static_cast<unsigned char>(c) & 0x80);
}

// Case is folded byte by byte with tolower, so in UTF-8 text accented letters match only when
// their bytes are the same, unless the locale folds them.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A formula cut once into literal text and references to columns, so that
// each example only concatenates. A name is bound where it stands as a whole
// token (not inside a longer name or a function name), the longest name first;
// letter case does not matter; a name may appear several times.
struct TBoundFormula {
  std::vector<std::string> Literals;   // Literals[k] comes before Columns[k]
  std::vector<const TDataVar*> Columns;

  TBoundFormula(const std::string& text, const TListeVariable& dataset) {
    // Unnamed columns are left out because an empty name would match at any position without
    // moving the scan forward. The stable sort keeps dataset order among names of equal length, so
    // the earlier column wins when two names differ only in case.
    std::vector<const TDataVar*> byLength;
    for (int32_t j = 0; j < dataset.Count(); ++j)
      if (!dataset.GetVariable(j)->Name.empty()) byLength.push_back(dataset.GetVariable(j));
    std::stable_sort(byLength.begin(), byLength.end(), [](const TDataVar* a, const TDataVar* b) {
      return a->Name.size() > b->Name.size();
    });
    std::string literal;
    size_t i = 0;
    while (i < text.size()) {
      const TDataVar* bound = nullptr;
      // A name may start only where the previous character cannot belong to a name. This keeps a
      // column called p from being bound inside exp.
      if (i == 0 || !IsNameChar(text[i - 1])) {
        for (const TDataVar* column : byLength) {
          const std::string& name = column->Name;
          // The character after the match must also end the token, unless the column name itself
          // ends in a character such as a closing parenthesis, which already separates it from
          // what follows.
          if (i + name.size() <= text.size() && EqualNoCase(std::string_view(text).substr(i, name.size()), name) &&
              (i + name.size() == text.size() || !IsNameChar(text[i + name.size()]) ||
               !IsNameChar(name.back()))) {
            bound = column;
            break;
          }
        }
      }
      if (bound) {
        Literals.push_back(std::move(literal));
        // A moved-from string has an unspecified content, so it is cleared before the next literal
        // is collected.
        literal.clear();
        Columns.push_back(bound);
        i += bound->Name.size();
      } else {
        literal += text[i++];
      }
    }
    // The tail is stored even when empty; Text relies on this last literal being present.
    Literals.push_back(std::move(literal));
  }

  // The formula's value at example i; false when an input is missing (the
  // result is then missing and the example is not invalid).
  bool Text(int32_t example, std::string& out) const {
    out.clear();
    for (size_t k = 0; k < Columns.size(); ++k) {
      float v = Columns[k]->GetValue(example);
      if (IsUnknownValue(v)) return false;
      out += Literals[k];
      out += FormulaNumber(v);
    }
    out += Literals.back();
    return true;
  }
};

// The columns of one kind, as dataset indexes, and their names.
std::vector<int32_t> ColumnsOfKind(const TListeVariable& dataset, bool continuous, std::vector<std::string>& names) {
  std::vector<int32_t> columns;
  names.clear();
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (dataset.GetVariable(j)->IsContinuous() == continuous) {
      columns.push_back(j);
      names.push_back(dataset.GetVariable(j)->Name);
    }
  return columns;
}

void FillMissing(TDataVar& destination, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) destination.SetValue(i, MissingValue);
}

}  // namespace

// ---- helpers ---------------------------------------------------------------------------------

TDataVar& TTransformGrid::AppendColumn(const std::string& name, uint8_t kind) {
  CommitEdit();
  TListeVariable& dataset = GetDataset();
  TDataVar* column = dataset.AddVariable(dataset.NewColumn(CutName(name), dataset.ExampleCount, kind));
  SetDimensions(dataset.ExampleCount, dataset.Count());
  return *column;
}

// With createNew false the result is the source itself, so the transformations must cope with
// source and destination being the same object. A new column starts with kind 0; discretization
// changes that later.
TDataVar& TTransformGrid::Destination(TDataVar& source, bool createNew) {
  if (!createNew) return source;
  TDataVar& column = AppendColumn("T_" + source.Name, 0);
  column.Decimals = source.Decimals;
  return column;
}

// Squeezes the kept examples together in place. drop is indexed by example number, so it needs
// ExampleCount + 1 entries, and entry 0 is ignored. Values, labels, example count and grid size
// must shrink together, or labels would sit beside the wrong rows.
void TTransformGrid::RemoveExamples(const std::vector<uint8_t>& drop) {
  CommitEdit();
  TListeVariable& dataset = GetDataset();
  const int32_t n = dataset.ExampleCount;
  int32_t kept = 0;
  for (int32_t i = 1; i <= n; ++i) kept += drop[i] ? 0 : 1;
  // Nothing to drop, so neither the data nor the display is touched.
  if (kept == n) return;
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    TDataVar& column = *dataset.GetVariable(j);
    // w is the last position written and never passes i, so no value is overwritten before it has
    // been read. Dropping example 2 of 4 moves 3 to 2 and 4 to 3. A column without a direct array
    // takes the same path through GetValue and SetValue.
    int32_t w = 0;
    if (float* values = column.Values()) {
      for (int32_t i = 1; i <= n; ++i)
        if (!drop[i]) values[++w] = values[i];
    } else {
      for (int32_t i = 1; i <= n; ++i)
        if (!drop[i] && ++w != i) column.SetValue(w, column.GetValue(i));
    }
    column.SetCount(kept);
  }
  if (dataset.Labels) dataset.Labels->KeepLabels(drop);
  dataset.ExampleCount = kept;
  SetDimensions(kept, dataset.Count());
  Invalidate();
}

// Turns the grid selection into the initial ticks of a dialog list. The selection counts only if
// it starts in row 0 and to the right of column 0; otherwise the first candidate is ticked.
std::vector<bool> TTransformGrid::Preselection(const std::vector<int32_t>& candidates) const {
  std::vector<bool> selected(candidates.size(), false);
  const TGridRect& rect = Selection();
  if (rect.Top == 0 && rect.Left >= 1) {
    for (size_t k = 0; k < candidates.size(); ++k) {
      // Dataset column j sits in grid column j + 1. With candidates 0, 2 and 5 and grid columns 3
      // to 4 selected, only candidate 2 is ticked. If the selection covers no candidate, nothing
      // is ticked.
      int32_t col = candidates[k] + 1;
      selected[k] = col >= rect.Left && col <= rect.Right;
    }
  } else if (!selected.empty()) {
    selected[0] = true;
  }
  return selected;
}

// ---- continuous attributes -------------------------------------------------------------------

void TTransformGrid::RemoveMean(const TDataVar& source, TDataVar& destination) const {
  const int32_t n = GetDataset().ExampleCount;
  // The mean is taken before the loop because the loop may overwrite the source. The subtraction
  // is done in double and rounded to float only when stored.
  TMeanSd stats = MeanAndSd(source, n);
  for (int32_t i = 1; i <= n; ++i) {
    float v = source.GetValue(i);
    destination.SetValue(i, IsUnknownValue(v) ? MissingValue : static_cast<float>(v - stats.Mean));
  }
}

// Divides by the sample standard deviation, after subtracting the mean if asked. With mean 10 and
// deviation 2, the value 14 becomes 2 with removeMean and 7 without.
void TTransformGrid::Normalize(const TDataVar& source, TDataVar& destination, bool removeMean) const {
  const int32_t n = GetDataset().ExampleCount;
  TMeanSd stats = MeanAndSd(source, n);
  // Written as a negated comparison so that a NaN deviation also ends here. A column with no
  // spread becomes entirely missing instead of being divided by zero.
  if (!(stats.Sd > 0)) {
    FillMissing(destination, n);
    return;
  }
  const double shift = removeMean ? stats.Mean : 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    float v = source.GetValue(i);
    destination.SetValue(i, IsUnknownValue(v) ? MissingValue : static_cast<float>((v - shift) / stats.Sd));
  }
}

// Binds the column names once, then builds and evaluates one text per example. The count returned
// covers evaluations that failed or went out of range, so the caller can report them; examples
// with missing inputs are not in it.
int32_t TTransformGrid::ApplyFormula(const std::string& formula, TDataVar& destination) const {
  const TListeVariable& dataset = GetDataset();
  TBoundFormula bound(formula, dataset);
  int32_t invalid = 0;
  std::string text;
  for (int32_t i = 1; i <= dataset.ExampleCount; ++i) {
    if (!bound.Text(i, text)) {
      destination.SetValue(i, MissingValue);
      continue;
    }
    double value = 0;
    int error = FormulaOk;
    EvaluateFormula(text, value, error);
    // The limit is the largest finite float. Converting a larger double would be undefined, so
    // such results are stored as missing and counted as invalid, like infinities and NaN.
    if (error == FormulaOk && std::isfinite(value) && std::fabs(value) <= 3.4028234663852886e38) {
      destination.SetValue(i, static_cast<float>(value));
    } else {
      destination.SetValue(i, MissingValue);
      ++invalid;
    }
  }
  return invalid;
}

void TTransformGrid::Ranks(const TDataVar& source, TDataVar& destination) const {
  const int32_t n = GetDataset().ExampleCount;
  // The known values are copied out with their example numbers before the destination is cleared,
  // which is what makes ranking a column onto itself possible. Sorting the pairs compares value
  // first, then example number: 5, 3, 5 receive ranks 2, 1, 3.
  std::vector<std::pair<float, int32_t>> known;
  known.reserve(n);
  for (int32_t i = 1; i <= n; ++i) {
    float v = source.GetValue(i);
    if (!IsUnknownValue(v)) known.emplace_back(v, i);
  }
  // Equal values take consecutive ranks in example order.
  std::sort(known.begin(), known.end());
  FillMissing(destination, n);
  for (size_t r = 0; r < known.size(); ++r) destination.SetValue(known[r].second, static_cast<float>(r + 1));
}

// Discretization branches off to its own dialog; the other choices are applied here, one selected
// column at a time. Invalid formula results are added up over the columns and shown in a single
// message at the end.
void TTransformGrid::TransformContinuous() {
  if (DatasetChangeRefused()) return;
  TListeVariable& dataset = GetDataset();
  TFrmQuanti dialog;
  std::vector<std::string> names;
  const std::vector<int32_t> columns = ColumnsOfKind(dataset, true, names);
  if (columns.empty()) {
    platform::ShowError("No quantitative variables!");
    return;
  }
  dialog.ChoixVar.Assign(std::move(names));
  dialog.ChoixVar.Selected = Preselection(columns);
  if (!Port().RunDialog(dialog)) return;
  CommitEdit();
  if (dialog.ChooseModif == TFrmQuanti::Discretization) {
    DiscretizeSelected(dialog, columns);
    return;
  }
  // Columns are appended at the end: the sources keep their places.
  std::vector<TDataVar*> sources;
  for (size_t k = 0; k < columns.size(); ++k)
    if (dialog.ChoixVar.Selected[k]) sources.push_back(dataset.GetVariable(columns[k]));
  const bool createNew = dialog.ChoixVarDest == TFrmQuanti::CreateVariable;
  int32_t invalid = 0;
  {
    platform::BusyCursor busy;
    for (TDataVar* source : sources) {
      // An empty formula is skipped before Destination is called, so that no blank column is
      // appended.
      if (dialog.ChooseModif == TFrmQuanti::Formula && dialog.FormulaText.empty()) continue;
      // A formula always writes to a new column, whatever the dialog says. It may refer to any
      // column, so overwriting one would change the inputs of later evaluations.
      TDataVar& destination = Destination(*source, createNew || dialog.ChooseModif == TFrmQuanti::Formula);
      uint32_t start = platform::TickCount();
      (void)MeanAndSd(*source, dataset.ExampleCount);
      Report("TRANSFORMATION :: CALC STATS -->> " + std::to_string(platform::TickCount() - start));
      start = platform::TickCount();
      switch (dialog.ChooseModif) {
        case TFrmQuanti::RemoveMean: RemoveMean(*source, destination); break;
        case TFrmQuanti::Normalize: Normalize(*source, destination, false); break;
        case TFrmQuanti::RemoveMeanNormalize: Normalize(*source, destination, true); break;
        case TFrmQuanti::Formula: invalid += ApplyFormula(dialog.FormulaText, destination); break;
        case TFrmQuanti::Ranks: Ranks(*source, destination); break;
        default: break;
      }
      Report("TRANSFORMATION :: CODING NEW ATT -->> " + std::to_string(platform::TickCount() - start));
    }
  }
  Invalidate();
  if (invalid > 0) platform::ShowError(std::to_string(invalid) + " invalid values");
}

// Asks for the method once and applies it to the columns ticked in the first dialog. For the
// supervised method the parameter passed on is the name of the class column; for the others it is
// the text typed by the user.
void TTransformGrid::DiscretizeSelected(const TFrmQuanti& quanti, const std::vector<int32_t>& columns) {
  TListeVariable& dataset = GetDataset();
  TFrmDiscretize dialog;
  ColumnsOfKind(dataset, false, dialog.ClassAttributes);
  if (!Port().RunDialog(dialog)) return;
  std::string parameter = dialog.EdPrm;
  if (dialog.RGMethod == TFrmDiscretize::Supervised) {
    // The index may be out of range when there is no categorical column to choose from, so it is
    // checked before being used.
    if (dialog.ChooseVar < 0 || dialog.ChooseVar >= int32_t(dialog.ClassAttributes.size())) {
      platform::ShowError("No categorical variable available");
      return;
    }
    parameter = dialog.ClassAttributes[dialog.ChooseVar];
  }
  std::vector<TDataVar*> sources;
  for (size_t k = 0; k < columns.size(); ++k)
    if (quanti.ChoixVar.Selected[k]) sources.push_back(dataset.GetVariable(columns[k]));
  platform::BusyCursor busy;
  const uint32_t start = platform::TickCount();
  for (TDataVar* source : sources) {
    TDataVar& destination = Destination(*source, quanti.ChoixVarDest == TFrmQuanti::CreateVariable);
    DiscretizeAttribute(*source, destination, parameter, dialog.RGMethod);
  }
  Report("[ALL DISCRETIZATION] Recherche des cut points et recodage  : " +
         std::to_string(platform::TickCount() - start) + " ms.");
  Invalidate();
}

// Finds the interval bounds from the usable examples, recodes the column to interval numbers, then
// builds one labelled category per interval. A parameter that cannot be read, or a class that is
// not discrete, raises EConvertError before any value is changed.
bool TTransformGrid::DiscretizeAttribute(TDataVar& source, TDataVar& destination, const std::string& parameter,
                                         int32_t method) {
  TListeVariable& dataset = GetDataset();
  const int32_t n = dataset.ExampleCount;
  const TDataVar* classColumn = nullptr;
  if (method == TFrmDiscretize::Supervised) {
    classColumn = dataset.FindVariable(parameter);
    if (!classColumn || !classColumn->IsDiscrete())
      throw EConvertError("'" + parameter + "' is not a discrete attribute");
  }
  // Only examples with a known value, and a known class when there is one, take part in the search
  // for bounds. The recoding below is wider: an example with an unknown class still receives a
  // code.
  TListeIndividus examples;
  for (int32_t i = 1; i <= n; ++i)
    if (!IsUnknownValue(source.GetValue(i)) && (!classColumn || !IsUnknownValue(classColumn->GetValue(i))))
      examples.Add(i);
  examples.EndAdd();

  uint32_t start = platform::TickCount();
  std::vector<float> bounds;
  std::string text;
  switch (method) {
    case TFrmDiscretize::Manual: ManualCutPoints(examples, source, bounds, parameter); break;
    case TFrmDiscretize::EqualWidth: EqualWidthCutPoints(examples, source, bounds, ReadWholeNumber(parameter)); break;
    case TFrmDiscretize::EqualFrequency:
      EqualFrequencyCutPoints(examples, source, bounds, ReadWholeNumber(parameter));
      break;
    // The supervised method arrives here and relies on classColumn having been checked above.
    default: SupervisedCutPoints(examples, source, *classColumn, CutMdlpc, bounds, text); break;
  }
  const int32_t h = static_cast<int32_t>(bounds.size());
  Report("[DISC] " + std::to_string(h) + " cut-points de " + source.Name + " en " +
         std::to_string(platform::TickCount() - start) + " ms.");

  start = platform::TickCount();
  // Codes first: the destination may be the source itself.
  for (int32_t i = 1; i <= n; ++i) {
    float v = source.GetValue(i);
    float code = MissingValue;
    if (!IsUnknownValue(v)) {
      // bounds[k - 1] is the lower limit of interval k, and the highest limit not above v wins.
      // With bounds 0, 10, 20 the value 12 gets code 2, and 20 gets 3. The first limit is not
      // tested, so a value below it also falls into interval 1.
      code = 1;
      for (int32_t k = h; k >= 2; --k)
        if (v >= bounds[k - 1]) {
          code = static_cast<float>(k);
          break;
        }
    }
    destination.SetValue(i, code);
  }
  // The type and the categories change only after the codes are stored. Old categories are removed
  // first, so codes 1 to h refer to the new intervals alone. Intervals are closed on the left and
  // open on the right, and the last one runs to +oo.
  destination.Kind = 1;
  destination.Categories->FreeAll();
  for (int32_t k = 1; k <= h; ++k) {
    std::string label = "[" + FormatFloatFixed(bounds[k - 1], destination.Decimals) + ";" +
                        (k < h ? FormatFloatFixed(bounds[k], destination.Decimals) : std::string("+oo")) + "[";
    destination.Categories->AddCategory(k, CutName(label));
  }
  Report("[DISC] Recodage de " + source.Name + " en " + std::to_string(platform::TickCount() - start) + " ms.");
  Invalidate();
  return true;
}

// ---- discrete attributes ---------------------------------------------------------------------

void TTransformGrid::Decompose(int32_t index) {
  TListeVariable& dataset = GetDataset();
  TDataVar& attribute = *dataset.GetVariable(index);
  const int32_t n = dataset.ExampleCount;
  const TListeModalite& categories = *attribute.Categories;
  const int32_t k = categories.Count();
  std::vector<TDataVar*> indicators;
  for (int32_t j = 0; j < k; ++j) {
    auto column = dataset.NewColumn(CutName(categories.GetModalite(j)->Label + "_" + attribute.Name), n, 0);
    column->Decimals = 0;
    indicators.push_back(column.get());
    // Every insertion pushes the original one place to the right. With index 2 and three
    // categories the indicators take places 2, 3 and 4 and the original moves to 5, which is index
    // + k. release hands ownership to the dataset, while the plain pointer kept above is used for
    // filling.
    dataset.Insert(index + j, column.release());
  }
  // An example whose value is no category has no indicator set: every one of
  // its indicator columns is missing.
  for (int32_t i = 1; i <= n; ++i) {
    int32_t position = PositionOf(attribute, attribute.GetValue(i));
    for (int32_t j = 0; j < k; ++j)
      indicators[j]->SetValue(i, position < 1 ? MissingValue : (position == j + 1 ? 1.0f : 0.0f));
  }
  // The original is freed last because its values and categories are read until this point; the
  // attribute reference is dead afterwards.
  dataset.FreeAt(index + k);
}

// Crosses two category columns into a new one that has a category for each pair of labels,
// including pairs no example shows. If either input has no valid category, the result is missing.
TDataVar& TTransformGrid::Combine(const TDataVar& a, const TDataVar& b) {
  TDataVar& column = AppendColumn("T_" + a.Name + "_" + b.Name, 1);
  const int32_t kb = b.Categories->Count();
  for (int32_t p = 1; p <= a.Categories->Count(); ++p)
    for (int32_t q = 1; q <= kb; ++q)
      column.Categories->AddCategory((p - 1) * kb + q, CutName(a.Categories->GetModalite(p - 1)->Label + "_" +
                                                           b.Categories->GetModalite(q - 1)->Label));
  const int32_t n = GetDataset().ExampleCount;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t p = PositionOf(a, a.GetValue(i));
    int32_t q = PositionOf(b, b.GetValue(i));
    column.SetValue(i, p < 1 || q < 1 ? MissingValue : static_cast<float>((p - 1) * kb + q));
  }
  return column;
}

// Decomposition replaces the chosen columns, whereas combination keeps them and adds a column for
// every unordered pair: three chosen columns give three new ones, and a single one gives none.
void TTransformGrid::TransformDiscrete() {
  if (DatasetChangeRefused()) return;
  TListeVariable& dataset = GetDataset();
  std::vector<std::string> names;
  const std::vector<int32_t> columns = ColumnsOfKind(dataset, false, names);
  if (columns.empty()) {
    platform::ShowError("No qualitative variables!");
    return;
  }
  TFrmQuali dialog;
  dialog.ChoixVar2.Assign(std::move(names));
  dialog.ChoixVar2.Selected = Preselection(columns);
  if (!Port().RunDialog(dialog)) return;
  CommitEdit();
  // Pointers are kept instead of indexes because a decomposition shifts the columns behind it. The
  // current index is looked up again just before each one.
  std::vector<TDataVar*> chosen;
  for (size_t k = 0; k < columns.size(); ++k)
    if (dialog.ChoixVar2.Selected[k]) chosen.push_back(dataset.GetVariable(columns[k]));
  {
    platform::BusyCursor busy;
    if (dialog.ChooseModif2 == TFrmQuali::Decomposition) {
      for (TDataVar* attribute : chosen) Decompose(dataset.IndexOf(attribute));
    } else {
      for (size_t a = 0; a < chosen.size(); ++a)
        for (size_t b = a + 1; b < chosen.size(); ++b) Combine(*chosen[a], *chosen[b]);
    }
  }
  SetDimensions(dataset.ExampleCount, dataset.Count());
  Invalidate();
}

// ---- missing values and outliers ---------------------------------------------------------------

void TTransformGrid::DeleteMissingExamples() {
  if (DatasetChangeRefused()) return;
  CommitEdit();
  TListeVariable& dataset = GetDataset();
  const int32_t n = dataset.ExampleCount;
  std::vector<uint8_t> drop(n + 1, 0);
  int32_t removed = 0;
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = 0; j < dataset.Count(); ++j) {
      const TDataVar& column = *dataset.GetVariable(j);
      if (IsUnknownValue(column.GetValue(i))) {
        // The number reported is the position after the earlier removals: if examples 3 and 5 have
        // gaps, the lines say 3 and 4.
        Report("missing : example -> " + std::to_string(i - removed) + " attribute -> " + column.Name);
        drop[i] = 1;
        ++removed;
        break;
      }
    }
  }
  RemoveExamples(drop);
}

// Offers the columns that have gaps, then shows one page per chosen column with its own
// replacement. Declining a page skips that column only; replacements already made in earlier
// columns stay.
void TTransformGrid::ReplaceMissingValues() {
  if (DatasetChangeRefused()) return;
  TListeVariable& dataset = GetDataset();
  const int32_t n = dataset.ExampleCount;
  std::vector<TDataVar*> candidates;
  std::vector<std::string> names;
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    TDataVar* column = dataset.GetVariable(j);
    for (int32_t i = 1; i <= n; ++i)
      if (IsUnknownValue(column->GetValue(i))) {
        candidates.push_back(column);
        names.push_back(column->Name);
        break;
      }
  }
  if (candidates.empty()) {
    platform::ShowWarning("No variable with missing data");
    return;
  }
  TFrmMisDataVars choice;
  choice.LstVars.Assign(std::move(names));
  // There is at least one candidate at this point, so element 0 exists.
  choice.LstVars.Selected[0] = true;
  if (!Port().RunDialog(choice)) return;
  CommitEdit();
  for (size_t k = 0; k < candidates.size(); ++k) {
    if (!choice.LstVars.Selected[k]) continue;
    TDataVar& column = *candidates[k];
    TFrmMisData page;
    page.AttributeName = column.Name;
    page.Continuous = column.IsContinuous();
    if (page.Continuous) {
      // The mean is offered as text and read back from that text, so what is stored is the number
      // as formatted, not the full-precision mean.
      page.EdMean = FormatFloatGeneral(MeanAndSd(column, n).Mean, 8);
    } else {
      double mode = MissingValue;
      DiscreteColumnStatistics(column, n, mode);
      page.EdMode = std::to_string(static_cast<int64_t>(mode));
      for (int32_t c = 0; c < column.Categories->Count(); ++c)
        page.Codes.push_back(std::to_string(column.Categories->GetModalite(c)->Code));
    }
    if (!Port().RunDialog(page)) continue;
    double replacement = MissingValue;
    if (page.Continuous) {
      replacement = ReadNumber(page.RGQuanti == TFrmMisData::Mean ? page.EdMean : page.EdOther);
    } else if (page.RGQuali == TFrmMisData::Mode) {
      replacement = ReadNumber(page.EdMode);
    } else if (page.RGQuali == TFrmMisData::ChooseValue) {
      bool chosen = page.ChooseCode >= 0 && page.ChooseCode < int32_t(page.Codes.size());
      replacement = ReadWholeNumber(chosen ? page.Codes[page.ChooseCode] : std::string());
    } else {
      // The extra category gets the first code above the existing ones, and at least 1, so it
      // cannot collide with one in use: codes 1, 2 and 5 lead to 6.
      int32_t code = 1;
      for (int32_t c = 0; c < column.Categories->Count(); ++c)
        code = std::max(code, column.Categories->GetModalite(c)->Code + 1);
      column.Categories->AddCategory(code, "_missing_");
      replacement = code;
    }
    for (int32_t i = 1; i <= n; ++i)
      if (IsUnknownValue(column.GetValue(i))) column.SetValue(i, static_cast<float>(replacement));
  }
  Invalidate();
}

// Puts a star before the label of any example lying more than 2.5 standard deviations from the
// mean of a chosen column. The values themselves are unchanged; the labels found are listed in a
// dialog at the end.
void TTransformGrid::FlagOutliers() {
  if (DatasetChangeRefused()) return;
  TListeVariable& dataset = GetDataset();
  const int32_t n = dataset.ExampleCount;
  std::vector<std::string> names;
  std::vector<TDataVar*> candidates;
  for (int32_t j : ColumnsOfKind(dataset, true, names)) candidates.push_back(dataset.GetVariable(j));
  TFrmMisDataVars choice;
  choice.Caption = "Detect outliers";
  choice.Label = "Search for ... ";
  choice.LstVars.Assign(std::move(names));
  choice.LstVars.SelectAll();
  if (!Port().RunDialog(choice)) return;
  CommitEdit();
  TFrmOutliers found;
  for (size_t k = 0; k < candidates.size(); ++k) {
    if (!choice.LstVars.Selected[k]) continue;
    const TDataVar& column = *candidates[k];
    for (bool flagged = true; flagged;) {
      flagged = false;
      TMeanSd stats = MeanAndSd(column, n);
      // Without spread there are no meaningful limits, and the column is left.
      if (!(stats.Sd > 0)) break;
      // With mean 10 and deviation 2 the accepted range is 5 to 15, both ends included.
      const double low = stats.Mean - 2.5 * stats.Sd, high = stats.Mean + 2.5 * stats.Sd;
      for (int32_t i = 1; i <= n; ++i) {
        float v = column.GetValue(i);
        if (IsUnknownValue(v) || (v >= low && v <= high)) continue;
        std::string label = dataset.GetLabel(i);
        // The star doubles as the record of what has been flagged. It keeps an example from being
        // listed twice, within a column or across columns, and it ends the repeat loop, since a
        // pass that meets only starred outliers flags nothing new. A label that already began with
        // a star is passed over as well.
        if (!label.empty() && label[0] == '*') continue;
        found.Labels.push_back(label);
        dataset.SetLabel(i, "*" + label);
        flagged = true;
      }
    }
  }
  Port().RunDialog(found);
  Invalidate();
}

// ---- samples and subsets -----------------------------------------------------------------------

std::unique_ptr<TListeVariable> TTransformGrid::CopyStructure(int32_t n) const {
  const TListeVariable& dataset = GetDataset();
  auto copy = std::make_unique<TListeVariable>(GetColumnClass());
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    const TDataVar& source = *dataset.GetVariable(j);
    TDataVar* column = copy->AddVariable(copy->NewColumn(source.Name, n, source.Kind));
    for (int32_t c = 0; c < source.Categories->Count(); ++c) {
      const TModalite& category = *source.Categories->GetModalite(c);
      column->Categories->AddCategory(category.Code, category.Label);
    }
    column->Decimals = source.Decimals;
    column->ShowLabels = source.ShowLabels;
  }
  copy->Labels = copy->LabelClass->Create(n);
  copy->ExampleCount = n;
  return copy;
}

// Saves the examples listed at positions first to first + count - 1, renumbered from 1 in list
// order. The range must lie within the list. With ask set, a refusal returns false before anything
// is saved.
bool TTransformGrid::WriteExamples(const std::vector<int32_t>& examples, size_t first, size_t count,
                                   const std::string& path, bool ask) {
  const TListeVariable& dataset = GetDataset();
  auto copy = CopyStructure(static_cast<int32_t>(count));
  for (size_t r = 0; r < count; ++r)
    dataset.Labels->CopyLabelTo(examples[first + r], *copy->Labels, static_cast<int32_t>(r + 1));
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    const TDataVar& source = *dataset.GetVariable(j);
    TDataVar& column = *copy->GetVariable(j);
    for (size_t r = 0; r < count; ++r)
      column.SetValue(static_cast<int32_t>(r + 1), source.GetValue(examples[first + r]));
  }
  if (ask && !ConfirmCodePageSave(*copy, path)) return false;
  copy->SaveToFile(path);
  return true;
}

namespace {
// The dataset's file without its extension, in its folder.
std::filesystem::path FileBase(const std::string& fileName) {
  std::filesystem::path path(fileName);
  return path.parent_path() / path.stem();
}
}  // namespace

// For a dataset data/iris.fvm and the suffix train, this gives the absolute path of
// data/iris_train.fvm.
std::string TTransformGrid::SubsetFileName(const std::string& suffix) const {
  std::filesystem::path base = FileBase(GetFileName());
  return std::filesystem::absolute(base.string() + "_" + suffix + ".fvm").string();
}

// Samples are numbered from 1, as in data/iris_Ech1.FVM. Unlike a subset name, the path stays
// relative if the dataset's own path is.
std::string TTransformGrid::SampleFileName(int32_t i) const {
  return FileBase(GetFileName()).string() + "_Ech" + std::to_string(i) + ".FVM";
}

// Returns the path written, or an empty string when the user declines the code page question.
std::string TTransformGrid::WriteSubset(const TListeIndividus& examples, const std::string& suffix) {
  CommitEdit();
  std::vector<int32_t> list(examples.begin(), examples.end());
  std::string path = SubsetFileName(suffix);
  if (!WriteExamples(list, 0, list.size(), path, true)) return std::string();
  return path;
}

// Shuffles the examples once and cuts the shuffled list into consecutive runs, so no example can
// be in two samples. Returns the paths in sample order, or an empty list if the code page question
// is declined.
std::vector<std::string> TTransformGrid::WriteSamples(const TFrmSamples& samples) {
  CommitEdit();
  // one question for all the samples, which share the names
  if (!ConfirmCodePageSave(GetDataset(), SampleFileName(1))) return {};
  const int32_t n = GetDataset().ExampleCount;
  // One random permutation: a uniform key per example, examples sorted on it.
  std::vector<std::pair<double, int32_t>> keyed(n);
  for (int32_t i = 1; i <= n; ++i) keyed[i - 1] = {platform::RandomUniform(), i};
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int32_t> permutation(n);
  for (int32_t r = 0; r < n; ++r) permutation[r] = keyed[r].second;

  std::vector<size_t> sizes;
  switch (samples.RGMethod) {
    case TFrmSamples::TwoSubsamples: {
      // Rounds a percentage to a whole number of examples; in the default rounding mode halves go
      // to the even number. With n = 5 and 50/50, both shares would be 2 and one example would be
      // lost, so the coupled case gives the second sample the remaining 3.
      auto share = [n](int32_t percent) {
        return static_cast<size_t>(std::nearbyint(static_cast<double>(percent) * n / 100.0));
      };
      // Each size is limited to what is left, so that two shares adding up to more than 100 %
      // cannot run past the end of the permutation.
      size_t first = std::min<size_t>(share(samples.SpinEdEch1), n);
      // The two shares are coupled to make 100 %: the second sample takes every
      // example the first leaves, so that none is in neither.
      size_t second = samples.SpinEdEch1 + samples.SpinEdEch2 == 100 ? n - first
                                                                     : std::min<size_t>(share(samples.SpinEdEch2), n - first);
      sizes = {first, second};
      break;
    }
    case TFrmSamples::Subsamples: {
      // The number of samples is held between 1 and n, which avoids dividing by zero and, for a
      // dataset with examples, empty samples. The last sample takes the remainder: 10 examples in
      // 3 parts give 3, 3 and 4.
      const int32_t k = std::clamp(samples.SpinEdNb1, 1, std::max<int32_t>(1, n));
      sizes.assign(k, static_cast<size_t>(n / k));
      sizes.back() += static_cast<size_t>(n % k);
      break;
    }
    default: {
      // A size of at least 1 keeps the division defined. The number of samples is limited to those
      // that can be full: with n = 10 and size 4, at most two are written and two examples are
      // left out.
      const int32_t size = std::max<int32_t>(1, samples.SpinEdTaille);
      const int32_t k = std::min(samples.SpinEdNb2, n / size);
      sizes.assign(std::max<int32_t>(0, k), static_cast<size_t>(size));
      break;
    }
  }
  std::vector<std::string> paths;
  size_t first = 0;
  for (size_t s = 0; s < sizes.size(); ++s) {
    std::string path = SampleFileName(static_cast<int32_t>(s + 1));
    // The question was already asked for the whole series, so it is switched off here.
    WriteExamples(permutation, first, sizes[s], path, false);
    first += sizes[s];
    paths.push_back(path);
  }
  return paths;
}

// The dialog needs the number of examples when it is built. The dataset itself does not change,
// which is why there is no repaint and no check for refused changes.
void TTransformGrid::CreateSamples() {
  TFrmSamples dialog(GetDataset().ExampleCount);
  if (!Port().RunDialog(dialog)) return;
  platform::BusyCursor busy;
  WriteSamples(dialog);
}

}  // namespace varnel
