// The subcommands' options: each subcommand declares its arguments in a table
// (the files it takes in order, then its options with their kind, whether
// they are required and a help line), and one parser reads every command line
// against its table and writes every usage and help text from it.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace varnel::bench {

enum class TValueKind {
  Flag,    // present or not, no value
  Text,    // one value; given again, the last one counts
  Whole,   // a whole number within the row's range, checked as it is read
  Number,  // a finite decimal number within the row's range, checked as it is read
  List,    // a value that may be given several times, kept in order
  Pairs,   // KEY=VALUE, which may be given several times, kept in order
};

struct TOptionRow {
  const char* Name;   // "--class"
  TValueKind Kind;
  const char* Value;  // the value's name in the help ("NAME"); empty for a flag
  bool Required;
  const char* Help;
  // Whole and Number: the smallest and the largest value allowed, both
  // included (a whole number's range lies within 64-bit integers).
  double Min = -HUGE_VAL;
  double Max = HUGE_VAL;
};

struct TCommandTable;

// The arguments of one command line, read against its table.
class TOptions {
 public:
  std::vector<std::string> Files;  // the arguments that are not options, in order

  bool Has(const std::string& name) const { return Values.count(name) != 0; }
  // The value given last, or the fallback.
  std::string Text(const std::string& name, const std::string& fallback = std::string()) const;
  // Every value given, in order.
  const std::vector<std::string>& All(const std::string& name) const;
  // The value of a Whole option (checked by ParseOptions), or the fallback.
  int64_t Whole(const std::string& name, int64_t fallback) const;
  // The value of a Number option (checked by ParseOptions), or the fallback.
  double Number(const std::string& name, double fallback) const;
  // Every KEY=VALUE of a Pairs option, in order, cut at the first "=".
  std::vector<std::pair<std::string, std::string>> Pairs(const std::string& name) const;

 private:
  friend TOptions ParseOptions(const TCommandTable&, const std::vector<std::string>&);
  std::map<std::string, std::vector<std::string>> Values;
};

struct TCommandTable {
  const char* Name;
  const char* Files;  // the files it takes, as the usage shows them ("IN OUT")
  int MinFiles;
  int MaxFiles;
  const char* Summary;
  std::vector<TOptionRow> Options;
  int (*Run)(const TOptions& options);
};

// Reads ARGS (the words after the subcommand's name) against COMMAND. Throws
// std::invalid_argument for an unknown option (naming the subcommand's
// options), an option without its value, a value that is not of its kind
// ("--cv needs a whole number from 2 to 2147483647, not "x"", "--support
// needs a number, not "x"", "--set needs KEY=VALUE, not "x"") or a required
// option missing; std::length_error for a wrong number of files.
TOptions ParseOptions(const TCommandTable& command, const std::vector<std::string>& args);

// "FILE --class NAME [--set KEY=VALUE ...]": the command's arguments, the
// required options first.
std::string UsageLine(const TCommandTable& command);
// The usage line, the summary and one line per option.
std::string CommandHelp(const TCommandTable& command);

// A whole number in a text within [min, max], or "NAME needs a whole number
// from MIN to MAX, not "TEXT"" (the range as far as it is bounded).
int64_t ParseWhole(const std::string& name, const std::string& text, double min = -HUGE_VAL,
                   double max = HUGE_VAL);
// A finite number in a text within [min, max], or "NAME needs a number from
// MIN to MAX, not "TEXT"".
double ParseNumber(const std::string& name, const std::string& text, double min = -HUGE_VAL,
                   double max = HUGE_VAL);

}  // namespace varnel::bench
