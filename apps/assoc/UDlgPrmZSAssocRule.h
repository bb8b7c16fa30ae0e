// The parameters of the ZS miner as the dialog "Association Rule Parameters"
// holds them: three number texts and two lengths. The dialog is made once and
// reused, so that the values typed last stay for the next run; it builds the
// miner's TZSAssocParameters from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SPrmZSAssocCaption = "Association Rule Parameters";

struct TdlgPrmZSAssoc : platform::DialogRequest {
  std::string ClassName() const override { return "TdlgPrmZSAssoc"; }

  // The texts and spins as the form's creation sets them.
  std::string Support = "0.1";     // edSupport "Support :"
  std::string Confidence = "0.8";  // edConfidence "Confidence :"
  int32_t RuleLength = 4;          // spinRuleLength "Max rule length :", at least 2
  int32_t ConsLength = 1;          // spinConsLength "Max consequent length :", at least 1
  std::string Beta = "1";          // edBeta "Beta (for F-measure) :" on the tab "Measures"

  static constexpr int32_t MinRuleLength = 2;
  static constexpr int32_t MinConsLength = 1;
  static constexpr int32_t MaxLength = 99;

  // Why OK is refused: a text that is not a number (the message names the
  // field and quotes the text), a minimum support that is not above 0 (it
  // would enumerate every itemset), or a length below its spin's minimum.
  // Empty when the fields are acceptable.
  std::string Refusal() const;
  // The miner's parameters from the fields, the consequent limited to one item
  // less than the rule. Throws EInvalidArgument with Refusal() when the
  // fields are not acceptable.
  std::unique_ptr<TZSAssocParameters> BuildParameters() const;
};

// The lines of the main window's parameter list: "Min support = %.4f",
// "Min confidence = %.4f", "Max rule length = %d", "Max cons. length = %d",
// with the values as the dialog built them (before the miner raises the rule
// length to its number of levels).
std::vector<std::string> ListParameters(const TZSAssocParameters& parameters);

}  // namespace varnel
