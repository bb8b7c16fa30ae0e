// The memory-safe extractor MS.2: the ZS search (items of the discrete
// attributes sorted by support, itemsets depth first, consequents grown by
// moving items from the antecedent) with no rule base: each rule that
// reaches the minimum confidence is written to the rule file at once (one
// decimal), its labels in position order. There is no limit on the
// consequent's length; the depth is the largest itemset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/assoc/UCalcZSAssocRule.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"

namespace varnel {

class TRuleFileWriter;

class TWSAssocLearning : public TZSAssocLearning {
 public:
  // The thresholds are fractions; the checks of the ZS miner apply.
  TWSAssocLearning(std::vector<const TDataVar*> attributes, std::string fileName, int32_t exampleCount,
                   int32_t depth, double minConfidence, double minSupport);
  ~TWSAssocLearning() override;

  // Builds the items, writes the header, explores, writes the trailer
  // (marked stopped after a stop) and closes the file; throws
  // std::runtime_error when the file cannot be created or written.
  void Run(const TListeIndividus& examples);

  bool Stopped() const { return StopRequested.load(std::memory_order_relaxed) != 0; }

  std::string FileName;
  // Each rule as it is written.
  std::function<void(const TMSFoundRule&)> OnRule;

 protected:
  void KeepRule(TTabItemset& rule) override;

 private:
  TRuleFileWriter* Writer = nullptr;
  uint32_t RulesWritten = 0;
  std::vector<const TMSItem*> AntecedentScratch, ConsequentScratch;
  std::string AntecedentText, ConsequentText;
};

}  // namespace varnel
