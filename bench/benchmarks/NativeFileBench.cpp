// The native data file: saving and loading 1,000,000 examples by 20 continuous
// attributes (about 84 MB of stream) in each of the three variants, against a
// plain read of the same plain file's bytes. Throughput is counted in bytes of
// the uncompressed stream, so that the variants compare on the same figure.
// The files are in the temporary folder and stay in the page cache: these are
// the costs of the code, not of a disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/benchmarks/MeasurementDataset.h"
#include "core/data/files/UNativeFile.h"
#include "platform/System.h"

namespace {

using namespace varnel;

constexpr int32_t kExamples = 1'000'000;
constexpr int32_t kAttributes = 20;

const TListeVariable& Dataset() {
  static const std::unique_ptr<TListeVariable> dataset = bench::MeasurementDataset(kExamples, kAttributes);
  return *dataset;
}

std::string PathFor(const char* extension) {
  return platform::TempPath() + "varnel-bench-native-" + std::to_string(::getpid()) + extension;
}

int64_t StreamBytes() {
  static const int64_t size = [] {
    const std::string path = PathFor(".FVM");
    Dataset().SaveToFile(path);
    const int64_t s = platform::FileSize(path);
    std::filesystem::remove(path);
    return s;
  }();
  return size;
}

void Save(benchmark::State& state, const char* extension) {
  const TListeVariable& d = Dataset();
  const std::string path = PathFor(extension);
  for (auto _ : state) SaveNativeFile(d, path);
  state.SetBytesProcessed(state.iterations() * StreamBytes());
  state.counters["file_MB"] = static_cast<double>(platform::FileSize(path)) / 1e6;
  std::filesystem::remove(path);
}

void Load(benchmark::State& state, const char* extension) {
  const std::string path = PathFor(extension);
  SaveNativeFile(Dataset(), path);
  for (auto _ : state) {
    TListeVariable back;
    LoadNativeFile(back, path);
    benchmark::DoNotOptimize(back.GetVariable(kAttributes - 1)->Values());
  }
  state.SetBytesProcessed(state.iterations() * StreamBytes());
  std::filesystem::remove(path);
}

// The baseline: the plain file's bytes read into one buffer, nothing else.
void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
  const std::string path = PathFor(".FVM");
  SaveNativeFile(Dataset(), path);
  std::vector<char> buffer(static_cast<size_t>(StreamBytes()));
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t done = 0;
    for (ssize_t n; done < buffer.size() && (n = ::read(fd, buffer.data() + done, buffer.size() - done)) > 0;)
      done += static_cast<size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * StreamBytes());
  std::filesystem::remove(path);
}

// The same into fresh memory each time, as a loader must: the first touch of
// every page costs a fault.
void BM_PlainReadIntoFreshMemory(benchmark::State& state) {
  const std::string path = PathFor(".FVM");
  SaveNativeFile(Dataset(), path);
  const auto size = static_cast<size_t>(StreamBytes());
  for (auto _ : state) {
    std::unique_ptr<char[]> buffer(new char[size]);
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t done = 0;
    for (ssize_t n; done < size && (n = ::read(fd, buffer.get() + done, size - done)) > 0;)
      done += static_cast<size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(state.iterations() * StreamBytes());
  std::filesystem::remove(path);
}

// The same into fresh large blocks, as the loader now takes its columns and
// labels: what a load of the plain file cannot go below.
void BM_PlainReadIntoLargeBlocks(benchmark::State& state) {
  const std::string path = PathFor(".FVM");
  SaveNativeFile(Dataset(), path);
  const auto size = static_cast<size_t>(StreamBytes());
  for (auto _ : state) {
    char* buffer = static_cast<char*>(platform::AllocateLargeBlock(size));
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t done = 0;
    for (ssize_t n; done < size && (n = ::read(fd, buffer + done, size - done)) > 0;) done += static_cast<size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(buffer);
    platform::FreeLargeBlock(buffer, size);
  }
  state.SetBytesProcessed(state.iterations() * StreamBytes());
  std::filesystem::remove(path);
}

void BM_SavePlain(benchmark::State& state) { Save(state, ".FVM"); }
void BM_SaveBlockCompressed(benchmark::State& state) { Save(state, ".FVZ"); }
void BM_SaveZlib(benchmark::State& state) { Save(state, ".zvm"); }
void BM_LoadPlain(benchmark::State& state) { Load(state, ".FVM"); }
void BM_LoadBlockCompressed(benchmark::State& state) { Load(state, ".FVZ"); }
void BM_LoadZlib(benchmark::State& state) { Load(state, ".zvm"); }

BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadIntoFreshMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadIntoLargeBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBlockCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBlockCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveZlib)->Unit(benchmark::kMillisecond);

}  // namespace
