#include "core/workbench/UResamplingFolds.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/Random.h"
#include "platform/RecordingPort.h"
#include "platform/System.h"
#include "platform/TaskBoard.h"
#include "platform/WorkerPool.h"

namespace varnel {

namespace {

TFoldThreadSetup& Setup() {
  static TFoldThreadSetup setup;
  return setup;
}

// Runs job(0) .. job(jobCount - 1) on at most `threads` workers, at most
// `atOnce` of them taking jobs, each job within the installed setup of its
// thread, and returns once every one has ended. The workers take the jobs in
// increasing order; the others, and one that finds no job left, lend
// themselves to the jobs still running until the last one ends.
void RunOnWorkers(int32_t threads, int32_t atOnce, int32_t jobs, const std::function<void(int32_t)>& job) {
  const std::function<void(const std::function<void()>&)> within = Setup()();
  platform::TTaskBoard board;
  std::atomic<int32_t> next{0}, left{jobs};
  platform::TWorkerPool pool(threads);
  // The pool's jobs are taken in increasing order: those that take the
  // folds first, then the lenders.
  pool.Run(std::min(threads, jobs), [&](int32_t worker) {
    for (int32_t j; worker < atOnce && (j = next.fetch_add(1)) < jobs;) {
      struct Ended {
        std::atomic<int32_t>& Left;
        platform::TTaskBoard& Board;
        ~Ended() {
          if (Left.fetch_sub(1) == 1) Board.Close();
        }
      } ended{left, board};
      within([&] {
        const platform::TTaskBoard::TScope lending(board);
        job(j);
      });
    }
    board.Lend();
  });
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

// What a fold takes for each value of its learning examples (their
// attributes and class): C4.5's sorted columns, example lists and counts come
// to about 17 bytes a value on large sets, with some room above.
constexpr size_t kFoldBytesPerValue = 24;

}  // namespace

size_t FoldMemoryBytes(int32_t examples, int32_t attributes) {
  return kFoldBytesPerValue * size_t(std::max(examples, 0)) * (size_t(std::max(attributes, 0)) + 1);
}

int32_t FoldsAtOnce(int32_t folds, int32_t threads, size_t foldBytes) {
  int32_t atOnce = std::max(1, std::min(folds, threads));
  if (foldBytes > 0) atOnce = int32_t(std::clamp<size_t>(platform::MemoryBudgetBytes() / foldBytes, 1, size_t(atOnce)));
  return atOnce;
}

void InstallFoldWorkers(TFoldThreadSetup setup) { Setup() = std::move(setup); }

bool FoldWorkersInstalled() { return static_cast<bool>(Setup()); }

int32_t ResamplingThreadCount() {
  const int32_t count = ThreadSetting().load();
  return count > 0 ? count : (FoldWorkersInstalled() ? platform::ProcessorCount() : 1);
}

void SetResamplingThreadCount(int32_t count) { ThreadSetting().store(std::max(0, count)); }

void RunFoldsConcurrently(int32_t folds, int32_t threads, const TFoldWork& work,
                          const std::function<void(int32_t fold)>& announce, TObjectList& records,
                          size_t foldBytes) {
  if (folds <= 0) return;
  const platform::RandomStream start = platform::RandomStream::FromProcessGenerator();
  // One pass over the folds, on the workers or on the calling thread.
  struct Pass {
    explicit Pass(int32_t folds) : Outcomes(size_t(folds)), Ledger(folds), Failed(folds) {}
    std::vector<Outcome> Outcomes;
    DrawLedger Ledger;
    // The first fold that failed: the sequential run ends there, so the
    // folds after it that have not started leave nothing.
    std::atomic<int32_t> Failed;
    // A fold drew after it said it would not: the folds after it may have
    // started from the wrong place.
    std::atomic<bool> Late{false};
    // A fold ran out of memory.
    std::atomic<bool> OutOfMemory{false};
  };
  const auto run = [&](Pass& pass, bool onWorkers, int32_t atOnce) {
    // The workers take the folds in increasing order, so every fold a fold
    // waits for has been taken by a worker before it: the first fold not
    // ended never waits.
    const auto job = [&](int32_t f) {
      Outcome& outcome = pass.Outcomes[size_t(f)];
      DrawLedger& ledger = pass.Ledger;
      platform::RandomStream stream = start;
      stream.PlaceOnFirstDraw([&ledger, f] { return ledger.DrawsBefore(f); });
      stream.WhenClosed([&ledger, f](uint64_t draws) { ledger.End(f, draws); });
      if (f < pass.Failed.load()) {
        const platform::ScopedThreadPort port(outcome.Port);
        const platform::ScopedRandomStream random(stream);
        try {
          outcome.Record = work(f + 1);
        } catch (...) {
          outcome.Error = std::current_exception();
          if (IsMemoryFailure(outcome.Error)) pass.OutOfMemory.store(true);
          for (int32_t first = pass.Failed.load(); f < first && !pass.Failed.compare_exchange_weak(first, f);) {
          }
        }
      }
      stream.Close();
      if (stream.DrewAfterClosing()) {
        pass.Late.store(true);
        ledger.End(f, stream.Draws());
      }
    };
    if (onWorkers)
      RunOnWorkers(threads, atOnce, folds, job);
    else
      for (int32_t f = 0; f < folds; ++f) job(f);
  };
  bool onWorkers = FoldWorkersInstalled() && threads > 1 && folds > 1;
  int32_t atOnce = onWorkers ? FoldsAtOnce(folds, threads, foldBytes) : 1;
  std::unique_ptr<Pass> pass = std::make_unique<Pass>(folds);
  run(*pass, onWorkers, atOnce);
  // Memory ran out beside other folds or lending threads: again with half as
  // many folds at once, at last one after the other on this thread.
  while (pass->OutOfMemory.load() && onWorkers) {
    if (atOnce > 1)
      atOnce /= 2;
    else
      onWorkers = false;
    pass.reset();
    pass = std::make_unique<Pass>(folds);
    run(*pass, onWorkers, atOnce);
  }
  if (pass->Late.load()) {
    // One fold after the other, each starts where the one before it ended.
    pass.reset();
    pass = std::make_unique<Pass>(folds);
    run(*pass, false, 1);
  }

  const int32_t end = std::min(pass->Failed.load() + 1, folds);
  // The generator goes where the sequential run leaves it.
  platform::SkipRandomDraws(pass->Ledger.DrawsBefore(end));
  for (int32_t f = 0; f < end; ++f) {
    Outcome& outcome = pass->Outcomes[size_t(f)];
    announce(f + 1);
    outcome.Port.ReplayOn(platform::Port());
    if (outcome.Error) {
      if (IsMemoryFailure(outcome.Error)) throw ELearningMemory();
      std::rethrow_exception(outcome.Error);
    }
    records.AddNew(std::move(outcome.Record));
  }
}

}  // namespace varnel
