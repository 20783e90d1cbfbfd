// What tests and benchmarks may ask of the music player beyond what the game uses: the loaded
// tune's length, whether it plays on the clock, and a clock of their own.
#pragma once

#include <cstdint>

// The loaded tune's length in frames, 0 with none.
int music_tune_frames();
// Whether tunes play on the clock instead of the sound device.
bool music_is_silent();
// The clock used without a sound device, in nanoseconds; nullptr puts the steady clock back.
// Takes effect at the next music_open.
void music_use_clock(std::int64_t (*now_nanoseconds)());
