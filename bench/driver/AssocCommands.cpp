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
#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"

namespace varnel::bench {

namespace {

template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) throw std::runtime_error(option + ": not a number: \"" + text + "\"");
  return value;
}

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
  std::printf("rules %d\nmine_ms %.3f\n", rules.Count(), elapsed);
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
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The other miners: their rules gathered into a rule base of the ZS format.
// The extractors write their rule file (given, or a temporary one removed
// afterwards) as they do in the program.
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
    std::printf("rules %d\nmine_ms %.3f\n", counted, elapsed);
    if (temporary) std::filesystem::remove(rulesFile);
  } else {
    if (temporary && !rulesFile.empty()) std::filesystem::remove(rulesFile);
    rules->Sort(-1);
    for (int32_t i = 0; i < rules->Count(); ++i) rules->Rule(i).Id = i + 1;
    PrintRules(*rules, elapsed, quiet);
  }
  if (memoryExhausted) {
    std::fflush(stdout);
    std::printf("%s\n", NotEnoughMemoryText(counted).c_str());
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
  const std::string support = options.Text("--support");
  const std::string confidence = options.Text("--confidence");
  const std::string length = options.Text("--length");
  const std::string consequent = options.Text("--consequent");
  const std::string beta = options.Text("--beta", "1");
  const std::string memoryBudget = options.Text("--memory-budget");
  const bool quiet = options.Has("--quiet");
  if (miner != "zs" && miner != "apriori" && miner != "ms1" && miner != "ms2")
    throw std::runtime_error("--miner: one of zs, apriori, ms1, ms2, not \"" + miner + "\"");
  // A PRIORI has no depth; the extractors no consequent limit.
  for (const auto& [name, value, needed] :
       {std::tuple<const char*, const std::string&, bool>{"--support", support, true},
        {"--confidence", confidence, true},
        {"--length", length, miner != "apriori"},
        {"--consequent", consequent, miner == "zs"}})
    if (needed && value.empty()) throw std::runtime_error(std::string(name) + " is required");
  // A confidence is a share of the examples; the miners would take any number.
  if (const double c = ParseNumber<double>("--confidence", confidence); !(c >= 0 && c <= 1))
    throw std::runtime_error("--confidence needs a number from 0 to 1, not \"" + confidence + "\"");
  if (miner != "zs") {
    const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(file);
    TListeIndividus examples(dataset->ExampleCount);
    examples.FillAll();
    return MineOther(miner, ChosenAttributes(*dataset, attributeNames), examples,
                     ParseNumber<double>("--support", support), ParseNumber<double>("--confidence", confidence),
                     length.empty() ? 2 : ParseNumber<int32_t>("--length", length), ParseNumber<double>("--beta", beta),
                     rulesFile, quiet,
                     memoryBudget.empty() ? std::nullopt : std::optional(ParseNumber<size_t>("--memory-budget", memoryBudget)));
  }

  // The dialog's parameters: thresholds as fractions, the lengths as typed,
  // the consequent limited to one item less than the rule.
  auto parameters = std::make_unique<TZSAssocParameters>();
  parameters->MinSupport = ParseNumber<double>("--support", support);
  parameters->MinConfidence = ParseNumber<double>("--confidence", confidence);
  parameters->MaxRuleLength = ParseNumber<int32_t>("--length", length);
  parameters->MaxConsequentLength =
      std::min(ParseNumber<int32_t>("--consequent", consequent), parameters->MaxRuleLength - 1);
  parameters->Beta = ParseNumber<double>("--beta", beta);

  const std::unique_ptr<TListeVariable> dataset = LoadDatasetFile(file);
  const std::vector<const TDataVar*> attributes = ChosenAttributes(*dataset, attributeNames);
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();

  const auto start = std::chrono::steady_clock::now();
  TZSAssocLearning zs(attributes, dataset->ExampleCount, std::move(parameters));
  if (!memoryBudget.empty()) zs.MemoryBudget = ParseNumber<size_t>("--memory-budget", memoryBudget);
  zs.Run(examples);
  const double elapsed = MillisecondsSince(start);
  const std::unique_ptr<TZSRuleBase> rules = zs.TakeRuleBase();
  PrintRules(*rules, elapsed, quiet);
  // A run stopped for want of memory keeps its rules and says why.
  if (zs.MemoryExhausted()) {
    std::fflush(stdout);
    std::printf("%s\n", NotEnoughMemoryText(rules->Count()).c_str());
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
  std::printf("written %s\n", out.c_str());
  return 0;
}

}  // namespace varnel::bench
