// The subcommands of varnel-bench. Each is a function of its arguments (those
// after the subcommand's name) that prints to standard output and returns the
// exit code. To add one, write its function and add a line to the table in
// main.cpp.
#pragma once

#include <string>
#include <vector>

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

// Ordinary least squares with the regression engine (OlsCommands.cpp).
int OlsCommand(const Args& args);

}  // namespace varnel::bench
