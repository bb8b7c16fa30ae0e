// Delimited text: importing a tab-separated file of 1,000,000 examples by 20
// continuous attributes with a names row (made here, about 130 MB) through
// the typed and the numbers-only readers, and exporting the imported dataset
// again. Throughput is counted in bytes of the text file. The files are in the
// temporary folder and stay in the page cache: these are the costs of the
// code, not of a disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/data/files/UDelimitedText.h"
#include "platform/System.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 1'000'000;
constexpr int32_t kAttributes = 20;

std::string PathFor(const char* name) {
  return platform::TempPath() + "varnel-bench-text-" + std::to_string(::getpid()) + name;
}

// Measurements with two decimals around a few scales, 1 % missing (an empty
// field) after the first example: values as a real dataset holds them.
const std::string& SourceFile() {
  static const std::string path = [] {
    const std::string p = PathFor("-source.txt");
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::string line;
    for (int32_t j = 1; j <= kAttributes; ++j) line += "x" + std::to_string(j) + (j < kAttributes ? "\t" : "\r\n");
    std::fwrite(line.data(), 1, line.size(), f);
    std::mt19937 gen(1);
    std::normal_distribution<float> normal;
    char number[32];
    for (int32_t i = 1; i <= kExamples; ++i) {
      line.clear();
      for (int32_t j = 1; j <= kAttributes; ++j) {
        const float scale = std::pow(10.0f, static_cast<float>(j % 4));
        const float v = std::round(normal(gen) * scale * 100.0f) / 100.0f;
        if (i == 1 || gen() % 100 != 0) line.append(number, std::to_chars(number, number + sizeof number, v).ptr);
        line += j < kAttributes ? '\t' : '\n';
      }
      std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    return p;
  }();
  return path;
}

const TTextReadOptions kRead{true, '\t', false};

void Import(benchmark::State& state, bool typed) {
  const std::string& path = SourceFile();
  for (auto _ : state) {
    TListeVariable d;
    if (typed)
      ReadTextTyped(path, d, kRead);
    else
      ReadTextNumeric(path, d, kRead);
    if (d.ExampleCount != kExamples || d.Count() != kAttributes) state.SkipWithError("wrong shape");
    benchmark::DoNotOptimize(d.GetVariable(kAttributes - 1)->Values());
  }
  state.SetBytesProcessed(state.iterations() * platform::FileSize(path));
}

void BM_ImportTyped(benchmark::State& state) { Import(state, true); }
void BM_ImportNumeric(benchmark::State& state) { Import(state, false); }

void BM_Export(benchmark::State& state) {
  TListeVariable d;
  ReadTextTyped(SourceFile(), d, kRead);
  const std::string path = PathFor("-export.txt");
  const TTextWriteOptions options{true, false, '\t', AllAttributesChosen(d)};
  for (auto _ : state) WriteText(path, d, options);
  state.SetBytesProcessed(state.iterations() * platform::FileSize(path));
  state.counters["file_MB"] = static_cast<double>(platform::FileSize(path)) / 1e6;
  std::filesystem::remove(path);
}

BENCHMARK(BM_ImportTyped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNumeric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

// The source file goes with the process.
struct RemoveSource {
  ~RemoveSource() { std::filesystem::remove(PathFor("-source.txt")); }
} removeSource;

}  // namespace
