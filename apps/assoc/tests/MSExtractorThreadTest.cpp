// The memory-safe extractors run on a thread of their own while another
// thread reads their rule counter and asks them to stop (the counter and the
// flag are the only things the two share; also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/tests/AssocFixtures.h"

using namespace varnel;
using namespace assoctest;

TEST(MSExtractorThread, StoppedFromAnotherThreadWhileItsCounterIsRead) {
  const auto dataset = MakeDataset(RandomTable(11, 400, 16));
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  for (bool ms2 : {false, true}) {
    SCOPED_TRACE(ms2 ? "MS.2" : "MS.1");
    const std::string path = TestFile(ms2 ? "thread-ms2.rules" : "thread-ms1.rules");
    TMSAssocLearning ms1(AllAttributes(*dataset), path, 8, 0.0, 0.01);
    TWSAssocLearning ms2miner(AllAttributes(*dataset), path, examples.Size(), 8, 0.0, 0.01);
    std::atomic<bool> done{false};
    std::thread worker([&] {
      if (ms2) ms2miner.Run(examples);
      else ms1.Run(examples);
      done.store(true);
    });
    auto rules = [&] { return ms2 ? ms2miner.RulesSoFar() : ms1.RulesSoFar(); };
    int32_t seen = 0;
    while (!done.load() && (seen = rules()) < 1000) std::this_thread::yield();
    if (ms2) ms2miner.RequestStop();
    else ms1.RequestStop();
    worker.join();
    EXPECT_GE(rules(), seen);
    EXPECT_TRUE(ReadBytes(path).ends_with("RULES = " + std::to_string(rules()) + "\r\n[STOPPED]\r\n"));
    std::filesystem::remove(path);
  }
}
