// The game's contact with the sound device and the clock, for tests: records every effect,
// tune cue and delay in order, and moves the 60 Hz clock by hand instead of sleeping. A test
// may act on each tick that passes (hold a key, lose the focus, close the window).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/sound_seam.h"
#include "shell/clock.h"

struct sound_event {
    std::string what;  // "play", "stop", "rest", "ready", "volume", "read", "start", "loop",
                       // "tune_stop", "release", "player_release"
    const void* subject = nullptr;  // the sample or the tune
    int value = 0;                  // volume, milliseconds, size, position or loop flag
    unsigned tick = 0;              // the clock when it happened
    int pan = 0;                    // for "play": the other arguments of the sample
    int frequency = 0;
    int loop = 0;
};

class recording_seam : public sound_seam, public clock_seam {
public:
    recording_seam();   // puts itself in place of the real sound device and clock
    ~recording_seam();  // and the real ones back

    void play_sample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) override;
    void stop_sample(const SAMPLE* sample) override;
    void tune_ready(int channels, int samples_per_second) override;
    void tune_set_volume(float volume) override;
    void tune_read(const void* tune, int size) override;
    void tune_start(int position) override;
    void tune_set_loop(int loop) override;
    // The position a tune reaches: where it started plus 735 frames (44100 / 60) per tick.
    int tune_stop() override;
    void tune_release() override;
    void player_release() override;
    void keep_tune_audible() override { keeps++; }
    int keeps = 0;

    // A delay moves the clock by its length in ticks; the wait moves it by one tick when
    // none has passed since `seen`. Neither is recorded as a sound, the delay is as "rest".
    void rest(unsigned milliseconds) override;
    void wait_for_tick(unsigned seen) override;

    // How many times `sample` was played, and the events of one kind.
    int plays(const void* sample) const;
    std::vector<sound_event> of(const std::string& what) const;
    // The kinds of the events, in order, leaving out those in `ignored`.
    std::vector<std::string> cues(const std::vector<std::string>& ignored = {}) const;

    std::vector<sound_event> events;
    // Called with the new tick each time the clock moves on by one.
    std::function<void(unsigned tick)> on_tick;
    // How many times a loop waited for the next tick, and how many of those waits were for a
    // tick whose frame was already due.
    int waits = 0;
    int waits_with_frame_due = 0;

private:
    void advance(unsigned ticks);
    void record(const std::string& what, const void* subject, int value);
    bool tune_playing = false;
    int tune_position = 0;
    unsigned tune_started_at = 0;
    unsigned long long rested_ms = 0;
};
