/*
 * Evaluates a formula in a single pass, without building a tree. EvaluateFormula first normalises
 * the text and checks the parenthesis count, then the parser descends from sums through products,
 * powers and signs to numbers, groups and functions, computing as it reads. The levels share one
 * position and one error code; once an error is set the loops stop and the call chain unwinds, and
 * Run replaces the partial value with 0.
 */
#include "core/data/stats/UCalcFormula.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>

namespace varnel {

namespace {

constexpr double FormulaPi = 3.141593;  // the PI of formulas: six decimals, as users see it

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }  // after upper-casing

// Arc sine through the arc tangent, split at 0.7 for accuracy near +-1.
double ArcSine(double x) {
  const double a = std::fabs(x);
  // At x = 1 or -1 this root is 0; the second branch then divides it by a, so the result is
  // exactly half pi without a division by zero.
  const double r = std::sqrt(1.0 - x * x);
  const double v = a <= 0.7 ? std::atan(a / r) : std::numbers::pi / 2 - std::atan(r / a);
  return x < 0 ? -v : v;
}

// Recursive-descent evaluation over the normalised text (no spaces, upper case,
// "^" for power). Each level loops over its operators, so a level's operations
// group from the left; only parentheses recurse, and their depth is bounded.
class FormulaParser {
 public:
  explicit FormulaParser(const std::string& text) : Text(text) {}

  double Run() {
    const double v = Expression();
    // Text can remain after a complete expression: "2)(" has matching counts but stops at ")",
    // while "2PI" stops at a letter.
    if (Error == FormulaOk && Pos < Text.size())
      Fail(Text[Pos] == ')' ? FormulaParenthesisCount : FormulaBadCharacter);
    return Error == FormulaOk ? v : 0.0;
  }

  int Error = FormulaOk;

 private:
  const std::string& Text;
  size_t Pos = 0;
  int Depth = 0;

  bool Failed() const { return Error != FormulaOk; }
  // Keeps the first error, so a failure met while unwinding cannot hide the cause. The 0 it
  // returns is only a placeholder.
  double Fail(int code) {
    if (Error == FormulaOk) Error = code;
    return 0.0;
  }
  // The null character at the end matches no operator, digit or letter, so the scanning loops stop
  // there without their own bounds tests.
  char Peek() const { return Pos < Text.size() ? Text[Pos] : '\0'; }

  // A finite result, or the overflow code.
  double Checked(double v) { return std::isfinite(v) ? v : Fail(FormulaOverflow); }

  double Expression() {  // "+" and "-"
    double v = Term();
    while (!Failed() && (Peek() == '+' || Peek() == '-')) {
      const char op = Text[Pos++];
      const double r = Term();
      if (Failed()) break;
      v = Checked(op == '+' ? v + r : v - r);
    }
    return v;
  }

  double Term() {  // "*" and "/"
    double v = Power();
    while (!Failed() && (Peek() == '*' || Peek() == '/')) {
      const char op = Text[Pos++];
      const double r = Power();
      if (Failed()) break;
      if (op == '*') {
        v = Checked(v * r);
      } else if (r == 0.0) {
        return Fail(FormulaDivisionByZero);
      } else {
        v = Checked(v / r);
      }
    }
    return v;
  }

  double Power() {  // "^", a real power
    double v = Signed();
    while (!Failed() && Peek() == '^') {
      ++Pos;
      // The exponent is read with its own sign, so 2^-1 gives 0.5.
      const double e = Signed();
      if (Failed()) break;
      // These two cases are caught before pow, whose infinity or NaN would otherwise be reported
      // as an overflow.
      if (v == 0.0 && e < 0.0) return Fail(FormulaDivisionByZero);
      if (v < 0.0 && e != std::trunc(e)) return Fail(FormulaDomain);
      v = Checked(std::pow(v, e));
    }
    return v;
  }

  double Signed() {  // any number of unary minus signs, then a primary
    bool negative = false;
    // A loop, not recursion, so a long run of minus signs uses no extra stack; --3 gives 3.
    while (Peek() == '-') {
      negative = !negative;
      ++Pos;
    }
    const double v = Primary();
    return negative ? -v : v;
  }

  double Primary() {
    const char c = Peek();
    if (c == '(') {
      ++Pos;
      return Group();
    }
    if (IsDigit(c) || c == '.') return Number();
    if (IsLetter(c)) return Function();
    return Fail(FormulaBadCharacter);  // end of text, an operator, ")" or any other character
  }

  // The rest of a parenthesised group whose "(" has been read.
  double Group() {
    // Function arguments pass through here too, so the limit bounds the stack depth of the whole
    // parse. Depth is not restored on failure, since nothing more is parsed.
    if (++Depth > FormulaMaxNesting) return Fail(FormulaTooDeep);
    const double v = Expression();
    --Depth;
    if (Failed()) return 0.0;
    if (Peek() != ')') return Fail(Pos < Text.size() ? FormulaBadCharacter : FormulaParenthesisCount);
    ++Pos;
    return v;
  }

  double Number() {
    const size_t start = Pos;
    while (IsDigit(Peek()) || Peek() == '.') ++Pos;
    double v = 0.0;
    const char* first = Text.data() + start;
    const char* last = Text.data() + Pos;
    // from_chars ignores the locale, so the decimal mark is a point everywhere. It stops at the
    // second point of 1.2.3, and the check on end then rejects the number.
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) return Fail(FormulaOverflow);
    if (ec != std::errc() || end != last) return Fail(FormulaBadCharacter);  // "." or "1.2.3"
    return v;
  }

  double Function() {
    const size_t start = Pos;
    while (IsLetter(Peek())) ++Pos;
    const std::string_view name(Text.data() + start, Pos - start);
    // PI is settled before the parenthesis test, so PI(2) leaves "(" unread and ends as a bad
    // character.
    if (name == "PI") return FormulaPi;
    if (Peek() != '(') return Fail(FormulaNoParenthesis);
    ++Pos;
    // The argument is evaluated before the name is looked up: FOO(1/0) reports the division by
    // zero, FOO(1) the unknown function.
    const double x = Group();
    if (Failed()) return 0.0;
    return Apply(name, x);
  }

  double Apply(std::string_view name, double x) {
    if (name == "ABS") return std::fabs(x);
    if (name == "ASIN" || name == "ACOS") {
      if (x < -1.0 || x > 1.0) return Fail(FormulaDomain);
      return name == "ASIN" ? ArcSine(x) : std::numbers::pi / 2 - ArcSine(x);
    }
    if (name == "ATAN") return std::atan(x);
    if (name == "COS") return std::cos(x);
    if (name == "SIN") return std::sin(x);
    if (name == "TAN") {
      const double c = std::cos(x);
      return c == 0.0 ? Fail(FormulaDivisionByZero) : Checked(std::sin(x) / c);
    }
    // Truncation goes toward zero and FRAC keeps the sign: for -2.7, INT gives -2 and FRAC about
    // -0.7.
    if (name == "INT") return std::trunc(x);
    if (name == "FRAC") return x - std::trunc(x);
    if (name == "EXP") return Checked(std::exp(x));
    if (name == "LN" || name == "LOG") {
      if (x <= 0.0) return Fail(FormulaDomain);
      return name == "LN" ? std::log(x) : std::log10(x);
    }
    if (name == "SQRT") return x < 0.0 ? Fail(FormulaDomain) : std::sqrt(x);
    return Fail(FormulaUnknownFunction);
  }
};

}  // namespace

void EvaluateFormula(std::string_view text, double& value, int& error) {
  value = 0.0;
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    if (c == ' ') continue;  // spaces go first, so "* *" is a power too
    // Only a preceding "*" merges, so "2***3" becomes "2^*3", which the parser refuses.
    if (c == '*' && !s.empty() && s.back() == '*') {
      s.back() = '^';
      continue;
    }
    s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (s.empty()) {
    error = FormulaEmpty;
    return;
  }
  long open = 0;
  // Compares totals, not order; ")(" passes here and is refused by the parser.
  for (const char c : s) open += c == '(' ? 1 : c == ')' ? -1 : 0;
  if (open != 0) {
    error = FormulaParenthesisCount;
    return;
  }
  FormulaParser parser(s);
  value = parser.Run();
  error = parser.Error;
}

}  // namespace varnel
