// The settings store on a term list: loading a TextParameters.ini of 10,000,
// 40,000 and 100,000 terms (a few parameters, then one "term=rank" line per
// term), reading every term back by name, and writing such a list into an
// empty store as the term selection does. Each costs a time proportional to
// the number of keys; the file stays in the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/IniFile.h"
#include "platform/System.h"

namespace {

using varnel::platform::TMemIniFile;

std::string Term(int64_t i) { return "term" + std::to_string(i * 7919 % 1'000'003); }

// The file of n terms, written once per size.
std::string TermFile(int64_t n) {
  const std::string path = varnel::platform::TempPath() + "varnel-bench-ini-" + std::to_string(::getpid()) + "-" +
                           std::to_string(n) + ".ini";
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << "[parameters]\r\nselection criterion=3\r\ncoding type=1\r\nnumber of terms=" << n << "\r\n\r\n[terms]\r\n";
    for (int64_t i = 1; i <= n; ++i) out << Term(i) << '=' << i << "\r\n";
  }
  return path;
}

void BM_IniLoad(benchmark::State& state) {
  const std::string path = TermFile(state.range(0));
  for (auto _ : state) {
    TMemIniFile ini(path);
    ini.LoadFromFile(path);
    benchmark::DoNotOptimize(ini);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_IniLoad)->Arg(10'000)->Arg(40'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Loading, then every term's rank read by its name, as coding with the
// current terms does.
void BM_IniLoadAndReadEveryTerm(benchmark::State& state) {
  const std::string path = TermFile(state.range(0));
  for (auto _ : state) {
    TMemIniFile ini(path);
    ini.LoadFromFile(path);
    int64_t sum = 0;
    for (const std::string& key : ini.ReadSection("terms")) sum += ini.ReadInteger("terms", key, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_IniLoadAndReadEveryTerm)->Arg(10'000)->Arg(40'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_IniWriteTerms(benchmark::State& state) {
  for (auto _ : state) {
    TMemIniFile ini;
    for (int64_t i = 1; i <= state.range(0); ++i) ini.WriteInteger("terms", Term(i), static_cast<int>(i));
    benchmark::DoNotOptimize(ini);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniWriteTerms)->Arg(10'000)->Arg(40'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
