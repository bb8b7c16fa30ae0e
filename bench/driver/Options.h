// The subcommands' options: each subcommand declares its arguments in a table
// (the files it takes in order, then its options with their kind, whether
// they are required and a help line), and one parser reads every command line
// against its table and writes every usage and help text from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace varnel::bench {

enum class TValueKind {
  Flag,    // present or not, no value
  Text,    // one value; given again, the last one counts
  Whole,   // a whole number, checked as it is read
  List,    // a value that may be given several times, kept in order
};

struct TOptionRow {
  const char* Name;   // "--class"
  TValueKind Kind;
  const char* Value;  // the value's name in the help ("NAME"); empty for a flag
  bool Required;
  const char* Help;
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
  // The value as a whole number; "NAME needs a whole number, not "TEXT""
  // otherwise.
  int64_t Whole(const std::string& name, int64_t fallback) const;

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
// options), an option without its value, a value that is not of its kind or
// a required option missing; std::length_error for a wrong number of files.
TOptions ParseOptions(const TCommandTable& command, const std::vector<std::string>& args);

// "FILE --class NAME [--set KEY=VALUE ...]": the command's arguments, the
// required options first.
std::string UsageLine(const TCommandTable& command);
// The usage line, the summary and one line per option.
std::string CommandHelp(const TCommandTable& command);

// A whole number in a text, or "NAME needs a whole number, not "TEXT"".
int64_t ParseWhole(const std::string& name, const std::string& text);

}  // namespace varnel::bench
