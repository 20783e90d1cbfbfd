// The soak: the whole game through the real loops on memory bitmaps, played for a long time by
// a seeded random player who holds and lets go of every control, presses start, clicks the
// mouse, loses the focus, and now and then puts the pondrel at the exit, the checkpoint, out
// of the world or on any open cell, so that every level and both end cards come round.
// Built with the address and undefined-behaviour sanitizers, which stop it at the first fault.
//
// It also fails when the game is stuck:
// - frozen: no pass of any loop reads the controls for FROZEN_TICKS ticks while the window
//   has the focus (every loop reads them once a pass; the longest rest is 1.5 s);
// - hung: the clock does not move for HUNG_SECONDS of real time (a loop that never waits);
// - wedged: in play, the pondrel stays on one spot for WEDGED_TICKS ticks although the player
//   held left alone, right alone and jump in that time;
// - an attempt that does not end within ENDING_TICKS ticks of the pondrel being put in the
//   exit or below the world, or a card that does not give way to the title within
//   ENDING_TICKS ticks of a start press;
// - a run that has not come back to the title when the soak ends (unless one is under way).
// And it fails if it has not played every level and seen both end cards.
//
// quindle_soak [frames of play] [seed]
#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "flow/program.h"
#include "player/collision.h"
#include "player/idle.h"
#include "support/game_stage.h"

namespace {

constexpr unsigned FROZEN_TICKS = 600;
constexpr int HUNG_SECONDS = 60;
constexpr unsigned WEDGED_TICKS = 600;
constexpr unsigned HELD_ENOUGH = 20;
constexpr unsigned ENDING_TICKS = 300;
// An attempt the random player has not ended by then is ended for it.
constexpr unsigned LONGEST_ATTEMPT = 1800;
constexpr std::size_t EVENTS_KEPT = 4000;

const int PLAY_KEYS[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_X, KEY_Z, KEY_C};

class counting_source final : public control_source {
public:
    controls read(const joystick_buttons& buttons) override
    {
        reads++;
        return read_devices(buttons);
    }
    unsigned long long reads = 0;
};

class soak {
public:
    soak(unsigned long long frames_wanted, unsigned seed) : frames_wanted(frames_wanted), rng(seed)
    {
        std::srand(seed);
        stage.tick_limit = ~0u;
        stage.watch = [this](unsigned) { on_tick(); };
        use_control_source(&source);
    }
    ~soak() { use_control_source(nullptr); }

    int run()
    {
        std::thread watchdog([this] { watch_clock(); });
        run_program(*stage.g);
        finished = true;
        watchdog.join();
        check_runs_came_back();
        report();
        return failures == 0 ? 0 : 1;
    }

private:
    enum class moment { title, play, pause, card, other };

    bool chance(unsigned one_in) { return rng() % one_in == 0; }
    unsigned between(unsigned low, unsigned high) { return low + rng() % (high - low + 1); }

    void fail(const std::string& why)
    {
        std::fprintf(stderr, "soak: tick %u: %s (level %d, lives %d, at %d,%d)\n", ticks,
                     why.c_str(), stage.g->run.level, stage.g->run.lives,
                     stage.g->attempt.pondrel_x, stage.g->attempt.pondrel_y);
        failures++;
        stage.close_window();
    }

    moment now() const
    {
        if (stage.playing())
            return moment::play;
        if (stage.paused())
            return moment::pause;
        if (stage.on_card())
            return moment::card;
        if (stage.on_title())
            return moment::title;
        return moment::other;
    }

    void on_tick()
    {
        ticks++;
        clock_moves++;
        trim_events();
        const moment m = now();
        follow_runs(m);
        check_frozen();
        if (!pause_request)
            play_keys(m);
        play_focus();
        play_mouse(m);
        if (m == moment::play && !pause_request) {
            frames++;
            attempt_ticks++;
            check_wedged();
            move_pondrel_now_and_then();
        }
        check_endings(m);
        if (frames >= frames_wanted && !exit_request)
            stage.close_window();
    }

    // The stage's moments look back to the last tune cue; older events are not needed.
    void trim_events()
    {
        auto& events = stage.seam.events;
        if (events.size() > 2 * EVENTS_KEPT)
            events.erase(events.begin(), events.end() - EVENTS_KEPT);
    }

    void follow_runs(moment m)
    {
        if (m == last_moment)
            return;
        if (m == moment::play && last_moment != moment::pause) {
            attempt_ticks = 0;
            levels_reached.insert(stage.g->run.level);
            if (!in_run) {
                in_run = true;
                runs_started++;
            }
        }
        if (m == moment::pause)
            pauses++;
        if (m == moment::card)
            cards_seen.insert(stage.last_tune_read() == stage.g->assets.creditstune ? "ending"
                                                                                    : "game over");
        if (m == moment::title) {
            runs_back += in_run;
            in_run = false;
            type_code_now_and_then();
        }
        still_since = ticks;
        last_moment = m;
    }

    void check_frozen()
    {
        if (source.reads != reads_seen || pause_request) {
            reads_seen = source.reads;
            last_read_tick = ticks;
        } else if (ticks - last_read_tick > FROZEN_TICKS) {
            fail("frozen: no loop has read the controls for " + std::to_string(FROZEN_TICKS) +
                 " ticks");
        }
    }

    // Now and then the player types the code on the title, for thirty lives and so more runs
    // that reach the ending.
    void type_code_now_and_then()
    {
        if (!chance(3))
            return;
        for (int k : PLAY_KEYS)
            stage.release(k);
        // The start press straight after: another letter would spoil the code.
        for (int code : {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Z, KEY_X,
                         KEY_Z, KEY_X, KEY_ENTER})
            code_keys.push_back(code);
    }

    void play_keys(moment m)
    {
        if (!code_keys.empty()) {
            if (ticks % 4 == 0) {
                stage.hold(code_keys.front(), 2);
                code_keys.pop_front();
            }
            return;
        }
        for (int k : PLAY_KEYS)
            if (!key[k] && chance(m == moment::title ? 40 : 25))
                stage.hold(k, between(1, quiet() ? 1 : 90));
        // Quiet spells let the pondrel fall asleep, for the mouse to wake.
        if (m == moment::play && !quiet() && chance(2000))
            quiet_until = ticks + between(800, 1200);
        if (quiet())
            for (int k : PLAY_KEYS)
                stage.release(k);
        const unsigned start_odds = m == moment::play ? 900 : m == moment::pause ? 60 : 120;
        if (!key[KEY_ENTER] && chance(start_odds)) {
            stage.hold(KEY_ENTER, between(1, 20));
            if (m == moment::card)
                card_pressed_at = ticks;
        }
    }
    bool quiet() const { return ticks < quiet_until; }

    void play_focus()
    {
        if (!pause_request && chance(5000)) {
            stage.lose_focus();
            focus_back_at = ticks + between(1, 200);
            focus_losses++;
        } else if (pause_request && ticks >= focus_back_at) {
            stage.regain_focus();
        }
    }

    void play_mouse(moment m)
    {
        if (mouse_b) {
            if (chance(4))
                mouse_b = 0;
            return;
        }
        if (!chance(quiet() ? 60 : 300))
            return;
        mouse_b = 1;
        const attempt_state& a = stage.g->attempt;
        if (m == moment::play && chance(2)) {
            mouse_x = a.pondrel_x + stage.g->screenscroll_h + FIXTURE_PONDREL_W / 2;
            mouse_y = a.pondrel_y + FIXTURE_PONDREL_H / 2;
            if (idle_state_of(a.idle_time) == idle_state::asleep)
                pokes++;
        } else {
            mouse_x = static_cast<int>(between(0, SCREENWIDTH + 40)) - 20;
            mouse_y = static_cast<int>(between(0, SCREENHEIGHT + 40)) - 20;
        }
    }

    void check_wedged()
    {
        const attempt_state& a = stage.g->attempt;
        if (a.pondrel_x != spot_x || a.pondrel_y != spot_y) {
            spot_x = a.pondrel_x;
            spot_y = a.pondrel_y;
            still_since = ticks;
            left_alone = right_alone = jumped = 0;
            return;
        }
        left_held = key[KEY_LEFT] && !key[KEY_RIGHT] ? left_held + 1 : 0;
        right_held = key[KEY_RIGHT] && !key[KEY_LEFT] ? right_held + 1 : 0;
        left_alone += left_held == HELD_ENOUGH;
        right_alone += right_held == HELD_ENOUGH;
        jumped += key[KEY_X] != 0;
        if (ticks - still_since > WEDGED_TICKS && left_alone && right_alone && jumped)
            fail("wedged: the pondrel has not moved for " + std::to_string(WEDGED_TICKS) +
                 " ticks of held controls");
    }

    void move_pondrel_now_and_then()
    {
        game& g = *stage.g;
        if (ending_due || (quiet() && attempt_ticks <= LONGEST_ATTEMPT))
            return;
        if (attempt_ticks > LONGEST_ATTEMPT || chance(800)) {
            end_attempt();
        } else if (chance(2000)) {
            tile_cell post{};
            if (find_tile(g.map, g.run.level, TILE_CHECKPOINT, post))
                stage.place(post.column * TILE_SIZE, post.row * TILE_SIZE);
        } else if (chance(500)) {
            place_on_an_open_cell();
        }
    }

    void end_attempt()
    {
        if (chance(5))
            drop_below_the_screen();
        else
            stage.walk_into_exit();
        ending_due = ticks;
    }

    // Below the screen, under an open cell of the first row beneath it: under a block, the
    // walls would push the pondrel back up, which no fall in play could do.
    void drop_below_the_screen()
    {
        game& g = *stage.g;
        const int row = SCREENHEIGHT / TILE_SIZE;
        for (int column = 1; column < MAP_COLUMNS - 2; column++)
            if (tile_at(g.map, g.run.level, row, column) != TILE_BLOCK &&
                tile_at(g.map, g.run.level, row, column + 1) != TILE_BLOCK) {
                stage.place(column * TILE_SIZE, SCREENHEIGHT + 10);
                return;
            }
    }

    // Any cell that is not a block: a carrot, a spike, a flower, the hole or the sky.
    void place_on_an_open_cell()
    {
        game& g = *stage.g;
        for (int tries = 0; tries < 20; tries++) {
            const int row = static_cast<int>(between(0, MAP_ROWS - 1));
            const int column = static_cast<int>(between(0, MAP_COLUMNS - 1));
            if (tile_at(g.map, g.run.level, row, column) != TILE_BLOCK) {
                stage.place(column * TILE_SIZE, row * TILE_SIZE);
                return;
            }
        }
    }

    void check_endings(moment m)
    {
        if (ending_due && m != moment::play && m != moment::pause)
            ending_due = 0;
        if (ending_due && ticks - ending_due > ENDING_TICKS)
            fail("the attempt went on after the pondrel was put in the exit or out of the world");
        if (card_pressed_at && m != moment::card)
            card_pressed_at = 0;
        if (card_pressed_at && ticks - card_pressed_at > ENDING_TICKS)
            fail("the card stayed after a start press");
    }

    void check_runs_came_back()
    {
        if (runs_back + (in_run ? 1 : 0) != runs_started)
            fail("runs started " + std::to_string(runs_started) + ", back at the title " +
                 std::to_string(runs_back));
        if (levels_reached.size() != LEVEL_COUNT || cards_seen.size() != 2)
            fail("the soak did not come to every level and both cards: play it for longer");
    }

    void watch_clock()
    {
        auto last_change = std::chrono::steady_clock::now();
        unsigned long long seen = 0;
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const unsigned long long moves = clock_moves.load();
            if (moves != seen) {
                seen = moves;
                last_change = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last_change >
                       std::chrono::seconds(HUNG_SECONDS)) {
                std::fprintf(stderr, "soak: hung: the clock has not moved for %d s\n",
                             HUNG_SECONDS);
                std::abort();
            }
        }
    }

    void report() const
    {
        std::string levels, cards;
        for (int l : levels_reached)
            levels += " " + std::to_string(l + 1);
        for (const std::string& c : cards_seen)
            cards += " [" + c + "]";
        std::printf("soak: %llu frames of play in %u ticks; %llu reads of the controls\n", frames,
                    ticks, source.reads);
        std::printf("soak: runs %d started, %d back at the title; levels played:%s; cards:%s\n",
                    runs_started, runs_back, levels.c_str(), cards.c_str());
        std::printf(
            "soak: pauses %d, focus losses %d, clicks on the sleeping pondrel %d, code "
            "%s\n",
            pauses, focus_losses, pokes, stage.g->flow.cheating ? "typed" : "not typed");
        std::printf("soak: %s\n", failures == 0 ? "nothing found, nothing stuck" : "FAILED");
    }

    const unsigned long long frames_wanted;
    std::mt19937 rng;
    game_stage stage;
    counting_source source;
    std::atomic<unsigned long long> clock_moves{0};
    std::atomic<bool> finished{false};

    unsigned ticks = 0;
    unsigned long long frames = 0;
    int failures = 0;
    moment last_moment = moment::other;
    bool in_run = false;
    int runs_started = 0;
    int runs_back = 0;
    std::set<int> levels_reached;
    std::set<std::string> cards_seen;
    int pauses = 0;
    int focus_losses = 0;
    int pokes = 0;
    unsigned long long reads_seen = 0;
    unsigned last_read_tick = 0;
    std::deque<int> code_keys;
    unsigned quiet_until = 0;
    unsigned focus_back_at = 0;
    unsigned attempt_ticks = 0;
    unsigned ending_due = 0;
    unsigned card_pressed_at = 0;
    int spot_x = 0;
    int spot_y = 0;
    unsigned still_since = 0;
    unsigned left_held = 0;
    unsigned right_held = 0;
    int left_alone = 0;
    int right_alone = 0;
    int jumped = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const unsigned long long frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(32);
    return soak(frames, seed).run();
}
