// A journey through the whole game as data: the controls of every pass that read them (frames
// and the passes of the waiting screens), the seed of rand(), and what came from outside. The
// tests' journeys say on which tick something happened (the focus lost or regained, the window
// closed, the pondrel put somewhere by the test); a game recorded in a live window also keeps
// how many ticks each look at the clock found, what changed outside at which look, and a hash
// of the display at every read, so that playing it back can prove each screen the same.
// Kept as a small text file whose last line checks all the lines above it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/controls.h"
#include "shell/state.h"

struct BITMAP;

// What a recording may ask for, so that any file, however made, is refused or played within
// bounded memory and time: its size, a line's length, a day of play at 60 Hz in reads, screens,
// looks and ticks, and the changes from outside.
constexpr std::size_t MOST_RECORDING_BYTES = 32u << 20;
constexpr std::size_t MOST_LINE_BYTES = 200;
constexpr std::uint64_t MOST_TICKS = 60ull * 60 * 60 * 24;
constexpr std::size_t MOST_CHANGES = 100'000;

// Something a test did on a tick, counted from the start of the journey.
struct journey_event {
    unsigned tick = 0;
    std::string what;  // "lose_focus", "regain_focus", "close", "place"
    int x = 0;         // for "place": the pondrel's new top-left corner in world pixels
    int y = 0;
};

// Something that changed outside the game, as the game learnt it: at its look number `look` at
// the clock, with `read` reads of the controls made before it.
struct outside_event {
    std::size_t look = 0;
    std::size_t read = 0;
    std::string what;  // "lose_focus", "regain_focus", "close"
    bool operator==(const outside_event&) const = default;
};

// Where a journey left the game.
struct journey_end {
    int level = 0;
    int lives = 0;
    bool checkpoint = false;
    int cheating = 0;
    int pondrel_x = 0;
    int pondrel_y = 0;
    bool operator==(const journey_end&) const = default;
};

struct journey {
    std::string version = QUINDLE_VERSION;
    unsigned seed = 1;
    // Whether a lightning flash yellowed the sky, as the player had chosen: the screens depend
    // on it, so playback shows them the way they were recorded.
    bool sky_flashes = true;
    std::vector<controls> reads;
    std::vector<journey_event> events;
    // A hash of the display at every read, when it was kept (a game recorded in its window).
    std::vector<std::uint64_t> shown;
    // How many ticks each look at the clock found, when the clock was recorded.
    std::vector<unsigned> looks;
    std::vector<outside_event> outside;
    // The display's hashes at every read, folded into one, and the end.
    std::uint64_t frames_digest = 0;
    journey_end end;
};

// The display's pixels, hashed.
std::uint64_t hash_bitmap(const BITMAP* bitmap);

// Gives what hash_bitmap gives for a display hashed again and again, but hashes only from the
// first row that changed since the last time: a display that stands still (as it does between
// the pause test and the next frame) costs a comparison, not a hash.
class display_hasher {
public:
    std::uint64_t hash(const BITMAP* bitmap);

private:
    std::vector<std::uint32_t> pixels;      // the display as last hashed
    std::vector<std::uint64_t> row_starts;  // the hash before each row, and after the last
    int words = 0;
    int rows = 0;
};
std::uint64_t fold_hashes(const std::vector<std::uint64_t>& hashes);
journey_end end_of(const flow_state& flow, const run_state& run, const attempt_state& attempt);

std::string to_text(const journey& j);
// False, with what is wrong in `why`, for text that is not a whole journey of this version:
// empty, not a journey, of another version, cut short, damaged (its check fails), with a line
// that makes no sense, or asking for more than the bounds above. Every count is added up before
// anything is kept, and running out of memory is one more refusal.
bool from_text(const std::string& text, journey& j, std::string& why);

// Stands in for the devices: records every read of `inner`, and the display's hash as it was
// shown when the read came.
class control_recorder final : public control_source {
public:
    control_recorder(control_source& inner, const BITMAP* display);
    ~control_recorder() override;
    controls read(const joystick_buttons& buttons) override;
    std::vector<controls> reads;
    std::vector<std::uint64_t> frame_hashes;

private:
    control_source& inner;
    const BITMAP* display;
    display_hasher hasher;
};

// Feeds recorded reads in order in place of the devices; once they run out, nothing is held
// and `overrun` counts the reads asked for beyond the recording. Given the recorded hashes, it
// also notes the first read at which the display differs from them.
class control_player final : public control_source {
public:
    control_player(const std::vector<controls>& reads, const BITMAP* display,
                   const std::vector<std::uint64_t>* expected_hashes = nullptr);
    ~control_player() override;
    controls read(const joystick_buttons& buttons) override;
    std::size_t next = 0;
    int overrun = 0;
    std::vector<std::uint64_t> frame_hashes;
    // The first read whose display differs from the recording's; -1 while none has.
    long first_difference = -1;

private:
    const std::vector<controls>& reads;
    const BITMAP* display;
    const std::vector<std::uint64_t>* expected;
    display_hasher hasher;
};
