// Recorded runs: `--record FILE` keeps every read of the controls and everything else that came
// from outside, so that `--play FILE` shows the very same game again, screen for screen.
//
// In a live window the 60 Hz clock, the focus and the requests to end arrive whenever they
// like. While a game is recorded or played back, the game learns of them only when it looks at
// the clock (each fixed delay and each wait for the next tick): the recorder notes how many
// ticks each look found and what changed there, and the playback hands the game the same at
// the same look, paced by its own 60 Hz clock. rand() is seeded from the recording. What the
// game shows at every read is hashed; playback stops at the first screen that differs.
//
// The recording is written beside FILE as a new file of its own, FILE.tmp.PID.XXXXXX (FILE's
// name cut short where it is long), and renamed over FILE only once the game has ended in
// order (the close button or a signal), so a crash or a kill never leaves half a file at FILE.
// A killed recorder leaves its temporary; the next recorder of the same FILE removes those
// whose process is gone, and never one of a recorder still running. A recording file is read
// through the game's size-capped reader and checked against the bounds of journey.h.
#pragma once

#include <atomic>
#include <string>

#include "shell/clock.h"
#include "shell/journey.h"
#include "shell/settings.h"

struct BITMAP;

// Before start-up, so that a bad recording or an unwritable place stops the game before any
// window opens: reads and checks the recording to play, or makes ready the file to record
// into. False with what is wrong in `why`, naming the file.
bool start_recording_or_playback(const settings& chosen, std::string& why);

// Whether the sky flashes at lightning in this game: as the recording played back had it, or
// else as `chosen` says.
bool sky_flashes_for_this_game(const settings& chosen);

// Once the library runs: the clock, the focus and the requests to end go through the recorder
// or the playback, rand() is seeded, and the controls are recorded or played back in place of
// the devices, with `picture` hashed at every read. `picture` is the game's own 800 x 600 back
// buffer, which lives as long as the game, whatever the window's size: F11 makes the window
// anew, and a recording plays back at any scale and covering the screen.
void take_over_the_outside(const BITMAP* picture);

// After the game has ended: keeps the recording, or says how the playback went. The exit
// status: 0, or 1 after one line on stderr when the recording could not be kept or the
// playback went another way than the recording.
int finish_recording_or_playback(const journey_end& end);

// The world outside the game while it is recorded or played back: the library's 60 Hz ticks,
// the window's focus and the requests to end, each as it happens; `news` moves on with each.
struct outside_world {
    std::atomic<unsigned> ticks{0};
    std::atomic<bool> focus_away{false};
    std::atomic<bool> end_asked{false};
    std::atomic<unsigned> news{0};
    void tick();
    void set_focus_away(bool away);
    void ask_to_end();
    // Returns once `news` differs from `seen`.
    void wait_for_news(unsigned seen);
};

// The clock while a game is recorded: the real fixed delays and waits, but `timer`,
// `pause_request` and `exit_request` change only at a look, and every look and every change
// goes into `j`. `reads_made` is how many reads of the controls the game has made so far.
class recording_clock final : public clock_seam {
public:
    recording_clock(clock_seam& inner, outside_world& world, journey& j,
                    const std::vector<controls>& reads_made);
    void rest(unsigned milliseconds) override;
    void wait_for_tick(unsigned seen) override;

private:
    bool something_new() const;
    void look();
    clock_seam& inner;
    outside_world& world;
    journey& j;
    const std::vector<controls>& reads_made;
    unsigned taken = 0;
};

// The clock while a recording is played back: each look takes the recorded ticks and changes,
// once `world` has ticked as many times since the last look. The close button and the signals still
// end the game, at the next look. `trouble` says why the playback stopped when it went another way.
class playback_clock final : public clock_seam {
public:
    playback_clock(clock_seam& inner, outside_world& world, const journey& j,
                   const control_player& player);
    void rest(unsigned milliseconds) override;
    void wait_for_tick(unsigned seen) override;
    std::size_t looks_taken() const { return next; }
    bool stopped_by_player() const { return stopped_by_hand; }
    std::string trouble;

private:
    void look();
    void pace(unsigned ticks);
    void stop(const std::string& why);
    clock_seam& inner;
    outside_world& world;
    const journey& j;
    const control_player& player;
    std::size_t next = 0;
    std::size_t next_outside = 0;
    unsigned last_look_tick = 0;
    bool stopped_by_hand = false;
};

// The file a recording goes to, written beside it and renamed over it.
class recording_file {
public:
    recording_file() = default;
    recording_file(const recording_file&) = delete;
    recording_file& operator=(const recording_file&) = delete;
    // Leaves no file of its own behind when the recording is not kept.
    ~recording_file();
    // Makes a new temporary beside `path`, first removing those that recorders no longer
    // running left there. Refuses a path that is a folder, a pipe or a device.
    bool open(const std::string& path, std::string& why);
    // Writes `text` to the temporary file and renames it over the path. On failure the path
    // is left as it was and the temporary file is removed.
    bool keep(const std::string& text, std::string& why);
    const std::string& temporary() const { return temp; }

private:
    void abandon();
    std::string path;
    std::string temp;
    int fd = -1;
};
