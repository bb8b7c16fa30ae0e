// Evaluation of the arithmetic formulas typed in the recoding of continuous
// attributes. The recoding form has already replaced every attribute name by the
// example's value, so the text holds only numbers, operators, parentheses and
// function names.
#pragma once

#include <string_view>

namespace varnel {

// Error codes of EvaluateFormula. Any code but FormulaOk makes the recoded value
// missing.
enum TFormulaError : int {
  FormulaOk = 0,
  FormulaNoParenthesis = 1,     // a function name is not followed by "("
  FormulaBadCharacter = 2,      // a number or a function was expected (or text follows the formula)
  FormulaUnknownFunction = 3,   // unknown function name
  FormulaParenthesisCount = 4,  // "(" and ")" do not pair up
  FormulaDomain = 5,            // argument outside the function's domain: ASIN or ACOS outside
                                // [-1, 1], LN or LOG of a value <= 0, SQRT of a negative value,
                                // a negative number to a fractional power
  FormulaOverflow = 6,          // a number or a result too large for a double
  FormulaTooDeep = 7,           // parentheses nested more deeply than FormulaMaxNesting
  FormulaEmpty = 8,             // nothing but spaces
  FormulaDivisionByZero = 9,    // division by zero (a zero to a negative power included)
};

inline constexpr int FormulaMaxNesting = 1000;

// Evaluates text into value and sets error to one of the codes above; value is
// 0 when error is not FormulaOk. Never throws on any input.
//
// Spaces are ignored, letter case is not significant and "**" means "^". Binding,
// from the tightest: unary minus (so -2^2 is 4), function calls, "^", then "*" and
// "/", then "+" and "-"; operators of one level group from the left (2^3^2 is 64,
// 8/2/2 is 2). Numbers are runs of digits and "." (no exponent notation).
// Functions of one argument in parentheses: ABS, ACOS, ASIN, ATAN, COS, EXP, FRAC,
// INT, LN, LOG (base 10), SIN, SQRT, TAN; PI takes no argument and is 3.141593.
void EvaluateFormula(std::string_view text, double& value, int& error);

}  // namespace varnel
