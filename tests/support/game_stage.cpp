/*
 * Runs the real game loops on the recording seam's clock. The seam calls on_tick once per tick,
 * and each tick releases keys whose hold has run out, runs at most one script step, calls the
 * watch, and raises the exit request once tick_limit is passed. Input is written straight into
 * Allegro's global key and joy arrays and into the shared exit and pause flags, so two stages
 * alive at once would share them. The moments of the game are found by scanning the seam's events
 * backwards for the last tune cue.
 */
#include "support/game_stage.h"

#include <cstring>

#include "world/layouts.h"

// Clears the globals the game reads, so that no key or request left by an earlier stage carries
// over.
game_stage::game_stage()
{
    exit_request = 0;
    pause_request = false;
    timer = 1000;
    other_timer = 0;
    std::memset(const_cast<char*>(key), 0, KEY_MAX);
    std::memset(&joy[0], 0, sizeof joy[0]);
    // The game holds the fixture's pointers, and those are freed when the stage goes.
    g->assets = fixture.catalogue;
    g->display = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
    clear_to_color(g->display, 0);
    load_layouts(g->map);
    seam.on_tick = [this](unsigned tick) { on_tick(tick); };
}

game_stage::~game_stage()
{
    // Unhooked first, so that no tick reaches the stage while it is being torn down.
    seam.on_tick = nullptr;
    for (BITMAP* b : snapshots)
        destroy_bitmap(b);
    destroy_bitmap(g->display);
    std::memset(const_cast<char*>(key), 0, KEY_MAX);
    exit_request = 0;
    pause_request = false;
}

void game_stage::then(std::function<bool()> ready, std::function<void()> act)
{
    steps.push_back({std::move(ready), std::move(act)});
}

void game_stage::after(unsigned ticks, std::function<void()> act)
{
    // Counted from the tick on which the step before acted.
    then([this, ticks] { return elapsed - last_acted >= ticks; }, std::move(act));
}

// At most one step acts per tick. A step that is ready at once still waits for the next tick after
// the one before it acted.
void game_stage::on_tick(unsigned tick)
{
    elapsed++;
    // Releases run before the step. A key held for 3 ticks from elapsed 10 is cleared on tick 13,
    // so a step on that tick sees it up.
    for (auto it = releases.begin(); it != releases.end();)
        if (it->tick <= elapsed) {
            key[it->key_code] = 0;
            it = releases.erase(it);
        } else {
            ++it;
        }
    if (next_step < steps.size() && steps[next_step].ready()) {
        last_acted = elapsed;
        steps[next_step++].act();
    }
    if (watch)
        watch(tick);
    // Raised once; timed_out stays set even if the script later closes the window.
    if (elapsed > tick_limit && !exit_request) {
        timed_out = true;
        exit_request = 1;
    }
}

// Holding a key that is already held adds a second release, and the earlier release lets the key
// go.
void game_stage::hold(int key_code, unsigned ticks)
{
    key[key_code] = 1;
    releases.push_back({elapsed + ticks, key_code});
}

// No release is queued, but a pending release from an earlier hold of the same key still clears
// it.
void game_stage::press(int key_code)
{
    key[key_code] = 1;
}

void game_stage::release(int key_code)
{
    key[key_code] = 0;
}

void game_stage::lose_focus()
{
    note({elapsed, "lose_focus"});
    pause_request = true;
}

void game_stage::regain_focus()
{
    note({elapsed, "regain_focus"});
    pause_request = false;
}

void game_stage::close_window()
{
    note({elapsed, "close"});
    exit_request = 1;
}

void game_stage::note(const journey_event& e)
{
    if (noting)
        noting->events.push_back(e);
}

// Event kinds it does not know are ignored.
void game_stage::apply(const journey_event& e)
{
    if (e.what == "lose_focus")
        lose_focus();
    else if (e.what == "regain_focus")
        regain_focus();
    else if (e.what == "close")
        close_window();
    else if (e.what == "place")
        place(e.x, e.y);
}

// Scans newest first and returns nullptr if no tune has been read yet.
const void* game_stage::last_tune_read() const
{
    for (auto it = seam.events.rbegin(); it != seam.events.rend(); ++it)
        if (it->what == "read")
            return it->subject;
    return nullptr;
}

bool game_stage::on_title() const
{
    return last_tune_read() == g->assets.titletune;
}

// Whichever of tune_stop and read is newest decides the result. For example, read of a level tune
// followed by tune_stop gives false.
bool game_stage::playing() const
{
    for (auto it = seam.events.rbegin(); it != seam.events.rend(); ++it) {
        if (it->what == "tune_stop")
            return false;
        if (it->what == "read") {
            for (const void* t : g->assets.leveltune)
                if (t == it->subject)
                    return true;
            return false;
        }
    }
    return false;
}

bool game_stage::paused() const
{
    return last_tune_read() == g->assets.pausetune;
}

bool game_stage::on_card() const
{
    const void* tune = last_tune_read();
    return tune == g->assets.gameovertune || tune == g->assets.creditstune;
}

void game_stage::walk_into_exit()
{
    tile_cell hole{};
    find_tile(g->map, g->run.level, TILE_HOLE, hole);
    place(hole.column * TILE_SIZE, hole.row * TILE_SIZE);
}

void game_stage::fall_out()
{
    // Keeps the pondrel's x and puts it 10 pixels below the screen.
    place(g->attempt.pondrel_x, SCREENHEIGHT + 10);
}

// Only sets the attempt's coordinates; what follows is up to the game's own checks between frames.
void game_stage::place(int x, int y)
{
    note({elapsed, "place", x, y});
    g->attempt.pondrel_x = x;
    g->attempt.pondrel_y = y;
}

// Draws the text with the game's font, then checks that each font pixel, blown up to a scale by
// scale block, matches the target. A pixel counts as ink only if it is exactly white. With scale
// 2, an 8 by 8 glyph is checked over 16 by 16 target pixels.
bool game_stage::shows_text(BITMAP* target, int x, int y, const std::string& text, int scale) const
{
    FONT* f = g->assets.blockfont;
    const int w = text_length(f, text.c_str());
    const int h = text_height(f);
    BITMAP* expected = create_bitmap(w, h);
    clear_to_color(expected, 0);
    textout_ex(expected, f, text.c_str(), 0, 0, makecol(255, 255, 255), -1);
    bool same = true;
    for (int ty = 0; ty < h && same; ty++)
        for (int tx = 0; tx < w && same; tx++) {
            const bool ink = getpixel(expected, tx, ty) == makecol(255, 255, 255);
            for (int dy = 0; dy < scale; dy++)
                for (int dx = 0; dx < scale; dx++) {
                    const bool shown = getpixel(target, x + tx * scale + dx, y + ty * scale + dy) ==
                                       makecol(255, 255, 255);
                    same = same && shown == ink;
                }
        }
    destroy_bitmap(expected);
    return same;
}

// The copy is owned by the stage and is freed in its destructor.
BITMAP* game_stage::snapshot()
{
    BITMAP* copy = create_bitmap(SCREENWIDTH, SCREENHEIGHT);
    blit(g->display, copy, 0, 0, 0, 0, SCREENWIDTH, SCREENHEIGHT);
    snapshots.push_back(copy);
    return copy;
}
