/*
 * Adapts the inherited ZS search to write its rules to a file instead of storing them. Run opens
 * the writer, lets the base class search, then writes the totals and closes; KeepRule receives a
 * rule, compacts its two sides into reused buffers and passes them to the writer and to OnRule.
 */
#include "apps/assoc/miners/UWSCalcAssocRule.h"

#include "apps/assoc/files/UMSRuleFile.h"
#include "core/data/counting/UListeIndividus.h"

namespace varnel {

namespace {
constexpr int kMS2Decimals = 1;

std::unique_ptr<TZSAssocParameters> WSParameters(int32_t depth, double minConfidence, double minSupport) {
  auto p = std::make_unique<TZSAssocParameters>();
  p->MinSupport = minSupport;
  p->MinConfidence = minConfidence;
  p->MaxRuleLength = depth;
  p->MaxConsequentLength = depth;  // no limit: a consequent leaves an antecedent item
  p->Beta = 1.0;
  return p;
}

void FilledSlots(const TTabItem& part, std::vector<const TMSItem*>& items, std::string& text) {
  items.clear();
  text.clear();
  // The separator depends on the items gathered so far, not on the slot index, so empty slots
  // leave no stray text: null, a, null, b gives "a & b".
  for (const TMSItem* item : part.Slots) {
    if (item == nullptr) continue;
    if (!items.empty()) text += " & ";
    text += item->Label;
    items.push_back(item);
  }
}
}  // namespace

TWSAssocLearning::TWSAssocLearning(std::vector<const TDataVar*> attributes, std::string fileName,
                                   int32_t exampleCount, int32_t depth, double minConfidence, double minSupport)
    : TZSAssocLearning(std::move(attributes), exampleCount, WSParameters(depth, minConfidence, minSupport)),
      FileName(std::move(fileName)) {
  DiscreteOnly = true;
  KeepsRules = false;
}

TWSAssocLearning::~TWSAssocLearning() = default;

void TWSAssocLearning::Run(const TListeIndividus& examples) {
  TRuleFileWriter writer(FileName, kMS2Decimals);
  Writer = &writer;
  try {
    TZSAssocLearning::Run(examples);
  } catch (...) {
    // The writer is destroyed as the exception leaves, so the pointer must not outlive it.
    Writer = nullptr;
    throw;
  }
  Writer = nullptr;
  writer.Trailer(ExampleCount, FrequentItemsetCount, RulesSoFar(), Stopped());
  writer.Close();
}

void TWSAssocLearning::KeepRule(TTabItemset& rule) {
  FilledSlots(rule.Antecedent, AntecedentScratch, AntecedentText);
  FilledSlots(rule.Consequent, ConsequentScratch, ConsequentText);
  const int32_t n = rule.ExampleCount;
  const int32_t cXY = rule.Itemset.Count, cX = rule.Antecedent.SupportCount, cY = rule.Consequent.SupportCount;
  // For n = 200, cXY = 30, cX = 40 and cY = 60, the support is 0.15, the confidence 0.75 and the
  // lift 0.75 / 0.3 = 2.5.
  const double confidence = static_cast<double>(cXY) / cX;
  if (Writer)
    Writer->Rule(AntecedentText, ConsequentText, static_cast<double>(cXY) / n, confidence,
                 confidence / (static_cast<double>(cY) / n));
  if (OnRule) OnRule(TMSFoundRule{AntecedentScratch, ConsequentScratch, cXY, cX, cY});
  // A large itemset makes many rules between two extensions.
  if (Progress && ++RulesWritten % ProgressInterval == 0) Progress();
}

}  // namespace varnel
