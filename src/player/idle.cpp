/*
 * Counts the frames the pondrel stands still and turns that count into awake, drowsy or asleep.
 * update_idle raises or zeroes the count each frame and lets a click on a sleeper wake it with a
 * poke sound, while wake_by_lightning wakes it without one. Both stop the snore and set the count
 * to WOKEN, so the pondrel shows as drowsy. snore_if_due plays a quiet snore on ticks divisible by
 * 180.
 */
#include "player/idle.h"

#include "audio/sound_seam.h"
#include "player/collision.h"

namespace {

constexpr int DROWSY_AFTER = 300;
constexpr int ASLEEP_AFTER = 600;
// Waking puts the count just past drowsy, so 300 more still frames put it back to sleep.
constexpr int WOKEN = DROWSY_AFTER + 1;
constexpr unsigned SNORE_PERIOD = 180;
constexpr int SNORE_VOLUME = 50;

bool standing_still(const attempt_state& attempt, const controls& held)
{
    // Holding down resets the count, so a ducking pondrel never falls asleep.
    return attempt.pondrel_h_velocity == 0 && attempt.pondrel_v_velocity == 0 && !held.down;
}

// Strictly inside the pondrel's box on the screen, whatever picture is drawn: the box's
// leftmost column and top row do not count.
bool pointer_on_pondrel(const attempt_state& attempt, const controls& held, int screenscroll_h,
                        const asset_catalogue& assets)
{
    // pondrel_x is a world position; adding the scroll gives the screen column the pointer is
    // compared with.
    const int left = attempt.pondrel_x + screenscroll_h;
    const int top = attempt.pondrel_y;
    return left < held.pointer_x && held.pointer_x < left + pondrel_width(assets) &&
           top < held.pointer_y && held.pointer_y < top + pondrel_height(assets);
}

}  // namespace

idle_state idle_state_of(int idle_time)
{
    // The tests are strict: a count of 600 is still drowsy and 601 asleep, while 300 is still
    // awake and WOKEN's 301 is drowsy.
    if (idle_time > ASLEEP_AFTER)
        return idle_state::asleep;
    if (idle_time > DROWSY_AFTER)
        return idle_state::drowsy;
    return idle_state::awake;
}

void update_idle(attempt_state& attempt, const controls& held, int screenscroll_h,
                 const asset_catalogue& assets)
{
    if (standing_still(attempt, held))
        attempt.idle_time++;
    else
        attempt.idle_time = 0;

    if (held.left_button && idle_state_of(attempt.idle_time) == idle_state::asleep &&
        pointer_on_pondrel(attempt, held, screenscroll_h, assets)) {
        sounds().stop_sample(assets.snoresound);
        play_effect(assets.pokesound);
        attempt.idle_time = WOKEN;
    }
}

void wake_by_lightning(attempt_state& attempt, const asset_catalogue& assets)
{
    if (idle_state_of(attempt.idle_time) != idle_state::asleep)
        return;
    sounds().stop_sample(assets.snoresound);
    attempt.idle_time = WOKEN;
}

void snore_if_due(unsigned tick, const asset_catalogue& assets)
{
    if (tick % SNORE_PERIOD == 0)
        play_effect(assets.snoresound, SNORE_VOLUME);
}
