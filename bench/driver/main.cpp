// varnel-bench: a command-line driver over the programs' own code, for timed
// runs and for checking files by hand. Usage: varnel-bench COMMAND ARGS...
#include <cstdio>
#include <exception>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "core/data/model/UListeVariable.h"

namespace varnel::bench {
namespace {

const Command Commands[] = {
    {"load", "FILE", 1, 1, LoadCommand},
    {"dump", "FILE", 1, 1, DumpCommand},
    {"convert", "IN OUT", 2, 2, ConvertCommand},
    {"assoc",
     "FILE [--attributes A,B,...] --support S --confidence C --length K --consequent M [--beta B] "
     "[--miner zs|apriori|ms1|ms2] [--rules OUT] [--memory-budget BYTES] [--quiet]",
     1, 20, AssocCommand},
    {"export-assoc", "FILE --format sas|spad|transactions OUT", 4, 4, ExportAssocCommand},
    {"learn",
     "FILE --class NAME --method CLASSNAME [--set KEY=VALUE ...] [--test FILE2] [--pmml OUT] [--threads N] "
     "[--cv K [--stratified]] [--bootstrap B] [--bias-variance POOL,ITERATIONS] [--seed S] "
     "[--aggregate CLASSNAME [--set Global.KEY=VALUE ...]] [--construction TFCNumNormalization]",
     5, 199, LearnCommand},
    {"roc", "FILE --class NAME --positive LABEL --score ATTRIBUTE", 7, 7, RocCommand},
    {"select",
     "FILE --class NAME --method wrapper-forward|wrapper-backward|stepwise|relieff|podbut|partial-corr|"
     "bootstrap-partial|mifs [--set KEY=VALUE ...] [--seed S]",
     5, 199, SelectCommand},
    {"ols",
     "FILE --y NAME --x A,B,... [--no-constant] [--report] [--digits D] "
     "[--diagnostics [--gq-variable NAME] [--gq-size M] [--groups N1,N2,...]]",
     5, 16, OlsCommand},
    {"sur", "FILE --y NAME --x A,B,... --blocks B [--no-constant]", 7, 8, SurCommand},
    {"stem", "< WORDS (one a line; prints word<TAB>stem)", 0, 0, StemCommand},
    {"text",
     "FOLDER --classes \"NAME = OR ( category ... )\" [--classes ...] [--criterion N] [--terms K] [--min-df M] "
     "[--ngrams N] [--stem] [--stopwords FILE] [--code] OUT",
     2, 99, TextCommand},
};

int Usage() {
  std::fprintf(stderr, "usage: varnel-bench COMMAND ARGS...\n");
  for (const Command& c : Commands) std::fprintf(stderr, "  varnel-bench %s %s\n", c.Name, c.Usage);
  std::fprintf(stderr, "FILE formats by extension: %s\n", KnownFormats().c_str());
  return 2;
}

}  // namespace
}  // namespace varnel::bench

int main(int argc, char** argv) {
  using namespace varnel::bench;
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  for (const Command& c : Commands) {
    if (name != c.Name) continue;
    const Args args(argv + 2, argv + argc);
    if (static_cast<int>(args.size()) < c.MinArgs || static_cast<int>(args.size()) > c.MaxArgs) {
      std::fprintf(stderr, "usage: varnel-bench %s %s\n", c.Name, c.Usage);
      return 2;
    }
    try {
      varnel::InitDataModule();
      return c.Run(args);
    } catch (const std::exception& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "varnel-bench %s: %s\n", c.Name, e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "varnel-bench: unknown command \"%s\"\n", name.c_str());
  return Usage();
}
