// The worker pool (platform/WorkerPool.h), the run's thread count beside it,
// and the task board (platform/TaskBoard.h) on which the threads of a run
// lend each other work: every job run once on at most the pool's threads,
// the workers kept from run to run, a job's failure raised after every job,
// a retired pool's runs on the calling thread; tasks posted from tasks, the
// first error reaching the group's wait. Also in the ThreadSanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/TaskBoard.h"
#include "platform/WorkerPool.h"
#include "platform/testing/Lenders.h"

using namespace varnel;
using namespace varnel::platform;

TEST(WorkerPool, TheRunsThreadCountStartsAtTheProcessorsLessOneAndIsAtLeastOne) {
  const int32_t saved = RunThreadCount();
  EXPECT_EQ(ProcessorCount(), std::max(1, int32_t(std::thread::hardware_concurrency())));
  SetRunThreadCount(5);
  EXPECT_EQ(RunThreadCount(), 5);
  // Read from another thread, as the searches' workers read it.
  int32_t seen = 0;
  std::thread([&] { seen = RunThreadCount(); }).join();
  EXPECT_EQ(seen, 5);
  SetRunThreadCount(0);
  EXPECT_EQ(RunThreadCount(), 1);
  SetRunThreadCount(saved);
}

TEST(WorkerPool, RunsEveryJobOnAtMostItsThreadsAndRaisesTheFirstFailureAfterAll) {
  // A caller that works is one of the threads: one worker fewer.
  for (const bool callerWorks : {false, true})
    for (const int32_t threads : {1, 3, 8}) {
      SCOPED_TRACE(std::to_string(threads) + (callerWorks ? " threads, the caller working" : " threads"));
      TWorkerPool pool(threads, callerWorks);
      std::vector<std::atomic<int32_t>> done(20);
      try {
        pool.Run(20, [&](int32_t j) {
          done[size_t(j)].fetch_add(1);
          if (j == 13 || j == 7) throw std::runtime_error("job " + std::to_string(j));
        });
        ADD_FAILURE() << "no error";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "job 7");
      }
      for (const auto& d : done) EXPECT_EQ(d.load(), 1);
      EXPECT_EQ(pool.StartedWorkers(), callerWorks ? threads - 1 : threads);
    }
  TWorkerPool few(8);
  few.Run(2, [](int32_t) {});
  EXPECT_EQ(few.StartedWorkers(), 2);
}

TEST(WorkerPool, KeepsItsWorkersFromRunToRunAndAfterAFailure) {
  // Started by the first run that needs them, or all at once beforehand
  // (Start): each run sets only as many of them as it has jobs.
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "started beforehand" : "started by the runs");
    TWorkerPool pool(4);
    if (early) {
      ASSERT_TRUE(pool.Start());
    }
    std::mutex lock;
    std::set<std::thread::id> seen;
    struct Row {
      int32_t Jobs, Workers, Failing;
    };
    for (const Row r : {Row{2, 2, -1}, Row{9, 4, 5}, Row{0, 0, -1}, Row{3, 3, -1}, Row{20, 4, -1}}) {
      SCOPED_TRACE(std::to_string(r.Jobs) + " jobs");
      std::vector<std::atomic<int32_t>> done(size_t(r.Jobs));
      std::set<std::thread::id> run;
      const auto job = [&](int32_t j) {
        done[size_t(j)].fetch_add(1);
        {
          const std::lock_guard<std::mutex> guard(lock);
          run.insert(std::this_thread::get_id());
          seen.insert(std::this_thread::get_id());
        }
        if (j == r.Failing) throw std::runtime_error("job " + std::to_string(j));
      };
      if (r.Failing >= 0)
        EXPECT_THROW(pool.Run(r.Jobs, job), std::runtime_error);
      else
        pool.Run(r.Jobs, job);
      for (const auto& d : done) EXPECT_EQ(d.load(), 1);
      EXPECT_EQ(pool.StartedWorkers(), r.Workers);
      EXPECT_LE(int32_t(run.size()), r.Workers);
      EXPECT_EQ(run.count(std::this_thread::get_id()), 0u);
    }
    // Every run was served by the same four threads at most.
    EXPECT_LE(seen.size(), 4u);
  }
}

namespace {

// The workers that ran a job of a test, counted again as each one ends.
std::atomic<int32_t> GEndedWorkers{0};
struct TEndWatch {
  bool Ran = false;
  ~TEndWatch() {
    if (Ran) GEndedWorkers.fetch_add(1);
  }
};

}  // namespace

TEST(WorkerPool, ARetiredPoolsWorkersEndUnwaitedAndItsRunsAreTheCallers) {
  TWorkerPool pool(3);
  std::mutex lock;
  std::set<std::thread::id> workers;
  pool.Run(30, [&](int32_t) {
    thread_local TEndWatch watch;
    watch.Ran = true;
    const std::lock_guard<std::mutex> guard(lock);
    workers.insert(std::this_thread::get_id());
  });
  ASSERT_FALSE(workers.empty());
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
  GEndedWorkers = 0;
  pool.Retire();
  // The workers end on their own, the pool still there.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (GEndedWorkers.load() < int32_t(workers.size()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(GEndedWorkers.load(), int32_t(workers.size()));

  // A run that follows: every job on the calling thread, the error of the
  // lowest failing job raised once all have run.
  std::vector<int32_t> done;
  std::set<std::thread::id> threads;
  try {
    pool.Run(5, [&](int32_t j) {
      done.push_back(j);
      threads.insert(std::this_thread::get_id());
      if (j == 1 || j == 3) throw std::runtime_error("job " + std::to_string(j));
    });
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "job 1");
  }
  EXPECT_EQ(done, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(pool.StartedWorkers(), 0);
}

namespace {

// Records the thread it is freed on.
struct TFreedOn {
  std::atomic<bool>& Freed;
  std::thread::id& By;
  ~TFreedOn() {
    By = std::this_thread::get_id();
    Freed.store(true, std::memory_order_release);
  }
};

}  // namespace

TEST(WorkerPool, WhatARetiringPoolKeepsIsFreedByAWorkerOrWithoutOneByRetire) {
  // Kept through the runs that follow, then freed by a worker as it ends,
  // not by the caller; by Retire itself on a pool that never ran.
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "workers started" : "no worker");
    std::atomic<bool> freed{false};
    std::thread::id by;
    TWorkerPool pool(3);
    if (started) pool.Run(6, [](int32_t) {});
    pool.FreeWhenRetired(std::unique_ptr<TFreedOn>(new TFreedOn{freed, by}));
    if (started) pool.Run(4, [](int32_t) {});
    EXPECT_FALSE(freed.load());
    pool.Retire();
    if (!started) {
      EXPECT_TRUE(freed.load());
      EXPECT_EQ(by, std::this_thread::get_id());
      continue;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!freed.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(freed.load(std::memory_order_acquire));
    EXPECT_NE(by, std::this_thread::get_id());
  }
}

TEST(WorkerPool, RunsAndEndsWhileItsFirstWorkerStillStartsTheOthers) {
  // Right after Start the first worker may still be starting the others: a
  // run then has every job run once, by the caller and whichever workers are
  // up, and the pool's end waits for the starting to finish before it joins
  // them (a pool that never ran as well).
  for (int32_t round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    TWorkerPool pool(8, round % 2 == 0);
    ASSERT_TRUE(pool.Start());
    if (round % 4 == 3) continue;
    std::vector<std::atomic<int32_t>> done(64);
    pool.Run(64, [&](int32_t j) { done[size_t(j)].fetch_add(1); });
    for (const auto& d : done) EXPECT_EQ(d.load(), 1);
    EXPECT_EQ(pool.StartedWorkers(), round % 2 == 0 ? 7 : 8);
    // A second run wants no more workers than were being started.
    pool.Run(3, [&](int32_t j) { done[size_t(j)].fetch_add(1); });
    for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(done[size_t(j)].load(), 2);
  }
}

TEST(WorkerPool, ACallerThatWorksIsOneOfTheThreadsOfItsRuns) {
  // Three threads: two workers and the caller, all three needed at once by
  // the first three jobs, each of which waits until three threads are in.
  TWorkerPool pool(3, true);
  ASSERT_TRUE(pool.Start());
  std::mutex lock;
  std::condition_variable all;
  std::set<std::thread::id> in;
  bool met = true;
  std::vector<std::atomic<int32_t>> done(12);
  pool.Run(12, [&](int32_t j) {
    done[size_t(j)].fetch_add(1);
    if (j >= 3) return;
    std::unique_lock<std::mutex> guard(lock);
    in.insert(std::this_thread::get_id());
    all.notify_all();
    if (!all.wait_for(guard, std::chrono::seconds(20), [&] { return in.size() == 3; })) met = false;
  });
  EXPECT_TRUE(met);
  EXPECT_EQ(in.count(std::this_thread::get_id()), 1u);
  for (const auto& d : done) EXPECT_EQ(d.load(), 1);
  EXPECT_EQ(pool.StartedWorkers(), 2);

  // One thread: the caller alone, without a worker.
  TWorkerPool alone(1, true);
  std::set<std::thread::id> threads;
  alone.Run(5, [&](int32_t) { threads.insert(std::this_thread::get_id()); });
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(alone.StartedWorkers(), 0);
}

TEST(TaskBoard, TasksPostedFromTasksAllRunOnceAndTheFirstErrorReachesTheWait) {
  TTaskBoard board;
  const test::Lenders lenders(board, 3);
  // A binary tree of tasks 10 deep, each posting its two halves.
  std::atomic<int32_t> ran{0};
  std::atomic<int32_t> elsewhere{0};
  const std::thread::id poster = std::this_thread::get_id();
  ASSERT_EQ(board.TasksLent(), 0);
  {
    TTaskBoard::TGroup group(board);
    std::function<void(int32_t)> task = [&](int32_t depth) {
      ran.fetch_add(1);
      if (std::this_thread::get_id() != poster) elsewhere.fetch_add(1);
      if (depth == 0) return;
      group.Post([&task, depth] { task(depth - 1); });
      group.Post([&task, depth] { task(depth - 1); });
    };
    group.Post([&task] { task(10); });
    // A lender takes the oldest task (the first) at once.
    while (board.TasksLent() == 0) std::this_thread::yield();
    group.Wait();
    EXPECT_EQ(ran.load(), (1 << 11) - 1);
  }
  EXPECT_GT(elsewhere.load(), 0);

  // Every task runs even after one fails; Wait raises the error, once.
  TTaskBoard::TGroup failing(board);
  ran = 0;
  for (int32_t i = 0; i < 50; ++i)
    failing.Post([&ran, i] {
      ran.fetch_add(1);
      if (i == 20) throw std::runtime_error("task 20");
    });
  EXPECT_THROW(failing.Wait(), std::runtime_error);
  EXPECT_EQ(ran.load(), 50);
  EXPECT_NO_THROW(failing.Wait());
}

TEST(TaskBoard, AThreadWithoutLendersRunsItsOwnTasksAndTheScopeNamesTheBoard) {
  TTaskBoard board;
  EXPECT_EQ(TTaskBoard::Current(), nullptr);
  {
    const TTaskBoard::TScope scope(board);
    EXPECT_EQ(TTaskBoard::Current(), &board);
    TTaskBoard::TGroup group(board);
    EXPECT_FALSE(group.HelpWanted());
    int32_t ran = 0;
    for (int32_t i = 0; i < 5; ++i) group.Post([&ran] { ++ran; });
    group.Wait();
    EXPECT_EQ(ran, 5);
  }
  EXPECT_EQ(TTaskBoard::Current(), nullptr);
  board.Close();
  board.Lend();  // closed and empty: returns at once
}
