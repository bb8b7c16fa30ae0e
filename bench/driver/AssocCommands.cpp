// assoc: mines association rules with the ZS miner on every example of a data
// file, with the parameters as the parameter dialog hands them to the miner.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"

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

}  // namespace

int AssocCommand(const Args& args) {
  std::string file, attributeNames;
  std::string support, confidence, length, consequent, beta = "1";
  for (size_t a = 0; a < args.size(); ++a) {
    const std::string& arg = args[a];
    std::string* target = arg == "--attributes"   ? &attributeNames
                          : arg == "--support"    ? &support
                          : arg == "--confidence" ? &confidence
                          : arg == "--length"     ? &length
                          : arg == "--consequent" ? &consequent
                          : arg == "--beta"       ? &beta
                                                  : nullptr;
    if (target != nullptr) {
      if (a + 1 >= args.size()) throw std::runtime_error(arg + " needs a value");
      *target = args[++a];
    } else if (arg.rfind("--", 0) == 0 || !file.empty()) {
      throw std::runtime_error("unexpected argument \"" + arg + "\"");
    } else {
      file = arg;
    }
  }
  if (file.empty()) throw std::runtime_error("no data file");
  for (const auto& [name, value] : {std::pair<const char*, const std::string&>{"--support", support},
                                    {"--confidence", confidence},
                                    {"--length", length},
                                    {"--consequent", consequent}})
    if (value.empty()) throw std::runtime_error(std::string(name) + " is required");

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
  TZSAssocLearning miner(attributes, dataset->ExampleCount, std::move(parameters));
  miner.Run(examples);
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  const std::unique_ptr<TZSRuleBase> rules = miner.TakeRuleBase();
  std::printf("rules %d\nmine_ms %.3f\n", rules->Count(), elapsed);
  std::string out;
  for (int32_t i = 0; i < rules->Count(); ++i) {
    const TZSRule& r = rules->Rule(i);
    out += "rule\t" + r.Antecedent + "\t" + r.Consequent;
    for (double v : {r.Support, r.Confidence, r.Recall, r.Lift, r.Conviction, r.FMeasure()})
      out += "\t" + NumberText(v);
    out += '\n';
    if (out.size() >= (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace varnel::bench
