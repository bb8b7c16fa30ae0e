// The process-wide pseudo-random generator.
//
// Start-up seeds it from the clock; tests and research benches reseed it. It is
// drawn from on the thread that runs commands. A worker thread that must draw
// as that thread would (a resampling fold learning on a worker) draws from a
// stream of its own, installed for the thread by ScopedRandomStream: a copy of
// the process-wide generator's state, advanced by as many draws as the
// sequential run would have made before it, which counts the draws it gives.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace varnel::platform {

void RandomSeed(uint64_t seed);
void RandomizeFromClock();
// A uniform real in [0, 1).
double RandomUniform();
// A uniform integer in [0, bound); 0 when bound <= 0.
int32_t RandomBelow(int32_t bound);

// A copy of a generator's state that counts the raw draws taken from it (a
// uniform integer may take more than one).
class RandomStream {
 public:
  // The process-wide generator's state as it is now, advanced by `skip` raw
  // draws; no draw counted yet.
  static RandomStream FromProcessGenerator(uint64_t skip = 0);
  // The raw draws taken since the stream was made.
  uint64_t Draws() const { return FDraws; }
  // Advances the state by `draws` raw draws, not counted.
  void Skip(uint64_t draws) { FEngine.discard(draws); }
  // Where the stream starts may not be known yet: at its first draw, the
  // stream first skips the raw draws that `place` gives (place may wait until
  // it knows them). Nothing is skipped when the stream is never drawn from.
  void PlaceOnFirstDraw(std::function<uint64_t()> place) {
    FPlace = std::move(place);
    FAttention = true;
  }
  // Draws ahead: the stream no longer waits at its first draw for its place,
  // it draws at once from where it was made. The count is right whenever the
  // number of draws does not depend on the values drawn; the values are
  // provisional until redrawn at the place (ScopedRedraws). False when the
  // stream has no place to wait for.
  bool DrawAhead();
  bool DrawsAhead() const { return FAhead; }
  // Whoever waits for the stream's count may have it before the work ends:
  // NoMoreDraws on the thread drawing from the stream (or Close) hands the
  // draws taken so far to `closed`, once. A draw after that is counted and
  // noted (DrewAfterClosing): the count handed over was short.
  void WhenClosed(std::function<void(uint64_t draws)> closed) { FClosed = std::move(closed); }
  void Close();
  bool DrewAfterClosing() const { return FLate; }

  // The uniform random bit generator interface.
  using result_type = std::mt19937_64::result_type;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() {
    if (FAttention) [[unlikely]]
      Attend();
    ++FDraws;
    return FEngine();
  }

 private:
  // The first draw placed, or a draw after closing noted.
  void Attend();

  friend class ScopedRedraws;
  // The place: PlaceOnFirstDraw's, asked once.
  uint64_t Place();

  std::mt19937_64 FEngine, FOrigin;
  uint64_t FDraws = 0, FPlaceDraws = 0;
  bool FAttention = false, FIsClosed = false, FLate = false, FAhead = false, FPlaced = false;
  std::function<uint64_t()> FPlace;
  std::function<void(uint64_t)> FClosed;
};

// The work on the calling thread draws no more: its thread stream, if it has
// one, is closed (RandomStream::WhenClosed). Nothing otherwise.
void NoMoreDraws();

// The calling thread's stream draws ahead (RandomStream::DrawAhead); false
// without a thread stream.
bool DrawAhead();
// The raw draws taken from the calling thread's stream (0 without one).
uint64_t ThreadDraws();

// Redraws what a stream drawing ahead drew, at its real place: made on the
// thread drawing ahead (it waits for the place), the calling thread then draws,
// while it lives, the values the stream's draws really have.
class ScopedRedraws {
 public:
  ScopedRedraws();
  ~ScopedRedraws();
  ScopedRedraws(const ScopedRedraws&) = delete;
  ScopedRedraws& operator=(const ScopedRedraws&) = delete;
  // The next draw is the stream's draw number `draw` (from 0, never before
  // the draws already redrawn).
  void MoveTo(uint64_t draw);

 private:
  RandomStream* FAhead;
  RandomStream FStream;
  uint64_t FSkipped = 0;
};

// Advances the process-wide generator by `draws` raw draws, as if they had
// been taken from it.
void SkipRandomDraws(uint64_t draws);

// While it lives, the calling thread draws from the stream instead of the
// process-wide generator (the stream outlives it).
class ScopedRandomStream {
 public:
  explicit ScopedRandomStream(RandomStream& stream);
  ~ScopedRandomStream();
  ScopedRandomStream(const ScopedRandomStream&) = delete;
  ScopedRandomStream& operator=(const ScopedRandomStream&) = delete;

 private:
  RandomStream* FPrevious;
};

}  // namespace varnel::platform
