/*
 * Holds the rules of a regression request: which names may be dropped where, when OK is available
 * and what makes a description valid. The drops keep the endogenous name out of the exogenous list
 * and let no name into it twice. OkEnabled looks at the selection and the blocks, CheckOk at the
 * level, and Description copies the state without checking it. CheckDescription tests a
 * description on its own, without the dialog.
 */
#include "FPARAM.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace varnel {

namespace {

bool IsInteger(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  // from_chars skips no blanks and takes no plus sign, so "2" passes while " 2", "+2" and "2a"
  // fail, as does a number beyond 32 bits.
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::optional<double> ConfidenceLevelValue(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan"; NaN would slip through both comparisons below, so it is
  // refused here. "95%" fails because reading stops before the end.
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return std::nullopt;
  if (value <= 0 || value >= 100) return std::nullopt;
  return value;
}

std::string CheckDescription(const TRegressionDescription& d) {
  if (d.Endogenous.empty()) return SNoEndogenous;
  if (d.Exogenous.empty()) return SNoExogenous;
  for (std::size_t i = 0; i < d.Exogenous.size(); ++i) {
    if (d.Exogenous[i] == d.Endogenous) return SEndogenousAlsoExogenous;
    // Searches only the names before i, so the second occurrence is the one reported: for A, B, A
    // the match comes at i = 2.
    if (std::find(d.Exogenous.begin(), d.Exogenous.begin() + std::ptrdiff_t(i), d.Exogenous[i]) !=
        d.Exogenous.begin() + std::ptrdiff_t(i))
      return SExogenousTwice + d.Exogenous[i];
  }
  if (!ConfidenceLevelValue(d.ConfidenceLevel)) return SBadConfidenceLevel;
  return {};
}

void TFrmParametres::FormShow(std::vector<std::string> variables) {
  Endogenous.clear();
  Exogenous.clear();
  Variables = std::move(variables);
}

bool TFrmParametres::IsExogenous(std::string_view name) const {
  return std::find(Exogenous.begin(), Exogenous.end(), name) != Exogenous.end();
}

bool TFrmParametres::AcceptsEndogenous(std::string_view focused) const {
  return !focused.empty() && !IsExogenous(focused);
}

void TFrmParametres::DropEndogenous(std::string_view focused) {
  if (AcceptsEndogenous(focused)) Endogenous = std::string(focused);
}

bool TFrmParametres::AcceptsExogenous(std::string_view focused) const {
  return !focused.empty() && focused != Endogenous && !IsExogenous(focused);
}

void TFrmParametres::DropExogenous(const std::vector<std::string>& selected) {
  // IsExogenous sees the names just added, so a name repeated in the selection goes in once.
  for (const std::string& name : selected)
    if (name != Endogenous && !IsExogenous(name)) Exogenous.push_back(name);
}

void TFrmParametres::RemoveExogenous(int32_t index) {
  if (index >= 0 && std::size_t(index) < Exogenous.size()) Exogenous.erase(Exogenous.begin() + index);
}

bool TFrmParametres::OkEnabled() const {
  return !Endogenous.empty() && !Exogenous.empty() && (!BlockPanelShown || IsInteger(Blocks));
}

std::string TFrmParametres::CheckOk() const {
  return ConfidenceLevelValue(ConfidenceLevel) ? std::string() : SBadConfidenceLevel;
}

TRegressionDescription TFrmParametres::Description() const {
  TRegressionDescription d;
  d.Endogenous = Endogenous;
  d.ConfidenceLevel = ConfidenceLevel;
  d.Exogenous = Exogenous;
  d.HasConstant = HasConstant;
  return d;
}

}  // namespace varnel
