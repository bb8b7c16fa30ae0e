/*
 * Keeps the posted tasks of all groups in one deque under one mutex. Lending threads take from the
 * front, a waiting poster takes its own from the back, and both hand the task to RunTaken, which
 * drops the lock for the call and takes it again to record the outcome. A single condition
 * variable signals posts, task ends and closing, so a woken thread looks at the queue again before
 * it decides anything.
 */
#include "platform/TaskBoard.h"

#include <algorithm>
#include <utility>

namespace varnel::platform {

namespace {

thread_local TTaskBoard* CurrentBoard = nullptr;

}  // namespace

TTaskBoard* TTaskBoard::Current() { return CurrentBoard; }

TTaskBoard::TScope::TScope(TTaskBoard& board) : FBefore(CurrentBoard) { CurrentBoard = &board; }

TTaskBoard::TScope::~TScope() { CurrentBoard = FBefore; }

void TTaskBoard::RunTaken(TTask task, std::unique_lock<std::mutex>& lock) {
  FQueued.fetch_sub(1, std::memory_order_relaxed);
  lock.unlock();
  std::exception_ptr error;
  try {
    task.Run();
  } catch (...) {
    error = std::current_exception();
  }
  task.Run = nullptr;  // what it holds goes before the group may end
  lock.lock();
  if (error && !task.Group->FError) task.Group->FError = error;
  // At zero the group's Wait can return as soon as the lock is free, and the group may then be
  // destroyed: nothing may touch it after that.
  --task.Group->FPending;
  FChanged.notify_all();
}

void TTaskBoard::Lend() {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    if (!FTasks.empty()) {
      TTask task = std::move(FTasks.front());
      FTasks.pop_front();
      FLent.fetch_add(1, std::memory_order_relaxed);
      RunTaken(std::move(task), lock);
      continue;
    }
    if (FClosed) return;
    FIdle.fetch_add(1, std::memory_order_relaxed);
    FChanged.wait(lock);
    FIdle.fetch_sub(1, std::memory_order_relaxed);
  }
}

void TTaskBoard::Close() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FClosed = true;
  }
  FChanged.notify_all();
}

void TTaskBoard::TGroup::Post(std::function<void()> task) {
  {
    const std::lock_guard<std::mutex> lock(FBoard.FLock);
    FBoard.FTasks.push_back({this, std::move(task)});
    // Counted under the same lock as the push, so no thread can end the task before it is counted.
    ++FPending;
    FBoard.FQueued.fetch_add(1, std::memory_order_relaxed);
  }
  FBoard.FChanged.notify_all();
}

void TTaskBoard::TGroup::Wait() {
  std::unique_lock<std::mutex> lock(FBoard.FLock);
  for (;;) {
    const auto own = std::find_if(FBoard.FTasks.rbegin(), FBoard.FTasks.rend(),
                                  [this](const TTask& task) { return task.Group == this; });
    if (own != FBoard.FTasks.rend()) {
      TTask task = std::move(*own);
      // A reverse iterator's base is one element further on: for a task at index 1, own.base() is
      // index 2 and std::next(own).base() is index 1.
      FBoard.FTasks.erase(std::next(own).base());
      FBoard.RunTaken(std::move(task), lock);
      continue;
    }
    if (FPending == 0) break;
    FBoard.FChanged.wait(lock);
  }
  // Clearing the error keeps a later Wait, such as the destructor's, from raising it again.
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

TTaskBoard::TGroup::~TGroup() {
  try {
    Wait();
  } catch (...) {
  }
}

}  // namespace varnel::platform
