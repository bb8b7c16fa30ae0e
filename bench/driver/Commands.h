// The subcommands of varnel-bench. Each is a function of its arguments, read
// against its table of options, that prints to standard output and returns
// the exit code. To add one, write its function and add its options to the
// table in main.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/driver/Options.h"

namespace varnel {
class TAnalysisGrid;
class TListeIndividus;
}  // namespace varnel

namespace varnel::bench {

using Args = std::vector<std::string>;

// Native data files (NativeCommands.cpp).
int LoadCommand(const TOptions& options);
int DumpCommand(const TOptions& options);
int ConvertCommand(const TOptions& options);

// Association rules with the ZS miner (AssocCommands.cpp).
int AssocCommand(const TOptions& options);
// The association exports of a data file (AssocCommands.cpp).
int ExportAssocCommand(const TOptions& options);

// A learning method through the analysis object (LearnCommands.cpp).
int LearnCommand(const TOptions& options);

// The ROC curve of a score column; the bias-variance decomposition of
// learn --bias-variance (EvaluationCommands.cpp).
int RocCommand(const TOptions& options);
void PrintBiasVariance(TAnalysisGrid& grid, const TListeIndividus& learning, TAnalysisGrid& tested,
                       const TListeIndividus& test, int32_t pool, int32_t iterations);
// An attribute selection of the "&Feature selection" menu (SelectCommands.cpp).
int SelectCommand(const TOptions& options);

// Ordinary least squares with the regression engine (OlsCommands.cpp).
int OlsCommand(const TOptions& options);
// Seemingly unrelated regressions over blocks of examples (OlsCommands.cpp).
int SurCommand(const TOptions& options);

// Text categorisation: the stemmer and the term dataset (TextCommands.cpp).
int StemCommand(const TOptions& options);
int TextCommand(const TOptions& options);

}  // namespace varnel::bench
