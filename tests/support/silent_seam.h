// A sound device and clock that do nothing, for benchmarks and fuzzers: the frame's sounds,
// the tune cues and the fixed delays are not what they measure, and nothing may wait.
#pragma once

#include "audio/sound_seam.h"
#include "shell/clock.h"

class silent_seam final : public sound_seam, public clock_seam {
public:
    silent_seam()
    {
        use_sound_seam(this);
        use_clock_seam(this);
    }
    ~silent_seam() override
    {
        use_sound_seam(nullptr);
        use_clock_seam(nullptr);
    }
    silent_seam(const silent_seam&) = delete;
    silent_seam& operator=(const silent_seam&) = delete;

    void play_sample(const SAMPLE*, int, int, int, int) override {}
    void stop_sample(const SAMPLE*) override {}
    void tune_ready(int, int) override {}
    void tune_set_volume(float) override {}
    void tune_read(const void*, int) override {}
    void tune_start(int) override {}
    void tune_set_loop(int) override {}
    int tune_stop() override { return 0; }
    void tune_release() override {}
    void player_release() override {}
    void keep_tune_audible() override {}
    void rest(unsigned) override {}
    void wait_for_tick(unsigned) override {}
};
