// Work that the threads of one run lend each other.
//
// The threads of a run (the folds of a cross-validation, one per worker) each
// have their own work; those that finish early would otherwise wait for the
// last ones. A TTaskBoard lets them help: a thread whose work is over calls
// Lend, and runs the tasks the others post until the run closes the board. A
// thread posts through a TTaskBoard::TGroup, the set of tasks it waits for:
// it runs the ones nobody took itself, newest first, while the lending threads
// take the oldest of any group.
//
// A task runs on whichever thread takes it: it must use nothing of its
// poster's thread (the port, the random stream, thread-local scratch it
// expects filled); it may post to its own group. A task's error is kept and
// raised by the group's Wait once every task of the group has ended.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace varnel::platform {

class TTaskBoard {
 public:
  class TGroup;

  TTaskBoard() = default;
  TTaskBoard(const TTaskBoard&) = delete;
  TTaskBoard& operator=(const TTaskBoard&) = delete;

  // Runs the tasks of every group, oldest first, until the board is closed
  // and no task is left.
  void Lend();
  // Lend returns once the tasks left are done.
  void Close();

  // The tasks that lending threads have run.
  int64_t TasksLent() const { return FLent.load(std::memory_order_relaxed); }

  // The board of the calling thread's run, nullptr outside one.
  static TTaskBoard* Current();
  // Makes the board the calling thread's for the scope's life.
  class TScope {
   public:
    explicit TScope(TTaskBoard& board);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TTaskBoard* FBefore;
  };

 private:
  struct TTask {
    TGroup* Group;
    std::function<void()> Run;
  };
  // Runs the task taken from the queue (Lock held on entry and on return).
  void RunTaken(TTask task, std::unique_lock<std::mutex>& lock);

  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TTask> FTasks;
  bool FClosed = false;
  // Threads in Lend waiting for a task; tasks posted and not taken.
  std::atomic<int32_t> FIdle{0};
  std::atomic<int32_t> FQueued{0};
  std::atomic<int64_t> FLent{0};
};

class TTaskBoard::TGroup {
 public:
  explicit TGroup(TTaskBoard& board) : FBoard(board) {}
  // Waits for the tasks still running; their errors are dropped.
  ~TGroup();
  TGroup(const TGroup&) = delete;
  TGroup& operator=(const TGroup&) = delete;

  void Post(std::function<void()> task);
  // Whether a lending thread waits for more than the tasks already posted:
  // a task posted now would start at once.
  bool HelpWanted() const {
    return FBoard.FIdle.load(std::memory_order_relaxed) > FBoard.FQueued.load(std::memory_order_relaxed);
  }
  // Runs the group's tasks that no lending thread has taken and waits for
  // the others; then raises the first error a task raised.
  void Wait();

 private:
  friend class TTaskBoard;
  TTaskBoard& FBoard;
  // Under the board's lock: the tasks posted and not ended, the first error.
  int32_t FPending = 0;
  std::exception_ptr FError;
};

}  // namespace varnel::platform
