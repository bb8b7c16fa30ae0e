/*
 * Draws random numbers from the calling thread's stream when one is installed, otherwise from the
 * shared engine, which nothing locks. The scoped classes swap the thread's stream pointer and put
 * the old one back, so they must end on the same thread, in reverse order. A stream may draw
 * before its place is known; ScopedRedraws then starts from the same origin, skips to the place
 * and gives the real values.
 */
#include "platform/Random.h"

#include <chrono>

namespace varnel::platform {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 engine(0x5eed);
  return engine;
}

// The calling thread's own stream, when one is installed.
thread_local RandomStream* TheThreadStream = nullptr;

uint64_t Draw() { return TheThreadStream ? (*TheThreadStream)() : Generator()(); }
}  // namespace

void RandomSeed(uint64_t seed) { Generator().seed(seed); }

void RandomizeFromClock() {
  RandomSeed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double RandomUniform() {
  // 53 random bits, so the result is never 1.
  return static_cast<double>(Draw() >> 11) * 0x1.0p-53;
}

int32_t RandomBelow(int32_t bound) {
  if (bound <= 0) return 0;
  std::uniform_int_distribution<int32_t> d(0, bound - 1);
  return TheThreadStream ? d(*TheThreadStream) : d(Generator());
}

RandomStream RandomStream::FromProcessGenerator(uint64_t skip) {
  RandomStream stream;
  stream.FEngine = Generator();
  stream.FEngine.discard(skip);
  // FOrigin stays here while FEngine moves on; ScopedRedraws restarts from it.
  stream.FOrigin = stream.FEngine;
  return stream;
}

bool RandomStream::DrawAhead() {
  if (!FPlace || FDraws > 0) return FAhead;
  FAhead = true;
  FAttention = FIsClosed;
  return true;
}

uint64_t RandomStream::Place() {
  if (!FPlaced && FPlace) FPlaceDraws = FPlace();
  FPlaced = true;
  return FPlaceDraws;
}

void RandomStream::Attend() {
  // Clearing FPlace makes the skip happen once. A stream drawing ahead keeps it, as ScopedRedraws
  // still has to ask for the place.
  if (FPlace && !FAhead) {
    Skip(Place());
    FPlace = nullptr;
  }
  if (FIsClosed) FLate = true;
  FAttention = FIsClosed;
}

void RandomStream::Close() {
  if (FIsClosed) return;
  FIsClosed = true;
  FAttention = true;
  if (FClosed) FClosed(FDraws);
}

void NoMoreDraws() {
  if (TheThreadStream) TheThreadStream->Close();
}

bool DrawAhead() { return TheThreadStream && TheThreadStream->DrawAhead(); }

uint64_t ThreadDraws() { return TheThreadStream ? TheThreadStream->Draws() : 0; }

ScopedRedraws::ScopedRedraws() : FAhead(TheThreadStream) {
  if (FAhead) {
    FStream.FEngine = FAhead->FOrigin;
    FStream.Skip(FAhead->Place());
  }
  TheThreadStream = &FStream;
}

ScopedRedraws::~ScopedRedraws() { TheThreadStream = FAhead; }

void ScopedRedraws::MoveTo(uint64_t draw) {
  // After 3 draws, MoveTo(10) skips 7, so the next draw is number 10. Skips are added up in
  // FSkipped because the stream does not count them.
  const uint64_t at = FSkipped + FStream.Draws();
  if (draw <= at) return;
  FStream.Skip(draw - at);
  FSkipped += draw - at;
}

void SkipRandomDraws(uint64_t draws) { Generator().discard(draws); }

ScopedRandomStream::ScopedRandomStream(RandomStream& stream) : FPrevious(TheThreadStream) {
  TheThreadStream = &stream;
}

ScopedRandomStream::~ScopedRandomStream() { TheThreadStream = FPrevious; }

}  // namespace varnel::platform
