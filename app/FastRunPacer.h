#pragma once

// The clock of a Fast Run. The Run loop alternates slices of execution with the event
// loop: a slice executes instructions for at most kSlice, or until the next frame is due,
// whichever comes first; then the window takes its events (keys, Stop, Esc, painting).
// Once a frame the window brings its controls up to date.
//
// The debugger is asked for instructions in chunks, and the clock is read between two
// chunks. A chunk is sized from the rate of the chunks before it so that it takes about
// kChunk: short enough that a slice ends close to its deadline, long enough that reading
// the clock costs nothing next to the instructions.

#include <chrono>
#include <cstdint>

namespace tavrin {

class FastRunPacer {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr Clock::duration kSlice = std::chrono::milliseconds(8);
  static constexpr Clock::duration kChunk = std::chrono::microseconds(500);
  static constexpr std::uint64_t kFirstChunk = 1024;
  static constexpr std::uint64_t kLeastChunk = 64;
  static constexpr std::uint64_t kMostChunk = std::uint64_t{1} << 24;

  // Starts the pacing of a Run whose frames are `frame` apart; the first frame is due at
  // once.
  void begin(Clock::duration frame, Clock::time_point now = Clock::now());
  // Starts a slice.
  void beginSlice(Clock::time_point now = Clock::now());
  // The number of instructions to ask for next.
  [[nodiscard]] std::uint64_t chunk() const { return chunk_; }
  // After a chunk that executed `executed` of the chunk() asked for: whether the slice
  // has time left for another.
  bool chunkDone(std::uint64_t executed, Clock::time_point now = Clock::now());

  [[nodiscard]] bool frameDue(Clock::time_point now = Clock::now()) const { return now >= nextFrame_; }
  // The controls were brought up to date: the next frame is due one frame later.
  void frameShown(Clock::time_point now = Clock::now());
  [[nodiscard]] Clock::duration frame() const { return frame_; }

 private:
  Clock::duration frame_ = std::chrono::milliseconds(16);
  Clock::time_point nextFrame_{};
  Clock::time_point sliceEnd_{};
  Clock::time_point chunkStart_{};
  std::uint64_t chunk_ = kFirstChunk;
};

// The time between two frames of a screen that refreshes `hertz` times a second, kept
// between 30 and 120 frames a second (a screen that reports no rate gets 60).
FastRunPacer::Clock::duration frameInterval(double hertz);

}  // namespace tavrin
