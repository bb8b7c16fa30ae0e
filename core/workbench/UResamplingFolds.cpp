#include "core/workbench/UResamplingFolds.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/RecordingPort.h"

namespace varnel {

namespace {

struct FoldWorkers {
  TFoldWorkerRun Run;
  int32_t Processors = 1;
};
FoldWorkers& Workers() {
  static FoldWorkers workers;
  return workers;
}

std::atomic<int32_t>& ThreadSetting() {
  static std::atomic<int32_t> count{0};
  return count;
}

// What a fold leaves.
struct Outcome {
  platform::RecordingPort Port;
  std::unique_ptr<TResultTest> Record;
  std::exception_ptr Error;
};

// The draws of the folds that have ended, for the folds after them to know
// where their streams start.
class DrawLedger {
 public:
  explicit DrawLedger(int32_t folds) : Draws(size_t(folds)), Ended(size_t(folds), false) {}

  void End(int32_t fold, uint64_t draws) {
    {
      const std::lock_guard<std::mutex> lock(Lock);
      Draws[size_t(fold)] = draws;
      Ended[size_t(fold)] = true;
    }
    Changed.notify_all();
  }
  // The draws of folds 0..fold-1, once all of them have ended.
  uint64_t DrawsBefore(int32_t fold) {
    std::unique_lock<std::mutex> lock(Lock);
    Changed.wait(lock, [&] { return std::all_of(Ended.begin(), Ended.begin() + fold, [](bool e) { return e; }); });
    uint64_t sum = 0;
    for (int32_t f = 0; f < fold; ++f) sum += Draws[size_t(f)];
    return sum;
  }

 private:
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<uint64_t> Draws;
  std::vector<bool> Ended;
};

}  // namespace

void InstallFoldWorkers(TFoldWorkerRun run, int32_t processors) {
  Workers().Run = std::move(run);
  Workers().Processors = std::max(1, processors);
}

bool FoldWorkersInstalled() { return static_cast<bool>(Workers().Run); }

int32_t ResamplingThreadCount() {
  const int32_t count = ThreadSetting().load();
  return count > 0 ? count : (FoldWorkersInstalled() ? Workers().Processors : 1);
}

void SetResamplingThreadCount(int32_t count) { ThreadSetting().store(std::max(0, count)); }

void RunFoldsConcurrently(int32_t folds, int32_t threads, const TFoldWork& work,
                          const std::function<void(int32_t fold)>& announce, TObjectList& records) {
  if (folds <= 0) return;
  const platform::RandomStream start = platform::RandomStream::FromProcessGenerator();
  std::vector<Outcome> outcomes(static_cast<size_t>(folds));
  DrawLedger ledger(folds);
  // The first fold that failed: the sequential run ends there, so the folds
  // after it that have not started leave nothing.
  std::atomic<int32_t> failed{folds};
  // The workers take the folds in increasing order, so every fold a fold
  // waits for has been taken by a worker before it: the first fold not ended
  // never waits.
  const auto job = [&](int32_t f) {
    Outcome& outcome = outcomes[size_t(f)];
    platform::RandomStream stream = start;
    stream.PlaceOnFirstDraw([&ledger, f] { return ledger.DrawsBefore(f); });
    if (f < failed.load()) {
      const platform::ScopedThreadPort port(outcome.Port);
      const platform::ScopedRandomStream random(stream);
      try {
        outcome.Record = work(f + 1);
      } catch (...) {
        outcome.Error = std::current_exception();
        for (int32_t first = failed.load(); f < first && !failed.compare_exchange_weak(first, f);) {
        }
      }
    }
    ledger.End(f, stream.Draws());
  };
  if (Workers().Run && threads > 1 && folds > 1)
    Workers().Run(threads, folds, job);
  else
    for (int32_t f = 0; f < folds; ++f) job(f);

  const int32_t end = std::min(failed.load() + 1, folds);
  // The generator goes where the sequential run leaves it.
  platform::SkipRandomDraws(ledger.DrawsBefore(end));
  for (int32_t f = 0; f < end; ++f) {
    Outcome& outcome = outcomes[size_t(f)];
    announce(f + 1);
    outcome.Port.ReplayOn(platform::Port());
    if (outcome.Error) std::rethrow_exception(outcome.Error);
    records.AddNew(std::move(outcome.Record));
  }
}

}  // namespace varnel
