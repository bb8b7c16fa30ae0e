/*
 * Checks the three number texts and two lengths of the parameter dialog and turns them into the
 * miner's parameters. Refusal is the single gate: BuildParameters calls it first and throws on a
 * non-empty answer, so its own conversions run on texts already known to parse. ListParameters
 * formats the finished parameters, not the texts as typed.
 */
#include "apps/assoc/UDlgPrmZSAssocRule.h"

#include <algorithm>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UExceptions.h"

namespace varnel {

namespace {

struct TNumberField {
  const char* Name;
  const std::string TdlgPrmZSAssoc::*Text;
};

// The table's order decides which bad text is reported when several are wrong: Support before
// Confidence before Beta.
constexpr TNumberField kNumberFields[] = {
    {"Support", &TdlgPrmZSAssoc::Support},
    {"Confidence", &TdlgPrmZSAssoc::Confidence},
    {"Beta (for F-measure)", &TdlgPrmZSAssoc::Beta},
};

std::string NotANumber(const std::string& text, const char* field) {
  return "\"" + text + "\" is not a valid number for \"" + field + "\"";
}

}  // namespace

std::string TdlgPrmZSAssoc::Refusal() const {
  for (const TNumberField& f : kNumberFields) {
    double value;
    if (!TryReadNumber(this->*f.Text, value)) return NotANumber(this->*f.Text, f.Name);
  }
  double support = 0;
  TryReadNumber(Support, support);
  // Written as a negation so that a NaN, which fails every comparison, is refused together with
  // zero and negative values.
  if (!(support > 0)) return MsgSupportNotPositive;
  if (RuleLength < MinRuleLength) return MsgRuleLengthTooSmall;
  if (ConsLength < MinConsLength) return "The maximum consequent length must be at least 1";
  return std::string();
}

std::unique_ptr<TZSAssocParameters> TdlgPrmZSAssoc::BuildParameters() const {
  if (const std::string refusal = Refusal(); !refusal.empty()) throw EInvalidArgument(refusal);
  auto p = std::make_unique<TZSAssocParameters>();
  TryReadNumber(Support, p->MinSupport);
  TryReadNumber(Confidence, p->MinConfidence);
  TryReadNumber(Beta, p->Beta);
  p->MaxRuleLength = RuleLength;
  // A rule length of 4 with a consequent length of 9 gives min(9, 3) = 3. Refusal has ensured a
  // rule length of at least 2, so the result never falls below 1.
  p->MaxConsequentLength = std::min(ConsLength, RuleLength - 1);
  return p;
}

std::vector<std::string> ListParameters(const TZSAssocParameters& parameters) {
  return {"Min support = " + FormatFloatFixed(parameters.MinSupport, 4),
          "Min confidence = " + FormatFloatFixed(parameters.MinConfidence, 4),
          "Max rule length = " + std::to_string(parameters.MaxRuleLength),
          "Max cons. length = " + std::to_string(parameters.MaxConsequentLength)};
}

}  // namespace varnel
