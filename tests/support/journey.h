// A journey through the whole game as data: the controls of every pass that read them (frames
// and the passes of the waiting screens), the seed of rand(), and what happened from outside
// on a given tick (the focus lost or regained, the window closed, the pondrel put somewhere by
// the test). Kept as a small text file; a replay plays it through the real loops on memory
// bitmaps and must give the same frames and the same end every time.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/game.h"
#include "shell/controls.h"

struct journey_event {
    unsigned tick = 0;  // ticks counted from the start of the journey
    std::string what;   // "lose_focus", "regain_focus", "close", "place"
    int x = 0;          // for "place": the pondrel's new top-left corner in world pixels
    int y = 0;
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
    unsigned seed = 1;
    std::vector<controls> reads;
    std::vector<journey_event> events;
    // What the recording saw: a hash of the display at every read, folded into one, and the end.
    std::uint64_t frames_digest = 0;
    journey_end end;
};

// The display's pixels, hashed.
std::uint64_t hash_bitmap(const BITMAP* bitmap);
journey_end end_of(const game& g);

std::string to_text(const journey& j);
// False, with the line that is wrong in `why`, for text that is not a journey.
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
};

// Feeds recorded reads in order in place of the devices; once they run out, nothing is held
// and `overrun` counts the reads asked for beyond the recording.
class control_player final : public control_source {
public:
    control_player(const std::vector<controls>& reads, const BITMAP* display);
    ~control_player() override;
    controls read(const joystick_buttons& buttons) override;
    std::size_t next = 0;
    int overrun = 0;
    std::vector<std::uint64_t> frame_hashes;

private:
    const std::vector<controls>& reads;
    const BITMAP* display;
};

std::uint64_t fold_hashes(const std::vector<std::uint64_t>& hashes);

struct replay_result {
    std::size_t reads_used = 0;
    int overrun = 0;
    bool timed_out = false;
    std::vector<std::uint64_t> frame_hashes;
    journey_end end;
};

// Plays `j` through run_program on a fresh stage.
replay_result replay(const journey& j);
