#include "platform/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace varnel::platform {

namespace {

int32_t ReadProcessorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? int32_t(std::min(n, 4096u)) : 1;
}

// Read once, at module start-up.
const int32_t GProcessorCount = ReadProcessorCount();

// The run's thread count, set on first use (static initialisation of other
// modules may come first).
std::atomic<int32_t>& RunThreads() {
  static std::atomic<int32_t> count{std::max(1, ProcessorCount() - 1)};
  return count;
}

}  // namespace

int32_t ProcessorCount() {
  // Callers during static initialisation of other modules read it directly.
  return GProcessorCount > 0 ? GProcessorCount : ReadProcessorCount();
}

int32_t RunThreadCount() { return RunThreads().load(std::memory_order_relaxed); }

void SetRunThreadCount(int32_t count) { RunThreads().store(std::max(1, count), std::memory_order_relaxed); }

// -------------------------------------------------------------------- TWorkerPool

TWorkerPool::~TWorkerPool() {
  Retire();
  // The first worker may still be starting the others.
  FLaunching.wait(true);
  for (std::thread& worker : FWorkers)
    if (worker.joinable()) worker.join();
}

void TWorkerPool::Retire() {
  // Without a worker, what was kept is freed here.
  std::vector<std::unique_ptr<TKept>> kept;
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
    if (FWorkers.empty()) kept.swap(FKept);
  }
  FWake.notify_all();
}

void TWorkerPool::TakeJobs() {
  const int32_t jobCount = FJobCount;
  for (int32_t j = FNextJob.fetch_add(1, std::memory_order_relaxed); j < jobCount;
       j = FNextJob.fetch_add(1, std::memory_order_relaxed)) {
    try {
      (*FJob)(j);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(FErrorLock);
      if (FErrorJob < 0 || j < FErrorJob) {
        FErrorJob = j;
        FError = std::current_exception();
      }
    }
  }
}

namespace {

// Spins while the condition holds, for about `micro` microseconds at most.
template <class Condition>
void SpinWhile(int32_t micro, Condition holds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micro);
  while (holds()) {
    for (int32_t i = 0; i < 64 && holds(); ++i) Pause();
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

constexpr int32_t kSpinMicroseconds = 100;

}  // namespace

void TWorkerPool::Work(int32_t index, uint64_t seen) {
  for (;;) {
    SpinWhile(kSpinMicroseconds, [&] { return FGeneration.load(std::memory_order_acquire) == seen; });
    std::unique_lock<std::mutex> lock(FLock);
    FWake.wait(lock, [&] { return FStop || FGeneration.load(std::memory_order_relaxed) != seen; });
    if (FStop) {
      // The first worker to end frees what the pool kept.
      std::vector<std::unique_ptr<TKept>> kept;
      kept.swap(FKept);
      lock.unlock();
      return;
    }
    seen = FGeneration.load(std::memory_order_relaxed);
    // A worker that comes after its run's jobs were all taken and done
    // (late to start, or held off its processor) leaves the run alone.
    if (index >= FWanted || !FOpen) continue;
    FBusy.fetch_add(1, std::memory_order_relaxed);
    lock.unlock();
    TakeJobs();
    lock.lock();
    if (FBusy.fetch_sub(1) == 1) FDone.notify_one();
  }
}

bool TWorkerPool::StartWorkers(int32_t count, std::string& failure) {
  // While the first worker starts the others, a run that wants no more
  // goes on; one that wants more waits for it. What it could not start is
  // raised by the first run after it is done.
  const bool launching = FLaunching.load();
  if (launching && int32_t(FWorkers.size()) >= count) return true;
  if (launching) FLaunching.wait(true);
  if (!FLaunchFailure.empty()) {
    failure = std::exchange(FLaunchFailure, {});
    return false;
  }
  const auto had = int32_t(FWorkers.size());
  if (had >= count) return true;
  // A new worker waits for the next run, not the last one.
  const uint64_t seen = FGeneration.load();
  if (had == 0 && count > 1) {
    // Starting a thread takes the system a while: the caller starts the
    // first worker only, which starts the others before it takes jobs, so
    // that the caller goes on at once. The slots are all there beforehand
    // (the vector never moves); a slot whose thread could not start stays
    // empty, and the next run raises the failure.
    FWorkers.reserve(size_t(FThreadCount));
    FWorkers.resize(size_t(count));
    FLaunching.store(true);
    try {
      FWorkers[0] = std::thread([this, count, seen] {
        for (int32_t index = 1; index < count; ++index) {
          try {
            FWorkers[size_t(index)] = std::thread([this, index, seen] { Work(index, seen); });
          } catch (const std::system_error& e) {
            FLaunchFailure = e.what();
            break;
          }
        }
        FLaunching.store(false);
        FLaunching.notify_all();
        Work(0, seen);
      });
    } catch (const std::system_error& e) {
      FWorkers.clear();
      FLaunching.store(false);
      failure = e.what();
      return false;
    }
    return true;
  }
  while (int32_t(FWorkers.size()) < count) {
    try {
      const auto index = int32_t(FWorkers.size());
      FWorkers.emplace_back([this, index, seen] { Work(index, seen); });
    } catch (const std::system_error& e) {
      failure = e.what();
      return false;
    }
  }
  return true;
}

int32_t TWorkerPool::WorkersWanted(int32_t jobCount) const {
  const int32_t threads = std::min(FThreadCount, std::max(jobCount, 0));
  return FCallerWorks ? std::max(threads - 1, 0) : threads;
}

bool TWorkerPool::Start() {
  std::string failure;
  return StartWorkers(WorkersWanted(FThreadCount), failure);
}

void TWorkerPool::Run(int32_t jobCount, const std::function<void(int32_t)>& job) {
  // No worker is at work between runs: the run's state is the caller's.
  FStarted = 0;
  FErrorJob = -1;
  FError = nullptr;
  // A retired pool's runs are the calling thread's alone (FStop is only
  // written by it).
  const int32_t wanted = FStop ? 0 : WorkersWanted(jobCount);
  std::string failure;
  StartWorkers(wanted, failure);
  const int32_t set = std::min(wanted, int32_t(FWorkers.size()));
  const bool callerWorks = (FCallerWorks || FStop) && jobCount > 0;
  if (set > 0 || callerWorks) {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      FJob = &job;
      FJobCount = jobCount;
      FNextJob.store(0, std::memory_order_relaxed);
      FWanted = set;
      FBusy.store(0);
      FOpen = true;
      if (set > 0) FGeneration.fetch_add(1);
    }
    if (set > 0) FWake.notify_all();
    // The caller, when it works, and the workers that join the run take
    // every job; the run ends once every job is taken and the workers that
    // took part are done, without waiting for the others to come by.
    if (callerWorks) TakeJobs();
    const auto over = [this, jobCount] {
      return FNextJob.load(std::memory_order_acquire) >= jobCount && FBusy.load(std::memory_order_acquire) == 0;
    };
    SpinWhile(kSpinMicroseconds, [&] { return !over(); });
    std::unique_lock<std::mutex> lock(FLock);
    FDone.wait(lock, over);
    FOpen = false;
    FJob = nullptr;
  }
  FStarted = set;
  if (!failure.empty()) throw EWorkerStart(failure);
  if (FError) std::rethrow_exception(FError);
}

// ------------------------------------------------------------------------ TChunks

namespace {

constexpr int32_t kChunkEntries = 1 << 13;
constexpr int32_t kChunksPerWorker = 4;

}  // namespace

TChunks::TChunks(int32_t size, const TWorkerPool* pool) : FSize(std::max(size, 0)) {
  if (pool && pool->ThreadCount() > 1)
    FCount = std::clamp(FSize / kChunkEntries, 1, kChunksPerWorker * pool->ThreadCount());
}

void TChunks::Run(TWorkerPool* pool, const std::function<void(int32_t, int32_t, int32_t)>& job) const {
  const auto chunk = [&](int32_t c) { job(c, First(c), First(c + 1)); };
  if (pool && FCount > 1)
    pool->Run(FCount, chunk);
  else
    for (int32_t c = 0; c < FCount; ++c) chunk(c);
}

}  // namespace varnel::platform
