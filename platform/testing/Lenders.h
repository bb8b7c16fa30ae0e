// Threads lending themselves to a task board (platform/TaskBoard.h) for a
// test: `count` threads in Lend until the helper ends, all of them waiting
// for work once it is constructed.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/TaskBoard.h"

namespace varnel::test {

class Lenders {
 public:
  Lenders(platform::TTaskBoard& board, int32_t count) : Board(board) {
    for (int32_t i = 0; i < count; ++i) Threads.emplace_back([this] { Board.Lend(); });
    for (const platform::TTaskBoard::TGroup probe(board); !probe.HelpWanted();) std::this_thread::yield();
  }
  ~Lenders() {
    Board.Close();
    for (std::thread& thread : Threads) thread.join();
  }
  Lenders(const Lenders&) = delete;
  Lenders& operator=(const Lenders&) = delete;

  platform::TTaskBoard& Board;
  std::vector<std::thread> Threads;
};

}  // namespace varnel::test
