/*
 * Takes the place of the sound device and the clock while it lives. Each sound and tune call is
 * appended to events along with the timer value at that moment, and the clock moves only through
 * advance, one tick at a time, calling on_tick after each. The tune's position is worked out from
 * the clock: start notes the timer, and stop adds the ticks that have passed times a fixed frame
 * rate per tick.
 */
#include "support/recording_seam.h"

#include "shell/state.h"

namespace {

// 44100 / 60 gives exactly 735 frames per tick.
constexpr int FRAMES_PER_TICK = 44100 / 60;

}  // namespace

recording_seam::recording_seam()
{
    // The last seam made is the one in use; the destructor puts nullptr back, not any earlier
    // seam.
    use_sound_seam(this);
    use_clock_seam(this);
}

recording_seam::~recording_seam()
{
    use_sound_seam(nullptr);
    use_clock_seam(nullptr);
}

void recording_seam::record(const std::string& what, const void* subject, int value)
{
    events.push_back({what, subject, value, timer.load()});
}

void recording_seam::play_sample(const SAMPLE* sample, int volume, int pan, int frequency, int loop)
{
    events.push_back({"play", sample, volume, timer.load(), pan, frequency, loop});
}

void recording_seam::stop_sample(const SAMPLE* sample)
{
    record("stop", sample, 0);
}

void recording_seam::tune_ready(int channels, int samples_per_second)
{
    // Packs both values into one int: 2 channels at 44100 Hz is recorded as 244100.
    record("ready", nullptr, channels * 100000 + samples_per_second);
}

void recording_seam::tune_set_volume(float volume)
{
    // Truncated, so a volume of 0.555 is recorded as 55.
    record("volume", nullptr, static_cast<int>(volume * 100));
}

void recording_seam::tune_read(const void* tune, int size)
{
    record("read", tune, size);
    tune_playing = false;
    tune_position = 0;
}

void recording_seam::tune_start(int position)
{
    record("start", nullptr, position);
    tune_playing = true;
    tune_position = position;
    tune_started_at = timer.load();
}

void recording_seam::tune_set_loop(int loop)
{
    record("loop", nullptr, loop);
}

int recording_seam::tune_stop()
{
    // A tune started at timer 100 from position 0 and stopped at 160 ends at 60 × 735 = 44100.
    if (tune_playing)
        tune_position += static_cast<int>(timer.load() - tune_started_at) * FRAMES_PER_TICK;
    tune_playing = false;
    record("tune_stop", nullptr, tune_position);
    return tune_position;
}

void recording_seam::tune_release()
{
    record("release", nullptr, 0);
    tune_playing = false;
}

void recording_seam::player_release()
{
    record("player_release", nullptr, 0);
}

void recording_seam::advance(unsigned ticks)
{
    for (unsigned i = 0; i < ticks; i++) {
        // The timer moves before on_tick, so the callback sees the new value.
        timer++;
        if (on_tick)
            on_tick(timer.load());
    }
}

void recording_seam::rest(unsigned milliseconds)
{
    record("rest", nullptr, static_cast<int>(milliseconds));
    // Short delays add up to whole ticks, as the real clock would have moved.
    const unsigned long long ticks_before = rested_ms * 60 / 1000;
    rested_ms += milliseconds;
    advance(static_cast<unsigned>(rested_ms * 60 / 1000 - ticks_before));
}

void recording_seam::wait_for_tick(unsigned seen)
{
    waits++;
    // A signed difference, so the comparison still works when the counters wrap.
    if (static_cast<int>(seen - other_timer) > 0)
        waits_with_frame_due++;
    // Advances only if the clock has not moved since the caller looked, so a wait never moves the
    // clock by more than one tick.
    if (timer.load() == seen)
        advance(1);
}

int recording_seam::plays(const void* sample) const
{
    int count = 0;
    for (const sound_event& e : events)
        if (e.what == "play" && e.subject == sample)
            count++;
    return count;
}

std::vector<sound_event> recording_seam::of(const std::string& what) const
{
    std::vector<sound_event> found;
    for (const sound_event& e : events)
        if (e.what == what)
            found.push_back(e);
    return found;
}

// Lists the event kinds in order, leaving out any kind named in ignored.
std::vector<std::string> recording_seam::cues(const std::vector<std::string>& ignored) const
{
    std::vector<std::string> kinds;
    for (const sound_event& e : events) {
        bool skip = false;
        for (const std::string& i : ignored)
            skip = skip || e.what == i;
        if (!skip)
            kinds.push_back(e.what);
    }
    return kinds;
}
