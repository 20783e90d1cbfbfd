// A whole game on memory bitmaps, with the fixture pictures and the real layouts, its sounds
// and clock recorded, played by a script: the script's steps wait for a moment of the game
// (the title showing, play under way, a card up) and then act as a player would, by holding
// and releasing keys, losing and regaining the focus, or closing the window.
#pragma once

#include <allegro.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/game.h"
#include "support/fixture_assets.h"
#include "support/journey.h"
#include "support/recording_seam.h"

class game_stage {
public:
    game_stage();
    ~game_stage();
    game_stage(const game_stage&) = delete;
    game_stage& operator=(const game_stage&) = delete;

    // Adds a step: once `ready` holds on a tick, `act` runs on that tick and the next step
    // begins to wait.
    void then(std::function<bool()> ready, std::function<void()> act);
    // Adds a step that acts `ticks` ticks after the step before it acted (or after the stage
    // was made). Ticks are counted as they pass, whatever the pause does to `timer`.
    void after(unsigned ticks, std::function<void()> act);

    // The next after() counts from now, not from the last step that acted.
    void count_from_now() { last_acted = elapsed; }

    // Holds `key_code` for `ticks` ticks, then releases it.
    void hold(int key_code, unsigned ticks = 3);
    // Holds a key down until release() is called for it.
    void press(int key_code);
    void release(int key_code);
    void lose_focus();
    void regain_focus();
    void close_window();

    // Moments of the game, read from the tune cues and the state.
    bool on_title() const;  // the title tune was the last tune read
    bool playing() const;   // a level tune plays, not stopped since
    bool paused() const;    // the pause tune was the last tune read
    bool on_card() const;   // the game-over or credits tune was the last tune read
    const void* last_tune_read() const;

    // Puts the pondrel where the between-frame tests end the attempt.
    void walk_into_exit();
    void fall_out();
    void place(int x, int y);

    // Does what a journey's event says, as the script would have.
    void apply(const journey_event& e);
    // Ticks that have passed since the stage was made.
    unsigned ticks_elapsed() const { return elapsed; }
    // When set, the focus changes, the close and the placings are noted in it as they happen.
    journey* noting = nullptr;

    // Whether `text`, written in white with the game's font at `scale` times its size with
    // its top-left corner at (x, y), is what `target` shows there.
    bool shows_text(BITMAP* target, int x, int y, const std::string& text, int scale = 1) const;

    fixture_assets fixture;
    recording_seam seam;
    std::unique_ptr<game> g = std::make_unique<game>();
    // The script gives up after this many ticks: it closes the window, and timed_out is set.
    unsigned tick_limit = 60 * 60 * 10;
    bool timed_out = false;
    // Called on every tick after the script's step, to look at the game as it goes.
    std::function<void(unsigned tick)> watch;
    // Copies of the display taken by the script.
    std::vector<BITMAP*> snapshots;
    BITMAP* snapshot();

private:
    struct step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    struct timed_release {
        unsigned tick;
        int key_code;
    };
    void on_tick(unsigned tick);
    void note(const journey_event& e);
    std::vector<step> steps;
    std::size_t next_step = 0;
    unsigned elapsed = 0;
    unsigned last_acted = 0;
    std::vector<timed_release> releases;
};
