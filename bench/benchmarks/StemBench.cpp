// The stemmer over a million words drawn from a vocabulary of English-like
// words (suffixes of every step), reported as words per second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/stemming/UStemmer.h"

namespace {

std::vector<std::string> Words(std::size_t n) {
  const char* stems[] = {"relat", "condit", "hope", "motor", "agree", "plaster", "gener", "nation",
                         "effect", "sens",  "adjust", "depend", "form", "valu",   "happ",  "connect"};
  const char* suffixes[] = {"ational", "ing", "ed", "s", "ies", "ness", "ful", "ement", "ization",
                            "iveness", "ly", "er", "ible", "ous", "", "ations"};
  std::mt19937 rng(7);
  std::vector<std::string> w(n);
  for (auto& s : w) s = std::string(stems[rng() % 16]) + suffixes[rng() % 16];
  return w;
}

void BM_StemWord(benchmark::State& state) {
  const std::vector<std::string> words = Words(1'000'000);
  std::size_t total = 0;
  for (auto _ : state) {
    for (const std::string& w : words) total += varnel::text::StemWord(w).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_StemWord)->Unit(benchmark::kMillisecond);

}  // namespace
