// The subcommands of varnel-bench. Each is a function of its arguments (those
// after the subcommand's name) that prints to standard output and returns the
// exit code. To add one, write its function and add a line to the table in
// main.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {
class TAnalysisGrid;
class TListeIndividus;
}  // namespace varnel

namespace varnel::bench {

using Args = std::vector<std::string>;

struct Command {
  const char* Name;
  const char* Usage;  // the arguments, as shown by the help
  int MinArgs;
  int MaxArgs;
  int (*Run)(const Args& args);
};

// Native data files (NativeCommands.cpp).
int LoadCommand(const Args& args);
int DumpCommand(const Args& args);
int ConvertCommand(const Args& args);

// Association rules with the ZS miner (AssocCommands.cpp).
int AssocCommand(const Args& args);
// The association exports of a data file (AssocCommands.cpp).
int ExportAssocCommand(const Args& args);

// A learning method through the analysis object (LearnCommands.cpp).
int LearnCommand(const Args& args);

// The ROC curve of a score column; the bias-variance decomposition of
// learn --bias-variance (EvaluationCommands.cpp).
int RocCommand(const Args& args);
void PrintBiasVariance(TAnalysisGrid& grid, const TListeIndividus& learning, TAnalysisGrid& tested,
                       const TListeIndividus& test, int32_t pool, int32_t iterations);
// An attribute selection of the "&Feature selection" menu (SelectCommands.cpp).
int SelectCommand(const Args& args);

// Ordinary least squares with the regression engine (OlsCommands.cpp).
int OlsCommand(const Args& args);
// Seemingly unrelated regressions over blocks of examples (OlsCommands.cpp).
int SurCommand(const Args& args);

// Text categorisation: the stemmer and the term dataset (TextCommands.cpp).
int StemCommand(const Args& args);
int TextCommand(const Args& args);

}  // namespace varnel::bench
