/*
 * Runs formula texts through EvaluateFormula and checks the value and the error code it hands back
 * by reference. One parameterized test serves two tables, one of results and one of faults, and
 * compares the value only when the expected code is FormulaOk. Two further tests build texts too
 * long for a table, to probe overflow, nesting depth and long operator chains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/data/stats/UCalcFormula.h"

using namespace varnel;

namespace {

struct Case {
  const char* Text;
  double Value;
  int Error;
};

// GoogleTest finds this by the namespace of Case, so it has to stay beside the struct; without it
// a failing case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

class FormulaCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaCases, GivesValueAndErrorCode) {
  const Case& c = GetParam();
  // Neither table expects -1 as a code, so an evaluator that left error untouched would fail.
  double value = -1;
  int error = -1;
  EvaluateFormula(c.Text, value, error);
  EXPECT_EQ(error, c.Error);
  // The zeros in the fault table are fillers and are not compared. The margin grows with the
  // value: 1.5e-8 at 14, and about 4e-9 at "PI", so tight that the constant must be 3.141593 and
  // not the full pi.
  if (c.Error == FormulaOk) {
    EXPECT_NEAR(value, c.Value, 1e-9 * (1 + std::fabs(c.Value)));
  }
}

// Precedence, grouping, operators and functions.
INSTANTIATE_TEST_SUITE_P(Values, FormulaCases, ::testing::Values(
    Case{"2 + 3 * 4", 14, 0}, Case{"2+3*4", 14, 0}, Case{"(2+3)*4", 20, 0}, Case{"(2+3)-1", 4, 0},
    Case{"2**3", 8, 0}, Case{"2* *3", 8, 0}, Case{"2^3", 8, 0},
    Case{"-2^2", 4, 0}, Case{"2*-3", -6, 0}, Case{"2^3^2", 64, 0}, Case{"8/2/2", 2, 0},
    Case{"10-4-3", 3, 0}, Case{"2-3*4+1", -9, 0}, Case{"2--3", 5, 0}, Case{"--2", 2, 0},
    Case{"SIN(0)-1", -1, 0}, Case{"2*(3+4)-5*2", 4, 0}, Case{"-(2+3)*2", -10, 0},
    Case{"sqrt(16)+abs(-2)", 6, 0}, Case{"Sqrt(16)", 4, 0}, Case{"PI", 3.141593, 0},
    Case{"2*pi", 6.283186, 0}, Case{"-sin(0)+cos(0)", 1, 0},
    Case{"INT(-2.7)", -2, 0}, Case{"FRAC(-2.75)", -0.75, 0}, Case{"FRAC(2.25)", 0.25, 0},
    Case{"LOG(1000)", 3, 0}, Case{"LN(EXP(2))", 2, 0}, Case{"ATAN(1)", std::numbers::pi / 4, 0},
    Case{"TAN(0.5)", std::tan(0.5), 0}, Case{"ASIN(0.5)", std::asin(0.5), 0},
    Case{"ASIN(-0.9)", std::asin(-0.9), 0}, Case{"ASIN(1)", std::numbers::pi / 2, 0},
    Case{"ASIN(-1)", -std::numbers::pi / 2, 0}, Case{"ACOS(0.2)", std::acos(0.2), 0},
    Case{"ACOS(-1)", std::numbers::pi, 0}, Case{"1.5*.5", 0.75, 0}, Case{"3.", 3, 0},
    Case{"((((7))))", 7, 0}, Case{"2^0", 1, 0}, Case{"0^0", 1, 0}, Case{"(-2)^3", -8, 0},
    // a real power, not a truncated one
    Case{"2^0.5", std::sqrt(2.0), 0}, Case{"2^-1", 0.5, 0}, Case{"4^-0.5", 0.5, 0},
    Case{"2^1.9", std::pow(2.0, 1.9), 0}));

// Every error code, and the mathematical faults that give a code instead of a
// wrong number or a raised floating-point error.
INSTANTIATE_TEST_SUITE_P(Errors, FormulaCases, ::testing::Values(
    Case{"COS 0", 0, 1}, Case{"SQRT", 0, 1}, Case{"FOO(1)", 0, 3}, Case{"5/0", 0, 9},
    Case{"5/(2-2)", 0, 9}, Case{"(2+3", 0, 4}, Case{"2+3)", 0, 4}, Case{"2)+(3", 0, 4},
    Case{"", 0, 8}, Case{"   ", 0, 8}, Case{"#3", 0, 2}, Case{"3#2", 0, 2},
    Case{"(3#2)", 0, 2}, Case{"1E5", 0, 2}, Case{"2*", 0, 2}, Case{"()", 0, 2},
    Case{"+2", 0, 2}, Case{"1.2.3", 0, 2}, Case{".", 0, 2}, Case{"2(3)", 0, 2},
    Case{"PI(2)", 0, 2}, Case{"\xC3\xA9", 0, 2},
    Case{"ASIN(1.5)", 0, 5}, Case{"ASIN(-1.01)", 0, 5}, Case{"ACOS(2)", 0, 5},
    Case{"LN(-1)", 0, 5}, Case{"LOG(-5)", 0, 5}, Case{"LN(0)", 0, 5}, Case{"SQRT(-4)", 0, 5},
    Case{"(-8)^(1/3)", 0, 5}, Case{"0^-1", 0, 9}, Case{"EXP(1000)", 0, 6},
    Case{"10^400", 0, 6}, Case{"SQRT(-1)+FOO(1)", 0, 5}));

// A double ends near 1.8e308, so 400 nines cannot be held, and the fault has to come back as a
// code.
TEST(Formula, HugeNumberLiteralIsAnOverflowNotAnException) {
  double v = 0;
  int e = 0;
  EvaluateFormula(std::string(400, '9'), v, e);
  EXPECT_EQ(e, FormulaOverflow);
}

TEST(Formula, DeepNestingIsRefusedAndLongChainsEvaluate) {
  double v = 0;
  int e = -1;
  // The limit itself is still accepted, which fixes the boundary as inclusive.
  const int ok = FormulaMaxNesting;
  EvaluateFormula(std::string(ok, '(') + "1" + std::string(ok, ')'), v, e);
  EXPECT_EQ(e, FormulaOk);
  EXPECT_EQ(v, 1);
  // Far beyond the limit, the text must be turned down with a code before recursion could exhaust
  // the stack.
  const int deep = 200000;
  EvaluateFormula(std::string(deep, '(') + "1" + std::string(deep, ')'), v, e);
  EXPECT_EQ(e, FormulaTooDeep);

  std::string chain = "0";
  // Operators in a row do not count as nesting: 100000 additions at one level have to evaluate.
  for (int i = 0; i < 100000; ++i) chain += "+1";
  EvaluateFormula(chain, v, e);
  EXPECT_EQ(e, FormulaOk);
  EXPECT_EQ(v, 100000);
  // An even number of signs cancels out, so the result is 3 and not -3.
  EvaluateFormula(std::string(100000, '-') + "3", v, e);
  EXPECT_EQ(e, FormulaOk);
  EXPECT_EQ(v, 3);
}

}  // namespace
