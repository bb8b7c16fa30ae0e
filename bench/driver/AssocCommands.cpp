// assoc: mines association rules on every example of a data file with one of
// the program's miners (ZS by default, the A PRIORI engine, the memory-safe
// extractors MS.1 and MS.2), with the parameters as their dialogs hand them
// over; every miner's rules are printed in one format, in the ZS rule base's
// default order. export-assoc: the SAS, SPAD and item transaction files of a
// data file (every attribute, every example).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "apps/assoc/files/UAssocExports.h"
#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/miners/UAssocRuleCollect.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/UCalcZSAssocRule.h"
#include "apps/assoc/UFrmShowAssocRuleCommands.h"
#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"

namespace varnel::bench {

namespace {

// The shortest text that reads back as the same double.
std::string NumberText(double v) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

std::vector<const TDataVar*> ChosenAttributes(const TListeVariable& dataset, const std::string& names) {
  std::vector<const TDataVar*> out;
  if (names.empty()) {
    for (int32_t k = 0; k < dataset.Count(); ++k) out.push_back(dataset.GetVariable(k));
    return out;
  }
  size_t start = 0;
  while (start <= names.size()) {
    const size_t comma = std::min(names.find(',', start), names.size());
    const std::string name = names.substr(start, comma - start);
    const TDataVar* column = dataset.FindVariable(name);
    if (column == nullptr) throw std::runtime_error("no attribute named \"" + name + "\"");
    if (std::find(out.begin(), out.end(), column) == out.end()) out.push_back(column);
    start = comma + 1;
  }
  return out;
}

void PrintRules(const TZSRuleBase& rules, double elapsed, bool quiet) {
  Printf("rules %d\nmine_ms %.3f\n", rules.Count(), elapsed);
  if (quiet) return;
  std::string out;
  for (int32_t i = 0; i < rules.Count(); ++i) {
    const TZSRule& r = rules.Rule(i);
    out += "rule\t";
    out += r.Antecedent;
    out += '\t';
    out += r.Consequent;
    for (double v : {r.Support, r.Confidence, r.Recall, r.Lift, r.Conviction, r.FMeasure()})
      out += "\t" + NumberText(v);
    out += '\n';
    if (out.size() >= (1 << 20)) {
      Print(out);
      out.clear();
    }
  }
  Print(out);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The other miners: their rules gathered into a rule base of the ZS format.
// The extractors write their rule file (given, or a temporary one removed
// afterwards) as they do in the program; A PRIORI writes the rule list
// window's file when one is given.
// With quiet the extractors' rules are only counted (their memory is the
// extractor's alone) and no rule line is printed. MS.2 takes the memory
// budget (none: its default; 0: no limit) and says when it stopped for want of memory.
int MineOther(const std::string& miner, const std::vector<const TDataVar*>& attributes, const TListeIndividus& examples,
              double support, double confidence, int32_t depth, double beta, std::string rulesFile, bool quiet,
              std::optional<size_t> memoryBudget) {
  const int32_t n = examples.Size();
  auto rules = std::make_unique<TZSRuleBase>(beta);
  const bool temporary = rulesFile.empty();
  if (temporary && miner != "apriori") rulesFile = platform::CreateTempFile("vrn");
  int32_t counted = 0;
  bool memoryExhausted = false;
  const auto start = std::chrono::steady_clock::now();
  if (miner == "apriori") {
    std::vector<TDataVar*> columns;
    for (const TDataVar* a : attributes) columns.push_back(const_cast<TDataVar*>(a));
    TAssocAPriori engine(columns, support * 100.0, confidence * 100.0);
    engine.Run(examples);
    // The rule list window's save: one line per rule, in the engine's order.
    if (!rulesFile.empty()) TAssocRuleList(engine).SaveTo(rulesFile);
    rules = RuleBaseOf(engine, n);
    rules->Beta = beta;
  } else if (miner == "ms1") {
    TMSAssocLearning extractor(attributes, rulesFile, depth, confidence, support);
    if (!quiet) extractor.OnRule = [&](const TMSFoundRule& r) { AddFoundRule(*rules, r, n); };
    extractor.Run(examples);
    counted = extractor.RulesSoFar();
  } else {
    TWSAssocLearning extractor(attributes, rulesFile, n, depth, confidence, support);
    if (memoryBudget) extractor.MemoryBudget = *memoryBudget;
    if (!quiet) extractor.OnRule = [&](const TMSFoundRule& r) { AddFoundRule(*rules, r, n); };
    extractor.Run(examples);
    counted = extractor.RulesSoFar();
    memoryExhausted = extractor.MemoryExhausted();
  }
  const double elapsed = MillisecondsSince(start);
  if (quiet && miner != "apriori") {
    Printf("rules %d\nmine_ms %.3f\n", counted, elapsed);
    if (temporary) std::filesystem::remove(rulesFile);
  } else {
    if (temporary && !rulesFile.empty()) std::filesystem::remove(rulesFile);
    rules->Sort(-1);
    for (int32_t i = 0; i < rules->Count(); ++i) rules->Rule(i).Id = i + 1;
    PrintRules(*rules, elapsed, quiet);
  }
  if (memoryExhausted) {
    FlushOutput();
    Printf("%s\n", NotEnoughMemoryText(counted).c_str());
    std::fprintf(stderr, "%s\n", NotEnoughMemoryText(counted).c_str());
  }
  return 0;
}

}  // namespace

int AssocCommand(const TOptions& options) {
  const std::string& file = options.Files[0];
  const std::string attributeNames = options.Text("--attributes");
  const std::string miner = options.Text("--miner", "zs");
  const std::string rulesFile = options.Text("--rules");
  const double support = options.Number("--support", 0);
  const double confidence = options.Number("--confidence", 0);
  const double beta = options.Number("--beta", 1);
  const bool quiet = options.Has("--quiet");
  std::optional<size_t> memoryBudget;
  if (options.Has("--memory-budget")) memoryBudget = static_cast<size_t>(options.Whole("--memory-budget", 0));
  if (miner != "zs" && miner != "apriori" && miner != "ms1" && miner != "ms2")
    throw std::runtime_error("--miner: one of zs, apriori, ms1, ms2, not \"" + miner + "\"");
  // A PRIORI has no depth; the extractors no consequent limit.
  if (miner != "apriori" && !options.Has("--length")) throw std::runtime_error("--length is required");
  if (miner == "zs" && !options.Has("--consequent")) throw std::runtime_error("--consequent is required");
  const auto length = static_cast<int32_t>(options.Whole("--length", 2));
  if (miner != "zs") {
    const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(file);
    TListeIndividus examples(dataset->ExampleCount);
    examples.FillAll();
    return MineOther(miner, ChosenAttributes(*dataset, attributeNames), examples, support, confidence, length, beta,
                     rulesFile, quiet, memoryBudget);
  }

  // The dialog's parameters: thresholds as fractions, the lengths as typed,
  // the consequent limited to one item less than the rule.
  auto parameters = std::make_unique<TZSAssocParameters>();
  parameters->MinSupport = support;
  parameters->MinConfidence = confidence;
  parameters->MaxRuleLength = length;
  parameters->MaxConsequentLength =
      std::min(static_cast<int32_t>(options.Whole("--consequent", 1)), parameters->MaxRuleLength - 1);
  parameters->Beta = beta;

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(file);
  const std::vector<const TDataVar*> attributes = ChosenAttributes(*dataset, attributeNames);
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();

  const auto start = std::chrono::steady_clock::now();
  TZSAssocLearning zs(attributes, dataset->ExampleCount, std::move(parameters));
  if (memoryBudget) zs.MemoryBudget = *memoryBudget;
  zs.Run(examples);
  const double elapsed = MillisecondsSince(start);
  const std::unique_ptr<TZSRuleBase> rules = zs.TakeRuleBase();
  // The viewer's "Save ruleset..." file, before the rules are printed.
  if (!rulesFile.empty()) SaveRuleTable(*rules, rulesFile);
  PrintRules(*rules, elapsed, quiet);
  // A run stopped for want of memory keeps its rules and says why.
  if (zs.MemoryExhausted()) {
    FlushOutput();
    Printf("%s\n", NotEnoughMemoryText(rules->Count()).c_str());
    std::fprintf(stderr, "%s\n", NotEnoughMemoryText(rules->Count()).c_str());
  }
  return 0;
}

int ExportAssocCommand(const TOptions& options) {
  const std::string format = options.Text("--format");
  const std::string& out = options.Files[1];
  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(options.Files[0]);
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::vector<const TDataVar*> attributes = ChosenAttributes(*dataset, "");
  if (format == "sas") WriteSAS(out, attributes, examples);
  else if (format == "spad") WriteSPAD(out, *dataset);
  else if (format == "transactions") WriteTransactions(out, attributes, examples);
  else throw std::runtime_error("--format: one of sas, spad, transactions, not \"" + format + "\"");
  Printf("written %s\n", out.c_str());
  return 0;
}

}  // namespace varnel::bench
