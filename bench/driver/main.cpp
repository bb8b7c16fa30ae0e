// varnel-bench: a command-line driver over the programs' own code, for timed
// runs and for checking files by hand. Usage: varnel-bench COMMAND ARGS...;
// varnel-bench --help lists the commands, varnel-bench COMMAND --help gives
// a command's options. Every command's arguments are declared in the table
// below and read by one parser (Options.h).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"
#include "core/data/model/UListeVariable.h"

namespace varnel::bench {
namespace {

using K = TValueKind;
// These two names stand for the fourth field of an option row, after the option's name, value kind
// and value text, so that the table reads without bare true and false.
constexpr bool Required = true;
constexpr bool Optional = false;

// Each row gives a name, the positional arguments as shown to the user, their least and greatest
// number, a description, the options and the handler. SelectCommand reads Files[0] and TextCommand
// Files[0] and Files[1] without checking the size, so their minimums of 1 and 2 must not go lower.
// Defaults in the help texts are words only: the "(3)" of --criterion repeats the 3 that
// TextCommand passes itself, so change both together. Numbers after an option's help text are its
// bounds, as in 0, 9 for --criterion.
const TCommandTable Commands[] = {
    {"load", "FILE", 1, 1, "Loads a data file; prints its examples, its attributes and the load time.", {}, LoadCommand},
    {"dump", "FILE", 1, 1, "Prints a data file's values as text, one example a line.", {}, DumpCommand},
    {"convert", "IN OUT", 2, 2, "Writes the data file IN in the format of OUT's extension.", {}, ConvertCommand},
    {"assoc",
     "FILE",
     1,
     1,
     "Mines association rules on every example of FILE with one of Palvorn's miners.",
     {{"--attributes", K::Text, "A,B,...", Optional, "the attributes taking part (all by default)"},
      {"--support", K::Number, "S", Required, "the minimum support, a fraction"},
      {"--confidence", K::Number, "C", Required, "the minimum confidence, a fraction from 0 to 1", 0, 1},
      {"--length", K::Whole, "K", Optional, "the longest rule (required but by apriori)", 1, INT32_MAX},
      {"--consequent", K::Whole, "M", Optional, "the longest consequent (required by zs)", 1, INT32_MAX},
      {"--beta", K::Number, "B", Optional, "the F-measure's beta (1)"},
      {"--miner", K::Text, "zs|apriori|ms1|ms2", Optional, "the miner (zs)"},
      {"--rules", K::Text, "OUT", Optional, "writes the rules to OUT in the miner's rule file format"},
      {"--memory-budget", K::Whole, "BYTES", Optional, "the memory the ZS or MS.2 run may take before it stops", 0},
      {"--quiet", K::Flag, "", Optional, "counts the rules without printing them"}},
     AssocCommand},
    {"export-assoc",
     "FILE OUT",
     2,
     2,
     "Writes a data file's SAS, SPAD or item transaction export.",
     {{"--format", K::Text, "sas|spad|transactions", Required, "the export"}},
     ExportAssocCommand},
    {"learn",
     "FILE",
     1,
     1,
     "Learns a method through the workbench's analysis object; prints the model's size, its confusion matrix and "
     "error, and the error estimates asked for.",
     {{"--class", K::Text, "NAME", Required, "the class attribute (every other column is predictive)"},
      {"--method", K::Text, "CLASSNAME", Required, "the learner class"},
      {"--set", K::Pairs, "KEY=VALUE", Optional, "a setting of the method (Global.KEY: of the strategy)"},
      {"--test", K::Text, "FILE2", Optional, "tests on FILE2's examples"},
      {"--pmml", K::Text, "OUT", Optional, "writes the learned tree as PMML"},
      {"--threads", K::Whole, "N", Optional, "the split-search and fold thread count, 1 to 16", 1, 16},
      {"--cv", K::Whole, "K", Optional, "K-fold cross-validation", 2, INT32_MAX},
      {"--stratified", K::Flag, "", Optional, "folds stratified on the class (with --cv)"},
      {"--bootstrap", K::Whole, "B", Optional, "the .632 and .632+ bootstrap estimates over B replicates", 1, 1'000'000},
      {"--bias-variance", K::Text, "POOL,ITERATIONS", Optional, "the bias-variance decomposition"},
      {"--seed", K::Whole, "S", Optional, "seeds the generator (from the clock otherwise)", 0},
      {"--model", K::Flag, "", Optional, "prints the learned model"},
      {"--time-test", K::Flag, "", Optional, "prints the time of the test's classification"},
      {"--aggregate", K::Text, "CLASSNAME", Optional, "learns through an aggregation strategy"},
      {"--construction", K::Text, "CLASSNAME", Optional, "learns on constructed attributes (TFCNumNormalization)"}},
     LearnCommand},
    {"roc",
     "FILE",
     1,
     1,
     "Prints the area under the ROC curve of a score column and the curve's points.",
     {{"--class", K::Text, "NAME", Required, "the class attribute"},
      {"--positive", K::Text, "LABEL", Required, "the positive class value"},
      {"--score", K::Text, "ATTRIBUTE", Required, "the continuous score attribute"}},
     RocCommand},
    {"select",
     "FILE",
     1,
     1,
     "Runs an attribute selection of the \"&Feature selection\" menu; prints its steps and its choice.",
     {{"--class", K::Text, "NAME", Required, "the class attribute"},
      {"--method", K::Text,
       "wrapper-forward|wrapper-backward|stepwise|relieff|podbut|partial-corr|bootstrap-partial|mifs", Required,
       "the selection"},
      {"--set", K::Pairs, "KEY=VALUE", Optional, "a setting of the selection"},
      {"--seed", K::Whole, "S", Optional, "seeds the generator (from the clock otherwise)", 0}},
     SelectCommand},
    {"ols",
     "FILE",
     1,
     1,
     "Estimates least squares with the regression engine; prints the coefficients, sigma2 and r2.",
     {{"--y", K::Text, "NAME", Required, "the endogenous variable"},
      {"--x", K::Text, "A,B,...", Required, "the exogenous variables"},
      {"--no-constant", K::Flag, "", Optional, "without the constant"},
      {"--report", K::Flag, "", Optional, "adds the regression report"},
      {"--digits", K::Whole, "D", Optional, "the coefficient lines' significant digits, 1 to 21 (17)", 1, 21},
      {"--diagnostics", K::Flag, "", Optional, "adds every diagnostic statistic"},
      {"--gq-variable", K::Text, "NAME", Optional, "Goldfeld-Quandt's sorting variable (the first exogenous)"},
      {"--gq-size", K::Whole, "M", Optional, "Goldfeld-Quandt's left-out examples (n / 3)", 0, INT32_MAX},
      {"--groups", K::Text, "N1,N2,...", Optional, "Bartlett's group sizes (two halves)"}},
     OlsCommand},
    {"sur",
     "FILE",
     1,
     1,
     "Estimates seemingly unrelated regressions over B consecutive blocks of examples.",
     {{"--y", K::Text, "NAME", Required, "the endogenous variable"},
      {"--x", K::Text, "A,B,...", Required, "the exogenous variables"},
      {"--blocks", K::Whole, "B", Required, "the number of blocks"},
      {"--no-constant", K::Flag, "", Optional, "without the constant"}},
     SurCommand},
    {"stem", "", 0, 0, "Reads words one a line on standard input; prints word<TAB>stem for each.", {}, StemCommand},
    {"text",
     "FOLDER OUT",
     2,
     2,
     "Builds the term dataset of a folder of .tlf texts, as \"&Find best terms\" does (with --code, as \"&Code new "
     "texts with current terms\" does), into OUT; TextParameters.ini is kept beside OUT.",
     {{"--classes", K::List, "\"NAME = OR ( category ... )\"", Optional, "a class of texts (required but with --code)"},
      {"--criterion", K::Whole, "N", Optional, "the term selection criterion, 0 to 9 (3)", 0, 9},
      {"--terms", K::Text, "K", Optional, "the number of terms (50)"},
      {"--min-df", K::Text, "M", Optional, "the fewest texts a term appears in (5)"},
      {"--ngrams", K::Text, "N", Optional, "character n-grams of length N instead of words"},
      {"--stem", K::Flag, "", Optional, "stems the words"},
      {"--stopwords", K::Text, "FILE", Optional, "a stop-word list"},
      {"--code", K::Flag, "", Optional, "codes the texts with the current terms"}},
     TextCommand},
};

// Built from the table at each call, so a new row shows up here without further work. main prints
// it on standard output when help is asked for, and on standard error when the command is missing
// or unknown.
std::string Usage() {
  std::string text = "usage: varnel-bench COMMAND ARGS... (varnel-bench COMMAND --help for its options)\n";
  for (const TCommandTable& c : Commands) text += "  varnel-bench " + std::string(c.Name) + " " + UsageLine(c) + "\n";
  return text + "FILE formats by extension: " + KnownFormats() + "\n";
}

// Prints what write() prints and the rest of standard output; the exit code
// is 0, or 1 when standard output could not be written whole.
template <class F>
int Finish(const char* command, F&& write) {
  // The flush stays inside the try along with write(): text still held back can fail as late as
  // the flush, and that failure must also end in 1.
  try {
    write();
    FlushOutput();
    return 0;
  } catch (const std::exception& e) {
    // An empty command leaves out the space as well as the name: "" gives "varnel-bench: ...",
    // while "stem" gives "varnel-bench stem: ...".
    std::fprintf(stderr, "varnel-bench%s%s: %s\n", *command ? " " : "", command, e.what());
    return 1;
  }
}

}  // namespace
}  // namespace varnel::bench

// Finds the command's row, parses its arguments, then runs its handler with the shared setup and
// error handling around it. The exit code is 2 for a missing or unknown command and for a
// std::length_error from the parser, and 1 for other failures caught here. Otherwise it is the
// handler's own code, unless an error message or a failed flush turns it into 1.
int main(int argc, char** argv) {
  using namespace varnel::bench;
  // With argc below 2 there is no argument to read, and building a string from a null argv[1]
  // would be undefined. An empty argument then takes the same path as none.
  const std::string name = argc < 2 ? std::string() : argv[1];
  if (name == "--help" || name == "-h") {
    return Finish("", [] { Print(Usage()); });
  }
  if (name.empty()) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  for (const TCommandTable& c : Commands) {
    if (name != c.Name) continue;
    // A name that matched a row means argc is at least 2, so the range is valid; with argc equal
    // to 2 it is simply empty.
    const Args args(argv + 2, argv + argc);
    // Looked for anywhere in the arguments and before parsing, so "roc --help" works without FILE
    // or the required --class. It also wins where it stands as another option's value.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
      return Finish(c.Name, [&c] { Print(CommandHelp(c)); });
    }
    // Declared outside the try because the handler uses it after parsing has ended.
    TOptions options;
    try {
      options = ParseOptions(c, args);
    } catch (const std::length_error& e) {
      // std::length_error derives from std::exception, so its handler has to come first to be
      // reached. Its text is printed as it is, without the command prefix.
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "varnel-bench %s: %s\n", c.Name, e.what());
      return 1;
    }
    // Every message of the computations reaches standard error; an error
    // message fails the command, whatever its own outcome.
    InstallMessagePort();
    // Both handlers below return, so a code that gets past them is the one Run gave.
    int code = 1;
    try {
      // Inside the try so that a failing setup is reported like a failing command. Help and parse
      // errors return before it.
      varnel::InitDataModule();
      code = c.Run(options);
    } catch (const EOutputError& e) {
      // Caught ahead of the general handler, which calls Finish: after this error standard output
      // is not flushed again, and only the message is written.
      std::fprintf(stderr, "varnel-bench %s: %s\n", c.Name, e.what());
      return 1;
    } catch (const std::exception& e) {
      // what was printed before the failure, then its message
      Finish(c.Name, [] {});
      // The result of the flush is dropped, since the exit code is 1 either way. If the flush
      // fails too, its message comes first and this one still follows.
      std::fprintf(stderr, "varnel-bench %s: %s\n", c.Name, e.what());
      return 1;
    }
    // Counted after Run, when the command's messages are in. Only a 0 is changed: one error
    // message turns 0 into 1, while a nonzero code stays as the command gave it.
    if (code == 0 && ErrorMessageCount() > 0) code = 1;
    // Handlers such as SelectCommand return after Print without flushing, so the rest goes out
    // here. A failed flush gives 1 whatever the code was.
    return Finish(c.Name, [] {}) == 0 ? code : 1;
  }
  // Reached only when no row matched, because a matching row returns on every path through the
  // loop.
  std::fprintf(stderr, "varnel-bench: unknown command \"%s\"\n", name.c_str());
  std::fputs(Usage().c_str(), stderr);
  return 2;
}
