#include "app/FastRunPacer.h"

#include <algorithm>

namespace tavrin {

void FastRunPacer::begin(Clock::duration frame, Clock::time_point now) {
  frame_ = frame;
  nextFrame_ = now;
  sliceEnd_ = now;
  chunkStart_ = now;
}

void FastRunPacer::beginSlice(Clock::time_point now) {
  sliceEnd_ = std::min(now + kSlice, std::max(nextFrame_, now));
  chunkStart_ = now;
}

bool FastRunPacer::chunkDone(std::uint64_t executed, Clock::time_point now) {
  const Clock::duration took = now - chunkStart_;
  chunkStart_ = now;
  // Only a chunk that ran to its length says how many instructions fit in kChunk; one
  // that a stop ended early says nothing.
  if (executed == chunk_) {
    if (took <= kChunk / 2) {
      chunk_ = std::min(chunk_ * 2, kMostChunk);
    } else if (took > kChunk * 2) {
      chunk_ = std::max(chunk_ / 2, kLeastChunk);
    }
  }
  return now < sliceEnd_;
}

void FastRunPacer::frameShown(Clock::time_point now) {
  nextFrame_ += frame_;
  // A frame that came late (a slow refresh, a modal dialog) does not make the next ones
  // come in a hurry to catch up.
  if (nextFrame_ <= now) nextFrame_ = now + frame_;
}

FastRunPacer::Clock::duration frameInterval(double hertz) {
  if (!(hertz > 0)) hertz = 60;
  hertz = std::clamp(hertz, 30.0, 120.0);
  return std::chrono::duration_cast<FastRunPacer::Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
}

}  // namespace tavrin
